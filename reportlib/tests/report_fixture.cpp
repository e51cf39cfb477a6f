/*
 * Lets the report library's dialogs, files and database run under test with nobody at the screen.
 * A ScriptedDialogs object hooks itself into the library's field dialogs; as each one shows, the
 * hook reaches the active object, which records the dialog, fills its controls from the next
 * script and posts the press. A message posted behind that press brings the hook back if the
 * dialog is still open, so the scripts drive the dialog step by step. Around this stand a fixed
 * small desktop for judging where dialogs land, and a fixture that connects the library, creates
 * two tables and points the report folder at a test directory. Objects that replace a library
 * source or hook put the previous one back when they go.
 */
#include "report_fixture.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include <commctrl.h>

#include "capture.h"
#include "dialog_layout.h"
#include "library.h"
#include "reportwin.h"
#include "workarea_win.h"

namespace {
std::string reportFolder;

void TestReportFolder(char* buffer, size_t size) {
    std::snprintf(buffer, size, "%s", reportFolder.c_str());
}

// The hook is a plain function without an object, so this pointer leads it to the ScriptedDialogs
// that answers.
ScriptedDialogs* activeScripts = nullptr;
} // namespace

// The name is kept in a global because the library asks for the folder later, through the
// callback. An empty name removes the callback.
void UseReportFolder(const std::string& folder) {
    reportFolder = folder;
    report::SetReportFolderSource(folder.empty() ? nullptr : TestReportFolder);
}

// Binary mode keeps "\r\n" as two bytes, so tests can compare exact content. A file that cannot be
// opened reads as an empty string.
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

// A window class name can be registered only once per module in a process, while many tests call
// this, hence the static flag.
void EnsureReportClasses() {
    static bool done = false;
    if (!done)
        report::RegisterOutputWindowClass(GetModuleHandleA(nullptr));
    done = true;
}

// Each digit needs a script of its own because a digit button ends the keypad's run: "34" gives
// the three presses "3", "4" and "Ok".
std::vector<TDialogScript> PinPresses(const std::string& digits) {
    std::vector<TDialogScript> presses;
    for (char digit : digits)
        presses.push_back(TDialogScript{{}, std::string(1, digit)});
    presses.push_back(TDialogScript{{}, "Ok"});
    return presses;
}

std::vector<TDialogScript> Then(std::vector<TDialogScript> first, const std::vector<TDialogScript>& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

std::string ScreenshotPath(const std::string& name) {
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    // build/screenshots beside the architecture's folder, where every other test puts its pictures.
    std::string folder =
        build.empty() ? TestTmpWindows() + "\\screenshots" : UnixToWindowsPath(build + "/../screenshots");
    // Creates the last folder level only. When the folder is already there the call fails, which
    // does no harm.
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

// True for a folder as well as a file, since both have attributes.
bool FileExists(const std::string& windowsPath) {
    return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// Selects the list's rows whose first cell is the first part of one of the answer's lines; false when a
// line names no row.
bool SelectListRows(HWND list, const std::string& answer, bool several) {
    // Only the text before a line's first tab counts: "12\tMash\n15" looks for the rows "12" and
    // "15". An empty answer wants no row, so it just clears the selection and succeeds.
    std::vector<std::string> wanted;
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find('\n', start);
        std::string line = answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
        wanted.push_back(line.substr(0, line.find('\t')));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Index -1 addresses all rows at once; a zero state under the LVIS_SELECTED mask deselects
    // them, so nothing chosen earlier mixes with the answer.
    LVITEMA clear{};
    clear.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
    int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    bool all = true;
    for (const std::string& first : wanted) {
        bool found = false;
        // Stops at the first match, so of two rows with the same first cell only the upper one is
        // selected. Case is ignored.
        for (int row = 0; row < rows && !found; ++row) {
            char cell[1024] = "";
            LVITEMA item{};
            item.pszText = cell;
            item.cchTextMax = sizeof cell;
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            if (_stricmp(cell, first.c_str()) == 0) {
                LVITEMA select{};
                select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                select.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&select));
                found = true;
            }
        }
        all = all && found;
        // A single-choice list takes just the first line; further lines are neither selected nor
        // checked.
        if (!several)
            break;
    }
    return all;
}

// Sets the picker to the ISO date or time ("" for none).
void SetPicker(HWND picker, const std::string& answer, bool time) {
    SYSTEMTIME value{};
    if (answer.empty()) {
        SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_NONE, reinterpret_cast<LPARAM>(&value));
        return;
    }
    // Starts from the present moment so that parts the answer leaves out stay valid: "9:30" sets
    // hour and minute and keeps the current second.
    GetLocalTime(&value);
    if (time)
        sscanf(answer.c_str(), "%hu:%hu:%hu", &value.wHour, &value.wMinute, &value.wSecond);
    else
        sscanf(answer.c_str(), "%hu-%hu-%hu", &value.wYear, &value.wMonth, &value.wDay);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

// Clicks a button as the user would (its notification reaches the dialog).
void ClickButton(HWND button) {
    SendMessageA(button, BM_CLICK, 0, 0);
}

} // namespace

// Right and bottom lie just outside the area, as in GetWindowRect, so a dialog ending exactly at
// 1024 or 738 still fits.
const RECT SMALL_DESKTOP_WORK{0, 0, 1024, 738};

namespace {
RECT SmallDesktopWork(HWND) {
    return SMALL_DESKTOP_WORK;
}
} // namespace

SmallDesktop::SmallDesktop() : previous_(SetWorkAreaSource(SmallDesktopWork)) {}

SmallDesktop::~SmallDesktop() {
    SetWorkAreaSource(previous_);
}

// Returns one sentence per fault and goes on after the first, so a failing test lists them
// together. An empty list means no fault was found.
std::vector<std::string> SmallDesktopFaults(HWND dialog) {
    std::vector<std::string> faults = DialogLayoutFaults(dialog);
    for (std::string& cut : CutTextFaults(dialog))
        faults.push_back(std::move(cut));
    RECT place;
    GetWindowRect(dialog, &place);
    const RECT& work = SMALL_DESKTOP_WORK;
    auto where = [&place] {
        return std::to_string(place.left) + "," + std::to_string(place.top) + " - " +
               std::to_string(place.right) + "," + std::to_string(place.bottom);
    };
    if (place.left < work.left || place.top < work.top || place.right > work.right ||
        place.bottom > work.bottom)
        faults.push_back("the dialog at " + where() + " reaches outside the work area");
    // Centred on the work area, or against its edges where it could not be.
    auto centred = [](LONG low, LONG high, LONG workLow, LONG workHigh) {
        // Halving whole numbers can shift a middle by one. A dialog from 361 to 662 has its middle
        // at 511 against the area's 512, an offset of -1 that still counts as centred.
        LONG offset = (low + high) / 2 - (workLow + workHigh) / 2;
        return (offset >= -1 && offset <= 1) || low == workLow || high == workHigh;
    };
    if (!centred(place.left, place.right, work.left, work.right) ||
        !centred(place.top, place.bottom, work.top, work.bottom))
        faults.push_back("the dialog at " + where() + " is not centred on the work area");
    return faults;
}

// An empty list becomes one blank script, which fills nothing and closes the dialog.
ScriptedDialogs::ScriptedDialogs(std::vector<TDialogScript> scripts) : scripts_(std::move(scripts)) {
    if (scripts_.empty())
        scripts_.push_back(TDialogScript{});
    activeScripts = this;
    EnsureReportClasses();
    previous_ = report::SetFieldDialogShownHook(OnShown);
}

ScriptedDialogs::~ScriptedDialogs() {
    report::SetFieldDialogShownHook(previous_);
    activeScripts = nullptr;
}

void ScriptedDialogs::OnShown(report::TFieldDialog& dialog, HWND window) {
    if (activeScripts)
        activeScripts->Answer(dialog, window);
}

void ScriptedDialogs::Answer(report::TFieldDialog& dialog, HWND window) {
    using namespace report;
    // A new window handle means a new run of a dialog. The same handle means the last press left
    // it open.
    if (window != window_) {
        // A dialog shown: record it (once per object), count the run.
        window_ = window;
        presses_ = 0;
        size_t entry = 0;
        // Runs of one dialog object share an entry through its Serial: a keypad given four digits
        // and Ok is one entry with five runs.
        while (entry < serials_.size() && serials_[entry] != dialog.Serial)
            ++entry;
        if (entry == serials_.size()) {
            serials_.push_back(dialog.Serial);
            TShown shown{dialog.Caption,
                         *dialog.StatusText ? dialog.StatusText : "<none>",
                         {},
                         0,
                         std::make_shared<std::deque<std::string>>()};
            for (TDialogField* f = dialog.FirstField; f; f = static_cast<TDialogField*>(f->Next)) {
                // The recorded fields hold bare pointers, so the texts need a fixed home. A deque
                // does not move its elements when it grows at the end, and the shared pointer
                // keeps them alive when the record is moved or copied.
                const char* text = shown.Texts->emplace_back(f->Value).c_str();
                const char* name = shown.Texts->emplace_back(f->Name).c_str();
                const char* extra = shown.Texts->emplace_back(f->Extra).c_str();
                shown.Fields.push_back(TParamField{f->Type, f->X, f->Y, f->Cx, f->Cy, text, name, extra});
            }
            shown_.push_back(std::move(shown));
        }
        ++shown_[entry].Runs;
        // Runs once per showing and before any answer is filled in, so it sees the dialog's
        // initial state.
        if (inspect_)
            inspect_(dialog, window);
    } else if (++presses_ > 20) {
        // The first answer of a run is not counted, so 21 answers are given before this ends the
        // dialog. Returning without posting the script message stops the cycle.
        ADD_FAILURE() << "the dialog \"" << dialog.Caption << "\" stays open after 20 presses";
        EndDialog(window, 0);
        return;
    }
    if (next_ >= scripts_.size() + 50) {
        // A report asking again and again for the same answers would never end the test.
        ADD_FAILURE() << "the dialog \"" << dialog.Caption << "\" was answered " << next_ << " times";
        PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    // Once the scripts run out the last one repeats, up to 50 more times. A single script is thus
    // used 51 times before the check above fails the test.
    const TDialogScript& script = scripts_[next_ < scripts_.size() ? next_ : scripts_.size() - 1];
    ++next_;
    for (const auto& [name, answer] : script.Values) {
        TDialogField* field = dialog.FindField(name.c_str());
        if (!field) {
            ADD_FAILURE() << "the dialog \"" << dialog.Caption << "\" has no field " << name;
            continue;
        }
        HWND control = GetDlgItem(window, field->ControlId);
        switch (field->Type) {
        case FieldEdit:
        case FieldFile:
            SetWindowTextA(control, answer.c_str());
            break;
        case FieldCheck:
            // A click toggles the box, so it is clicked only when its state differs from the
            // answer. Anything but "1" means unchecked.
            if ((IsDlgButtonChecked(window, field->ControlId) == BST_CHECKED) != (answer == "1"))
                ClickButton(control);
            break;
        case FieldRadio:
            // Answers other than "1" do nothing, because a radio button is turned off by choosing
            // another one.
            if (answer == "1" && IsDlgButtonChecked(window, field->ControlId) != BST_CHECKED)
                ClickButton(control);
            break;
        case FieldCombo: {
            // The item of that text, else the text typed into the edit part.
            LRESULT index = SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(answer.c_str()));
            // When no item matches, index is CB_ERR (-1), which clears the selection before the
            // text is set.
            SendMessageA(control, CB_SETCURSEL, index, 0);
            SetWindowTextA(control, answer.c_str());
            // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the dialog is told by hand, as if
            // the user had chosen or typed.
            SendMessageA(window, WM_COMMAND,
                         MAKEWPARAM(field->ControlId, index == CB_ERR ? CBN_EDITCHANGE : CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(control));
            break;
        }
        case FieldList:
        case FieldMultiList:
            if (!SelectListRows(control, answer, field->Type == FieldMultiList))
                ADD_FAILURE() << "the list " << name << " has no row " << answer;
            break;
        case FieldDate:
        case FieldTime:
            SetPicker(control, answer, field->Type == FieldTime);
            break;
        default:
            ADD_FAILURE() << "the field " << name << " takes no answer";
        }
    }
    // Taken after the fields are filled and before the press, so the picture shows the answers.
    if (!script.Screenshot.empty())
        SaveWindowPng(window, ScreenshotPath(script.Screenshot));
    // The range test relies on the button types lying together in the enum, from
    // FieldDefaultButton to FieldButton. A name that is no button fails the test, and the dialog
    // is closed below so that it does not wait forever.
    TDialogField* button = script.Press.empty() ? nullptr : dialog.FindField(script.Press.c_str());
    if (!script.Press.empty() && (!button || button->Type < FieldDefaultButton || button->Type > FieldButton))
        ADD_FAILURE() << "the dialog \"" << dialog.Caption << "\" has no button " << script.Press;
    if (script.AsPressed)
        script.AsPressed();
    // Posted, not sent, so this function returns before the dialog handles the press. Posted
    // messages keep their order, which puts the press ahead of the script message.
    if (button && button->Type >= FieldDefaultButton && button->Type <= FieldButton)
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button->ControlId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, button->ControlId)));
    else
        PostMessageA(window, WM_CLOSE, 0, 0);
    // Reaches the dialog only when the press left it open.
    PostMessageA(window, FIELD_DIALOG_SCRIPT_MESSAGE, 0, 0);
}

void ReportDbTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it must be
    // checked here before the database is used.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(report::ConnectLibrary(Db().ConnectionString().c_str(), ""));
    ASSERT_TRUE(direct_.Connect(Db().ConnectionString())) << direct_.LastError();
    ASSERT_TRUE(
        Exec("CREATE TABLE Company (REPORT_BY VARCHAR(10), NAME VARCHAR(60), CONTACT VARCHAR(60), "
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
    // Cleared as well as deleted, so the next test does not find a pointer to a freed environment.
    delete SqlEnvironment;
    SqlEnvironment = nullptr;
    DatabaseTest::TearDown();
}

void ReportDbTest::AddCompany(const std::map<std::string, std::string>& values) {
    // REPORT_BY is set here, so a caller must not pass it again: the INSERT would name the column
    // twice.
    std::string columns = "REPORT_BY", data = "'Yes'";
    for (const auto& [column, value] : values) {
        columns += "," + column;
        // Quotes are doubled for SQL: O'Brien is written as 'O''Brien'.
        std::string quoted;
        for (char c : value)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        data += ",'" + quoted + "'";
    }
    ASSERT_TRUE(Exec("INSERT INTO Company (" + columns + ") VALUES (" + data + ")")) << direct_.LastError();
}

void ReportDbTest::SetOptions(const char* addTitle, const char* companyDetails, const char* zeros) {
    // Emptying the table first leaves exactly one row of options, however often a test calls this.
    ASSERT_TRUE(Exec("DELETE FROM report_options"));
    // A null pointer becomes NULL, while "" stays an empty string: ("Yes", nullptr, "No") gives
    // VALUES ('Yes',NULL,'No'). The values go in by position, so they must follow the column order
    // of the CREATE TABLE in SetUp.
    auto value = [](const char* text) { return text ? "'" + std::string(text) + "'" : std::string("NULL"); };
    ASSERT_TRUE(Exec("INSERT INTO report_options VALUES (" + value(addTitle) + "," + value(companyDetails) +
                     "," + value(zeros) + ")"));
}
