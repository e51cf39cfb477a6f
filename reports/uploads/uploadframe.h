// The frame every upload wizard runs on: the dialog with the file field whose "Import" stays disabled
// until a file is named, the "File Format Info" dialog, the input file read line by line, the log page
// of records that were not found, the field splitters, the count-before-insert rule and the closing box.
#pragma once

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "buffile.h"
#include "dates.h"
#include "heapstr.h"
#include "linereader.h"
#include "fielddialog.h"
#include "paramdialog.h"
#include "reportctx.h"
#include "uploadfields.h"

class TSQLStatement;

namespace report {

// The change handler of the file field: "Import" is enabled while "InputFile" holds a name.
int OnInputFileChanged(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM lParam);

// The blue of the upload dialogs' prompts.
constexpr COLORREF UPLOAD_BLUE = RGB(0x00, 0x00, 0xCD);
// In a list of own field colours: the window text colour.
constexpr COLORREF UPLOAD_PLAIN = CLR_INVALID;

// What makes one upload wizard's frame its own.
struct TUploadTexts {
    const char* Title;       // context title and heading, dialog caption, caption of its boxes
    const char* FileCode;    // the log page's name in the report folder
    const char* StatusLine;  // "Version No : ..." under the dialog, or null
    const char* VersionCell; // the fourth cell of the log page head
    const char* Prompt;      // the static text above the file field
    COLORREF PromptColour;
    const char* InitialFile; // the file field's first text
    int Width, Height;       // the upload dialog
    const char* InfoTitle;   // caption of the "File Format Info" dialog, null when there is none
    int InfoHeight, InfoTextWidth;
    std::span<const char* const> InfoLines; // description and example, pair by pair
    const char* OpenFailureCaption;
    std::span<const char* const> LogHeadings;
    const char* DialogCaption = nullptr; // the upload dialog's caption when it is not the title
    int ButtonsY = 0;                    // the row of buttons; 0: 30 units above the dialog's foot
    bool InfoBeforeChecks = false;       // "File Format Info" opens also while a required field is empty
    bool FileReadCell = false;           // the page head's first cell names the file read
    const char* ImportButton = "Import"; // caption and name of the button that starts the upload
    bool ImportAlwaysEnabled = false;    // it is enabled from the start, without a change handler
    const char* LogTitle = nullptr;      // the log table's title row; null: the records not found
};

class TUploadWizard {
public:
    TUploadWizard(HWND parent, const TUploadTexts& texts);
    // Closes the files still open; the dialog and the progress window go with the wizard.
    ~TUploadWizard();
    TUploadWizard(const TUploadWizard&) = delete;
    TUploadWizard& operator=(const TUploadWizard&) = delete;

    // Shows the dialog (the frame's fields around the wizard's own) until "Import" opened the input file
    // and the log page (true, the log page head written) or it was cancelled (false).  A wizard that takes
    // one file after another asks again after Finish: the dialog keeps what was entered, and the counts
    // of the closing box start again.  `mandatory`
    // checks the wizard's required fields and shows its warning.  `ownColours` gives the text colour of
    // the own fields in their order (statics show it); fields past its end take the window text colour.
    bool Ask(std::span<const TParamField> ownFields, bool (*mandatory)(TUploadWizard& wizard) = nullptr,
             std::span<const COLORREF> ownColours = {});
    // Before Ask: an own field holds a number; the dialog refuses a text that is not wholly one, naming
    // the field by `label`, and stays open.
    void NumberField(const char* name, const char* label, int rule = NumberReal);
    const char* Text(const char* field);
    // A number field's value: 0 when it is empty.
    double Number(const char* field);
    // A check box's state: 0 or 1.
    int Check(const char* field);

    // The next line of the input file (with an LF, whatever ended it in the file: CR LF, LF or CR); false
    // at the end, or when the progress window was closed and the wizard watches it.  Waiting window
    // messages are dispatched before each line.  A line that holds a NUL byte is not given: it goes to
    // the log page with its number, and the closing box counts it.
    bool NextLine(std::string& line, bool watchProgress = true);
    // The number of the line NextLine gave last, from 1.
    long LineNumber() const { return input_.LineNumber(); }
    // The lines of the input file refused for a NUL byte.
    int RefusedLines = 0;
    // The line from which the input file could not be read (a read error, not its end), or 0: NextLine
    // then ends early, the log page says where, and the closing box says the upload did not complete.
    long ReadFailedAt = 0;
    // The line before which the clerk closed the progress window, or 0: the lines from it on were not
    // read, and the closing box says the upload did not complete.
    long StoppedAt = 0;

    // What a reader made of the line NextLine gave last: true when it was read; a refused or skipped line
    // goes to the log page with its number and its reason and the closing box counts it; a passed line
    // leaves no trace.
    bool Accept(const TLineVerdict& verdict);
    // Refuses the line NextLine gave last for a value that is not a number, on it or on the line it
    // belongs to: a row of the log page gives the line's number and `why`; the closing box counts it.
    void RefuseLine(const std::string& why);
    // The lines refused so.
    int BadNumberLines = 0;
    // Passes over the line NextLine gave last because it cannot be read as the wizard's record (`why`): a
    // row of the log page gives its number; the closing box counts it.
    void SkipLine(const std::string& why);
    int SkippedLines = 0;

    // Runs a statement; a failure other than no data is logged with the statement and counted.
    bool Run(TSQLStatement& statement, const char* sql);
    // Fetches the next row of a statement run with `sql`: false at the end, or when the fetch failed
    // (logged with `sql` and counted).
    bool FetchRow(TSQLStatement& statement, const char* sql);
    // The count "select count(*) ..." gives; -1 when it failed (logged and counted) or gave no row.
    long Count(TSQLStatement& statement, const char* countSql);
    // "select count(*) ..." gives 0: the row is missing.  A count that fails is logged and counted, and
    // does not count as missing, so nothing is inserted on a guess.
    bool Missing(TSQLStatement& statement, const char* countSql);
    // The first column of the query's first row into `value`; false when there is no row, or when the
    // query failed (logged and counted).  The cursor is closed again.
    bool Lookup(TSQLStatement& statement, const char* sql, std::string& value);
    // The name of the raw material a file's number names.  Two materials may share a number until the
    // maintenance wizard combines them: the one called by `fileName` (the name the file gives, or empty)
    // is taken, else the first by name, so every upload and every database books the line to the same
    // one.  False when no raw material has the number, or the look-up failed (logged and counted).
    bool RawMaterialByNumber(TSQLStatement& statement, long number, const std::string& fileName,
                             std::string& name);
    // An insert (or an update: one that finds no row is no failure); on failure the wizard's box
    // (`failureText` with the diagnostic in place of %s, the wizard's heading as caption) or, without one,
    // the SQL error box; counted and logged either way.
    bool Insert(TSQLStatement& statement, const char* sql, const char* failureText = nullptr);

    // One row of the log page and its CSV file, the cells as texts.
    void LogRow(std::span<const std::string> cells);

    // Ends the log page, closes the files and shows the closing box (captioned with the title unless
    // given); when statements failed it says how many and where they are logged, and when the file could
    // not be read to its end it says so in place of `message`, with the error icon.  No box when `message`
    // is null.
    void Finish(const char* message, unsigned icon, const char* caption = nullptr);
    // The closing message with what went wrong on the way (refused and skipped lines, failed statements).
    std::string ClosingText(const char* message) const;
    // The log page's path.
    const char* PagePath() const { return pagePath_; }

    // The start time as the rows created by the run carry it.
    std::string StartDate() const;
    std::string StartTime() const;

    HWND Parent;
    const TUploadTexts& Texts;
    TReportContext Context;
    TSystemTime Start{};
    int Failed = 0;
    std::string InputPath;

private:
    bool BuildDialog(std::span<const TParamField> ownFields, std::span<const COLORREF> ownColours);
    bool OpenFiles();
    void WriteLogHead();
    void ShowInfo();
    struct TNumberField {
        const char* Name;
        const char* Label;
        int Rule;
    };
    std::vector<TNumberField> numbers_;
    long lastBadNumberLine_ = 0;
    bool finished_ = false;
    std::unique_ptr<TParamDialog> dialog_;
    TLineReader input_;
    char* pagePath_ = nullptr;
};

} // namespace report
