#include "report_fixture.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "library.h"
#include "reportwin.h"

namespace {
std::string reportFolder;

void TestReportFolder(char* buffer, size_t size) {
    std::snprintf(buffer, size, "%s", reportFolder.c_str());
}

ScriptedDialogs* activeScripts = nullptr;
}  // namespace

void UseReportFolder(const std::string& folder) {
    reportFolder = folder;
    report::SetReportFolderSource(folder.empty() ? nullptr : TestReportFolder);
}

std::string ReadFileBytes(const std::string& windowsPath) {
    std::ifstream in(WindowsToUnixPath(windowsPath), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& windowsPath, const std::string& bytes) {
    std::ofstream out(WindowsToUnixPath(windowsPath), std::ios::binary);
    out << bytes;
}

void EnsureReportClasses() {
    static bool done = false;
    if (!done)
        report::RegisterOutputWindowClass(GetModuleHandleA(nullptr));
    done = true;
}

std::string ScreenshotPath(const std::string& name) {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    std::string folder = (build.empty() ? TestTmpWindows() : UnixToWindowsPath(build)) + "\\screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

bool FileExists(const std::string& windowsPath) {
    return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ScriptedParamDialog : public report::TParamDialog {
public:
    ScriptedParamDialog(ScriptedDialogs* owner, size_t shownIndex) : owner_(owner), shown_(shownIndex) {}
    void SetSize(int, int) override {}
    void AddField(const report::TParamField& field) override {
        fields_.push_back(field);
        owner_->shown_[shown_].Fields.push_back(field);
    }
    int Run(HWND) override {
        const std::vector<TDialogScript>& scripts = owner_->scripts_;
        script_ = scripts[owner_->next_ < scripts.size() ? owner_->next_ : scripts.size() - 1];
        ++owner_->next_;
        ++owner_->shown_[shown_].Runs;
        return GetId(script_.Press.c_str());
    }
    int GetId(const char* name) override {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].Name && _stricmp(fields_[i].Name, name) == 0)
                return 100 + static_cast<int>(i);
        return 0;
    }
    const char* GetText(const char* name) override {
        auto answer = script_.Values.find(name);
        if (answer != script_.Values.end()) {
            text_ = answer->second.substr(0, answer->second.find('\t'));
            return text_.c_str();
        }
        for (const report::TParamField& field : fields_)
            if (field.Name && _stricmp(field.Name, name) == 0 && field.Type != report::FieldStatic)
                return field.Text ? field.Text : "";
        return "";
    }
    int GetCheck(const char* name) override {
        auto answer = script_.Values.find(name);
        return answer != script_.Values.end() && answer->second == "1" ? 1 : 0;
    }
    const char* GetCell(const char* name, int column) override {
        auto answer = script_.Values.find(name);
        if (answer == script_.Values.end())
            return "";
        std::string row = answer->second;
        for (int i = 0; i < column && row.find('\t') != std::string::npos; ++i)
            row = row.substr(row.find('\t') + 1);
        text_ = row.substr(0, row.find('\t'));
        return text_.c_str();
    }

private:
    ScriptedDialogs* owner_;
    size_t shown_;
    std::vector<report::TParamField> fields_;
    TDialogScript script_;
    std::string text_;
};

ScriptedDialogs::ScriptedDialogs(std::vector<TDialogScript> scripts) : scripts_(std::move(scripts)) {
    if (scripts_.empty())
        scripts_.push_back(TDialogScript{});
    activeScripts = this;
    previous_ = report::SetParamDialogMaker(Make);
}

ScriptedDialogs::~ScriptedDialogs() {
    report::SetParamDialogMaker(previous_);
    activeScripts = nullptr;
}

report::TParamDialog* ScriptedDialogs::Make(const char* caption, const char* status) {
    ScriptedDialogs* self = activeScripts;
    self->shown_.push_back(TShown{caption ? caption : "", status ? status : "<none>", {}, 0});
    return new ScriptedParamDialog(self, self->shown_.size() - 1);
}

void ReportDbTest::SetUp() {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(report::ConnectLibrary(Db().ConnectionString().c_str(), ""));
    ASSERT_TRUE(direct_.Connect(Db().ConnectionString())) << direct_.LastError();
    ASSERT_TRUE(Exec("CREATE TABLE Company (REPORT_BY VARCHAR(10), NAME VARCHAR(60), CONTACT VARCHAR(60), "
                     "ADDRESS VARCHAR(80), SUBURB VARCHAR(40), STATE VARCHAR(10), POSTCODE VARCHAR(10), PHONE "
                     "VARCHAR(20), FAX VARCHAR(20), EMAIL VARCHAR(60), SALES_TAX VARCHAR(20), ABN VARCHAR(20), "
                     "ACN VARCHAR(20), WEB_SITE VARCHAR(80))"))
        << direct_.LastError();
    ASSERT_TRUE(Exec("CREATE TABLE report_options (add_title VARCHAR(10), Company_Details VARCHAR(10), Zeros "
                     "VARCHAR(10))"));
    folder_ = MakeTestDir("reports");
    UseReportFolder(folder_);
}

void ReportDbTest::TearDown() {
    UseReportFolder("");
    delete SqlEnvironment;
    SqlEnvironment = nullptr;
    DatabaseTest::TearDown();
}

void ReportDbTest::AddCompany(const std::map<std::string, std::string>& values) {
    std::string columns = "REPORT_BY", data = "'Yes'";
    for (const auto& [column, value] : values) {
        columns += "," + column;
        std::string quoted;
        for (char c : value)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        data += ",'" + quoted + "'";
    }
    ASSERT_TRUE(Exec("INSERT INTO Company (" + columns + ") VALUES (" + data + ")")) << direct_.LastError();
}

void ReportDbTest::SetOptions(const char* addTitle, const char* companyDetails, const char* zeros) {
    ASSERT_TRUE(Exec("DELETE FROM report_options"));
    auto value = [](const char* text) { return text ? "'" + std::string(text) + "'" : std::string("NULL"); };
    ASSERT_TRUE(Exec("INSERT INTO report_options VALUES (" + value(addTitle) + "," + value(companyDetails) + "," +
                     value(zeros) + ")"));
}
