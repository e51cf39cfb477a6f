// Replacements for the product's seams (foundation/seams.h) while a test runs.  Each recorder installs
// itself in its constructor and restores the previous function in its destructor.  They are meant for
// the test's own thread; one recorder of a kind at a time.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "seams.h"
#include "sqlstatement.h"

struct TRecordedMessageBox {
    std::string Text;
    std::string Caption;
    unsigned Type;
};

// Answers message boxes from a script (IDOK, IDYES, ...), recording what each box said.  When the script
// is used up, boxes get `defaultAnswer`.
class ScriptedMessageBoxes {
public:
    explicit ScriptedMessageBoxes(int defaultAnswer = 1 /* IDOK */);
    ~ScriptedMessageBoxes();
    void Answer(int answer) { answers_.push_back(answer); }
    const std::vector<TRecordedMessageBox>& Shown() const { return shown_; }
    // The text of the last box shown, or "" when none was.
    std::string LastText() const { return shown_.empty() ? std::string() : shown_.back().Text; }

private:
    static int Handle(void* owner, const char* text, const char* caption, unsigned type);
    AppMessageBoxFn previous_;
    int defaultAnswer_;
    std::deque<int> answers_;
    std::vector<TRecordedMessageBox> shown_;
};

// Records the files the program asked the shell to open or to print; answers `result`.
class ShellOpenRecorder {
public:
    // Every open succeeds (the shell's result 42), or with false fails as a missing file does (2).
    explicit ShellOpenRecorder(bool result = true);
    ~ShellOpenRecorder();
    // The shell's result the next opens give.
    void SetResult(intptr_t result) { result_ = result; }
    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Printed() const { return printed_; }

private:
    static intptr_t Handle(void* owner, const char* file);
    static bool HandlePrint(void* owner, const char* file);
    AppShellOpenFn previous_;
    AppShellPrintFn previousPrint_;
    intptr_t result_;
    std::vector<std::string> opened_;
    std::vector<std::string> printed_;
};

// Freezes the clock at a given local time.
class FixedClock {
public:
    FixedClock(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    ~FixedClock();
    void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

private:
    static void Handle(TAppTime* now);
    AppLocalTimeFn previous_;
    TAppTime time_{};
};

// Stands in for the monotonic clock: it starts at an arbitrary point and moves only when told.
class SteadyClock {
public:
    SteadyClock();
    ~SteadyClock();
    void AdvanceMinutes(int minutes) { now_ += static_cast<uint64_t>(minutes) * 60000u; }
    void AdvanceSeconds(int seconds) { now_ += static_cast<uint64_t>(seconds) * 1000u; }

private:
    static uint64_t Handle();
    AppMonotonicClockFn previous_;
    uint64_t now_ = 86400000u;
};

// Counts the beeps the program sounds (a refused key) and sounds none.
class BeepRecorder {
public:
    BeepRecorder();
    ~BeepRecorder();
    int Count() const { return count_; }

private:
    static void Handle(unsigned type);
    AppBeepFn previous_;
    int count_ = 0;
};

// Records the pauses the program asks for (a back-off before an operation is run again) and waits none.
class PauseRecorder {
public:
    PauseRecorder();
    ~PauseRecorder();
    const std::vector<unsigned>& Asked() const { return asked_; }

private:
    static void Handle(unsigned milliseconds);
    AppPauseFn previous_;
    std::vector<unsigned> asked_;
};

// Records the fatal exit instead of ending the process.  With `throwOnFatal` the recorder throws
// FatalExitCaught so the test leaves the failing product code at once (the product never catches it).
struct FatalExitCaught {
    int ExitCode;
};
class FatalExitRecorder {
public:
    explicit FatalExitRecorder(bool throwOnFatal = true);
    ~FatalExitRecorder();
    int Count() const { return count_; }
    int LastCode() const { return lastCode_; }

private:
    static void Handle(int code);
    AppFatalExitFn previous_;
    bool throw_;
    int count_ = 0;
    int lastCode_ = -1;
};

// Records the text of every statement the SQL layer runs, directly or prepared, as the program wrote it.
class StatementRecorder {
public:
    StatementRecorder();
    ~StatementRecorder();
    const std::vector<std::string>& Sent() const { return sent_; }
    // The texts that begin with `prefix` (case as written).
    std::vector<std::string> Starting(const std::string& prefix) const;
    void Clear() { sent_.clear(); }

private:
    static void Handle(const char* text);
    SqlStatementObserverFn previous_;
    std::vector<std::string> sent_;
};

// Makes the execution of one statement fail through the fault seam (foundation/sqlfault.h): the `nth`
// statement the program runs from now that begins with `start` (case as written) and holds `part`, with
// SQLSTATE HY000.  Whatever connection runs it, and however many calls came before it.
class StatementFault {
public:
    StatementFault(const char* start, const char* part, int nth);
    ~StatementFault();
    // The call that failed ("" when none did).
    std::string Failed() const;

private:
    static void Observe(const char* text);
    SqlStatementObserverFn previous_;
};
