/*
 * Supplies reports with database connections and with text for display and for SQL. During a run,
 * connections given back go into a small list and are taken from it again, and the end of the
 * outermost run empties the list. Look-ups borrow a connection, destroy their statement and only
 * then give the connection back. The zero setting of number formatting is read from the database
 * when first needed and kept until it is forgotten.
 */
#include "asciitext.h"
#include "rptutil.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundationglobals.h"
#include "heapstr.h"
#include "numbers.h"
#include "pictures.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"

namespace report {

namespace {
// Zeros of report_options: -1 not read in this run, 0 blank the zeros, 1 show them.
int zerosShown = -1;

// Starts from an empty text, so a failed query, a missing row and an empty value all give 0, which
// blanks zeros. "no" in any letter case gives 0 as well, and "Yes" gives 1.
int ReadZerosShown() {
    TReportConnection connection = OpenReportConnection();
    char zeros[64] = "";
    {
        TSQLStatement statement(connection.get());
        statement.ExecDirect(" select Zeros from report_options");
        if (statement.Succeeded() && statement.Fetch() == 0)
            statement.GetTextByName("Zeros", zeros, sizeof zeros);
        statement.CloseCursor();
    }
    connection.reset();
    return zeros[0] && !SameNoCase(zeros, "No") ? 1 : 0;
}

// Counts the days of all earlier years, with a leap day for every fourth year, except centuries
// not divisible by 400, and adds the day within the year. From 1 January 2000 to 1 January 2001
// the year parts are 730119 and 730485, a difference of 366, as 2000 is a leap year.
long DayNumber(int year, int month, int day) {
    long y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + DayOfYear(year, month, day);
}
}  // namespace

namespace {
// The connections the current run gave back, fit to serve again, on the database they were made for.
int runDepth = 0;
// The list owns these raw pointers until one is taken out or all are handed back.
std::vector<TSQLConnection*> runConnections;
std::string runDatabase;
// More are seldom open at once in one run (its query, a look-up inside its rows, a unit of work).
constexpr size_t RunConnectionsKept = 4;

void HandRunConnectionsBack() {
    std::vector<TSQLConnection*> connections;
    // Swapped out first, so the list is already empty while the connections are being returned.
    connections.swap(runConnections);
    for (TSQLConnection* connection : connections)
        ReturnDatabaseConnection(connection);
}
}  // namespace

TReportConnection OpenReportConnection() {
    if (!TSQLConnection::SharedForTransaction() && SqlEnvironment) {
        // Kept connections serve only the database they were opened on. If DatabaseName has
        // changed during the run, they stay in the list until the run ends.
        if (!runConnections.empty() && runDatabase == DatabaseName) {
            TSQLConnection* connection = runConnections.back();
            runConnections.pop_back();
            return TReportConnection(connection);
        }
        // The one kept between runs may have been closed by the server meanwhile: a run that got it
        // without asking would fail at its first statement, where a new connection would not.
        if (TSQLConnection* kept = SqlEnvironment->TakeIdleConnection(DatabaseName)) {
            if (kept->Answers())
                return TReportConnection(kept);
            delete kept;
        }
    }
    // Also the way taken while a transaction is shared: a kept connection would be a session of
    // its own, outside that transaction.
    return TReportConnection(new TSQLConnection(SqlEnvironment, 1, DatabaseName));
}

void ReturnReportConnection(TSQLConnection* connection) {
    if (!connection)
        return;
    // All conditions must hold for keeping: a run is active, the connection belongs to the current
    // environment, it can serve again, and fewer than four are held. A fifth falls through to the
    // general return below.
    if (runDepth > 0 && connection->GetEnvironment() == SqlEnvironment && connection->IsReusable() &&
        runConnections.size() < RunConnectionsKept) {
        if (runConnections.empty())
            runDatabase = DatabaseName;
        if (runDatabase == DatabaseName) {
            runConnections.push_back(connection);
            return;
        }
    }
    ReturnDatabaseConnection(connection);
}

// unique_ptr calls this on reset or destruction, so connection.reset() in the look-ups means
// giving back, not deleting.
void TReportConnectionReturn::operator()(TSQLConnection* connection) const {
    ReturnReportConnection(connection);
}

TReportRunConnections::TReportRunConnections() {
    ++runDepth;
}

TReportRunConnections::~TReportRunConnections() {
    // Only the outermost run empties the list. When a nested run ends, the depth goes from 2 to 1
    // and its connections stay for the outer one.
    if (--runDepth == 0)
        HandRunConnectionsBack();
}

const char* FormatNumber(double value, const char* format) {
    static char result[512];
    const char* text = ::FormatNumber(value, format ? format : "");
    // Copied and compared in place: a report formats numbers row after row, and calls into the C runtime
    // for a few characters cost more than the work.
    size_t length = 0;
    for (; text[length] && length < sizeof result - 1; ++length)
        result[length] = text[length];
    result[length] = '\0';
    // The printed text is tested and not the value, so a small amount that prints as "0.00" is
    // blanked too, while "0.0" stays.
    const bool zero =
        (length == 1 && result[0] == '0') ||
        (length == 4 && result[0] == '0' && result[1] == '.' && result[2] == '0' && result[3] == '0');
    if (zero) {
        // Read at the first zero, so a report that prints none costs no query.
        if (zerosShown < 0)
            zerosShown = ReadZerosShown();
        if (!zerosShown)
            std::strcpy(result, " ");
    }
    return result;
}

void ForgetReportOptions() {
    zerosShown = -1;
}

const char* SqlNumber(double value, int decimals) {
    static char result[400];
    if (!std::isfinite(value))
        value = 0;
    if (decimals < 0)
        decimals = 0;
    // The limits also bound the length: 309 digits, a sign, a point and 15 decimals fit easily
    // into the 400 bytes.
    if (decimals > 15)
        decimals = 15;
    // Rounding can leave a bare minus sign: -0.4 with no decimals prints "-0", and the step below
    // shifts it to "0". Likewise "-0.00" becomes "0.00".
    std::snprintf(result, sizeof result, "%.*f", decimals, value);
    // "-0" is a valid literal, but a plain 0 reads better in logs.
    if (std::strspn(result, "-0.") == std::strlen(result) && result[0] == '-')
        std::memmove(result, result + 1, std::strlen(result));
    return result;
}

const char* QuoteForSql(const char* text) {
    static char result[TEMP_STRING_SIZE];
    // O'Brien becomes O''Brien, and a null text becomes "".
    CopyDoublingQuotesN(result, text ? text : "", sizeof result);
    return result;
}

void AppendSqlLiteral(TTextBuffer& sql, const char* text) {
    sql += "'";
    // Appended at once, because the next call of QuoteForSql overwrites its buffer.
    sql += QuoteForSql(text);
    sql += "'";
}

std::string SqlLiteral(const std::string& text) {
    TTextBuffer literal;
    AppendSqlLiteral(literal, text.c_str());
    return literal.GetText();
}

// The destination needs width + 1 bytes. "abc" with width 5 and '.' gives "abc..", a null text
// gives only fill characters, and a width of 0 or less gives "".
char* PadText(char* destination, const char* text, int width, char fill) {
    int i = 0;
    for (; i < width && text && text[i]; ++i)
        destination[i] = text[i];
    for (; i < width; ++i)
        destination[i] = fill;
    destination[width > 0 ? width : 0] = '\0';
    return destination;
}

// Writing never overtakes reading, so destination and source may be the same buffer. Carriage
// returns are kept.
void RemoveBlanks(char* destination, const char* source) {
    for (; *source; ++source)
        if (*source != ' ' && *source != '\t' && *source != '\n')
            *destination++ = *source;
    *destination = '\0';
}

// With "AB;CD" and ";", start 0 copies "AB" and returns 2, the place of the separator. The caller
// must add one to go on: start 3 copies "CD" and returns 5, the length. Starting on the separator
// itself would give an empty token and the same position again.
int CopyTokenToAnyOf(char* destination, const char* source, const char* separators, int start) {
    int length = static_cast<int>(std::strlen(source));
    // A start beyond the end is pulled back to the terminator and gives an empty token.
    int i = start < length ? start : length;
    char* out = destination;
    while (source[i] && !std::strchr(separators, source[i]))
        *out++ = source[i++];
    *out = '\0';
    return i;
}

int GetTextBufferByName(TSQLStatement& statement, const char* column, TTextBuffer& text) {
    // Read into a buffer of full size first, so the present size of text does not limit the
    // column.
    TTextBuffer scratch(TEMP_STRING_SIZE);
    int indicator = statement.GetTextByName(column, scratch.GetBuffer(), scratch.Capacity());
    text = scratch;
    return indicator;
}

std::string ColumnString(TSQLStatement& statement, int column) {
    int length = 0;
    return statement.ColumnText(column, &length);
}

bool ReadColumn(TSQLStatement& statement, int column, std::string& text) {
    int length = 0;
    const char* value = statement.ColumnText(column, &length);
    // The failure mark is checked before the value is used.
    text = length == SQL_VALUE_FAILED ? "" : value;
    return length != SQL_VALUE_FAILED;
}

std::string ColumnString(TSQLStatement& statement, const char* name) {
    return ColumnString(statement, statement.ColumnIndex(name));
}

long GetRawMaterialNo(const char* name) {
    TTextBuffer sql("select Raw_Material_No from Raw where Raw_Material_Name = ");
    AppendSqlLiteral(sql, name);
    TReportConnection connection = OpenReportConnection();
    long number = 0;
    {
        TSQLStatement statement(connection.get());
        // Only the first row is fetched. If several rows carry the name, the query sets no order
        // among them.
        if (statement.ExecDirect(sql.GetText()) >= 0 && statement.Succeeded() && statement.Fetch() == 0)
            number = statement.GetLongByName("Raw_Material_No");
    }
    connection.reset();
    return number;
}

const char* ShowErrorMessageText(void* owner, long errorNumber, int show) {
    static char text[256];
    char sql[80];
    std::snprintf(sql, sizeof sql, "SELECT emText FROM ErrorMessage WHERE emRef=%ld", errorNumber);
    TReportConnection connection = OpenReportConnection();
    bool found = false;
    {
        TSQLStatement statement(connection.get());
        text[0] = '\0';
        found = statement.ExecDirect(sql) >= 0 && statement.Succeeded() && statement.Fetch() == 0;
        if (found)
            statement.GetText(0, text, sizeof text);
    }
    // The connection is given back before the message box is shown, so it is not held while the
    // box is open.
    connection.reset();
    // Replaces whatever is in the buffer when the number has no row or the query failed.
    if (!found)
        std::snprintf(text, sizeof text, "Error %ld: No description available!", errorNumber);
    if (show)
        AppMessageBox(owner, text, "Error Message", AppBoxOk);
    return text;
}

// The earlier date comes first here, the other way round from DaysBetweenDates. "2024-02-28" and
// "2024-03-01" give 2, and swapping them gives -2.
long SqlDaysBetween(const char* first, const char* second) {
    char today[16];
    if (!second || !*second) {
        TodayIso(today);
        second = today;
    }
    TTextBuffer sql("select DATEDIFF(day, ");
    AppendSqlLiteral(sql, first);
    sql += ", ";
    AppendSqlLiteral(sql, second);
    sql += ") as no_of_days";
    TReportConnection connection = OpenReportConnection();
    long days = 0;
    {
        TSQLStatement statement(connection.get());
        if (statement.ExecDirect(sql.GetText()) >= 0 && statement.Succeeded() && statement.Fetch() == 0)
            days = statement.GetLongByName("no_of_days");
    }
    connection.reset();
    return days;
}

// Works without the database. For "2024-03-01" and "2024-02-28" the days within the year are 61
// and 59, so the result is 2, and it is negative when the dates are swapped.
long DaysBetweenDates(const char* later, const char* earlier) {
    TSystemTime a{}, b{};
    IsoToSystemTime(later, &a);
    IsoToSystemTime(earlier, &b);
    return DayNumber(a.wYear, a.wMonth, a.wDay) - DayNumber(b.wYear, b.wMonth, b.wDay);
}

// The leading :: below names the foundation's function, and this form only fixes the token set to
// the report library's.
void FormatDateByPicture(char* buffer, size_t size, const char* picture, int year, int month, int day, int hour,
                         int minute, int second) {
    ::FormatDateByPicture(TPictureTokens::ReportLibrary, buffer, size, picture, year, month, day, hour, minute,
                          second);
}

int ParseDateByPicture(const char* text, const char* picture, int& year, int& month, int& day, int& hour,
                       int& minute, int& second) {
    return ::ParseDateByPicture(TPictureTokens::ReportLibrary, text, picture, year, month, day, hour, minute,
                                second);
}

const char* FormatSystemTime(const TSystemTime* record, const char* picture) {
    static char result[256];
    FormatDateByPicture(result, sizeof result, picture, record->wYear, record->wMonth, record->wDay, record->wHour,
                        record->wMinute, record->wSecond);
    return result;
}

const char* SystemTimeToIso(const TSystemTime* record, int form) {
    static char result[32];
    // Form 3 gives "2024-03-01 14:05:00", form 2 gives "14:05:00", and forms 0 and 1 both give
    // "2024-03-01", since bit 1 counts only together with bit 2.
    if (form & 2) {
        if (form & 1)
            std::snprintf(result, sizeof result, "%04d-%02d-%02d %02d:%02d:%02d", record->wYear, record->wMonth,
                          record->wDay, record->wHour, record->wMinute, record->wSecond);
        else
            std::snprintf(result, sizeof result, "%02d:%02d:%02d", record->wHour, record->wMinute, record->wSecond);
    } else {
        std::snprintf(result, sizeof result, "%04d-%02d-%02d", record->wYear, record->wMonth, record->wDay);
    }
    return result;
}

}  // namespace report
