// Mail through MAPI.  Simple MAPI sends the message; Extended MAPI gives the logon session and the
// spooler's status object that flushes the queues.  Both come from "MAPI32.DLL", loaded at run time for
// each message: the Extended MAPI functions are taken by their ordinals, so the program neither needs
// MAPI to start nor keeps it loaded between messages.
#include "mail.h"
#include "mail_win.h"

#include <windows.h>
#include <mapi.h>
#include <mapix.h>
#include <mapiutil.h>

#include <cstdio>
#include <cstring>

#include "modelglobals.h"
#include "buffile.h"
#include "heapstr.h"
#include "paths.h"
#include "seams.h"
#include "tokens.h"

namespace {

const char MapiLibraryName[] = "MAPI32.DLL";
const char MailingListSection[] = "Mailing List";

// GetProcAddress gives a generic function pointer; going through void(*)() keeps the cast free of
// function-type warnings.
template <class T> T ProcAs(FARPROC proc) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(proc));
}

HMODULE LoadQuietly(const char* name) {
    UINT previous = SetErrorMode(SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryA(name);
    SetErrorMode(previous);
    return library;
}

// Simple MAPI, resolved by name.
HMODULE SimpleMapiLibrary = nullptr;
struct TSimpleMapi {
    LPMAPILOGON Logon;
    LPMAPILOGOFF Logoff;
    LPMAPISENDMAIL SendMail;
    LPMAPISENDDOCUMENTS SendDocuments;
    LPMAPIFINDNEXT FindNext;
    LPMAPIREADMAIL ReadMail;
    LPMAPISAVEMAIL SaveMail;
    LPMAPIDELETEMAIL DeleteMail;
    LPMAPIFREEBUFFER FreeBuffer;
    LPMAPIADDRESS Address;
    LPMAPIDETAILS Details;
    LPMAPIRESOLVENAME ResolveName;
} SimpleMapi;

// Extended MAPI, resolved by ordinal from its own reference to the library; loaded for one message.
using THrQueryAllRows = HRESULT(WINAPI*)(LPMAPITABLE, LPSPropTagArray, LPSRestriction, LPSSortOrderSet, LONG,
                                         LPSRowSet*);
using TUlRelease = ULONG(WINAPI*)(LPVOID);
using TFreeProws = void(WINAPI*)(LPSRowSet);
HMODULE ExtendedMapiLibrary = nullptr;
struct TExtendedMapi {
    LPMAPIINITIALIZE Initialize;
    LPMAPIUNINITIALIZE Uninitialize;
    LPMAPILOGONEX LogonEx;
    THrQueryAllRows QueryAllRows;
    TUlRelease Release;
    TFreeProws FreeRows;
} ExtendedMapi;

enum : WORD {
    ORDINAL_MAPILOGONEX = 11,
    ORDINAL_MAPIINITIALIZE = 21,
    ORDINAL_MAPIUNINITIALIZE = 23,
    ORDINAL_HRQUERYALLROWS = 75,
    ORDINAL_ULRELEASE = 129,
    ORDINAL_FREEPROWS = 140,
};

FARPROC ProcByOrdinal(WORD ordinal) {
    return GetProcAddress(ExtendedMapiLibrary, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal)));
}

void UnloadExtendedMapi() {
    if (ExtendedMapiLibrary)
        FreeLibrary(ExtendedMapiLibrary);
    ExtendedMapiLibrary = nullptr;
    ExtendedMapi = TExtendedMapi{};
}

// Only where the system reports MAPI: elsewhere a MAPI32.DLL may be a stub that asks the user for a
// mail program.
bool LoadExtendedMapi() {
    if (!IsMapiInstalled())
        return false;
    ExtendedMapiLibrary = LoadQuietly(MapiLibraryName);
    if (!ExtendedMapiLibrary)
        return false;
    ExtendedMapi.Initialize = ProcAs<LPMAPIINITIALIZE>(ProcByOrdinal(ORDINAL_MAPIINITIALIZE));
    ExtendedMapi.Uninitialize = ProcAs<LPMAPIUNINITIALIZE>(ProcByOrdinal(ORDINAL_MAPIUNINITIALIZE));
    ExtendedMapi.LogonEx = ProcAs<LPMAPILOGONEX>(ProcByOrdinal(ORDINAL_MAPILOGONEX));
    ExtendedMapi.QueryAllRows = ProcAs<THrQueryAllRows>(ProcByOrdinal(ORDINAL_HRQUERYALLROWS));
    ExtendedMapi.Release = ProcAs<TUlRelease>(ProcByOrdinal(ORDINAL_ULRELEASE));
    ExtendedMapi.FreeRows = ProcAs<TFreeProws>(ProcByOrdinal(ORDINAL_FREEPROWS));
    if (ExtendedMapi.Initialize && ExtendedMapi.Uninitialize && ExtendedMapi.LogonEx &&
        ExtendedMapi.QueryAllRows && ExtendedMapi.Release && ExtendedMapi.FreeRows)
        return true;
    UnloadExtendedMapi();
    return false;
}

void ShowMailBox(const char* text, const char* caption) {
    AppMessageBox(nullptr, text, caption, MB_OK | MB_ICONERROR);
}

// The recipients of one message.  A recipient is either an SMTP address with heap copies of its name and
// address, or a descriptor that the address book gave and that goes back to MAPIFreeBuffer.
struct TRecipientList {
    MapiRecipDesc Recipients[MAIL_MAX_RECIPIENTS];
    lpMapiRecipDesc Resolved[MAIL_MAX_RECIPIENTS];
    char* SmtpName[MAIL_MAX_RECIPIENTS];
    char* SmtpAddress[MAIL_MAX_RECIPIENTS];
    int Count;
    char* Scratch; // 8192-character buffer for forming an SMTP address

    bool Full() const { return Count >= MAIL_MAX_RECIPIENTS; }

    // Adds an SMTP address (text with "@") or a name the address book resolves; false when the address
    // book does not know the name.
    bool Add(char* text) {
        MapiRecipDesc& recipient = Recipients[Count];
        recipient = MapiRecipDesc{};
        Resolved[Count] = nullptr;
        SmtpName[Count] = nullptr;
        SmtpAddress[Count] = nullptr;
        if (strchr(text, '@')) {
            snprintf(Scratch, TEMP_STRING_SIZE, "SMTP:%s", text);
            DupString(&SmtpName[Count], text);
            DupString(&SmtpAddress[Count], Scratch);
            recipient.ulRecipClass = MAPI_TO;
            recipient.lpszName = SmtpName[Count];
            recipient.lpszAddress = SmtpAddress[Count];
        } else {
            lpMapiRecipDesc resolved = nullptr;
            if (SimpleMapi.ResolveName(0, 0, text, 0, 0, &resolved) != SUCCESS_SUCCESS || !resolved)
                return false;
            Resolved[Count] = resolved;
            recipient.ulReserved = resolved->ulReserved;
            recipient.ulRecipClass = MAPI_TO;
            recipient.lpszName = resolved->lpszName;
            recipient.lpszAddress = resolved->lpszAddress;
            recipient.ulEIDSize = resolved->ulEIDSize;
            recipient.lpEntryID = resolved->lpEntryID;
        }
        ++Count;
        return true;
    }

    void Free() {
        for (int i = 0; i < Count; ++i) {
            if (Resolved[i])
                SimpleMapi.FreeBuffer(Resolved[i]);
            FreeString(&SmtpName[i]);
            FreeString(&SmtpAddress[i]);
        }
        Count = 0;
    }
};

// Collects the recipients of `names`: each name's [Mailing List] entry when it has one, else the name
// itself; an empty name ends the list.  Warns about every name or address that gives no recipient.
void CollectRecipients(TRecipientList& list, const char* names, char* name, char* entry, char* text) {
    int position = 0;
    while (!list.Full()) {
        int end = CopyToken(name, TEMP_STRING_SIZE, names, ';', position);
        if (!name[0])
            break;
        GetPrivateProfileStringA(MailingListSection, name, "", entry, TEMP_STRING_SIZE, ModelIniPath);
        if (entry[0]) {
            // A name found in the list is never looked up in the address book itself.  Empty places in
            // the entry (";;" or a closing ";") are no addresses.
            int entryPosition = 0;
            while (entry[entryPosition] && !list.Full()) {
                int entryEnd = CopyToken(name, TEMP_STRING_SIZE, entry, ';', entryPosition);
                if (name[0] && !list.Add(name)) {
                    snprintf(text, TEMP_STRING_SIZE,
                             "WARNING: Recipient '%s' not found or not valid SMTP address!\n", name);
                    ShowMailBox(text, "Send Mail");
                }
                if (!entry[entryEnd])
                    break;
                entryPosition = entryEnd + 1;
            }
        } else if (!list.Add(name)) {
            snprintf(text, TEMP_STRING_SIZE, "WARNING: Recipient '%s' not found!\n", name);
            ShowMailBox(text, "Send Mail");
        }
        if (!names[end])
            break;
        position = end + 1;
    }
}

// The note text: the whole content of the file that `body` names, or else `body` itself.  A file is read
// up to the buffer's 8191 characters; the rest is not sent.
const char* NoteText(const char* body, char* text) {
    TBufferedFile* file = body[0] ? BufFOpen(body, "r") : nullptr;
    if (!file)
        return body;
    size_t length = 0;
    // BufFGetS keeps at most n - 2 characters: n = room + 1 fills the buffer up to its terminator.
    while (length < TEMP_STRING_SIZE - 1 &&
           BufFGetS(text + length, static_cast<int>(TEMP_STRING_SIZE - length + 1), file))
        length += strlen(text + length);
    text[length] = 0;
    BufFClose(file);
    return text;
}

// Sends the message on a logged-on session; the recipient list is freed afterwards.
int Deliver(const char* names, const char* subject, const char* body, const char* attachment, char* folder,
            char* name, char* entry, char* text) {
    TRecipientList list{};
    list.Scratch = text;
    CollectRecipients(list, names, name, entry, text);
    if (list.Count == 0) {
        snprintf(text, TEMP_STRING_SIZE,
                 "None of the supplied recipients where listed in the MAPI address book.\n - %s not found!\n",
                 names);
        ShowMailBox(text, "Send Mail");
        return MAIL_NO_RECIPIENTS;
    }

    char* attachmentPath = nullptr;
    MapiFileDesc file{};
    if (attachment[0]) {
        DupString(&attachmentPath, AbsolutePath(attachment, folder)); // a name with ":" stays as it is
        file.nPosition = static_cast<ULONG>(-1);
        file.lpszPathName = attachmentPath;
    }

    MapiMessage message{};
    message.lpszSubject = const_cast<char*>(subject);
    // A logon dialog may have moved the current folder; the body file is named relative to the first one.
    SetCurrentDirectoryA(folder);
    message.lpszNoteText = const_cast<char*>(NoteText(body, text));
    message.nRecipCount = static_cast<ULONG>(list.Count);
    message.lpRecips = list.Recipients;
    message.nFileCount = attachmentPath ? 1 : 0;
    message.lpFiles = attachmentPath ? &file : nullptr;

    ULONG sent = SimpleMapi.SendMail(0, 0, &message, 0, 0);
    fputs(sent == SUCCESS_SUCCESS ? "Message sent!\n" : "Unable to send the message!\n", stdout);
    fflush(stdout);
    list.Free();
    FreeString(&attachmentPath);
    return sent == SUCCESS_SUCCESS ? MAIL_SENT : MAIL_SEND_FAILED;
}

} // namespace

int IsMapiInstalled() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version))
        return 0;
    if (version.dwMajorVersion < 3 || (version.dwMajorVersion == 3 && version.dwMinorVersion < 52))
        return GetProfileIntA("Mail", "MAPI", 0);

    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return 0;
    char value[9] = {}; // 8 bytes read, and a terminator of our own for a value stored without one
    DWORD size = 8;
    LONG read = RegQueryValueExA(key, "MAPI", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && lstrcmpA(value, "1") == 0 ? 1 : 0;
}

int LoadMapi() {
    if (!IsMapiInstalled())
        return 0;
    UnloadMapi();
    SimpleMapiLibrary = LoadQuietly(MapiLibraryName);
    if (!SimpleMapiLibrary)
        return 0;
    FARPROC procs[12] = {};
    static const char* const names[12] = {"MAPILogon",         "MAPILogoff",     "MAPISendMail",
                                          "MAPISendDocuments", "MAPIFindNext",   "MAPIReadMail",
                                          "MAPISaveMail",      "MAPIDeleteMail", "MAPIFreeBuffer",
                                          "MAPIAddress",       "MAPIDetails",    "MAPIResolveName"};
    for (int i = 0; i < 12; ++i) {
        procs[i] = GetProcAddress(SimpleMapiLibrary, names[i]);
        if (!procs[i])
            return 0;
    }
    SimpleMapi.Logon = ProcAs<LPMAPILOGON>(procs[0]);
    SimpleMapi.Logoff = ProcAs<LPMAPILOGOFF>(procs[1]);
    SimpleMapi.SendMail = ProcAs<LPMAPISENDMAIL>(procs[2]);
    SimpleMapi.SendDocuments = ProcAs<LPMAPISENDDOCUMENTS>(procs[3]);
    SimpleMapi.FindNext = ProcAs<LPMAPIFINDNEXT>(procs[4]);
    SimpleMapi.ReadMail = ProcAs<LPMAPIREADMAIL>(procs[5]);
    SimpleMapi.SaveMail = ProcAs<LPMAPISAVEMAIL>(procs[6]);
    SimpleMapi.DeleteMail = ProcAs<LPMAPIDELETEMAIL>(procs[7]);
    SimpleMapi.FreeBuffer = ProcAs<LPMAPIFREEBUFFER>(procs[8]);
    SimpleMapi.Address = ProcAs<LPMAPIADDRESS>(procs[9]);
    SimpleMapi.Details = ProcAs<LPMAPIDETAILS>(procs[10]);
    SimpleMapi.ResolveName = ProcAs<LPMAPIRESOLVENAME>(procs[11]);
    return 1;
}

void UnloadMapi() {
    if (SimpleMapiLibrary)
        FreeLibrary(SimpleMapiLibrary);
    SimpleMapiLibrary = nullptr;
    SimpleMapi = TSimpleMapi{};
}

HRESULT FlushMailQueues(LPMAPISTATUS* status, LPMAPISESSION session) {
    *status = nullptr;
    LPMAPITABLE table = nullptr;
    HRESULT result = session->GetStatusTable(0, &table);
    if (FAILED(result))
        return result;

    SizedSPropTagArray(2, columns) = {2, {PR_RESOURCE_TYPE, PR_ENTRYID}};
    SPropValue spooler{};
    spooler.ulPropTag = PR_RESOURCE_TYPE;
    spooler.Value.l = MAPI_SPOOLER;
    SRestriction restriction{};
    restriction.rt = RES_PROPERTY;
    restriction.res.resProperty.relop = RELOP_EQ;
    restriction.res.resProperty.ulPropTag = PR_RESOURCE_TYPE;
    restriction.res.resProperty.lpProp = &spooler;

    LPSRowSet rows = nullptr;
    result = ExtendedMapi.QueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), &restriction,
                                       nullptr, 0, &rows);
    if (SUCCEEDED(result)) {
        if (!rows || rows->cRows == 0 || rows->aRow[0].cValues < 2 ||
            rows->aRow[0].lpProps[1].ulPropTag != PR_ENTRYID) {
            result = MAPI_E_NOT_FOUND;
        } else {
            const SBinary& entry = rows->aRow[0].lpProps[1].Value.bin;
            ULONG type = 0;
            result = session->OpenEntry(entry.cb, reinterpret_cast<LPENTRYID>(entry.lpb), nullptr,
                                        MAPI_BEST_ACCESS, &type, reinterpret_cast<LPUNKNOWN*>(status));
            if (SUCCEEDED(result) && type != MAPI_STATUS)
                result = MAPI_E_INVALID_OBJECT;
        }
    }
    table->Release();
    if (rows)
        ExtendedMapi.FreeRows(rows);
    return result;
}

int SendMail(const char* recipients, const char* subject, const char* body, const char* attachment) {
    if (!recipients)
        recipients = "";
    if (!subject)
        subject = "";
    if (!body)
        body = "";
    if (!attachment)
        attachment = "";

    bool extended = LoadExtendedMapi();
    bool initialized = extended && SUCCEEDED(ExtendedMapi.Initialize(nullptr));
    char* name = nullptr;
    char* entry = nullptr;
    char* text = nullptr;
    char* folder = nullptr;
    TakeTempString(&name);
    TakeTempString(&entry);
    TakeTempString(&text);
    TakeTempString(&folder);
    DWORD length = GetCurrentDirectoryA(TEMP_STRING_SIZE - 1, folder);
    if (length == 0 || length >= TEMP_STRING_SIZE - 1) {
        folder[0] = 0;
    } else if (folder[length - 1] != '\\') {
        folder[length] = '\\';
        folder[length + 1] = 0;
    }
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    int outcome = MAIL_UNAVAILABLE;
    if (extended && LoadMapi()) {
        LPMAPISESSION session = nullptr;
        HRESULT logon = ExtendedMapi.LogonEx(
            0, nullptr, nullptr, MAPI_LOGON_UI | MAPI_NEW_SESSION | MAPI_EXTENDED | MAPI_USE_DEFAULT,
            &session);
        SetCursor(previousCursor);
        if (FAILED(logon) || !session) {
            ShowMailBox("Could not logon to the current MAPI mail profile!\n", "SendMail");
            outcome = MAIL_LOGON_FAILED;
        } else {
            outcome = Deliver(recipients, subject, body, attachment, folder, name, entry, text);
            LPMAPISTATUS status = nullptr;
            if (FlushMailQueues(&status, session) == S_OK && status)
                status->FlushQueues(0, 0, nullptr, FLUSH_UPLOAD | FLUSH_DOWNLOAD | FLUSH_FORCE | FLUSH_NO_UI);
            if (status)
                ExtendedMapi.Release(status);
            ExtendedMapi.Release(session);
        }
    }

    UnloadMapi();
    ReleaseTempString(&folder);
    ReleaseTempString(&text);
    ReleaseTempString(&entry);
    ReleaseTempString(&name);
    if (initialized)
        ExtendedMapi.Uninitialize();
    UnloadExtendedMapi();
    SetCursor(previousCursor);
    return outcome;
}
