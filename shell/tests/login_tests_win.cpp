// The login's checks: stored password forms, UserIds on both databases, and the time-out arithmetic.
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "sql_fixture.h"

#include "heapstr.h"
#include "login.h"
#include "passwordhash.h"
#include "seam_recorders.h"

namespace {

// Checks password hashing, logins against a UserIds table and the idle time-out arithmetic. The
// hash and time-out tests call plain functions. The login tests share a fixture that creates the
// table with three users before each test and runs on the databases the suite is instantiated for
// at the end. A successful login both fills user_ and may rewrite the stored password, so the
// tests read the column back between logins and release the record before filling it again.
TEST(PasswordHash, TheStoredFormIsMarkedSaltedAndFitsTheColumn) {
    // A set drops duplicates, so three entries after three rounds mean that one password gave
    // three different texts.
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        std::string hash = HashPassword("CLERK1");
        // Thirty is the width of NPassword in the UserIds table below: a four-character mark and
        // twenty-six characters after it.
        ASSERT_EQ(hash.size(), 30u) << hash;
        EXPECT_EQ(hash.substr(0, 4), "$k1$");
        EXPECT_EQ(hash.find("CLERK1"), std::string::npos);
        EXPECT_TRUE(IsPasswordHash(hash.c_str()));
        EXPECT_TRUE(PasswordMatches(hash.c_str(), "CLERK1"));
        seen.insert(hash);
    }
    EXPECT_EQ(seen.size(), 3u) << "a fresh salt each time";

    std::string hash = *seen.begin();
    for (const char* wrong : {"clerk1", "CLERK", "CLERK12", ""})
        EXPECT_FALSE(PasswordMatches(hash.c_str(), wrong)) << wrong;
    // Index 29 is the last of the thirty characters. Choosing between 'a' and 'b' by what stands
    // there makes sure the text really changes.
    std::string tampered = hash;
    tampered[29] = tampered[29] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(PasswordMatches(tampered.c_str(), "CLERK1"));
    // A password of the whole 30 characters the dialog takes, and the empty one.
    std::string longest(30, 'X');
    EXPECT_TRUE(PasswordMatches(HashPassword(longest.c_str()).c_str(), longest.c_str()));
    // A hash that ignored the thirtieth character would pass the line above and fail here.
    EXPECT_FALSE(PasswordMatches(HashPassword(longest.c_str()).c_str(), longest.substr(0, 29).c_str()));
    EXPECT_TRUE(PasswordMatches(HashPassword("").c_str(), ""));
}

TEST(PasswordHash, OldClearValuesCompareExactly) {
    // Stored values that are compared as they stand. "$k1$short" carries the mark but not the full
    // length, so it counts as clear text and matches itself. A null stored value compares like an
    // empty one.
    struct Case {
        const char* stored;
        const char* typed;
        bool matches;
    } cases[] = {
        {"SECRET", "SECRET", true},
        {"SECRET", "secret", false},
        {"SECRET", "SECRET ", false},
        {"", "", true},
        {"", "X", false},
        {"$k1$short", "$k1$short", true},
        {nullptr, "", true},
        {nullptr, "X", false},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(IsPasswordHash(c.stored)) << (c.stored ? c.stored : "(null)");
        EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.matches)
            << (c.stored ? c.stored : "(null)") << " / " << c.typed;
    }
}

// Idle time is read from the monotonic clock: the wall clock's days, months, summer time and settings
// play no part.
TEST(SessionTimeOut, MoreThanTheTimeOutOnTheMonotonicClock) {
    // Times are in milliseconds and time-outs in minutes, so 60 stands for 3,600,000. START is
    // five days in, which leaves room for a "last" later than "now". In that last case an unsigned
    // now - last would wrap to 2^64 - 60000 and look like a very long idle time; the answer must
    // be false.
    constexpr uint64_t MINUTE = 60000, START = 5 * 86400000ull;
    struct Case {
        uint64_t last, now;
        int timeOut;
        bool timedOut;
    } cases[] = {
        {START, START + 60 * MINUTE, 60, false},     // sixty minutes are not more than sixty
        {START, START + 60 * MINUTE + 1, 60, true},  // a moment more is
        {START, START + 1440 * MINUTE, 1440, false}, // a day
        {START, START + 1441 * MINUTE, 1440, true},  {START, START, 0, false}, {START, START + 1, 0, true},
        {START + MINUTE, START, 1, false}, // an activity stamped after the check asks
    };
    for (const Case& c : cases)
        EXPECT_EQ(SessionTimedOut(c.last, c.now, c.timeOut), c.timedOut)
            << c.last << " -> " << c.now << " / " << c.timeOut;
}

class UserIdsTest : public SqlLayerTest {
protected:
    void SetUp() override {
        SqlLayerTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked about here before the table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(
            Run("CREATE TABLE UserIds (User_Id VARCHAR(30) NOT NULL PRIMARY KEY, NPassword VARCHAR(30), "
                "Staff_Name VARCHAR(60), Start_up_File VARCHAR(255), User_Status VARCHAR(60), "
                "INI_File VARCHAR(255), on_exit_run VARCHAR(255))"),
            "");
        // Kept because hashing BOSS2 again would give another text; the tests compare the stored
        // column with this one.
        hashed_ = HashPassword("BOSS2");
        // One user for each stored form: CLERK in clear text, BOSS already hashed, GHOST with
        // NULL. The INSERT names no columns, so the values must follow the order of the CREATE
        // TABLE above.
        for (const std::string& row : std::vector<std::string>{
                 "'CLERK', 'CLERK1', 'Clerk Kent', 'FUNCTION Hello', 'Allowed', 'clerk.ini', "
                 "'FUNCTION Bye'",
                 "'BOSS', '" + hashed_ + "', 'The Boss', NULL, 'allowed', NULL, NULL",
                 "'GHOST', NULL, 'No Password', NULL, 'Allowed', NULL, NULL"})
            ASSERT_EQ(Run(("INSERT INTO UserIds VALUES (" + row + ")").c_str()), "");
        user_ = {EmptyString, EmptyString, EmptyString, EmptyString, EmptyString, EmptyString};
    }
    // Runs after a skipped SetUp too, when user_ still holds what its {} initialiser gave it.
    void TearDown() override {
        ReleaseUser(&user_);
        SqlLayerTest::TearDown();
    }
    // The id is pasted into the statement as it is, so pass plain ids without quotes.
    std::string StoredPassword(const char* user) {
        return direct_.Scalar(std::string("SELECT NPassword FROM UserIds WHERE User_Id = '") + user + "'");
    }
    std::string hashed_;
    TCurrentUser user_{};
};

TEST_P(UserIdsTest, TheRightPasswordFillsTheRecordAndAClearOneIsReplacedByItsHash) {
    KORVEL_REQUIRE_DB(GetParam());
    ASSERT_EQ(ValidateLogin(&user_, "CLERK", "CLERK1"), 1);
    EXPECT_STREQ(user_.User_Id, "CLERK");
    EXPECT_STREQ(user_.Staff_Name, "Clerk Kent");
    EXPECT_STREQ(user_.Start_Up_File, "FUNCTION Hello");
    EXPECT_STREQ(user_.User_Status, "Allowed");
    EXPECT_STREQ(user_.INI_File, "clerk.ini");
    EXPECT_STREQ(user_.on_exit_run, "FUNCTION Bye");

    // The clear value has gone; the hash lets the same password in, and no other.
    std::string stored = StoredPassword("CLERK");
    EXPECT_TRUE(IsPasswordHash(stored.c_str())) << stored;
    ReleaseUser(&user_);
    EXPECT_EQ(ValidateLogin(&user_, "CLERK", "CLERK1"), 1);
    // The salt would make a second hash of CLERK1 differ, so equal text shows that the row was not
    // written again.
    EXPECT_EQ(StoredPassword("CLERK"), stored) << "a hash is not replaced again";
    EXPECT_EQ(ValidateLogin(&user_, "CLERK", "CLERK2"), 0);

    ReleaseUser(&user_);
    EXPECT_EQ(ValidateLogin(&user_, "BOSS", "BOSS2"), 1);
    EXPECT_STREQ(user_.Staff_Name, "The Boss");
    // BOSS has NULL in this column; it arrives as an empty string.
    EXPECT_STREQ(user_.Start_Up_File, "");
    EXPECT_EQ(StoredPassword("BOSS"), hashed_);
}

// The User form and an import keep an id as it was entered; the dialog sends the typed name upper-cased.
// Where the database tells letter cases apart, ids that differ only in case are users of their own, each
// found by its own password.
TEST_P(UserIdsTest, AnIdStoredWithSmallLettersLogsInUnderTheStoredId) {
    KORVEL_REQUIRE_DB(GetParam());
    // Both ids must fit under one primary key, so these inserts succeed where the key tells letter
    // cases apart.
    for (const char* row : {"'smith', 'SMITH1', 'John Smith', NULL, 'Allowed', 'john.ini', NULL",
                            "'Smith', 'SMITH2', 'Jane Smith', NULL, 'Allowed', NULL, NULL"})
        ASSERT_EQ(Run((std::string("INSERT INTO UserIds VALUES (") + row + ")").c_str()), "");
    struct Case {
        const char* password;
        const char* id;
        const char* staff;
    } cases[] = {{"SMITH1", "smith", "John Smith"}, {"SMITH2", "Smith", "Jane Smith"}};
    for (int round = 0; round < 2; ++round) { // the second round meets the hashes of the first
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.id) + " round " + std::to_string(round));
            ReleaseUser(&user_);
            // SMITH stands for both rows and the password decides between them: SMITH2 does not
            // fit smith's row, and the login must still reach Smith.
            ASSERT_EQ(ValidateLogin(&user_, "SMITH", c.password), 1);
            EXPECT_STREQ(user_.User_Id, c.id);
            EXPECT_STREQ(user_.Staff_Name, c.staff);
            // Looks under the stored id, since a hash written back under the typed SMITH would
            // miss the row.
            EXPECT_TRUE(IsPasswordHash(StoredPassword(c.id).c_str())) << "the clear value was not replaced";
        }
    }
    ReleaseUser(&user_);
    EXPECT_EQ(ValidateLogin(&user_, "SMITH", "SMITH3"), 0);
    EXPECT_STREQ(user_.User_Id, "");
}

TEST_P(UserIdsTest, WrongUsersAndPasswordsLeaveTheRecordAlone) {
    KORVEL_REQUIRE_DB(GetParam());
    // A marker in the record makes a write by a failed login visible.
    AssignString(&user_.User_Id, "BEFORE");
    // GHOST shows that a NULL password admits nobody, although PasswordMatches by itself accepts
    // null against an empty text. The lower-case "clerk" fails with the right password, because
    // the typed id is expected in capitals. The id holding quotes must be taken as one text, which
    // names no row.
    struct Case {
        const char* user;
        const char* password;
    } cases[] = {
        {"CLERK", "clerk1"},       {"CLERK", "CLERK"}, {"clerk", "CLERK1"}, {"NOBODY", ""}, {"GHOST", ""},
        {"BOSS", hashed_.c_str()}, // the stored text itself is no password
        {"CLERK' OR '1'='1", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateLogin(&user_, c.user, c.password), 0) << c.user << " / " << c.password;
        EXPECT_STREQ(user_.User_Id, "BEFORE");
    }
    EXPECT_EQ(StoredPassword("CLERK"), "CLERK1") << "no hash for a failed attempt";
}

TEST_P(UserIdsTest, AFailedQueryIsReported) {
    KORVEL_REQUIRE_DB(GetParam());
    ASSERT_EQ(Run("DROP TABLE UserIds"), "");
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(ValidateLogin(&user_, "CLERK", "CLERK1"), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "Could not validate Login Details");
    // rfind with position 0 can match at the start alone, so this tests the prefix and leaves the
    // driver's own wording open.
    EXPECT_EQ(boxes.Shown()[0].Text.rfind("SQL Error: ", 0), 0u) << boxes.Shown()[0].Text;
}

INSTANTIATE_TEST_SUITE_P(Db, UserIdsTest, KorvelDatabases(), KorvelDatabaseName);

} // namespace
