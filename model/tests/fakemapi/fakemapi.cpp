// The fake MAPI32.DLL: Simple MAPI by name, the Extended MAPI functions by ordinal only (as callers that
// link by ordinal see them), and a session whose status table lists one spooler whose status object
// records FlushQueues.
#include <windows.h>
#include <mapi.h>
#include <mapix.h>
#include <mapiutil.h>

#include <cstdlib>
#include <cstring>

#include "fakemapi.h"

namespace {

// The single record behind the whole fake, zeroed at load and never reset here. The answer fields
// steer the functions below, which count calls and keep arguments beside them. A flush passes
// through a chain in which each step hands out what the next needs: MAPILogonEx gives the session,
// GetStatusTable the table, HrQueryAllRows the spooler's entry id, OpenEntry the status object,
// and FlushQueues ends it. Resolving and sending need no session.
FakeMapiState State;

// Null becomes the empty text. Longer text is cut to room - 1 characters, 511 for a 512-byte
// field; strncpy writes no terminator when it cuts, hence the explicit last byte. `room` must be
// at least 1.
void CopyText(char* destination, const char* source, size_t room) {
    if (!source) {
        destination[0] = 0;
        return;
    }
    strncpy(destination, source, room - 1);
    destination[room - 1] = 0;
}

// Five bytes without a terminator. HrQueryAllRows hands them out and OpenEntry compares against
// them, so both must use this array.
const BYTE SpoolerEntryId[] = {'S', 'P', 'O', 'O', 'L'};

// The braces are part of the argument: the MAPI method-list macros put it after each method's
// signature, which turns a declaration into a body.
#define FAKE_NO_SUPPORT                                                                                      \
    { return MAPI_E_NO_SUPPORT; }

// Every method answers "not supported" unless a fake overrides it.
class StubTable : public IMAPITable {
public:
    MAPI_IMAPITABLE_METHODS(FAKE_NO_SUPPORT)
};
class StubStatus : public IMAPIStatus {
public:
    MAPI_IMAPIPROP_METHODS(FAKE_NO_SUPPORT)
    MAPI_IMAPISTATUS_METHODS(FAKE_NO_SUPPORT)
};
class StubSession : public IMAPISession {
public:
    MAPI_IMAPISESSION_METHODS(FAKE_NO_SUPPORT)
};

class FakeTable : public StubTable {
public:
    STDMETHODIMP QueryInterface(REFIID, LPVOID*) override { return E_NOINTERFACE; }
    // The objects are static, so a count of zero destroys nothing. The Live counters exist to show
    // whether the caller's AddRef and Release calls balance.
    STDMETHODIMP_(ULONG) AddRef() override { return ++State.LiveTables; }
    STDMETHODIMP_(ULONG) Release() override { return --State.LiveTables; }
};

class FakeStatus : public StubStatus {
public:
    STDMETHODIMP QueryInterface(REFIID, LPVOID*) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++State.LiveStatus; }
    STDMETHODIMP_(ULONG) Release() override { return --State.LiveStatus; }
    STDMETHODIMP FlushQueues(ULONG uiParam, ULONG targetSize, LPENTRYID target, ULONG flags) override {
        ++State.FlushCalls;
        State.FlushFlags = flags;
        // Sticky: one call with a window or target sets it for good, while FlushFlags holds just
        // the latest call's flags.
        if (uiParam || targetSize || target)
            State.FlushHadTargetOrWindow = 1;
        return S_OK;
    }
};

FakeTable Table;
FakeStatus Status;

class FakeSession : public StubSession {
public:
    STDMETHODIMP QueryInterface(REFIID, LPVOID*) override { return E_NOINTERFACE; }
    STDMETHODIMP_(ULONG) AddRef() override { return ++State.LiveSessions; }
    STDMETHODIMP_(ULONG) Release() override { return --State.LiveSessions; }
    STDMETHODIMP GetStatusTable(ULONG, LPMAPITABLE* table) override {
        ++State.StatusTableCalls;
        // The reference taken here belongs to the caller, who must release it; LiveTables stays
        // above zero otherwise.
        Table.AddRef();
        *table = &Table;
        return S_OK;
    }
    STDMETHODIMP OpenEntry(ULONG size, LPENTRYID id, LPCIID, ULONG flags, ULONG* type,
                           LPUNKNOWN* object) override {
        ++State.OpenEntryCalls;
        State.OpenEntryFlags = flags;
        // The size is compared first, so memcmp never reads beyond the five bytes. On a mismatch
        // the output parameters stay untouched and no reference is taken.
        if (size != sizeof SpoolerEntryId || memcmp(id, SpoolerEntryId, size) != 0)
            return MAPI_E_NOT_FOUND;
        // With StatusWrongType set the same object is still returned and referenced; just the
        // reported type differs. The caller has to decide by the type, and still owes a Release.
        Status.AddRef();
        *type = State.StatusWrongType ? MAPI_FOLDER : MAPI_STATUS;
        *object = &Status;
        return S_OK;
    }
    // Logging off leaves LiveSessions alone; the session reference is given back through Release.
    STDMETHODIMP Logoff(ULONG_PTR, ULONG, ULONG) override {
        ++State.LogoffCalls;
        return S_OK;
    }
};

FakeSession Session;

// Descriptors from MAPIResolveName carry this header so MAPIFreeBuffer can tell them from row sets.
struct ResolvedBlock {
    // Must stay the first member: the caller receives this address and MAPIFreeBuffer passes it to
    // free, which needs the start of the block. The texts it points to lie in the same allocation,
    // so one free releases them all.
    MapiRecipDesc Descriptor;
    char Name[FAKE_MAPI_TEXT];
    char Address[FAKE_MAPI_TEXT];
    char EntryId[16];
};

// True for an exact match only, column order included: PR_ENTRYID before PR_RESOURCE_TYPE gives
// false. Pointers are tested before they are followed, and a sort order or a row limit also fails
// the match.
bool SpoolerRestriction(LPSPropTagArray columns, LPSRestriction restriction, LPSSortOrderSet sort,
                        LONG maxRows) {
    if (!columns || columns->cValues != 2 || columns->aulPropTag[0] != PR_RESOURCE_TYPE ||
        columns->aulPropTag[1] != PR_ENTRYID)
        return false;
    if (!restriction || restriction->rt != RES_PROPERTY)
        return false;
    const SPropertyRestriction& p = restriction->res.resProperty;
    return p.relop == RELOP_EQ && p.ulPropTag == PR_RESOURCE_TYPE && p.lpProp &&
           p.lpProp->ulPropTag == PR_RESOURCE_TYPE && p.lpProp->Value.l == MAPI_SPOOLER && !sort &&
           maxRows == 0;
}

} // namespace

extern "C" {

// Gives the live record, not a copy, so a field the test changes affects the next call. The
// pointer is valid while the DLL stays loaded.
__declspec(dllexport) FakeMapiState* __cdecl FakeMapiRecord() {
    return &State;
}

HRESULT WINAPI MAPIInitialize(LPVOID) {
    ++State.InitializeCalls;
    return S_OK;
}

void WINAPI MAPIUninitialize() {
    ++State.UninitializeCalls;
}

HRESULT WINAPI MAPILogonEx(ULONG_PTR, LPSTR, LPSTR, ULONG flags, LPMAPISESSION* session) {
    ++State.LogonCalls;
    State.LogonFlags = flags;
    // Done before the result is examined, so a failing logon moves the folder too.
    if (State.LogonMovesTo[0])
        SetCurrentDirectoryA(State.LogonMovesTo);
    *session = nullptr;
    if (FAILED(State.LogonResult))
        return State.LogonResult;
    // Without a session the caller sees a success code with a null pointer, and LiveSessions is
    // not raised.
    if (!State.LogonGivesNoSession) {
        Session.AddRef();
        *session = &Session;
    }
    return State.LogonResult;
}

HRESULT WINAPI HrQueryAllRows(LPMAPITABLE table, LPSPropTagArray columns, LPSRestriction restriction,
                              LPSSortOrderSet sort, LONG maxRows, LPSRowSet* rows) {
    *rows = nullptr;
    if (table != &Table)
        return MAPI_E_INVALID_PARAMETER;
    // The match is recorded, not enforced: the same row comes back whatever was asked.
    State.QueryWasSpoolerRestriction = SpoolerRestriction(columns, restriction, sort, maxRows);
    int count = State.NoSpoolerRow ? 0 : 1;
    // An empty answer is an allocated set with cRows 0, so the caller must free it as well.
    LPSRowSet set = static_cast<LPSRowSet>(calloc(1, sizeof(SRowSet) + sizeof(SRow)));
    set->cRows = count;
    if (count) {
        // A separate allocation, because FreeProws frees the properties of each row before the set
        // itself.
        LPSPropValue props = static_cast<LPSPropValue>(calloc(2, sizeof(SPropValue)));
        props[0].ulPropTag = PR_RESOURCE_TYPE;
        props[0].Value.l = MAPI_SPOOLER;
        props[1].ulPropTag = PR_ENTRYID;
        props[1].Value.bin.cb = sizeof SpoolerEntryId;
        // Points at the static array, so freeing the row must leave this pointer alone.
        props[1].Value.bin.lpb = const_cast<LPBYTE>(SpoolerEntryId);
        set->aRow[0].cValues = 2;
        set->aRow[0].lpProps = props;
    }
    ++State.LiveRows;
    *rows = set;
    return S_OK;
}

void WINAPI FreeProws(LPSRowSet rows) {
    if (!rows)
        return;
    for (ULONG i = 0; i < rows->cRows; ++i)
        free(rows->aRow[i].lpProps);
    free(rows);
    --State.LiveRows;
}

ULONG WINAPI UlRelease(LPVOID object) {
    if (!object)
        return 0;
    return static_cast<LPUNKNOWN>(object)->Release();
}

// Any non-null buffer lowers LiveResolvedBuffers, so this is for descriptors from MAPIResolveName;
// row sets go to FreeProws.
ULONG WINAPI MAPIFreeBuffer(LPVOID buffer) {
    if (buffer) {
        free(buffer);
        --State.LiveResolvedBuffers;
    }
    return SUCCESS_SUCCESS;
}

ULONG WINAPI MAPIResolveName(LHANDLE session, ULONG_PTR window, LPSTR name, FLAGS flags, ULONG,
                             lpMapiRecipDesc* recipient) {
    ++State.ResolveCalls;
    State.ResolveFlags |= flags;
    if (session || window)
        State.ResolveHadSession = 1;
    *recipient = nullptr;
    // The first exact, case-sensitive match wins. BookCount must not exceed FAKE_MAPI_BOOK.
    for (int i = 0; i < State.BookCount; ++i) {
        if (strcmp(State.Book[i].Name, name) != 0)
            continue;
        ResolvedBlock* block = static_cast<ResolvedBlock*>(calloc(1, sizeof(ResolvedBlock)));
        CopyText(block->Name, State.Book[i].Display, sizeof block->Name);
        CopyText(block->Address, State.Book[i].Address, sizeof block->Address);
        block->EntryId[0] = 'E';
        // The id carries the book index: entry 0 gives "E0". One digit is enough for eight
        // entries.
        block->EntryId[1] = static_cast<char>('0' + i);
        block->Descriptor.ulReserved = 0;
        block->Descriptor.ulRecipClass = MAPI_TO;
        block->Descriptor.lpszName = block->Name;
        block->Descriptor.lpszAddress = block->Address;
        block->Descriptor.ulEIDSize = 2;
        block->Descriptor.lpEntryID = block->EntryId;
        ++State.LiveResolvedBuffers;
        *recipient = &block->Descriptor;
        return SUCCESS_SUCCESS;
    }
    return MAPI_E_UNKNOWN_RECIPIENT;
}

ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR window, lpMapiMessage message, FLAGS flags, ULONG) {
    ++State.SendCalls;
    State.SendFlags = flags;
    State.SendHadSession = session || window;
    CopyText(State.Subject, message->lpszSubject, sizeof State.Subject);
    // Kept apart because CopyText stores null and empty text alike.
    State.NoteWasNull = message->lpszNoteText == nullptr;
    CopyText(State.NoteText, message->lpszNoteText, sizeof State.NoteText);
    State.MessageOtherFieldsClean = message->ulReserved == 0 && !message->lpszMessageType &&
                                    !message->lpszDateReceived && !message->lpszConversationID &&
                                    message->flFlags == 0 && !message->lpOriginator;
    // The count as passed, even above FAKE_MAPI_RECIPIENTS; the loop below stores no more than the
    // array holds.
    State.RecipientCount = static_cast<int>(message->nRecipCount);
    for (ULONG i = 0; i < message->nRecipCount && i < FAKE_MAPI_RECIPIENTS; ++i) {
        const MapiRecipDesc& from = message->lpRecips[i];
        FakeMapiRecipient& to = State.Recipients[i];
        to.Reserved = from.ulReserved;
        to.RecipClass = from.ulRecipClass;
        CopyText(to.Name, from.lpszName, sizeof to.Name);
        CopyText(to.Address, from.lpszAddress, sizeof to.Address);
        to.EntryIdSize = from.ulEIDSize;
        // Clears bytes left by an earlier message. An id longer than the field stays zeroed, while
        // EntryIdSize still tells its real size.
        memset(to.EntryId, 0, sizeof to.EntryId);
        if (from.lpEntryID && from.ulEIDSize <= sizeof to.EntryId)
            memcpy(to.EntryId, from.lpEntryID, from.ulEIDSize);
    }
    State.FileCount = static_cast<int>(message->nFileCount);
    // Details of the first attachment only. A message without files leaves the earlier file fields
    // standing, so FileCount must be read first.
    if (message->nFileCount && message->lpFiles) {
        State.FileFlags = message->lpFiles[0].flFlags;
        State.FilePosition = message->lpFiles[0].nPosition;
        CopyText(State.FilePath, message->lpFiles[0].lpszPathName, sizeof State.FilePath);
        State.FileNameWasNull =
            message->lpFiles[0].lpszFileName == nullptr && message->lpFiles[0].lpFileType == nullptr;
    }
    return State.SendResult;
}

// The rest of Simple MAPI: present because a caller resolves all of it, never used by the mail sender.
ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPLHANDLE) {
    // Like the refusals below, this leaves State and the output parameters untouched, so such a
    // call shows up solely in its return value.
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPILogoff(LHANDLE, ULONG_PTR, FLAGS, ULONG) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPISendDocuments(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPIFindNext(LHANDLE, ULONG_PTR, LPSTR, LPSTR, FLAGS, ULONG, LPSTR) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPIReadMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG, lpMapiMessage*) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPISaveMail(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG, LPSTR) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPIDeleteMail(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPIAddress(LHANDLE, ULONG_PTR, LPSTR, ULONG, LPSTR, ULONG, lpMapiRecipDesc, FLAGS, ULONG,
                         LPULONG, lpMapiRecipDesc*) {
    return MAPI_E_NOT_SUPPORTED;
}
ULONG WINAPI MAPIDetails(LHANDLE, ULONG_PTR, lpMapiRecipDesc, FLAGS, ULONG) {
    return MAPI_E_NOT_SUPPORTED;
}

} // extern "C"
