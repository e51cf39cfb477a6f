/*
 * Replaces the module's local and monotonic clocks with readings of a text file that is opened
 * anew for every reading. UseClockFile installs both replacements and remembers the clocks they
 * displaced, which serve as fallback and, for the monotonic clock, as the base to which the file's
 * progress is added. Both replacements share one baseline, set by whichever reads the file
 * successfully first.
 */
#include "clockfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dates.h"
#include "scriptedrun.h"
#include "seams.h"

namespace {

std::string clockPath;
AppLocalTimeFn realLocalTime = nullptr;
AppMonotonicClockFn realMonotonic = nullptr;
bool haveFirst = false;
long long firstSeconds = 0;

// Days from 1970-01-01 to the date (the proleptic Gregorian calendar).
long long DaysFromEpoch(long long year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end. For 1970-01-01 the year becomes 1969, era 4, day of era 135080,
    // and 584388 + 135080 - 719468 gives 0.
    year -= month <= 2;
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool ReadClock(int parts[6], long long* seconds) {
    FILE* file = std::fopen(clockPath.c_str(), "rb");
    if (!file)
        return false;
    char text[64] = {};
    size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    if (!ParseClockText(text, parts, seconds))
        return false;
    if (!haveFirst) {
        haveFirst = true;
        firstSeconds = *seconds;
    }
    return true;
}

void FileLocalTime(TAppTime* now) {
    int p[6];
    long long seconds = 0;
    if (!ReadClock(p, &seconds)) {
        realLocalTime(now);
        return;
    }
    *now = TAppTime{p[0], p[1], p[2], p[3], p[4], p[5], 0, DayOfWeek(p[0], p[1], p[2]) - 1};
}

uint64_t FileMonotonic() {
    int p[6];
    long long seconds = 0;
    uint64_t real = realMonotonic();
    // The comparison also keeps a negative difference out of the unsigned conversion below. A file
    // time 60 seconds past the first reading adds 60000.
    if (!ReadClock(p, &seconds) || seconds <= firstSeconds)
        return real;
    return real + static_cast<uint64_t>(seconds - firstSeconds) * 1000u;
}

} // namespace

bool korvel::ParseClockText(const char* text, int parts[6], long long* seconds) {
    int p[6] = {0, 0, 0, 0, 0, 0};
    int used = 0;
    // %n stores where the minutes ended but is not counted in the result, hence 5 and not 6.
    if (!text || std::sscanf(text, "%4d-%2d-%2d %2d:%2d%n", &p[0], &p[1], &p[2], &p[3], &p[4], &used) != 5)
        return false;
    if (text[used] == ':' && std::sscanf(text + used, ":%2d", &p[5]) != 1)
        return false;
    // The lower bounds matter because %2d accepts a sign.
    if (p[1] < 1 || p[1] > 12 || p[2] < 1 || p[2] > 31 || p[3] > 23 || p[4] > 59 || p[5] > 59 || p[3] < 0 ||
        p[4] < 0 || p[5] < 0)
        return false;
    for (int i = 0; i < 6; ++i)
        parts[i] = p[i];
    *seconds = DaysFromEpoch(p[0], p[1], p[2]) * 86400 + p[3] * 3600 + p[4] * 60 + p[5];
    return true;
}

void korvel::UseClockFile(const char* path) {
    clockPath = path ? path : "";
    haveFirst = false;
    AppLocalTimeFn previousTime = SetAppLocalTime(FileLocalTime);
    AppMonotonicClockFn previousMonotonic = SetAppMonotonicClock(FileMonotonic);
    // A second call keeps the real clocks the first one found.
    if (previousTime != FileLocalTime)
        realLocalTime = previousTime;
    // Storing FileMonotonic as the real clock would make it call itself without end.
    if (previousMonotonic != FileMonotonic)
        realMonotonic = previousMonotonic;
}

bool korvel::UseClockFileFromEnvironment() {
    if (!ScriptedRun)
        return false;
    const char* path = std::getenv("KORVEL_CLOCK_FILE");
    if (!path || !*path)
        return false;
    UseClockFile(path);
    return true;
}
