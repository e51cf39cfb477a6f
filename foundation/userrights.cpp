/*
 * Answers user interface questions from the database and the model's options. The two database
 * lookups each open a connection and statement of their own in an inner block, and fall back to a
 * fixed result when no row is fetched. Error texts and captions are returned from static storage,
 * so a caller that needs one beyond the next call must copy it.
 */
#include "userrights.h"

#include <cstring>
#include <string>

#include "asciitext.h"
#include "foundationglobals.h"
#include "seams.h"
#include "sqlstatement.h"

namespace {

// Grants nothing in doubt: GetText must return 3 and the text must be "Yes" in upper or lower
// case.
bool IsYes(TSQLStatement* st, int column) {
    char value[8];
    return st->GetText(column, value, sizeof value) == 3 && SameNoCase(value, "Yes");
}
} // namespace

int GetUserRights(void* owner, const char* tableName, const char* userId, int warn) {
    if (!userId || !*userId)
        return 0;
    int rights = 0;
    bool found = false;
    {
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement st(&conn);
        // Both values are bound: a user id or table name holding a quote is looked up like any other.
        st.Prepare("SELECT USTORE, UDELETE FROM URIGHTS WHERE USER_ID = ? AND TABLE_NAME = ?");
        st.BindParam(0, SqlTypeVarchar, 0, 0, userId);
        st.BindParam(1, SqlTypeVarchar, 0, 0, tableName ? tableName : "");
        if (st.Execute() >= 0 && st.Succeeded() && st.Fetch() == 0) {
            found = true;
            if (IsYes(&st, 0))
                rights |= USER_MAY_STORE;
            if (IsYes(&st, 1))
                rights |= USER_MAY_DELETE;
        }
        st.CloseCursor();
    }
    // A row that grants nothing gives 0 as well, but without the warning, which is why found is
    // kept apart from rights. The inner block has ended, so connection and statement are destroyed
    // before the box opens.
    if (!found && warn)
        AppMessageBox(
            owner, "No User Rights have been allocated for this User.\n\nSave and Delete will be disabled.",
            "Security Warning", AppBoxIconWarning | AppBoxOk);
    return found ? rights : 0;
}

const char* ShowErrorMessageText(void* owner, TErrorNumberSource source, int show) {
    static char result[300];
    {
        TSQLConnection conn(SqlEnvironment, 1, DatabaseName);
        TSQLStatement st(&conn);
        // The fixed part takes 44 characters and a 32-bit number at most 11, so 80 is enough.
        char sql[80];
        std::snprintf(sql, sizeof sql, "SELECT emText FROM ErrorMessage WHERE emRef=%ld",
                      static_cast<long>(*source()));
        if (st.ExecDirect(sql) >= 0 && st.Succeeded() && st.Fetch() == 0) {
            st.GetText(0, result, 256);
        } else {
            std::snprintf(result, sizeof result, "Error %ld: No description available!",
                          static_cast<long>(*source()));
        }
        st.CloseCursor();
        if (show)
            AppMessageBox(owner, result, "Error Message", AppBoxOk);
    }
    return show ? "0" : result;
}

namespace {
// TErrorNumberSource is a plain function pointer and cannot carry a value, so the number is parked
// here for GivenErrorNumber to point at.
int32_t givenErrorNumber;
int32_t* GivenErrorNumber() {
    return &givenErrorNumber;
}
} // namespace

const char* ShowErrorMessageText(void* owner, int32_t errorNumber, int show) {
    givenErrorNumber = errorNumber;
    return ShowErrorMessageText(owner, GivenErrorNumber, show);
}

const char* korvel::PageCaptionFromOption(const char* optionValue) {
    static std::string caption;
    if (!optionValue) {
        caption = "Details";
    } else {
        // The string is static and still holds the previous caption. An empty option gives an
        // empty caption, not "Details".
        caption.clear();
        for (const char* p = optionValue; *p; ++p)
            if (*p != '&')
                caption += *p;
    }
    return caption.c_str();
}
