// The generator's frame: writing rows, the deterministic values, the order of the areas and commits.
#include "demoplant.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "dates.h"
#include "sqlconnection.h"
#include "sqltypenames.h"

TDemoPlant::TDemoPlant(TSQLConnection* connection, std::vector<TDemoTable> tables,
                       const TDemoOptions& options)
    : connection_(connection), tables_(std::move(tables)),
      options_(options), aux_{options.seed ^ 0xA5A5C3C3F0F00F0Full}, state_(options.seed) {
    if (options_.scale < 1)
        options_.scale = 1;
    for (const TDemoTable& t : tables_) {
        // Each writer is given the address of an element of tables_, so that vector must not grow
        // or be replaced once the writers exist.
        writers_.push_back(std::make_unique<TTableWriter>(connection_, &t));
        std::string key = t.name;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        byName_[key] = writers_.back().get();
    }
}

TDemoPlant::~TDemoPlant() = default;

bool TDemoPlant::Generate() {
    // Must come before the areas, since day numbers become dates through firstDay_. A bad date
    // returns here, before autocommit has been changed.
    SetCalendar();
    if (failed_)
        return false;
    connection_->SetAutoCommit(0);
    // The areas in the order their values are needed: each one reads what the earlier ones made.
    void (TDemoPlant::*const areas[])() = {
        &TDemoPlant::Reference,  &TDemoPlant::RawMaterials, &TDemoPlant::Purchasing,    &TDemoPlant::Products,
        &TDemoPlant::Customers,  &TDemoPlant::Production,   &TDemoPlant::FinishedStock, &TDemoPlant::Sales,
        &TDemoPlant::OlderSales, &TDemoPlant::Quality,      &TDemoPlant::Maintenance,   &TDemoPlant::Uploads,
        &TDemoPlant::Ledger,     &TDemoPlant::Sequences,
    };
    // The areas return nothing; a refused row or a missing table shows only in failed_, which is
    // checked after each one.
    for (auto area : areas) {
        (this->*area)();
        if (failed_)
            break;
    }
    if (failed_) {
        // Undoes only what was written since the last commit. With commitEvery at 5000, a failure
        // after 12,000 rows takes back 2,000 and leaves 10,000 in the database.
        connection_->Rollback();
    } else if (connection_->Commit() < 0) {
        Fail(std::string("commit: ") + connection_->GetErrorMessage());
    }
    connection_->SetAutoCommit(1);
    return !failed_;
}

std::vector<std::pair<std::string, long>> TDemoPlant::RowCounts() const {
    std::vector<std::pair<std::string, long>> counts;
    for (const auto& w : writers_)
        counts.emplace_back(w->Table().name, w->Rows());
    return counts;
}

long TDemoPlant::TotalRows() const {
    long total = 0;
    for (const auto& w : writers_)
        total += w->Rows();
    return total;
}

// Keeps the first message, so a later failure cannot hide the one that stopped the run.
void TDemoPlant::Fail(const std::string& message) {
    if (!failed_)
        error_ = message;
    failed_ = true;
}

// Looks the table up without regard to case. An unknown name fails the whole generation, and the
// caller must check for null.
TTableWriter* TDemoPlant::Writer(const char* table) {
    std::string key = table;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = byName_.find(key);
    if (it == byName_.end()) {
        Fail(std::string("no table ") + table + " in the creation scripts");
        return nullptr;
    }
    return it->second;
}

void TDemoPlant::Put(const char* table, TValues values) {
    std::vector<std::pair<std::string, std::string>> list;
    list.reserve(values.size());
    for (const auto& v : values)
        list.emplace_back(v.first, v.second);
    Put(table, list);
}

// Columns not given are NULL, except the Yes/No flags, which a plant leaves at "No".
void TDemoPlant::Put(const char* table, const std::vector<std::pair<std::string, std::string>>& values) {
    // After a failure every further Put does nothing, so an area can run to its end without
    // checking each row.
    if (failed_)
        return;
    TTableWriter* writer = Writer(table);
    if (!writer)
        return;
    const TDemoTable& t = writer->Table();
    std::vector<std::string> row(t.columns.size());
    // A VARCHAR of size 3 is taken to be a Yes/No flag. The defaults go in before the given
    // values, so a given value replaces them.
    for (size_t i = 0; i < t.columns.size(); ++i)
        if (t.columns[i].sqlType == SqlTypeVarchar && t.columns[i].size == 3)
            row[i] = "No";
    for (const auto& v : values) {
        int i = t.Find(v.first);
        if (i < 0) {
            Fail(std::string(table) + " has no column " + v.first);
            return;
        }
        row[i] = v.second;
    }
    if (!writer->Insert(row)) {
        Fail(writer->Error());
        return;
    }
    if (++sinceCommit_ >= options_.commitEvery) {
        sinceCommit_ = 0;
        if (connection_->Commit() < 0)
            Fail(std::string("commit: ") + connection_->GetErrorMessage());
    }
}

// splitmix64: small, fast and the same on every platform, so a seed always gives the same plant.
uint64_t TDemoPlant::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The same steps as the plant's own Next, but on the stream's own state, so drawing here does not
// shift the plant's main sequence.
uint64_t TDemoPlant::TStream::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
int TDemoPlant::TStream::Below(int n) {
    return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n));
}
double TDemoPlant::TStream::Real(double low, double high) {
    // The shift keeps 53 bits, as many as a double holds exactly, and the divisor is 2^53, so the
    // fraction lies in [0, 1).
    return low + (high - low) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
}

int TDemoPlant::Below(int n) {
    // With n of 1 or less nothing is drawn and the state does not advance. A list growing from one
    // item to two therefore shifts all values drawn after it.
    return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(n));
}
int TDemoPlant::Between(int low, int high) {
    // Both ends are included. When high is below low the result is low: Between(5, 3) calls
    // Below(-1), which gives 0.
    return low + Below(high - low + 1);
}
double TDemoPlant::Real(double low, double high) {
    return low + (high - low) * static_cast<double>(Next() >> 11) / 9007199254740992.0;
}
bool TDemoPlant::Chance(double p) {
    // Real stays below 1, so a p of 1 always holds and a p of 0 never does.
    return Real(0, 1) < p;
}

namespace {

// Days from 1970-01-01 to a civil date, and back (no time zones).
long DaysFromCivil(long y, long m, long d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // lets one formula serve all months.
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years always have 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy
    // 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long days, long* year, long* month, long* day) {
    long z = days + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Takes out the leap days gathered so far before dividing, so the last day of a leap year does
    // not spill into the next year.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0, so 10 and 11 are January and February, and these get the
    // year raised by one below.
    long mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = yoe + era * 400 + (*month <= 2);
}

} // namespace

// The plant's last day is the day it is made (or the one the options give); day 0 is 729 days before.
void TDemoPlant::SetCalendar() {
    std::string last = options_.lastDate;
    if (last.empty()) {
        char today[16];
        TodayIso(today);
        last = today;
    }
    int y = 0, m = 0, d = 0;
    if (std::sscanf(last.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) {
        Fail("the plant's last day is no date yyyy-mm-dd: " + last);
        return;
    }
    // Day 729 is the last day, which makes 730 days in all. A last day of 2025-12-31 puts day 0 on
    // 2024-01-02.
    firstDay_ = DaysFromCivil(y, m, d) - 729;
}

std::string TDemoPlant::Day(int day) const {
    long y = 0, m = 0, d = 0;
    CivilFromDays(firstDay_ + day, &y, &m, &d);
    char text[16];
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
    return text;
}

int TDemoPlant::YearOf(int day) const {
    long y = 0, m = 0, d = 0;
    CivilFromDays(firstDay_ + day, &y, &m, &d);
    return static_cast<int>(y);
}

int TDemoPlant::WeekOf(int day) const {
    long y = 0, m = 0, d = 0;
    CivilFromDays(firstDay_ + day, &y, &m, &d);
    return WeekOfYear(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

std::string TDemoPlant::Clock(int second) {
    // Wraps into one day, also from below zero: -60 becomes 86340, which prints as 23:59:00, and
    // 90000 prints as 01:00:00.
    second = ((second % 86400) + 86400) % 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600, second / 60 % 60, second % 60);
    return text;
}

std::string TDemoPlant::Num(double value, int digits) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}
