// The user rights wizard: behind the access PIN, it writes one URIGHTS row per table of UTABLES for the
// user chosen in its list, or for every user, with the store and delete rights of the option ticked.
// Rights are never widened on a guess: giving every user the same rights needs an option and a Yes to a
// question that says how many users change, and a rights row whose lookup failed is neither inserted
// nor updated.
#include <string>
#include <vector>

#include "fielddialog.h"
#include "pinkeypad.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"
#include "textbuffer.h"

namespace report {

namespace {

const char* const Title = "Create User Rights";
const char* const StatusText = "Version No : 3.03 16/11/2006";

struct TRights {
    const char* Store;
    const char* Delete;
    const char* Option; // the option's caption, as the question names it
};

void BuildDialog(TFieldDialog& d) {
    d.SetSize(200, 180);
    d.AddField(FieldStatic, 5, 2, 65, 9, "Select User Name");
    d.AddField(FieldList, 5, 15, 150, 45, "", "UserId", "SELECT USER_ID FROM USERIDS");
    d.AddField(FieldRadio, 7, 75, 100, 8, "Save and Delete", "StoreandDelete");
    d.AddField(FieldRadio, 7, 85, 100, 8, "Save and No Delete", "StorenoDelete");
    d.AddField(FieldRadio, 7, 95, 100, 8, "No Save and No Delete", "NoStoreNoDelete");
    d.AddField(FieldStatic, 8, 65, 185, 9, "If not All Users selected choose security options");
    d.AddField(FieldDefaultButton, 5, 140, 45, 12, "Apply", "Apply");
    d.AddField(FieldCancelButton, 95, 140, 45, 12, "Cancel", "Cancel");
}

// The option ticked; false when none is.  One user without an option gets no rights at all.
bool TickedRights(TFieldDialog& d, TRights& rights) {
    if (d.GetCheck("StoreandDelete"))
        rights = {"Yes", "Yes", "Save and Delete"};
    else if (d.GetCheck("StorenoDelete"))
        rights = {"Yes", "No", "Save and No Delete"};
    else if (d.GetCheck("NoStoreNoDelete"))
        rights = {"No", "No", "No Save and No Delete"};
    else {
        rights = {"No", "No", "No Save and No Delete"};
        return false;
    }
    return true;
}

class TRightsRun {
public:
    explicit TRightsRun(HWND parent) : parent_(parent) {}
    // The users the dialog's choice names; false when the query failed (logged).
    bool Users(const std::string& chosen, std::vector<std::string>& users);
    // Writes the user's row of every table; false after a failure (the user's other tables are left).
    void User(const std::string& user, const TRights& rights);
    int Failed = 0;

private:
    bool Run(TSQLStatement& s, const char* sql) {
        int rc = s.ExecDirect(sql);
        if (s.Succeeded() || rc == 100)
            return true;
        LogSqlError(parent_, &s, sql);
        ++Failed;
        return false;
    }
    // Rows of a one-column query; false when it or a fetch failed (logged).
    bool Column(TSQLStatement& s, const char* sql, std::vector<std::string>& values);
    // 1: the rights row is there, 0: it is not, -1: the lookup failed (logged).
    int RowExists(const std::string& user, const std::string& table);

    HWND parent_;
    TStatementPair users_, tables_, rights_;
};

bool TRightsRun::Column(TSQLStatement& s, const char* sql, std::vector<std::string>& values) {
    values.clear();
    if (!Run(s, sql))
        return false;
    bool ok = true;
    for (;;) {
        int rc = s.Fetch();
        if (rc == 100)
            break;
        std::string value;
        if (!IsFetchedRow(rc) || !ReadColumn(s, 0, value)) {
            LogSqlError(parent_, &s, sql);
            ++Failed;
            ok = false;
            break;
        }
        values.push_back(value);
    }
    s.CloseCursor();
    return ok;
}

bool TRightsRun::Users(const std::string& chosen, std::vector<std::string>& users) {
    TTextBuffer sql("select User_Id from UserIds");
    if (!chosen.empty()) {
        sql += " where User_Id=";
        AppendSqlLiteral(sql, chosen.c_str());
    }
    sql += " order by User_Id";
    return Column(*users_.Statement, sql.GetText(), users);
}

int TRightsRun::RowExists(const std::string& user, const std::string& table) {
    TTextBuffer sql("select count(*) from URIGHTS where User_Id=");
    AppendSqlLiteral(sql, user.c_str());
    sql += " and Table_Name=";
    AppendSqlLiteral(sql, table.c_str());
    TSQLStatement& s = *rights_.Statement;
    int found = -1;
    if (Run(s, sql.GetText())) {
        int rc = s.Fetch();
        if (IsFetchedRow(rc))
            found = s.GetDouble(0) > 0 ? 1 : 0;
        else {
            LogSqlError(parent_, &s, sql.GetText());
            ++Failed;
        }
    }
    s.CloseCursor();
    return found;
}

void TRightsRun::User(const std::string& user, const TRights& rights) {
    std::vector<std::string> tables;
    if (!Column(*tables_.Statement, "select Table_Name from UTABLES order by Table_Name", tables))
        return;
    for (const std::string& table : tables) {
        int exists = RowExists(user, table);
        if (exists < 0)
            continue; // neither an insert nor an update on a guess
        TTextBuffer sql;
        if (exists == 0) {
            sql = "insert into URights (User_Id,Table_Name,UStore,UDelete) values(";
            AppendSqlLiteral(sql, user.c_str());
            sql += ",";
            AppendSqlLiteral(sql, table.c_str());
            sql += ",";
            AppendSqlLiteral(sql, rights.Store);
            sql += ",";
            AppendSqlLiteral(sql, rights.Delete);
            sql += ")";
        } else {
            sql = "update URights set UStore=";
            AppendSqlLiteral(sql, rights.Store);
            sql += ",UDelete=";
            AppendSqlLiteral(sql, rights.Delete);
            sql += " where User_Id=";
            AppendSqlLiteral(sql, user.c_str());
            sql += " and Table_Name=";
            AppendSqlLiteral(sql, table.c_str());
        }
        TSQLStatement& s = *rights_.Statement;
        int rc = s.ExecDirect(sql.GetText());
        if (s.Succeeded() || rc == 100)
            continue;
        std::string diagnostic = s.GetErrorMessage();
        LogSqlError(parent_, &s, sql.GetText());
        ++Failed;
        std::string text =
            "Could not update User Rights table!\nThe error returned by the system was:\n" + diagnostic;
        AppMessageBox(parent_, text.c_str(), "Database Error", AppBoxIconError);
        return;
    }
}

// Asks before every user's rights change at once; false when the answer is No.
bool ConfirmEveryUser(HWND parent, const TRights& rights, size_t users) {
    std::string text = "No user is selected: the rights of all " + std::to_string(users) +
                       (users == 1 ? " user" : " users") + " will be set to \"" + rights.Option +
                       "\" on every table.\n\nDo you want to continue?";
    return AppMessageBox(parent, text.c_str(), Title, MB_YESNO | AppBoxIconWarning) == IDYES;
}

} // namespace

void CreateUserRights(HWND parent) {
    // Nothing is read or shown before the PIN is given.
    if (CheckLibrarySecurityPin(parent) != 1)
        return;
    TFieldDialog dialog(Title, StatusText);
    BuildDialog(dialog);
    TRightsRun run(parent);
    std::vector<std::string> users;
    TRights rights{};
    bool listed = true;
    for (;;) {
        int result = dialog.Run(parent);
        if (result <= 0 || result == dialog.GetId("Cancel"))
            return;
        const bool one = dialog.GetSelection("UserId") >= 0;
        const bool ticked = TickedRights(dialog, rights);
        if (!one && !ticked) {
            AppMessageBox(parent, "Select a user, or choose the security option that every user is to get.",
                          "Warning Message", AppBoxIconWarning);
            continue;
        }
        listed = run.Users(one ? dialog.GetCell("UserId", 0) : "", users);
        if (!listed || one || ConfirmEveryUser(parent, rights, users.size()))
            break;
    }
    if (listed)
        for (const std::string& user : users)
            run.User(user, rights);
    if (run.Failed > 0) {
        std::string text = "The security update did not complete: " + std::to_string(run.Failed) +
                           (run.Failed == 1 ? " statement" : " statements") +
                           " failed; each is listed in ERRORLOG.log in the report folder.";
        AppMessageBox(parent, text.c_str(), "Information Message", AppBoxIconError);
        return;
    }
    AppMessageBox(parent, "Security update has been successful.", "Information Message",
                  AppBoxIconInformation);
}

} // namespace report
