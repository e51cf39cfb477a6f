// RunReport's table of names, the placeholder of reports not built yet, and how InitLibrary reads
// [Network] and chooses its connection string.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <set>
#include <string>

#include "dispatch.h"
#include "foundationglobals.h"
#include "library.h"
#include "protectedtext.h"
#include "report_fixture.h"
#include "seam_recorders.h"

using namespace report;

TEST(ReportTable, NamesInTheirOrderEachOnce) {
    std::span<const TReportKey> table = ReportTable();
    ASSERT_EQ(table.size(), 70u);
    EXPECT_STREQ(table[0].Key, "CreateUserRights");
    EXPECT_STREQ(table[2].Key, "UnderConstruction");
    EXPECT_STREQ(table[43].Key, "ViewDocWizard");
    EXPECT_STREQ(table[64].Key, "RawListProdWizard");
    EXPECT_STREQ(table[69].Key, "Customer_ComplaintReport");
    std::set<std::string> folded;
    for (const TReportKey& row : table) {
        std::string key = row.Key;
        for (char& c : key)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(folded.insert(key).second) << row.Key << " twice";
        EXPECT_FALSE(row.Entry && row.Standard) << row.Key << " runs two ways";
    }
}

TEST(ReportTable, WholeNamesInAnyCaseFindTheirRow) {
    struct Case {
        const char* name;
        const char* key;  // null: no row
    } cases[] = {
        {"RawListProdWizard", "RawListProdWizard"},   {"rawlistprodwizard", "RawListProdWizard"},
        {"RAWLISTPRODWIZARD", "RawListProdWizard"},   {"RawListProd", nullptr},
        {"RawListProdWizard ", nullptr},              {" RawListProdWizard", nullptr},
        {"", nullptr},                                {"MasterProductReport", "MasterProductReport"},
        {"MasterProduct", nullptr},                   {"RunScript", nullptr},
    };
    for (const Case& c : cases) {
        const TReportKey* row = FindReport(ReportTable(), c.name);
        if (c.key) {
            ASSERT_NE(row, nullptr) << c.name;
            EXPECT_STREQ(row->Key, c.key);
        } else {
            EXPECT_EQ(row, nullptr) << c.name;
        }
    }
    EXPECT_EQ(FindReport(ReportTable(), nullptr), nullptr);
}

TEST(ReportTable, ReportsNotBuiltAnswerUnderConstruction) {
    ScriptedMessageBoxes boxes;
    HWND parent = reinterpret_cast<HWND>(0x1234);
    // Every name of the table has its report now; a row without one (as a new name starts) answers like the
    // placeholder's own row.
    for (const TReportKey& row : ReportTable())
        EXPECT_TRUE(row.Entry || row.Standard) << row.Key;
    const TReportKey notBuilt{"NotBuiltYet", nullptr, nullptr};
    const TReportKey* placeholder = FindReport(ReportTable(), "UnderConstruction");
    ASSERT_NE(placeholder, nullptr);
    RunReportRow(*placeholder, parent);
    RunReportRow(notBuilt, parent);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    for (const TRecordedMessageBox& box : boxes.Shown()) {
        EXPECT_EQ(box.Text, "Program is under Construction");
        EXPECT_EQ(box.Caption, "Information Message");
        EXPECT_EQ(box.Type, static_cast<unsigned>(MB_ICONSTOP | MB_OK));
    }
}

TEST(ConnectionString, FiveForms) {
    struct Case {
        const char* dsn;
        const char* trusted;
        const char* sql2005;
        const char* expected;
    } cases[] = {
        {"Plant", "Y", "Yes", "DSN=Plant;UID=bob;PWD=pw"},
        {"", "Y", "Yes", "DRIVER={SQL Native Client};SERVER=srv;Trusted_Connection=Yes;"},
        {"", "yes", "YES", "DRIVER={SQL Native Client};SERVER=srv;Trusted_Connection=Yes;"},
        {"", "Y", "", "DRIVER={SQL Server};SERVER=srv;Trusted_Connection=Yes;"},
        {"", "No", "yes", "DRIVER={SQL Native Client};SERVER=srv;UID=bob;PWD=pw;"},
        {"", "No", "No", "DRIVER={SQL Server};SERVER=srv;UID=bob;PWD=pw;"},
        {"", "", "Ye", "DRIVER={SQL Server};SERVER=srv;UID=bob;PWD=pw;"},
    };
    TNetworkSettings braced;
    braced.UserName = "bob";
    braced.Password = "x;DATABASE=other";
    braced.ServerName = "srv";
    braced.Database = "Feed";
    braced.Trusted = "No";
    EXPECT_EQ(BuildConnectionString(braced), "DRIVER={SQL Server};SERVER=srv;DATABASE=Feed;UID=bob;PWD={x;DATABASE=other};");
    for (const Case& c : cases) {
        // Built whole: GCC 12 warns falsely (maybe-uninitialized) on member-by-member assignment here.
        const TNetworkSettings settings{"bob", "pw", c.dsn, "srv", "", c.trusted, c.sql2005};
        EXPECT_EQ(BuildConnectionString(settings), c.expected) << c.dsn << "/" << c.trusted << "/" << c.sql2005;
    }
}

namespace {
std::string WriteIni(const std::string& folder, const std::string& text) {
    static int n = 0;
    std::string path = folder + "\\model" + std::to_string(++n) + ".ini";
    WriteFileBytes(path, text);
    return path;
}
}  // namespace

// The fields keep what the last read gave (it is the next read's default), so the cases run in order.
TEST(NetworkSettings, ReadAsInitLibraryReadsThem) {
    std::string folder = MakeTestDir("ini");
    TNetworkSettings s = ReadNetworkSettings(WriteIni(folder, "[Network]\r\nDSN=Plant\r\nDatabase=Other\r\n").c_str());
    EXPECT_EQ(s.UserName, "sa");  // the setting's default
    EXPECT_EQ(s.Dsn, "Plant");
    EXPECT_EQ(s.Database, "");  // with a DSN the database is not read: no "USE"
    EXPECT_EQ(s.ServerName, "");
    EXPECT_EQ(BuildConnectionString(s), "DSN=Plant;UID=sa;PWD=");

    s = ReadNetworkSettings(WriteIni(folder, "[Network]\r\nUsername=\r\nDefault Username=plantuser\r\n").c_str());
    EXPECT_EQ(s.UserName, "plantuser");  // an empty user name takes the setting
    s = ReadNetworkSettings(
        WriteIni(folder, "[Network]\r\nUsername=clerk\r\nPassword=plain\r\nDatabase=Feed\r\nSQL2005=Yessir\r\n")
            .c_str());
    EXPECT_EQ(s.UserName, "clerk");
    EXPECT_EQ(s.Password, "plain");
    EXPECT_EQ(s.ServerName, "(local)");
    EXPECT_EQ(s.Database, "Feed");
    EXPECT_EQ(s.Trusted, "Y");
    EXPECT_EQ(s.Sql2005, "Yes");  // three characters kept
    EXPECT_EQ(BuildConnectionString(s), "DRIVER={SQL Native Client};SERVER=(local);DATABASE=Feed;Trusted_Connection=Yes;");

    std::string stored = ProtectText("s3cret");
    ASSERT_FALSE(stored.empty());
    s = ReadNetworkSettings(WriteIni(folder, "[Network]\r\nPassword=" + stored + "\r\nTrusted Connection=No\r\n").c_str());
    EXPECT_EQ(s.Password, "s3cret");
    EXPECT_EQ(s.Trusted, "No");
    EXPECT_EQ(s.Database, "");  // the key's default, not the last value
    EXPECT_EQ(BuildConnectionString(s), "DRIVER={SQL Server};SERVER=(local);UID=clerk;PWD=s3cret;");
    EXPECT_EQ(WithoutPassword(BuildConnectionString(s).c_str()), "DRIVER={SQL Server};SERVER=(local);UID=clerk;PWD=***;");
    EXPECT_EQ(WithoutPassword("a PWD={x;y} b pwd=z"), "a PWD=*** b pwd=***");
}

// Whatever a password holds, none of it is left beside the mask: a quote, a brace or a ";" inside it
// does not end the masked value before the connection string does.
TEST(ConnectionString, NoPartOfAnyPasswordOutlivesTheMask) {
    const char* const passwords[] = {"pw", "ab'cd", "say \"hi\" now", "a}b", "x;}y", "}{", " edge ", "q}}'r"};
    for (const char* password : passwords) {
        const TNetworkSettings server{"bob", password, "", "srv", "", "No", ""};
        EXPECT_EQ(WithoutPassword(BuildConnectionString(server).c_str()),
                  "DRIVER={SQL Server};SERVER=srv;UID=bob;PWD=***;")
            << password;
        const TNetworkSettings source{"bob", password, "Plant", "", "", "", ""};
        EXPECT_EQ(WithoutPassword(BuildConnectionString(source).c_str()), "DSN=Plant;UID=bob;PWD=***")
            << password;
        // A driver's diagnostic that quotes the string: the next line stays readable, and nothing of the
        // password is kept.
        std::string quoted = "[drv] cannot connect with '" + BuildConnectionString(server) + "'\nnext line";
        std::string masked = WithoutPassword(quoted.c_str());
        EXPECT_EQ(
            masked.rfind("[drv] cannot connect with 'DRIVER={SQL Server};SERVER=srv;UID=bob;PWD=***;", 0), 0u)
            << masked;
        EXPECT_NE(masked.find("next line"), std::string::npos) << masked;
    }
    EXPECT_EQ(WithoutPassword("PWD={a}}b};UID=x"), "PWD=***;UID=x");
    EXPECT_EQ(WithoutPassword("PWD={never closed"), "PWD=***");
}

TEST(NetworkSettings, UnreachableServerGivesZeroAndShowsNothing) {
    ScriptedMessageBoxes boxes;
    std::string folder = MakeTestDir("ini");
    std::string ini = WriteIni(folder, "[Network]\r\nDSN=korvel_no_such_source\r\n");
    EXPECT_EQ(InitLibraryFromIni(ini.c_str()), 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NE(SqlEnvironment, nullptr);
}
