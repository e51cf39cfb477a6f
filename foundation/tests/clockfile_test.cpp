// The clock a scenario run walks from outside through a file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "clockfile.h"
#include "scriptedrun.h"
#include "seam_recorders.h"
#include "seams.h"

namespace {

// Checks a clock that takes its time from a text file: first the parser alone, then the file as
// the source of both local and monotonic time, then the gate that lets an environment variable
// name the file. The later tests write the file with WriteClock, install it and read it back
// through AppLocalTime. The installed clock and ScriptedRun outlive a single call, so those tests
// reset the local time before they end.
TEST(ClockFile, ReadsTheTimesItKnowsAndRefusesTheRest) {
    struct TCase {
        const char* Text;
        bool Ok;
        // Compared only for accepted texts, so the zeros in refused rows mean nothing. A time
        // without seconds, such as 17:45, has to give second 0.
        int Hour, Second;
    } cases[] = {{"2026-12-14 07:00:00", true, 7, 0},
                 {"2026-12-14 17:45", true, 17, 0},
                 {"2026-12-14 23:59:59\n", true, 23, 59},
                 {"2026-13-14 07:00:00", false, 0, 0},
                 {"2026-12-14 24:00:00", false, 0, 0},
                 {"2026-12-14", false, 0, 0},
                 {"", false, 0, 0},
                 {"2026-12-14 07:00:x", false, 0, 0}};
    for (const TCase& c : cases) {
        int parts[6] = {};
        long long seconds = 0;
        EXPECT_EQ(ParseClockText(c.Text, parts, &seconds), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(parts[3], c.Hour) << c.Text;
            EXPECT_EQ(parts[5], c.Second) << c.Text;
        }
    }
    int parts[6];
    long long seconds = 0;
    ASSERT_TRUE(ParseClockText("1970-01-02 00:00:01", parts, &seconds));
    // One day of 86400 seconds plus one, so the count starts at 1970-01-01 00:00:00.
    EXPECT_EQ(seconds, 86401);
    ASSERT_TRUE(ParseClockText("2000-03-01 00:00:00", parts, &seconds));
    // 11017 days of 86400 seconds: 10957 up to 2000-01-01, then 31 and 29, as 2000 is a leap year.
    EXPECT_EQ(seconds, 951868800);
}

// A failed ASSERT_NE leaves only this helper, and the calling test runs on. Closing flushes the
// text, so the next clock reading can see it.
void WriteClock(const std::string& path, const char* text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
}

TEST(ClockFile, WalksTheLocalTimeAndMovesTheMonotonicClockByAsMuch) {
    SteadyClock steady;
    std::string path = (std::filesystem::temp_directory_path() / "korvel-clockfile-test.txt").string();
    WriteClock(path, "2026-12-14 07:00:00");
    UseClockFile(path.c_str());
    TAppTime now{};
    AppLocalTime(&now);
    EXPECT_EQ(now.Year, 2026);
    EXPECT_EQ(now.Month, 12);
    EXPECT_EQ(now.Day, 14);
    EXPECT_EQ(now.Hour, 7);
    EXPECT_EQ(now.DayOfWeek, 1); // a Monday
    uint64_t morning = AppMonotonicMilliseconds();

    WriteClock(path, "2026-12-14 17:30:00");
    AppLocalTime(&now);
    EXPECT_EQ(now.Hour, 17);
    EXPECT_EQ(now.Minute, 30);
    // The step from 07:00 to 17:30 is 10.5 hours, or 37800000 ms.
    EXPECT_EQ(AppMonotonicMilliseconds() - morning, 10u * 3600u * 1000u + 30u * 60u * 1000u);

    // A file gone (or spoilt) leaves the reading to the clock that was there before.
    WriteClock(path, "tea time");
    // Equal to morning because the first time read from the file adds nothing to the clock
    // underneath; only later steps do.
    EXPECT_EQ(AppMonotonicMilliseconds(), morning);
    std::filesystem::remove(path);
    AppLocalTime(&now);
    EXPECT_NE(now.Year, 0);
    SetAppLocalTime(nullptr);
}

// The clock file a clerk's environment names is no clock: the program takes it only in a scripted run, which
// only a command line with the switch (the tests', the run command's headless start) makes.
TEST(ClockFile, TheEnvironmentsClockIsTakenOnlyInAScriptedRun) {
    const struct {
        const char* CommandLine;
        bool Scripted;
    } lines[] = {
        {"korvel.exe", false},
        {"\"C:\\Program Files\\korvel\\korvel.exe\" --scripted-run", true},
        {"korvel.exe   --scripted-run  ", true},
        {"korvel.exe --scripted-runs", false},
        {"korvel.exe -scripted-run", false},
        {"korvel.exe \"a --scripted-run\"", false},
        {"--scripted-run", false}, // the program's own name
        {"\"C:\\--scripted-run\\korvel.exe\" x", false},
        {"", false},
    };
    for (const auto& line : lines)
        EXPECT_EQ(HasScriptedRunSwitch(line.CommandLine), line.Scripted) << line.CommandLine;

    std::string path = (std::filesystem::temp_directory_path() / "korvel-clockfile-env.txt").string();
    WriteClock(path, "2001-02-03 04:05:06");
    _putenv(("KORVEL_CLOCK_FILE=" + path).c_str());
    // The refused case goes first: once the file clock is installed, the year would read 2001 in
    // the other case too.
    for (bool scripted : {false, true}) {
        ScriptedRun = scripted;
        EXPECT_EQ(UseClockFileFromEnvironment(), scripted) << scripted;
        TAppTime now{};
        AppLocalTime(&now);
        EXPECT_EQ(now.Year == 2001, scripted) << "the clock read " << now.Year;
    }
    ScriptedRun = false;
    // An empty value removes the variable from the process environment.
    _putenv("KORVEL_CLOCK_FILE=");
    std::filesystem::remove(path);
    SetAppLocalTime(nullptr);
    SetAppMonotonicClock(nullptr);
}

} // namespace
