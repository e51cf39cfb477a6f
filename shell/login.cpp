/*
 * Reaches a user record's six texts by index, so releasing and moving share one loop, and does the
 * idle-time arithmetic.
 */
#include "login.h"

#include "heapstr.h"

namespace {

char** Texts(TCurrentUser* user, int i) {
    char** texts[] = {&user->User_Id,     &user->Staff_Name, &user->Start_Up_File,
                      &user->User_Status, &user->INI_File,   &user->on_exit_run};
    // The array is local, but the returned entry points into the record itself.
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

bool korvel::SessionTimedOut(uint64_t lastActivity, uint64_t now, int timeOutMinutes) {
    // Testing the order first keeps the unsigned difference from wrapping; with 15 minutes, 900000
    // ms is still in time, 900001 is not.
    return now > lastActivity && now - lastActivity > static_cast<uint64_t>(timeOutMinutes) * 60000u;
}
