// A stand-in MAPI32.DLL for the mail tests: it sends nothing, records what it was asked to do and answers
// as the test tells it.  The test loads the same DLL itself and keeps it loaded, so the record outlives the
// FreeLibrary of the code under test; it reaches the record through the exported FakeMapiRecord.
// Plain C data only: the DLL and the test exe each carry their own runtime.
#pragma once

#define FAKE_MAPI_TEXT 512
#define FAKE_MAPI_NOTE 20000
#define FAKE_MAPI_RECIPIENTS 200
#define FAKE_MAPI_BOOK 8

struct FakeMapiRecipient {
    unsigned long Reserved;
    unsigned long RecipClass;
    char Name[FAKE_MAPI_TEXT];
    char Address[FAKE_MAPI_TEXT];
    unsigned long EntryIdSize;
    char EntryId[64];
};

// One address-book entry that MAPIResolveName knows.
struct FakeMapiBookEntry {
    char Name[FAKE_MAPI_TEXT];    // what the caller passes
    char Display[FAKE_MAPI_TEXT]; // resolved display name
    char Address[FAKE_MAPI_TEXT]; // resolved address, e.g. "EX:/o=plant/cn=anna"
};

struct FakeMapiState {
    // --- how the fake answers (set by the test) ---
    long LogonResult;                  // HRESULT of MAPILogonEx
    int LogonGivesNoSession;           // succeed but return no session
    unsigned long SendResult;          // result of MAPISendMail
    int NoSpoolerRow;                  // the status table has no spooler row
    int StatusWrongType;               // OpenEntry gives an object that is not a status object
    char LogonMovesTo[FAKE_MAPI_TEXT]; // a folder the logon makes current, as a profile dialog may
    int BookCount;
    FakeMapiBookEntry Book[FAKE_MAPI_BOOK];

    // --- what the fake was asked ---
    int InitializeCalls;
    int UninitializeCalls;
    int LogonCalls;
    unsigned long LogonFlags;
    int LogoffCalls; // IMAPISession::Logoff
    int ResolveCalls;
    unsigned long ResolveFlags; // of the last call (bits of every call or-ed together)
    int ResolveHadSession;      // some call passed a session or a window
    int LiveResolvedBuffers;    // descriptors given out by MAPIResolveName and not yet freed
    int SendCalls;
    unsigned long SendFlags;
    int SendHadSession; // a session or window was passed
    char Subject[FAKE_MAPI_TEXT];
    char NoteText[FAKE_MAPI_NOTE];
    int NoteWasNull;
    int RecipientCount;
    FakeMapiRecipient Recipients[FAKE_MAPI_RECIPIENTS];
    int FileCount;
    unsigned long FileFlags;
    unsigned long FilePosition;
    char FilePath[FAKE_MAPI_TEXT];
    int FileNameWasNull;
    int MessageOtherFieldsClean; // every field the caller must leave empty was empty
    int StatusTableCalls;
    int QueryWasSpoolerRestriction; // HrQueryAllRows got the columns and restriction of a spooler lookup
    int OpenEntryCalls;
    unsigned long OpenEntryFlags;
    int FlushCalls;
    unsigned long FlushFlags;
    int FlushHadTargetOrWindow;
    int LiveSessions; // references held on fake objects
    int LiveTables;
    int LiveStatus;
    int LiveRows; // row sets given out by HrQueryAllRows and not freed
};

typedef FakeMapiState*(__cdecl* FakeMapiRecordFn)(void);
