// The output records export: the file each format writes, the names it chooses, and the dialog driven
// by messages from the view window's Output button.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "capture.h"
#include "chromium.h"
#include "dialog_driver.h"
#include "dialog_layout.h"
#include "docfixture_win.h"
#include "doctable.h"
#include "doctext.h"
#include "outputexport.h"
#include "report_fixture.h"
#include "rptutil.h"
#include "seam_recorders.h"
#include "viewer_res.h"
#include "viewerclasses.h"
#include "viewerfixture_win.h"
#include "viewerwindows.h"

namespace {

// Two pages, each a text and a table of a heading row and three body rows; one cell spans two columns.
void FillTwoPages(TReportDocument& doc) {
    for (int p = 1; p <= 2; ++p) {
        TDocPage* page = doc.AddPage(new TDocPage("Page"));
        // A page header, to show that the export takes the body only: none of the expected files
        // contains this text.
        page->AddHeader(new TDocText("Not exported"));
        page->AddBody(new TDocText("<b>Silo %d</b> \"bulk\"", p));
        auto* table = new TDocTable;
        table->AddHeadingRow(DocRow({"Material", "Tonnes", "Bin"}));
        table->AddRow(DocRow({"Barley", "12", "A"}));
        table->AddRow(DocRow({"Wheat \"AH\"", "8", "B"}));
        TDocRow* spanning = DocRow({"Empty", "C"});
        // Two cells cover the three columns. The export writes an empty field for the covered
        // column, so C still falls under Bin.
        spanning->GetCell(0)->SetSpan(2);
        table->AddRow(spanning);
        page->AddBody(table);
    }
}

std::string Read(const std::string& path) {
    return ReadFileBytes(path);
}

TEST(OutputRecords, TextFormatsWriteEveryBodyElementWithFieldsQuotedAsCsvWants) {
    TReportDocument doc("Silos");
    FillTwoPages(doc);
    const std::string folder = MakeTestDir("export");
    // In the quoted formats tags are dropped, each quote inside a field is doubled and lines end
    // in CR LF. The title line is a record of one field.
    const std::string page =
        "\"Silo 1 \"\"bulk\"\"\"\r\n\"Material\",\"Tonnes\",\"Bin\"\r\n\"Barley\",\"12\",\"A\"\r\n"
        "\"Wheat \"\"AH\"\"\",\"8\",\"B\"\r\n\"Empty\",\"\",\"C\"\r\n";
    // None writes quoted fields with commas just as Comma does; here it differs only by the
    // headings flag, which drops the heading row. Tab writes the fields raw: no quotes around
    // them, none doubled, and the <b> tags left in.
    const struct {
        const char* name;
        TOutputFormat format;
        bool headings;
        std::string expected;
    } cases[] = {
        {"comma.csv", TOutputFormat::Comma, true,
         page +
             [&] {
                 std::string second = page;
                 second.replace(second.find("Silo 1"), 6, "Silo 2");
                 return second;
             }()},
        {"none.dat", TOutputFormat::None, false,
         "\"Silo 1 \"\"bulk\"\"\"\r\n\"Barley\",\"12\",\"A\"\r\n\"Wheat "
         "\"\"AH\"\"\",\"8\",\"B\"\r\n\"Empty\",\"\","
         "\"C\"\r\n\"Silo 2 \"\"bulk\"\"\"\r\n\"Barley\",\"12\",\"A\"\r\n\"Wheat "
         "\"\"AH\"\"\",\"8\",\"B\"\r\n\"Empty\""
         ",\"\",\"C\"\r\n"},
        {"tab.txt", TOutputFormat::Tab, false,
         "<b>Silo 1</b> \"bulk\"\r\nBarley\t12\tA\r\nWheat \"AH\"\t8\tB\r\nEmpty\t\tC\r\n<b>Silo 2</b> "
         "\"bulk\"\r\n"
         "Barley\t12\tA\r\nWheat \"AH\"\t8\tB\r\nEmpty\t\tC\r\n"},
    };
    for (const auto& c : cases) {
        const TOutputResult result =
            WriteDocumentOutput(doc, c.format, folder + "\\" + c.name, c.headings, nullptr);
        EXPECT_TRUE(result.Created) << c.name;
        // Only the body rows of the tables count, 2 pages of 3. Texts and heading rows do not,
        // whether or not the headings are written.
        EXPECT_EQ(result.Records, 6) << c.name;
        EXPECT_EQ(Read(folder + "\\" + c.name), c.expected) << c.name;
    }
    // The folder does not exist and is not created for the caller; the failure comes back in
    // Created.
    EXPECT_FALSE(
        WriteDocumentOutput(doc, TOutputFormat::Comma, folder + "\\missing\\x.csv", true, nullptr).Created);
}

TEST(OutputRecords, ExtensionsChangeOnTheFileNameOnly) {
    // The first function replaces an extension, the second adds one only where there is none. A
    // full stop counts only after the last slash of either kind, so my.reports and v1.2 stay
    // whole, and of Sales.Week.htm only .htm goes. An empty extension just removes the old one.
    const struct {
        const char* name;
        const char* extension;
        const char* changed;
        const char* defaulted;
    } cases[] = {
        {"c:\\reports\\sales.htm", ".txt", "c:\\reports\\sales.txt", "c:\\reports\\sales.htm"},
        {"c:\\my.reports\\Sales", ".txt", "c:\\my.reports\\Sales.txt", "c:\\my.reports\\Sales.txt"},
        {"c:\\my.reports\\Sales.Week.htm", ".csv", "c:\\my.reports\\Sales.Week.csv",
         "c:\\my.reports\\Sales.Week.htm"},
        {"Z:/tmp/v1.2/Stock", ".htm", "Z:/tmp/v1.2/Stock.htm", "Z:/tmp/v1.2/Stock.htm"},
        {"Stock.htm", "", "Stock", "Stock.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithOutputExtension(c.name, c.extension), c.changed) << c.name;
        EXPECT_EQ(WithDefaultExtension(c.name, c.extension), c.defaulted) << c.name;
    }
    // Format names are matched without regard to case, and a name that is not in the list gives
    // None.
    EXPECT_EQ(FindOutputFormat("html TEXT").Format, TOutputFormat::Html);
    EXPECT_EQ(FindOutputFormat("Comma seperated text").Format, TOutputFormat::Comma);
    EXPECT_EQ(FindOutputFormat("Excel").Format, TOutputFormat::None);
}

class OutputRecordsDialogTest : public ReportDbTest {
protected:
    void SetUp() override {
        ReportDbTest::SetUp();
        // A skip or a fatal failure in the base class ends only its own SetUp, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(RegisterViewerClasses(GetModuleHandleA(nullptr)), 1);
        // The company's name is looked for again in the HTML page, which prints it.
        AddCompany({{"NAME", "Northern Feeds Pty Ltd"}, {"ADDRESS", "12 Mill Road, Dalby"}});
        SetOptions("No", "Yes", "No");
    }
    TTestPrinter printer;
};

// A document's numbers read as the report pages print them: a zero is blank unless the report options
// show zeros.
TEST_P(OutputRecordsDialogTest, NumbersReadAsOnTheReportPages) {
    const struct {
        const char* zeros;
        const char* line;
    } cases[] = {
        {"No", "\"Barley\",\"(1,234.50)\",\" \",\"0.0\"\r\n"},
        {"Yes", "\"Barley\",\"(1,234.50)\",\"0.00\",\"0.0\"\r\n"},
    };
    const std::string folder = MakeTestDir("numbers");
    for (const auto& c : cases) {
        // The third option is the one that shows zeros. It is stored and the remembered options
        // are dropped before the document is built, so that its cells cannot be formatted by the
        // previous case's setting.
        SetOptions("No", "Yes", c.zeros);
        report::ForgetReportOptions(); // a new report run reads the options again
        TReportDocument doc("Numbers");
        auto* table = new TDocTable;
        auto* row = new TDocRow;
        row->AddCell(new TDocCell("Barley"));
        // A negative number is printed in brackets, with a comma for the thousands. That comma
        // does no harm in the file because the field is quoted.
        row->AddCell(new TDocCell(-1234.5, "2"));
        // With zeros off this cell is a single space and not an empty text, which is why the
        // expected line has a blank between the quotes.
        row->AddCell(new TDocCell(0.0, "2"));
        row->AddCell(new TDocCell(0.0, "1")); // the pages blank "0" and "0.00" only
        table->AddRow(row);
        doc.AddPage(new TDocPage("Page"))->AddBody(table);
        const std::string file = folder + "\\numbers-" + c.zeros + ".csv";
        ASSERT_TRUE(WriteDocumentOutput(doc, TOutputFormat::Comma, file, true, nullptr).Created);
        EXPECT_EQ(Read(file), c.line) << "zeros " << c.zeros;
    }
}

std::string Status(HWND dialog) {
    return DialogDriver::GetText(dialog, IDC_OUTPUT_STATUS);
}

// Selecting an entry by message does not make the combo box notify its parent, so the
// CBN_SELCHANGE that a user's choice would cause is sent by hand. The search starts at -1, the top
// of the list, and matches the beginning of an entry.
void Choose(HWND dialog, const char* format) {
    HWND combo = GetDlgItem(dialog, IDC_OUTPUT_FORMAT);
    SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(format));
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_OUTPUT_FORMAT, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

// The message is sent, not posted, so the command has been carried out when this returns and the
// status line can be read at once. It goes straight to the dialog and would arrive even if the
// button were disabled, so the enabled state is checked separately.
void Press(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST_P(OutputRecordsDialogTest, TheDialogWritesAnEscapedPageWithItsCsvAndOpensIt) {
    ScriptedMessageBoxes boxes;
    ShellOpenRecorder shell;
    auto* doc = new TReportDocument("Raw Material Stock");
    FillStockDocument(*doc);
    // An extra page with markup and special characters, to see what reaches the HTML: the tags
    // must go, and the ampersand and the apostrophe must be escaped.
    doc->AddPage(new TDocPage("Script"))->AddBody(new TDocText("<script>alert(1)</script>Tom & Jerry's"));
    HWND view = doc->Show(nullptr);
    ASSERT_NE(view, nullptr);
    // The full stop in the folder's name is there to catch an extension change that cuts the path
    // at the wrong place.
    const std::string folder = Folder() + "\\out.v2";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string base = folder + "\\Stock Export";

    // What the dialog shows is collected here and checked once it has closed, so that a failed
    // check cannot leave the modal dialog open.
    struct {
        std::string name, format, status, afterChange, failed, printed, shown;
        bool shownFits = false, headings = false, open = false, processEnabled = true,
             emptyDisablesProcess = false;
    } seen;
    DialogDriver driver;
    // These steps have to be queued before the Output button is pressed, since that call returns
    // only when the dialog is closed again.
    driver.Then([&](HWND dialog) {
        seen.name = DialogDriver::GetText(dialog, IDC_OUTPUT_FILENAME);
        seen.format = DialogDriver::GetText(dialog, IDC_OUTPUT_FORMAT);
        seen.headings = IsDlgButtonChecked(dialog, IDC_OUTPUT_HEADINGS) == BST_CHECKED;
        seen.open = IsDlgButtonChecked(dialog, IDC_OUTPUT_OPEN) == BST_CHECKED;
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILENAME, "");
        seen.emptyDisablesProcess = !IsWindowEnabled(GetDlgItem(dialog, IDOK));
        // Unticked headings still leave them in the HTML page.
        CheckDlgButton(dialog, IDC_OUTPUT_HEADINGS, BST_UNCHECKED);
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILENAME, base.c_str());
        seen.processEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        // Processing leaves the dialog open, so the status can be read and two more exports run
        // from the same window.
        Press(dialog, IDOK);
        seen.status = Status(dialog);
        seen.shown = StaticTextAsShown(GetDlgItem(dialog, IDC_OUTPUT_STATUS), &seen.shownFits);
        SaveWindowPng(dialog, ScreenshotFolder() + "viewer_output_records.png");

        // A new format replaces the extension the first export put on the name: .htm becomes .txt.
        Choose(dialog, "Tab delimited text");
        seen.afterChange = DialogDriver::GetText(dialog, IDC_OUTPUT_FILENAME);
        // From here the export goes to the printer. The file is still written first, and the shell
        // is asked to print it and not to open it, so Opened keeps its single entry.
        CheckRadioButton(dialog, IDC_OUTPUT_CREATE, IDC_OUTPUT_PRINT, IDC_OUTPUT_PRINT);
        Press(dialog, IDOK);
        seen.printed = Status(dialog);

        // The folder is missing, so the export must fail. The name in the message already has the
        // .txt of the chosen format.
        SetDlgItemTextA(dialog, IDC_OUTPUT_FILENAME, (folder + "\\no such folder\\x").c_str());
        Press(dialog, IDOK);
        seen.failed = Status(dialog);
        // Cancel ends the modal loop and lets the SendMessage below return.
        DialogDriver::Click(dialog, IDCANCEL);
    });
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(ViewOutputButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(view, ViewOutputButton)));
    EXPECT_EQ(driver.Handled(), 1);
    // Even the failed export is reported in the status line alone, without a message box.
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();

    EXPECT_EQ(seen.name, "Raw Material Stock");
    EXPECT_EQ(seen.format, "HTML text");
    EXPECT_TRUE(seen.headings);
    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(seen.emptyDisablesProcess);
    EXPECT_TRUE(seen.processEnabled);
    const std::string page = base + ".htm";
    EXPECT_EQ(seen.status, "Output 6 records to the file " + page);
    // Drawn in its line as a clerk reads it: the count and the file's name, the folder shortened if need be.
    EXPECT_TRUE(seen.shownFits) << seen.shown;
    // Finding the text at position 0 means that the status starts with it; the folder after it may
    // be shortened and is not compared.
    EXPECT_EQ(seen.shown.rfind("Output 6 records to the file ", 0), 0u) << seen.shown;
    EXPECT_NE(seen.shown.find("\\Stock Export.htm"), std::string::npos) << seen.shown;
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0], page);
    EXPECT_EQ(seen.afterChange, base + ".txt") << "the folder's full stop stays";
    EXPECT_EQ(seen.printed, "Output 6 records to the file " + base + ".txt");
    ASSERT_EQ(shell.Printed().size(), 1u);
    EXPECT_EQ(seen.failed, "Could not create the output file " + folder + "\\no such folder\\x.txt");

    const std::string html = ReadFileBytes(page);
    EXPECT_NE(html.find("charset="), std::string::npos);
    EXPECT_NE(html.find("Northern Feeds Pty Ltd"), std::string::npos);
    EXPECT_NE(html.find("<td class='blank' colspan=1>Wheat &quot;AH&quot;</td>"), std::string::npos);
    // Simple tags such as <b> go through into the page, while quotes in the text become &quot;.
    EXPECT_NE(html.find("<td class='blank' colspan=1>Shed <b>3</b></td>"), std::string::npos);
    // The heading row is present although the headings were unticked: that choice does not apply
    // to the HTML page.
    EXPECT_NE(html.find("<th class='heading' colspan=1><b>Material</b></th>"), std::string::npos);
    EXPECT_NE(html.find("<td class='blank' colspan=3>Silo 4 (out of service)</td>"), std::string::npos);
    // Only the script tags are removed. The words between them stay as harmless text, followed by
    // the escaped rest.
    EXPECT_NE(html.find("<p>alert(1)Tom &amp; Jerry&#39;s</p>"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    // The HTML export writes a second file beside the page. Its name is the full page name with
    // .csv added, so it ends in .htm.csv.
    const std::string csv = ReadFileBytes(page + ".csv");
    EXPECT_NE(csv.find("\"Wheat \"\"AH\"\"\",\"Silo 2\",\"8,150\""), std::string::npos) << csv;
    // The cell spans three columns, so two empty fields follow it before the last one.
    EXPECT_NE(csv.find("\"Silo 4 (out of service)\",\"\",\"\",\"yes\""), std::string::npos) << csv;

    std::string why;
    // The database's name is part of the file name, so the runs for different databases keep
    // separate pictures.
    const std::string png = ScreenshotFolder() + "viewer_output_page_" + TestDbKindName(GetParam()) + ".png";
    ASSERT_TRUE(RenderPageToPng(page, png, &why)) << why;
    EXPECT_TRUE(PngShowsMoreThanABlankPage(png, &why)) << why;
    DestroyWindow(view);
}

INSTANTIATE_TEST_SUITE_P(Db, OutputRecordsDialogTest, KorvelDatabases(), KorvelDatabaseName);

// The save-file dialog of Browse gives the name as the user chose it, letter case and all.
HWND outputDialog = nullptr;
// These are globals because a timer callback is given no pointer to the test's own data.
std::string chosenName;
bool answered = false;

// Called on each tick from the message loop of whichever modal dialog is running on this thread.
// It looks for a dialog other than the output dialog, which has the same window class, types the
// name and presses OK. Ticks that come before the save dialog exists find nothing and do no harm.
void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND save : ThreadWindowsOfClass("#32770")) {
        if (save == outputDialog || answered)
            continue;
        // The explorer-style dialog's name box, else the old-style dialog's edit.
        HWND name = GetDlgItem(save, 0x47C);
        SetWindowTextA(name ? name : GetDlgItem(save, 0x480), chosenName.c_str());
        // Set before the click, because closing the dialog handles messages and another tick could
        // come in meanwhile.
        answered = true;
        DialogDriver::Click(save, IDOK);
    }
}

TEST(OutputRecords, BrowseTakesTheChosenNameWithItsCase) {
    ScriptedMessageBoxes boxes;
    ASSERT_EQ(RegisterViewerClasses(GetModuleHandleA(nullptr)), 1);
    TReportDocument doc("Stock");
    chosenName = MakeTestDir("browse") + "\\Weekly Stock.HTM";
    // Cleared for every run, since the globals outlive the test and a leftover true would keep the
    // callback from answering.
    answered = false;
    std::string shown;
    DialogDriver driver;
    driver.Then([&](HWND dialog) {
        // Must be known before the timer starts, or the callback could take the output dialog for
        // the save dialog.
        outputDialog = dialog;
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, AnswerSaveDialog);
        // This call does not return until the save dialog has closed, so only the timer can answer
        // it.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_OUTPUT_BROWSE, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_OUTPUT_BROWSE)));
        // Without a window, SetTimer picks the identifier itself, so its return value is what
        // stops the timer.
        KillTimer(nullptr, timer);
        shown = DialogDriver::GetText(dialog, IDC_OUTPUT_FILENAME);
        DialogDriver::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(DialogBoxParamA(GetModuleHandleA(nullptr), "OUTPUTRECORDS", nullptr, OutputRecordsDlgProc,
                              reinterpret_cast<LPARAM>(&doc)),
              0);
    // Shows that the save dialog really appeared and was answered by the callback.
    EXPECT_TRUE(answered);
    EXPECT_EQ(shown, chosenName);
    EXPECT_TRUE(boxes.Shown().empty()) << boxes.LastText();
}

} // namespace
