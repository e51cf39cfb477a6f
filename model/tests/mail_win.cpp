// Mail through MAPI, against a stand-in MAPI32.DLL (tests/fakemapi) that records the message it was
// asked to send, the logon, the address-book look-ups and the spooler flush.
#include <gtest/gtest.h>

#include <windows.h>
#include <mapi.h>
#include <mapix.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modelglobals.h"
#include "fakemapi/fakemapi.h"
#include "heapstr.h"
#include "mail.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

const char MessagingKey[] = "SOFTWARE\\Microsoft\\Windows Messaging Subsystem";

// HKEY_LOCAL_MACHINE of this process redirected to a private key, so that a test can say whether MAPI is
// installed without touching the machine's registry or the tests that run beside it.
class PrivateMachineKey {
public:
    PrivateMachineKey() {
        name_ = "Software\\KorvelTests\\Machine-" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
        if (RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                            nullptr) == ERROR_SUCCESS)
            overridden_ = RegOverridePredefKey(HKEY_LOCAL_MACHINE, key_) == ERROR_SUCCESS;
    }
    ~PrivateMachineKey() {
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        if (key_)
            RegCloseKey(key_);
        RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
    }
    bool Active() const { return overridden_; }

    // Writes the value by which the system reports MAPI as installed; the empty text removes it.
    bool SetMapiValue(const std::string& value) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, MessagingKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        LONG r = value.empty()
                     ? RegDeleteValueA(key, "MAPI")
                     : RegSetValueExA(key, "MAPI", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                      static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
        return r == ERROR_SUCCESS || (value.empty() && r == ERROR_FILE_NOT_FOUND);
    }
    // Removes the whole Windows Messaging Subsystem key.
    void RemoveMessagingKey() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, MessagingKey); }

private:
    std::string name_;
    HKEY key_ = nullptr;
    bool overridden_ = false;
};

std::string ExeFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

struct TRecipientRow {
    std::string Name;
    std::string Address;
    unsigned long EntryIdSize;
};

class MailTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(machine.Active());
        ASSERT_TRUE(machine.SetMapiValue("1"));

        // Our own reference keeps the fake loaded, and its record alive, across SendMail's FreeLibrary.
        fake_ = LoadLibraryA((ExeFolder() + "\\MAPI32.dll").c_str());
        ASSERT_NE(fake_, nullptr);
        auto record = reinterpret_cast<FakeMapiRecordFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(fake_, "FakeMapiRecord")));
        ASSERT_NE(record, nullptr)
            << "the system's MAPI32.DLL was loaded instead of the test's own; under wine "
               "run with WINEDLLOVERRIDES=mapi32=n,b";
        HMODULE byName = LoadLibraryA("MAPI32.DLL");
        ASSERT_EQ(byName, fake_) << "loading MAPI32.DLL by name does not find the test's own";
        FreeLibrary(byName);
        fake = record();
        memset(fake, 0, sizeof *fake);

        dir_ = MakeTestDir("mail");
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        savedCurrent_ = current;
        SetCurrentDirectoryA(dir_.c_str());
        strcpy(savedIniPath_, ModelIniPath);
        snprintf(ModelIniPath, sizeof ModelIniPath, "%s\\PLANT.INI", dir_.c_str());
    }

    void TearDown() override {
        if (!savedCurrent_.empty())
            SetCurrentDirectoryA(savedCurrent_.c_str());
        strcpy(ModelIniPath, savedIniPath_);
        ReleaseFake();
    }

    void MailingList(const char* name, const std::string& entry) {
        WritePrivateProfileStringA("Mailing List", name, entry.c_str(), ModelIniPath);
    }

    void Book(const char* name, const char* display, const char* address) {
        FakeMapiBookEntry& e = fake->Book[fake->BookCount++];
        strcpy(e.Name, name);
        strcpy(e.Display, display);
        strcpy(e.Address, address);
    }

    std::vector<TRecipientRow> Sent() const {
        std::vector<TRecipientRow> rows;
        for (int i = 0; i < fake->RecipientCount; ++i)
            rows.push_back(
                {fake->Recipients[i].Name, fake->Recipients[i].Address, fake->Recipients[i].EntryIdSize});
        return rows;
    }

    std::vector<std::string> SentAddresses() const {
        std::vector<std::string> addresses;
        for (const TRecipientRow& row : Sent())
            addresses.push_back(row.Address);
        return addresses;
    }

    // Every object, row set and address-book descriptor the fake gave out has been handed back.
    void ExpectEverythingReleased() const {
        EXPECT_EQ(fake->LiveSessions, 0);
        EXPECT_EQ(fake->LiveTables, 0);
        EXPECT_EQ(fake->LiveStatus, 0);
        EXPECT_EQ(fake->LiveRows, 0);
        EXPECT_EQ(fake->LiveResolvedBuffers, 0);
        EXPECT_EQ(fake->InitializeCalls, fake->UninitializeCalls);
    }

    std::string File(const char* name, const std::string& bytes) const {
        std::string path = dir_ + "\\" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Drops the test's own reference to the fake (its record goes with it).
    void ReleaseFake() {
        if (fake_)
            FreeLibrary(fake_);
        fake_ = nullptr;
        fake = nullptr;
    }

    PrivateMachineKey machine;
    FakeMapiState* fake = nullptr;
    ScriptedMessageBoxes boxes;
    std::string dir_;

private:
    HMODULE fake_ = nullptr;
    std::string savedCurrent_;
    char savedIniPath_[MAX_PATH_TEXT] = {};
};

// Two names: a [Mailing List] entry with two SMTP addresses and a name the address book resolves.  The
// whole MAPI conversation is checked once here: logon, message fields, spooler flush and clean-up.
TEST_F(MailTest, SendsToListAddressesAndAddressBookNamesAndFlushesTheSpooler) {
    MailingList("Feed Mill", "anna@plant.example;bob@plant.example");
    Book("Carol", "Carol Smith", "EX:/o=plant/cn=carol");

    testing::internal::CaptureStdout();
    int outcome = SendMail("Feed Mill;Carol", "Batch 42", "Batch 42 is ready.", "");
    std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(outcome, MAIL_SENT);
    EXPECT_NE(console.find("Message sent!"), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_EQ(fake->SendCalls, 1);
    std::vector<TRecipientRow> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Name, "anna@plant.example");
    EXPECT_EQ(sent[0].Address, "SMTP:anna@plant.example");
    EXPECT_EQ(sent[0].EntryIdSize, 0u);
    EXPECT_EQ(sent[1].Address, "SMTP:bob@plant.example");
    EXPECT_EQ(sent[2].Name, "Carol Smith");
    EXPECT_EQ(sent[2].Address, "EX:/o=plant/cn=carol");
    EXPECT_EQ(sent[2].EntryIdSize, 2u);
    EXPECT_EQ(std::string(fake->Recipients[2].EntryId, 2), "E0");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fake->Recipients[i].RecipClass, static_cast<unsigned long>(MAPI_TO));

    // A name found in the list is not looked up in the address book; look-ups show no dialog.
    EXPECT_EQ(fake->ResolveCalls, 1);
    EXPECT_EQ(fake->ResolveFlags, 0u);
    EXPECT_FALSE(fake->ResolveHadSession);

    EXPECT_STREQ(fake->Subject, "Batch 42");
    EXPECT_STREQ(fake->NoteText, "Batch 42 is ready.");
    EXPECT_EQ(fake->FileCount, 0);
    EXPECT_EQ(fake->SendFlags, 0u);
    EXPECT_FALSE(fake->SendHadSession);
    EXPECT_TRUE(fake->MessageOtherFieldsClean);

    EXPECT_EQ(fake->LogonCalls, 1);
    EXPECT_EQ(fake->LogonFlags, 0x63u);
    EXPECT_TRUE(fake->QueryWasSpoolerRestriction);
    EXPECT_EQ(fake->OpenEntryFlags, static_cast<unsigned long>(MAPI_BEST_ACCESS));
    EXPECT_EQ(fake->FlushCalls, 1);
    EXPECT_EQ(fake->FlushFlags, 0x1Eu);
    EXPECT_FALSE(fake->FlushHadTargetOrWindow);
    EXPECT_EQ(fake->LogoffCalls, 0);
    EXPECT_EQ(fake->InitializeCalls, 1);
    ExpectEverythingReleased();
}

// Name lists and [Mailing List] entries: how names split, where the list stops and which boxes warn.
TEST_F(MailTest, RecipientListsStopAtAnEmptyNameAndWarnAboutUnknownOnes) {
    MailingList("One", "quality@plant.example");
    MailingList("Mixed", "lab@plant.example;Ghost;Carol");
    MailingList("Trailing", "stores@plant.example;");
    Book("Carol", "Carol Smith", "EX:carol");
    struct TCase {
        const char* Names;
        std::vector<std::string> Addresses;
        std::vector<std::string> Boxes;
    };
    const TCase cases[] = {
        {"One", {"SMTP:quality@plant.example"}, {}},
        {"a@x.example;;b@x.example", {"SMTP:a@x.example"}, {}},
        {"Carol;Nobody;c@x.example",
         {"EX:carol", "SMTP:c@x.example"},
         {"WARNING: Recipient 'Nobody' not found!\n"}},
        {"Mixed",
         {"SMTP:lab@plant.example", "EX:carol"},
         {"WARNING: Recipient 'Ghost' not found or not valid SMTP address!\n"}},
        {"Trailing;One", {"SMTP:stores@plant.example", "SMTP:quality@plant.example"}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Names);
        size_t before = boxes.Shown().size();
        fake->SendCalls = 0;
        fake->RecipientCount = 0;
        EXPECT_EQ(SendMail(c.Names, "s", "b", ""), MAIL_SENT);
        EXPECT_EQ(fake->SendCalls, 1);
        EXPECT_EQ(SentAddresses(), c.Addresses);
        std::vector<std::string> shown;
        for (size_t i = before; i < boxes.Shown().size(); ++i) {
            const TRecordedMessageBox& box = boxes.Shown()[i];
            shown.push_back(box.Text);
            EXPECT_EQ(box.Caption, "Send Mail");
            EXPECT_EQ(box.Type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
        }
        EXPECT_EQ(shown, c.Boxes);
    }
    ExpectEverythingReleased();
}

// At most 128 recipients: the rest of an entry, and any names after it, are dropped without a box.
TEST_F(MailTest, TakesTheFirst128RecipientsAndDropsTheRestSilently) {
    std::string entry;
    for (int i = 1; i <= 130; ++i)
        entry.append("worker").append(std::to_string(i)).append("@plant.example;");
    MailingList("Everyone", entry);

    EXPECT_EQ(SendMail("Everyone;Nobody", "s", "b", ""), MAIL_SENT);
    ASSERT_EQ(fake->RecipientCount, MAIL_MAX_RECIPIENTS);
    EXPECT_STREQ(fake->Recipients[127].Address, "SMTP:worker128@plant.example");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(fake->ResolveCalls, 0);

    // The cap counts recipients from every name together.
    entry.clear();
    for (int i = 1; i <= 127; ++i)
        entry.append("w").append(std::to_string(i)).append("@plant.example;");
    MailingList("Most", entry);
    EXPECT_EQ(SendMail("Most;last@plant.example;extra@plant.example", "s", "b", ""), MAIL_SENT);
    ASSERT_EQ(fake->RecipientCount, MAIL_MAX_RECIPIENTS);
    EXPECT_STREQ(fake->Recipients[127].Address, "SMTP:last@plant.example");
    ExpectEverythingReleased();
}

// The body names a text file (relative to the current folder) or is the text itself.
TEST_F(MailTest, BodyIsTheNamedFilesTextOrTheTextItself) {
    File("notice.txt", "Silo 3 is empty.\r\nRefill on Monday.\r\n");
    std::string longText(10000, 'x');
    File("long.txt", longText);
    struct TCase {
        std::string Body;
        std::string Note;
    };
    const TCase cases[] = {
        {"notice.txt", "Silo 3 is empty.\nRefill on Monday.\n"},
        {dir_ + "\\notice.txt", "Silo 3 is empty.\nRefill on Monday.\n"},
        {"missing.txt", "missing.txt"},
        {"Plain words, no file.", "Plain words, no file."},
        {"", ""},
        {"long.txt", std::string(TEMP_STRING_SIZE - 1, 'x')}, // a file is read up to the buffer's size
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        EXPECT_EQ(SendMail("a@x.example", "s", c.Body.c_str(), ""), MAIL_SENT);
        EXPECT_FALSE(fake->NoteWasNull);
        EXPECT_EQ(std::string(fake->NoteText), c.Note);
    }
}

// An attachment without ":" is taken relative to the folder that was current when SendMail started.
TEST_F(MailTest, AttachmentPathIsMadeAbsoluteUnlessItHasAColon) {
    struct TCase {
        const char* Attachment;
        std::string Path;
    };
    const TCase cases[] = {
        {"report.pdf", dir_ + "\\report.pdf"},
        {"\\out\\report.pdf", dir_ + "\\out\\report.pdf"},
        {"C:\\reports\\daily.pdf", "C:\\reports\\daily.pdf"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Attachment);
        fake->FileCount = 0;
        EXPECT_EQ(SendMail("a@x.example", "s", "b", c.Attachment), MAIL_SENT);
        ASSERT_EQ(fake->FileCount, 1);
        EXPECT_EQ(std::string(fake->FilePath), c.Path);
        EXPECT_EQ(fake->FilePosition, static_cast<unsigned long>(-1));
        EXPECT_EQ(fake->FileFlags, 0u);
        EXPECT_TRUE(fake->FileNameWasNull);
    }
    fake->FileCount = 7;
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_SENT);
    EXPECT_EQ(fake->FileCount, 0);
}

// A logon dialog that moves the current folder does not change where the body file and the attachment
// are found: both go by the folder that was current when SendMail started.
TEST_F(MailTest, BodyAndAttachmentGoByTheFolderCurrentAtTheStart) {
    File("notice.txt", "From the start folder.");
    std::string elsewhere = MakeTestDir("mail-elsewhere");
    std::ofstream(elsewhere + "\\notice.txt") << "From the logon's folder.";
    strcpy(fake->LogonMovesTo, elsewhere.c_str());
    EXPECT_EQ(SendMail("a@x.example", "s", "notice.txt", "notice.txt"), MAIL_SENT);
    EXPECT_STREQ(fake->NoteText, "From the start folder.");
    EXPECT_EQ(std::string(fake->FilePath), dir_ + "\\notice.txt");
}

// Logon failures and names that give nobody: one box each, nothing sent, the outcome says why.
TEST_F(MailTest, LogonFailureAndNoRecipientsShowTheirBoxAndSendNothing) {
    fake->LogonResult = MAPI_E_LOGON_FAILED;
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_LOGON_FAILED);
    fake->LogonResult = S_OK;
    fake->LogonGivesNoSession = 1;
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_LOGON_FAILED);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const TRecordedMessageBox& box : boxes.Shown()) {
        EXPECT_EQ(box.Text, "Could not logon to the current MAPI mail profile!\n");
        EXPECT_EQ(box.Caption, "SendMail");
        EXPECT_EQ(box.Type & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
    }
    EXPECT_EQ(fake->SendCalls, 0);
    EXPECT_EQ(fake->FlushCalls, 0);

    fake->LogonGivesNoSession = 0;
    EXPECT_EQ(SendMail("Nobody;", "s", "b", ""), MAIL_NO_RECIPIENTS);
    ASSERT_EQ(boxes.Shown().size(), 4u);
    EXPECT_EQ(boxes.Shown()[2].Text, "WARNING: Recipient 'Nobody' not found!\n");
    EXPECT_EQ(
        boxes.Shown()[3].Text,
        "None of the supplied recipients where listed in the MAPI address book.\n - Nobody; not found!\n");
    EXPECT_EQ(boxes.Shown()[3].Caption, "Send Mail");
    EXPECT_EQ(fake->SendCalls, 0);
    EXPECT_EQ(fake->FlushCalls, 1); // the queues are still flushed
    ExpectEverythingReleased();
}

// The send result reaches the caller, not only the console.
TEST_F(MailTest, RefusedMessageIsReportedToTheCaller) {
    fake->SendResult = MAPI_E_FAILURE;
    Book("Carol", "Carol Smith", "EX:carol");
    testing::internal::CaptureStdout();
    int outcome = SendMail("Carol;a@x.example", "s", "b", "");
    std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(outcome, MAIL_SEND_FAILED);
    EXPECT_STREQ(MailOutcomeText(outcome), "Unable to send the message!");
    EXPECT_NE(console.find("Unable to send the message!"), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
    ExpectEverythingReleased();
}

// Without a spooler status object the message still goes; only the flush is skipped.
TEST_F(MailTest, MissingSpoolerSkipsOnlyTheFlush) {
    fake->NoSpoolerRow = 1;
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_SENT);
    EXPECT_EQ(fake->OpenEntryCalls, 0);
    fake->NoSpoolerRow = 0;
    fake->StatusWrongType = 1;
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_SENT);
    EXPECT_EQ(fake->OpenEntryCalls, 1);
    EXPECT_EQ(fake->SendCalls, 2);
    EXPECT_EQ(fake->FlushCalls, 0);
    EXPECT_TRUE(boxes.Shown().empty());
    ExpectEverythingReleased();
}

// Where the system does not report MAPI, nothing is loaded, sent or shown.
TEST_F(MailTest, WithoutMapiNothingIsSentOrShown) {
    EXPECT_EQ(IsMapiInstalled(), 1);
    for (const char* value : {"0", "11", ""}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(machine.SetMapiValue(value));
        EXPECT_EQ(IsMapiInstalled(), 0);
        EXPECT_EQ(LoadMapi(), 0);
        EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_UNAVAILABLE);
    }
    machine.RemoveMessagingKey();
    EXPECT_EQ(IsMapiInstalled(), 0);
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_UNAVAILABLE);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(fake->InitializeCalls, 0);
    EXPECT_EQ(fake->LogonCalls, 0);
    EXPECT_EQ(fake->SendCalls, 0);
}

// MAPI is loaded for one message only: afterwards the library holds no reference of its own.
TEST_F(MailTest, NothingOfMapiStaysLoadedAfterAMessage) {
    EXPECT_EQ(SendMail("a@x.example", "s", "b", ""), MAIL_SENT);
    ReleaseFake();
    EXPECT_EQ(GetModuleHandleA("MAPI32.DLL"), nullptr);
}

} // namespace
