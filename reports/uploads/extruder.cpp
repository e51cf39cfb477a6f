// The extruder upload: the controller's log, one reading per line (date, time and fifteen readings),
// each reading not stored yet becoming one Extruder_Performance row.
#include <string>

#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "statementpair.h"
#include "textbuffer.h"
#include "uploadformats.h"
#include "uploadframe.h"

namespace report {

namespace {

const char* const InfoLines[] = {
    "First Line is the description",
    " ''DATE'',''TIME'',''FEEDRATE'',''OILFLOW'',''WATERFLOWD'' ",
    "Second Line is the data",
    " ''24-01-05'',''08:00'',''0'',''0'',''0'',''0'' ",
};
const char* const LogHeadings[] = {"Product Code", "Family Name", "Family Type"};

const TUploadTexts Texts = {"Upload Extruder Data",
                            "wzextrud",
                            "Version No : 3.01 01/11/2006",
                            "<b> Version No :</b><br> 3.00 01/11/2006",
                            "Select file to upload Extruder Data from:",
                            UPLOAD_BLUE,
                            "",
                            240,
                            140,
                            "Extruder File Information",
                            100,
                            180,
                            InfoLines,
                            "Upload Extruder Data",
                            LogHeadings};

} // namespace

// Shows the dialog, then takes the chosen log line by line: read it, count stored rows with its
// date and time, and insert a row when none is there. A refused line or a stored reading skips
// only that line, and the loop goes on. When Ask returns false nothing has been written.
void UploadExtruderData(HWND parent) {
    TUploadWizard wizard(parent, Texts);
    if (!wizard.Ask({}))
        return;
    TStatementPair countPair, insertPair;
    std::string line;
    // The first line handed out is dropped unread, whatever it holds, so a log must begin with its
    // description line or its first reading is lost.
    bool description = true;
    while (wizard.NextLine(line)) {
        if (description) {
            description = false;
            continue;
        }
        TExtruderReading reading;
        if (!wizard.Accept(ReadExtruderLine(line, reading)))
            continue;
        // Date and time alone decide whether a reading is stored: a line with the same two but
        // different values is skipped, and the stored row is not updated.
        TTextBuffer count("select count(*) from Extruder_Performance where Operating_Date=");
        AppendSqlLiteral(count, reading.Date.c_str());
        count += " and Operating_Time=";
        AppendSqlLiteral(count, reading.Time.c_str());
        if (!wizard.Missing(*countPair.Statement, count.GetText()))
            continue;
        // The insert names no columns, so the table's column order must be date, time, then the
        // readings in the order of reading.Values. With fifteen readings the statement carries
        // seventeen values.
        TTextBuffer insert("insert into Extruder_Performance values (");
        AppendSqlLiteral(insert, reading.Date.c_str());
        insert += ",";
        AppendSqlLiteral(insert, reading.Time.c_str());
        for (long value : reading.Values) {
            insert += ",";
            insert += SqlNumber(static_cast<double>(value));
        }
        insert += ")";
        wizard.Insert(*insertPair.Statement, insert.GetText());
    }
    // Success is said only when every statement went through; the box says which failed otherwise.
    wizard.Finish(wizard.Failed > 0 ? "The Extruder Data upload did not complete."
                                    : "Extruder Data uploaded successfully",
                  AppBoxIconError);
}

} // namespace report
