/*
 * Puts test functions in place of the program's hooks for message boxes, shell, clocks, pauses,
 * beeps, fatal exit and SQL statements. The hooks take plain functions without an object, so each
 * recorder keeps a file-level pointer to itself through which its static handler finds the
 * instance; StatementFault keeps its conditions in file-level variables instead. Constructors set
 * this state before installing the handler, and destructors restore the previous function before
 * clearing it, so a handler does not run without its state.
 */
#include "seam_recorders.h"

#include <ctime>

#include "sqlfault.h"

namespace {
ScriptedMessageBoxes* activeBoxes = nullptr;
ShellOpenRecorder* activeShell = nullptr;
FixedClock* activeClock = nullptr;
SteadyClock* activeSteadyClock = nullptr;
FatalExitRecorder* activeFatal = nullptr;
PauseRecorder* activePause = nullptr;
BeepRecorder* activeBeeps = nullptr;
} // namespace

PauseRecorder::PauseRecorder() {
    activePause = this;
    previous_ = SetAppPause(&PauseRecorder::Handle);
}
PauseRecorder::~PauseRecorder() {
    SetAppPause(previous_);
    activePause = nullptr;
}
void PauseRecorder::Handle(unsigned milliseconds) {
    activePause->asked_.push_back(milliseconds);
}

BeepRecorder::BeepRecorder() {
    activeBeeps = this;
    previous_ = SetAppBeep(&BeepRecorder::Handle);
}
BeepRecorder::~BeepRecorder() {
    SetAppBeep(previous_);
    activeBeeps = nullptr;
}
void BeepRecorder::Handle(unsigned) {
    ++activeBeeps->count_;
}

ScriptedMessageBoxes::ScriptedMessageBoxes(int defaultAnswer) : defaultAnswer_(defaultAnswer) {
    activeBoxes = this;
    previous_ = SetAppMessageBox(&ScriptedMessageBoxes::Handle);
}
ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    SetAppMessageBox(previous_);
    activeBoxes = nullptr;
}
int ScriptedMessageBoxes::Handle(void*, const char* text, const char* caption, unsigned type) {
    ScriptedMessageBoxes* self = activeBoxes;
    // Recorded before an answer is chosen, so boxes that get the default answer are listed too.
    // Null texts are stored as "".
    self->shown_.push_back({text ? text : "", caption ? caption : "", type});
    if (self->answers_.empty())
        return self->defaultAnswer_;
    int answer = self->answers_.front();
    self->answers_.pop_front();
    return answer;
}

// The shell reports success by values above 32, so 42 stands for an opened file and 2 for a
// missing one.
ShellOpenRecorder::ShellOpenRecorder(bool result) : result_(result ? 42 : 2) {
    activeShell = this;
    previous_ = SetAppShellOpen(&ShellOpenRecorder::Handle);
    previousPrint_ = SetAppShellPrint(&ShellOpenRecorder::HandlePrint);
}
ShellOpenRecorder::~ShellOpenRecorder() {
    SetAppShellOpen(previous_);
    SetAppShellPrint(previousPrint_);
    activeShell = nullptr;
}
intptr_t ShellOpenRecorder::Handle(void*, const char* file) {
    activeShell->opened_.push_back(file ? file : "");
    return activeShell->result_;
}
bool ShellOpenRecorder::HandlePrint(void*, const char* file) {
    activeShell->printed_.push_back(file ? file : "");
    // Printing answers from the same stored result as opening: 42 gives true and 2 gives false, so
    // SetResult changes both.
    return activeShell->result_ > 32;
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute, int second) {
    // The time is set before the handler is installed, so the first question already gets a valid
    // answer.
    Set(year, month, day, hour, minute, second);
    activeClock = this;
    previous_ = SetAppLocalTime(&FixedClock::Handle);
}
FixedClock::~FixedClock() {
    SetAppLocalTime(previous_);
    activeClock = nullptr;
}
void FixedClock::Set(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // Noon keeps a daylight-saving shift from moving the date. For 29 February 2024 the fields are
    // year 124 and month 1, and mktime fills in weekday 4, a Thursday.
    tm.tm_hour = 12;
    std::mktime(&tm); // only for the day of the week
    // Built from the arguments, not from the normalised `tm`, so a date out of range is passed on
    // as given.
    time_ = TAppTime{year, month, day, hour, minute, second, 0, tm.tm_wday};
}
void FixedClock::Handle(TAppTime* now) {
    *now = activeClock->time_;
}

SteadyClock::SteadyClock() {
    activeSteadyClock = this;
    previous_ = SetAppMonotonicClock(&SteadyClock::Handle);
}
SteadyClock::~SteadyClock() {
    SetAppMonotonicClock(previous_);
    activeSteadyClock = nullptr;
}
uint64_t SteadyClock::Handle() {
    // Repeated calls give the same value until the test advances it; AdvanceMinutes(5) adds
    // 300000.
    return activeSteadyClock->now_;
}

FatalExitRecorder::FatalExitRecorder(bool throwOnFatal) : throw_(throwOnFatal) {
    activeFatal = this;
    previous_ = SetAppFatalExit(&FatalExitRecorder::Handle);
}
FatalExitRecorder::~FatalExitRecorder() {
    SetAppFatalExit(previous_);
    activeFatal = nullptr;
}
void FatalExitRecorder::Handle(int code) {
    // Count and code are stored before the throw, so the test can still read them after catching
    // it.
    activeFatal->count_++;
    activeFatal->lastCode_ = code;
    if (activeFatal->throw_)
        throw FatalExitCaught{code};
}

namespace {
StatementRecorder* activeStatements = nullptr;
}

StatementRecorder::StatementRecorder() {
    activeStatements = this;
    previous_ = SetSqlStatementObserver(&StatementRecorder::Handle);
}
StatementRecorder::~StatementRecorder() {
    SetSqlStatementObserver(previous_);
    activeStatements = nullptr;
}
// An empty prefix matches every recorded statement; a text shorter than the prefix does not match.
std::vector<std::string> StatementRecorder::Starting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& text : sent_)
        if (text.compare(0, prefix.size(), prefix) == 0)
            found.push_back(text);
    return found;
}
void StatementRecorder::Handle(const char* text) {
    activeStatements->sent_.push_back(text);
}

namespace {
std::string faultStart, faultPart;
int faultLeft = 0;
} // namespace

// Uses the same observer hook as StatementRecorder, and Observe does not pass texts on to the
// previous observer. When both are in use, destroy them in reverse order of creation so that each
// restores the right function.
StatementFault::StatementFault(const char* start, const char* part, int nth) {
    faultStart = start;
    faultPart = part;
    faultLeft = nth;
    previous_ = SetSqlStatementObserver(&StatementFault::Observe);
}
StatementFault::~StatementFault() {
    SetSqlStatementObserver(previous_);
    // Clears a fault that was armed but not yet used, so it cannot hit a statement after the test.
    SqlFaultDisarm();
    faultLeft = 0;
}
std::string StatementFault::Failed() const {
    return SqlFaultCall();
}
void StatementFault::Observe(const char* text) {
    const std::string sql = text;
    // Only matching statements count down. With nth = 2 the first match lowers the counter to 1
    // and the second to 0, which arms the fault; after that the counter stays 0 and nothing more
    // is armed.
    if (faultLeft > 0 && sql.rfind(faultStart, 0) == 0 && sql.find(faultPart) != std::string::npos &&
        --faultLeft == 0)
        SqlFaultArm(1, "HY000"); // the statement's own execution is the next call
}
