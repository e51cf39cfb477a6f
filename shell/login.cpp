#include "login.h"

#include "heapstr.h"

namespace {

// Days since 1970-01-01 of a Gregorian date (the proleptic calendar; months and days as given, 1-based).
long long DaysFromCivil(long long year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    long long era = (year >= 0 ? year : year - 399) / 400;
    long long yearOfEra = year - era * 400;
    long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long long MinuteNumber(const TAppTime& t) {
    return DaysFromCivil(t.Year, t.Month, t.Day) * 1440 + t.Hour * 60 + t.Minute;
}

char** Texts(TCurrentUser* user, int i) {
    char** texts[] = {&user->User_Id,     &user->Staff_Name, &user->Start_Up_File,
                      &user->User_Status, &user->INI_File,   &user->on_exit_run};
    return texts[i];
}
constexpr int USER_TEXTS = 6;

} // namespace

void korvel::ReleaseUser(TCurrentUser* user) {
    for (int i = 0; i < USER_TEXTS; ++i) {
        char** text = Texts(user, i);
        FreeString(text);
        *text = EmptyString;
    }
}

void korvel::MoveUser(TCurrentUser* to, TCurrentUser* from) {
    ReleaseUser(to);
    for (int i = 0; i < USER_TEXTS; ++i) {
        *Texts(to, i) = *Texts(from, i) ? *Texts(from, i) : EmptyString;
        *Texts(from, i) = EmptyString;
    }
}

long long korvel::WholeMinutesBetween(const TAppTime& from, const TAppTime& to) {
    return MinuteNumber(to) - MinuteNumber(from);
}

bool korvel::SessionTimedOut(const TAppTime& lastActivity, const TAppTime& now, int timeOutMinutes) {
    return WholeMinutesBetween(lastActivity, now) > timeOutMinutes;
}
