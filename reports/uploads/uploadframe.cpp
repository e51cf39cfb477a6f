/*
 * Takes a clerk's file from the dialog to the closing box on behalf of a wizard, which supplies
 * its texts, its own fields and the handling of each line. Ask opens the input file and the log
 * page, NextLine then hands out the lines, and Accept turns a reader's verdict into a log row and
 * a count. The SQL helpers report their failures into the same set of counters, which ClosingText
 * reads when Finish has closed the files. Rows can be logged only between a successful Ask and
 * Finish, because the log table is opened by the one and closed by the other.
 */
#include "uploadframe.h"

#include <cstdio>

#include "htmltext.h"
#include "numbers.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"

namespace report {

// Runs on events of kind 1 only and looks at the first character of the field, so clearing the
// name disables the button again.
int OnInputFileChanged(TFieldDialog* dialog, HWND, int eventKind, WPARAM, LPARAM) {
    if (dialog && eventKind == 1)
        dialog->Enable("Import", *dialog->GetText("InputFile") ? 1 : 0);
    return 0;
}

// The texts are kept by reference and must outlive the wizard. The start time is taken once here,
// so rows written late in a long run carry the same time as the first ones.
TUploadWizard::TUploadWizard(HWND parent, const TUploadTexts& texts)
    : Parent(parent), Texts(texts), Context(texts.Title, texts.Title), Start(LocalTimeNow()) {
    // The buffer has to exist before SetOutputName, which is given it for the page's path; it is
    // held until the destructor because Ask opens the report files with it again for each file.
    TakeTempString(&pagePath_);
    Context.SetOutputName(pagePath_, texts.FileCode);
}

// Also covers a wizard that ends without Finish. After a Finish both files are closed a second
// time here, so closing must stay harmless when repeated.
TUploadWizard::~TUploadWizard() {
    input_.Close();
    CloseReportFiles(Context);
    dialog_.reset();
    ReleaseTempString(&pagePath_);
}

// Before the first Ask there is no dialog and the answer is an empty text, which Number in turn
// reads as 0.
const char* TUploadWizard::Text(const char* field) {
    return dialog_ ? dialog_->GetText(field) : "";
}

// Only remembered here; BuildDialog passes the rules on. Since the dialog is built once, a call
// after the first Ask has no effect, and the name and label pointers must stay valid until then.
void TUploadWizard::NumberField(const char* name, const char* label, int rule) {
    numbers_.push_back({name, label, rule});
}

// A text that TypedNumber does not take gives 0 as well, so a caller that must tell an empty field
// from a typed 0 has to look at Text.
double TUploadWizard::Number(const char* field) {
    double value = 0;
    return TypedNumber(Text(field), value) ? value : 0.0;
}

int TUploadWizard::Check(const char* field) {
    return dialog_ ? dialog_->GetCheck(field) : 0;
}

// Adds the frame's prompt and file field first, then the wizard's own fields, then the buttons. A
// dialog that is not a TFieldDialog still works, but without text colours and without the disabled
// start button.
bool TUploadWizard::BuildDialog(std::span<const TParamField> ownFields,
                                std::span<const COLORREF> ownColours) {
    dialog_.reset(MakeParamDialog(Texts.DialogCaption ? Texts.DialogCaption : Texts.Title, Texts.StatusLine));
    if (!dialog_)
        return false;
    // With a height of 120 and ButtonsY left at 0 the buttons stand at 90.
    const int width = Texts.Width, buttons = Texts.ButtonsY > 0 ? Texts.ButtonsY : Texts.Height - 30;
    dialog_->SetSize(width, Texts.Height);
    // The library's own dialog also takes the prompt's colour and the file field's change handler.
    auto* fields = dynamic_cast<TFieldDialog*>(dialog_.get());
    if (fields)
        fields->AddField(FieldStatic, 10, 10, width - 20, 10, Texts.Prompt, "", "", Texts.PromptColour);
    else
        dialog_->AddField({FieldStatic, 10, 10, width - 20, 10, Texts.Prompt, "", ""});
    // The "Select File" button (60 units) stands right of the file field, inside the dialog.
    dialog_->AddField(
        {FieldFile, 10, 25, width - 80, 12, Texts.InitialFile ? Texts.InitialFile : "", "InputFile", ""});
    // A field takes the coloured path only when its index lies within ownColours and its entry is
    // not UPLOAD_PLAIN, so a wizard can list colours just up to its last coloured field.
    for (size_t i = 0; i < ownFields.size(); ++i) {
        const TParamField& field = ownFields[i];
        if (fields && i < ownColours.size() && ownColours[i] != UPLOAD_PLAIN)
            fields->AddField(field.Type, field.X, field.Y, field.Cx, field.Cy, field.Text, field.Name,
                             field.Extra, ownColours[i]);
        else
            dialog_->AddField(field);
    }
    dialog_->AddField({FieldDefaultButton, 10, buttons, 50, 14, Texts.ImportButton, Texts.ImportButton, ""});
    dialog_->AddField({FieldCancelButton, 80, buttons, 50, 14, "Cancel", "Cancel", ""});
    if (Texts.InfoTitle)
        dialog_->AddField({FieldButton, 150, buttons, 60, 14, "File Format Info", "FileInfo", ""});
    // Comes after the own fields are added, since each rule refers to one of them by name.
    for (const TNumberField& number : numbers_)
        dialog_->SetNumberField(number.Name, number.Label, number.Rule);
    // The first text does not count as a choice: only a change of the field enables "Import".
    if (fields && !Texts.ImportAlwaysEnabled) {
        fields->Enable("Import", 0);
        fields->SetChangeHandler("InputFile", OnInputFileChanged);
    }
    return true;
}

// Each turn of the loop shows the dialog once; whatever is missing or fails leads back to it with
// the entries kept, and only cancelling or a fully opened upload leaves the loop.
bool TUploadWizard::Ask(std::span<const TParamField> ownFields, bool (*mandatory)(TUploadWizard& wizard),
                        std::span<const COLORREF> ownColours) {
    // On a later call the existing dialog is used again, so the own fields and colours passed then
    // are ignored.
    if (!dialog_ && !BuildDialog(ownFields, ownColours))
        return false;
    for (;;) {
        int result = dialog_->Run(Parent);
        if (result == 0 || result == dialog_->GetId("Cancel"))
            return false;
        const bool info = Texts.InfoTitle && result == dialog_->GetId("FileInfo");
        // The info button is answered at one of two places: here, ahead of the required fields, or
        // below, only once they are filled.
        if (info && Texts.InfoBeforeChecks) {
            ShowInfo();
            continue;
        }
        if (mandatory && !mandatory(*this))
            continue;
        if (info) {
            ShowInfo();
            continue;
        }
        InputPath = dialog_->GetText("InputFile");
        if (!input_.Open(InputPath.c_str())) {
            std::string text = "Could not open the input file " + InputPath + "!";
            AppMessageBox(Parent, text.c_str(), Texts.OpenFailureCaption, AppBoxIconError);
            continue;
        }
        // The input file is already open at this point, so it is closed before the dialog returns;
        // the next try opens it afresh, perhaps under another name.
        if (!OpenReportFiles(Context, Parent, Texts.FileCode, 'S', pagePath_)) {
            input_.Close();
            continue;
        }
        if (finished_) {
            // The next file of a wizard that takes several: its closing box counts only its own.
            RefusedLines = BadNumberLines = SkippedLines = Failed = 0;
            lastBadNumberLine_ = ReadFailedAt = StoppedAt = 0;
            finished_ = false;
        }
        WriteLogHead();
        Context.Output(Parent, "Reading input file %s...", InputPath.c_str());
        return true;
    }
}

// Either button just closes this dialog, as its result is not used; Ask then shows the upload
// dialog again.
void TUploadWizard::ShowInfo() {
    std::unique_ptr<TParamDialog> info(MakeParamDialog(Texts.InfoTitle, nullptr));
    if (!info)
        return;
    info->SetSize(240, Texts.InfoHeight);
    int y = 10;
    // Takes the texts two at a time, description and example; a last text without a partner is
    // left out.
    for (size_t i = 0; i + 1 < Texts.InfoLines.size(); i += 2) {
        info->AddField({FieldStatic, 10, y, Texts.InfoTextWidth, 10, Texts.InfoLines[i], "", ""});
        info->AddField({FieldStatic, 10, y + 10, Texts.InfoTextWidth, 10, Texts.InfoLines[i + 1], "", ""});
        y += 30;
    }
    // 20 units below the last example line.
    int buttons = y - 30 + 10 + 20;
    info->AddField({FieldDefaultButton, 10, buttons, 50, 14, "Ok", "Ok", ""});
    info->AddField({FieldCancelButton, 80, buttons, 50, 14, "Cancel", "Cancel", ""});
    info->Run(Parent);
}

// Needs InputPath set and the report files open, which is why Ask calls it last. It leaves the
// table open for LogRow; Finish writes the closing tags.
void TUploadWizard::WriteLogHead() {
    std::string fileRead;
    if (Texts.FileReadCell)
        fileRead = "<b>File Read</b><br>" + HtmlEscaped(InputPath.c_str());
    // The company block names the plant, as on every other page.
    LoadReportingCompany(Context, Parent);
    Context.WriteHtmlHead(0, fileRead.c_str(), "", "", Texts.VersionCell);
    // The title row spans at least three columns: two headings still give 3, five give 5.
    int span = Texts.LogHeadings.size() > 3 ? static_cast<int>(Texts.LogHeadings.size()) : 3;
    std::string open = "<table border=0 width=100%>\n<tr>\n<td colspan='" + std::to_string(span) +
                       "' class='blank'><b>" +
                       (Texts.LogTitle ? Texts.LogTitle : "Records that were not found in the database") +
                       "</b></td>\n</tr>\n<tr class='heading'>\n";
    BufFPutS(open.c_str(), Context.HtmlFile);
    bool first = true;
    for (const char* heading : Texts.LogHeadings) {
        if (first)
            Context.WriteFirstCell(heading, "center", CellHeading);
        else
            Context.WriteNextCell(heading, "center", CellHeading);
        first = false;
    }
    BufFPutS("</tr>\n", Context.HtmlFile);
    BufFPutS("\n", Context.CsvFile);
}

// Loops only to get past lines with a NUL byte; every other outcome returns. With watchProgress
// false neither the progress window nor the waiting messages are looked at.
bool TUploadWizard::NextLine(std::string& line, bool watchProgress) {
    if (!input_.IsOpen())
        return false;
    for (;;) {
        if (watchProgress) {
            if (!Context.IsOutputWindowOpen()) {
                // Stopped by the clerk: when a line was still to come, the upload is no success.
                std::string rest;
                TLineKind next = input_.Next(rest);
                if (next != TLineKind::End)
                    StoppedAt = input_.LineNumber() + (next == TLineKind::Failed ? 1 : 0);
                return false;
            }
            // A click that closes the window is handled here but noticed by the check above on the
            // next round, so one more line may still be given.
            DispatchWaitingMessages();
        }
        TLineKind kind = input_.Next(line);
        if (kind == TLineKind::Line) {
            line += '\n';
            return true;
        }
        if (kind == TLineKind::Failed) {
            // Not the end of the file: the rest of it was never read, and the upload is no success.
            ReadFailedAt = input_.LineNumber() + 1;
            const std::string cells[] = {"Line " + std::to_string(ReadFailedAt),
                                         "the file could not be read on from this line"};
            LogRow(cells);
            return false;
        }
        // What remains besides a NUL line is the end of the file, which needs no log row.
        if (kind != TLineKind::NulLine)
            return false;
        // A NUL would cut the line's values short: the line is refused whole, with its number.
        ++RefusedLines;
        const std::string cells[] = {"Line " + std::to_string(input_.LineNumber()),
                                     "holds a NUL byte and was not read"};
        LogRow(cells);
    }
}

// Only the first reason given for a line reaches the log page; later calls for the same line
// return at once.
void TUploadWizard::RefuseLine(const std::string& why) {
    // A line is counted once, however many of its fields are refused.
    if (lastBadNumberLine_ == LineNumber())
        return;
    lastBadNumberLine_ = LineNumber();
    ++BadNumberLines;
    const std::string cells[] = {"Line " + std::to_string(LineNumber()), why};
    LogRow(cells);
}

// Has no guard against repeats as RefuseLine has, so a second call for the same line logs and
// counts it again.
void TUploadWizard::SkipLine(const std::string& why) {
    ++SkippedLines;
    const std::string cells[] = {"Line " + std::to_string(LineNumber()), why};
    LogRow(cells);
}

// Only a line that was read gives true, so a wizard can go straight on to the next line on false:
// what had to be logged has been logged.
bool TUploadWizard::Accept(const TLineVerdict& verdict) {
    switch (verdict.Outcome) {
    case TLineOutcome::Read:
        return true;
    case TLineOutcome::Refused:
        RefuseLine(verdict.Why);
        break;
    case TLineOutcome::Skipped:
        SkipLine(verdict.Why);
        break;
    case TLineOutcome::Passed:
        break;
    }
    return false;
}

// Code 100 is SQL's "no data", as when an update matches no row, and counts as success. Each real
// failure raises Failed, from which the closing box tells the clerk to look in the error log.
bool TUploadWizard::Run(TSQLStatement& statement, const char* sql) {
    int rc = statement.ExecDirect(sql);
    if (!statement.Succeeded() && rc != 100) {
        ++Failed;
        LogSqlError(Parent, &statement, sql);
        return false;
    }
    return true;
}

// The end of the rows and a failed fetch both give false; only a change in Failed tells them
// apart.
bool TUploadWizard::FetchRow(TSQLStatement& statement, const char* sql) {
    int rc = statement.Fetch();
    if (IsFetchedRow(rc))
        return true;
    if (rc != 100) {
        ++Failed;
        LogSqlError(Parent, &statement, sql);
    }
    return false;
}

long TUploadWizard::Count(TSQLStatement& statement, const char* countSql) {
    // Stays at -1 unless both the statement and the fetch succeed, so a failure cannot be taken
    // for a count of 0.
    long count = -1;
    if (Run(statement, countSql) && FetchRow(statement, countSql))
        count = static_cast<long>(statement.GetDouble(0));
    // Closed after a failure too, so that the caller can run its next statement on the same
    // object.
    statement.CloseCursor();
    return count;
}

bool TUploadWizard::Missing(TSQLStatement& statement, const char* countSql) {
    // A failed count is -1 and therefore not equal to 0: the caller does not insert a row that may
    // already be there.
    return Count(statement, countSql) == 0;
}

bool TUploadWizard::Lookup(TSQLStatement& statement, const char* sql, std::string& value) {
    // Cleared first, so a value from an earlier look-up cannot survive a query that finds nothing.
    value.clear();
    bool found = false;
    if (Run(statement, sql) && FetchRow(statement, sql)) {
        int length = 0;
        const char* text = statement.ColumnText(0, &length);
        // The row was fetched but its column could not be read; this counts as a failure, not as a
        // row that is absent.
        if (length == SQL_VALUE_FAILED) {
            ++Failed;
            LogSqlError(Parent, &statement, sql);
        } else {
            value = text;
            found = true;
        }
    }
    statement.CloseCursor();
    return found;
}

// The case expression sorts the material with the file's name to the front. If number 12 belongs
// to Barley and Wheat, the name Wheat gives 0 for Wheat and 1 for Barley, so Wheat is taken; the
// name Rye gives 1 for both, and the order by name decides for Barley.
bool TUploadWizard::RawMaterialByNumber(TSQLStatement& statement, long number, const std::string& fileName,
                                        std::string& name) {
    // Without an order the database hands out the rows as it stores them, which on PostgreSQL changes
    // as rows are updated: a second upload would then book to the other material.
    TTextBuffer sql("select Raw_Material_Name from Raw where Raw_Material_No=");
    sql += SqlNumber(number);
    sql += " order by case when Raw_Material_Name=";
    AppendSqlLiteral(sql, fileName.c_str());
    sql += " then 0 else 1 end, Raw_Material_Name";
    return Lookup(statement, sql.GetText(), name);
}

// Without a failureText this handles a failure as Run does; with one, it shows the wizard's box
// and writes the log entry itself.
bool TUploadWizard::Insert(TSQLStatement& statement, const char* sql, const char* failureText) {
    int rc = statement.ExecDirect(sql);
    if (statement.Succeeded() || rc == 100)
        return true;
    ++Failed;
    if (!failureText) {
        LogSqlError(Parent, &statement, sql);
        return false;
    }
    // The diagnostic is copied before anything else happens, since both the box and the log entry
    // below use it.
    std::string diagnostic = statement.GetErrorMessage();
    char* text = nullptr;
    TakeTempString(&text);
    // failureText serves as the format, so it must hold exactly one %s and no other placeholder; a
    // result longer than the buffer is cut off.
    std::snprintf(text, TEMP_STRING_SIZE, failureText, diagnostic.c_str());
    AppMessageBox(Parent, text, Context.Heading, AppBoxIconError);
    ReleaseTempString(&text);
    // The box is the wizard's own; the error log still gets the entry the closing box points to.
    char* path = nullptr;
    TakeTempString(&path);
    {
        // The inner block ends the log context before the path buffer it was given is released.
        TReportContext log;
        log.SetOutputName(path, "ERRORLOG");
        TSystemTime now = LocalTimeNow();
        log.AppendLog(Parent, "%s\nQUERY:'%s'\nRETURN_CODE:'%i'\nERROR_MESSAGE:'%s'",
                      report::SystemTimeToIso(&now, 3), sql, statement.GetReturnCode(), diagnostic.c_str());
    }
    ReleaseTempString(&path);
    return false;
}

// Writes to the page and the CSV file together, so both keep the same rows; the line break at the
// end closes the CSV row. A row may have fewer cells than the headings, as the line reports with
// their two cells do.
void TUploadWizard::LogRow(std::span<const std::string> cells) {
    BufFPutS("<tr>\n", Context.HtmlFile);
    bool first = true;
    for (const std::string& cell : cells) {
        if (first)
            Context.WriteFirstCell(cell.c_str());
        else
            Context.WriteNextCell(cell.c_str());
        first = false;
    }
    BufFPutS("</tr>\n", Context.HtmlFile);
    BufFPutS("\n", Context.CsvFile);
}

// Closes the files before the box appears, so the log page is complete while the clerk reads the
// message. It does so without a message as well, and finished_ makes the next Ask start new
// counts.
void TUploadWizard::Finish(const char* message, unsigned icon, const char* caption) {
    input_.Close();
    BufFPutS("</table>\n</body>\n</html>\n", Context.HtmlFile);
    CloseReportFiles(Context);
    finished_ = true;
    if (!message)
        return;
    std::string text = ClosingText(message);
    // An upload that was broken off shows the error icon whatever icon the wizard passed.
    AppMessageBox(Parent, text.c_str(), caption ? caption : Texts.Title,
                  ReadFailedAt > 0 || StoppedAt > 0 ? AppBoxIconError : icon);
}

// Builds one paragraph for the outcome and one for each counter above 0, so a run without trouble
// gives the wizard's message unchanged. A count of 1 gets its own wording: "1 line of the file
// holds", but "2 lines of the file hold".
std::string TUploadWizard::ClosingText(const char* message) const {
    // A file read only in part is said first, in place of the wizard's own word on the run.
    std::string text = ReadFailedAt > 0
                           ? "The upload did not complete: the file could not be read on from "
                             "line " +
                                 std::to_string(ReadFailedAt) + "; the lines after it were not read."
                       : StoppedAt > 0 ? "The upload did not complete: it was stopped before line " +
                                             std::to_string(StoppedAt) +
                                             " of the file; that line and the lines after it were not read."
                                       : message;
    if (RefusedLines > 0)
        text += "\n\n" + std::to_string(RefusedLines) +
                (RefusedLines == 1 ? " line of the file holds" : " lines of the file hold") +
                " a NUL byte and " + (RefusedLines == 1 ? "was" : "were") +
                " not read; each is listed on the log page.";
    if (BadNumberLines > 0)
        text += "\n\n" + std::to_string(BadNumberLines) +
                (BadNumberLines == 1 ? " line of the file was" : " lines of the file were") +
                " not read for a value that is not a number where a number belongs; each is listed on the "
                "log page.";
    if (SkippedLines > 0)
        text += "\n\n" + std::to_string(SkippedLines) +
                (SkippedLines == 1 ? " line of the file was" : " lines of the file were") +
                " passed over; each is listed with the reason on the log page.";
    if (Failed > 0)
        text += "\n\n" + std::to_string(Failed) + (Failed == 1 ? " statement" : " statements") +
                " failed; each is listed in ERRORLOG.log in the report folder.";
    return text;
}

// Formats the stored start, not the current time, so an upload that runs past midnight keeps the
// date it began with.
std::string TUploadWizard::StartDate() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", Start.wYear, Start.wMonth, Start.wDay);
    return text;
}

// Each part is padded to two digits: five past seven and nine seconds gives 07:05:09.
std::string TUploadWizard::StartTime() const {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", Start.wHour, Start.wMinute, Start.wSecond);
    return text;
}

} // namespace report
