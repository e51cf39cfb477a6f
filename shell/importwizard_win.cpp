/*
 * Runs a six-page wizard that fills CurrentImportTemplate and, after Finish, opens the import
 * dialog. The pages share that one template: a page shows it when it becomes active and writes the
 * user's choices back at once or when Next is pressed, so later pages build on what earlier ones
 * settled. The order matters: the first page resets or loads the template, the second names the
 * input file and table, and the mapping and fixed-value pages look the table up from there. The
 * template file is written on Finish alone, so Cancel leaves it as it was.
 */
#include "importwizard_win.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "appglobals.h"
#include "appglobals_win.h"
#include "asciitext.h"
#include "datadialogs_res.h"
#include "datamodel.h"
#include "dialoghost_win.h"
#include "importdlg_win.h"
#include "importrun.h"
#include "linereader.h"
#include "paths.h"
#include "seams.h"
#include "tokens.h"
#include "userrights.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

// Longest text taken from an edit or a list cell, without the closing NUL. The edit limits, the
// default of Text and the char buffers (NAME_LIMIT + 1) rest on it together, so change them
// together.
constexpr int NAME_LIMIT = 255;
constexpr int PREVIEW_LINES = 5;
// The separator page posts this to itself, so the preview is rebuilt after the notification that
// asked for it has been dealt with, not in the middle of it.
constexpr UINT WM_PREVIEW = WM_USER + 1;

// The table the wizard was opened for, set by both entry functions before the sheet exists. The
// source page offers it when the template names no table yet; it may be null, and then the first
// entity of the model is offered.
TEntity* WizardEntity = nullptr;

// The pages work on the program's one global template rather than on a copy, so what a page stores
// stays there even when the wizard is cancelled.
WizardTemplate& Current() {
    return CurrentImportTemplate;
}

// Text of one item of a combo box or list box. The get-text messages take no buffer size, so the
// length is asked first and the buffer made to fit; a negative length (no such item) gives an
// empty string.
std::string ItemText(HWND control, int id, int index, bool combo) {
    HWND c = GetDlgItem(control, id);
    LRESULT n = SendMessageA(c, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
    if (n < 0)
        return std::string();
    // One char more than the length, because the control also writes the closing NUL; the resize
    // below drops it again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(c, combo ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// Text of a dialog control, cut to `limit` characters. The size given to Windows counts the NUL,
// hence limit + 1: with limit 1 the buffer holds two chars and at most one comes back.
std::string Text(HWND dialog, int id, int limit = NAME_LIMIT) {
    std::string text(static_cast<size_t>(limit) + 1, '\0');
    int n = GetDlgItemTextA(dialog, id, text.data(), limit + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

// The first line of the input file, or false when it cannot be read.
bool FirstLine(const WizardTemplate& t, std::string* line) {
    TLineReader reader;
    TLineKind kind = reader.Open(t.InputFileName.c_str()) ? reader.Next(*line) : TLineKind::Failed;
    // Both kinds count as a readable first line. Any other outcome empties `line`, which lets the
    // separator page ignore the result and simply search an empty text.
    if (kind == TLineKind::Line || kind == TLineKind::NulLine)
        return true;
    line->clear();
    return false;
}

// The attribute with this label, compared without regard to case, or null for a null entity or an
// unknown label. The first match wins. The pointer goes into the entity's own array, so callers do
// not free it.
TAttribute* AttributeByLabel(TEntity* entity, const std::string& label) {
    if (!entity)
        return nullptr;
    for (int i = 0; i < entity->attributecount; ++i)
        if (SameNoCase(entity->attributes[i].label, label.c_str()))
            return &entity->attributes[i];
    return nullptr;
}

// The mapping combo's text for an attribute: a mandatory "Code" with help "Customer code" gives
// "*Code [Customer code]". The mapping page's OnCommand takes the label back out of this text, so
// the star and the bracket must change in both places.
std::string AttributeItem(const TAttribute& a) {
    return std::string(a.mandatory ? "*" : "") + a.label + " [" + a.help + "]";
}

// Sets the common list look and inserts the columns from left to right, numbered from 0. The call
// replaces the list's extended styles as a whole, so a page that wants others must set them after
// this.
void SetListColumns(HWND list, const std::vector<std::pair<const char*, int>>& columns) {
    ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    int i = 0;
    for (const auto& [title, width] : columns) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = const_cast<char*>(title);
        c.cx = width;
        SendMessageA(list, LVM_INSERTCOLUMNA, i++, reinterpret_cast<LPARAM>(&c));
    }
}

// Writes one cell of an existing row; column 0 is the row's own text, which AddRow sets. The
// const_cast only satisfies the structure's type, as the control reads the text for this message.
void SetCell(HWND list, int row, int column, const std::string& text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text.c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

// Appends a row by inserting at the current item count and returns the index the control gives it.
// Callers keep that index to fill the other cells and, on the mapping page, to tie the row to its
// WizardField.
int AddRow(HWND list, const std::string& first) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = ListView_GetItemCount(list);
    item.pszText = const_cast<char*>(first.c_str());
    return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

// What every page shares: the message line, the sheet's buttons and the page-change notifications.
class TWizardPage : public TDialogHost {
protected:
    void Message(const char* text) { SetDlgItemTextA(Window(), IDC_DATA_MESSAGE, text); }
    HWND Sheet() { return GetParent(Window()); }
    // Posted, not sent: during PSN_SETACTIVE the sheet is still changing pages, and the button
    // state has to be set once that is done.
    void Buttons(DWORD flags) { PostMessageA(Sheet(), PSM_SETWIZBUTTONS, 0, flags); }

    virtual void OnSetActive() {}
    // true leaves the page.
    virtual bool OnNext() { return true; }
    virtual bool OnBack() { return true; }
    virtual void OnFinish() {}
    virtual DWORD WizardButtons() { return PSWIZB_BACK | PSWIZB_NEXT; }

    // Turns the sheet's notifications into the virtual methods above. For Next and Back a result
    // of -1 keeps the sheet on the page and 0 lets it go on. Whatever is not a page change goes to
    // OnListNotify, so an override there must check the control and the code itself.
    bool OnNotify(int, NMHDR* header, LRESULT& result) override {
        switch (header->code) {
        case PSN_SETACTIVE:
            Buttons(WizardButtons());
            OnSetActive();
            result = 0;
            return true;
        case PSN_WIZNEXT:
            result = OnNext() ? 0 : -1;
            return true;
        case PSN_WIZBACK:
            result = OnBack() ? 0 : -1;
            return true;
        case PSN_WIZFINISH:
            OnFinish();
            // FALSE lets the sheet close, whatever OnFinish did.
            result = FALSE;
            return true;
        }
        return OnListNotify(header);
    }
    virtual bool OnListNotify(NMHDR*) { return false; }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        return message == WM_CTLCOLORSTATIC ? DialogCtlColor(dc, control) : nullptr;
    }

    // True only when the user answers Yes, so a page can return it straight from OnBack.
    bool ConfirmBack(const char* text) {
        return AppMessageBox(Window(), text, "Import Wizard: WARNING", MB_YESNO | MB_ICONERROR) == IDYES;
    }
};

// Page 1: a new template by name, or one of the templates in the model folder.
class TTemplatePage : public TWizardPage {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND d = Window();
        CheckRadioButton(d, IDC_WIZ_NEW_TEMPLATE, IDC_WIZ_OLD_TEMPLATE, IDC_WIZ_NEW_TEMPLATE);
        EnableChoice(true);
        SendDlgItemMessageA(d, IDC_WIZ_NEW_NAME, EM_LIMITTEXT, NAME_LIMIT, 0);
        SetDlgItemTextA(d, IDC_WIZ_NEW_NAME, "My Template");
        WIN32_FIND_DATAA found;
        std::string pattern = std::string(AbsolutePath("*.tpl", ModelFolder));
        HANDLE h = FindFirstFileA(pattern.c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // A fresh object for each file: LoadTemplate leaves fields alone that the file
                // does not name, so a reused one would carry the previous file's name over to a
                // file that has none.
                WizardTemplate scratch;
                if (LoadTemplate(&scratch, AbsolutePath(found.cFileName, ModelFolder)) && !scratch.Name.empty())
                    SendDlgItemMessageA(d, IDC_WIZ_TEMPLATES, LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(scratch.Name.c_str()));
            } while (FindNextFileA(h, &found));
            FindClose(h);
        }
        return TRUE;
    }
    DWORD WizardButtons() override { return PSWIZB_NEXT; }

    bool OnCommand(int id, int code, HWND) override {
        if ((id == IDC_WIZ_NEW_TEMPLATE || id == IDC_WIZ_OLD_TEMPLATE) && code == BN_CLICKED) {
            Message("");
            EnableChoice(id == IDC_WIZ_NEW_TEMPLATE);
            return true;
        }
        return false;
    }

    // Starts from an emptied template on every Next, so coming back to this page and going on
    // again drops all that later pages had set. LoadTemplate relies on the reset too, since keys
    // missing from the file keep what the template holds.
    bool OnNext() override {
        HWND d = Window();
        Message("");
        ResetTemplate(&Current());
        if (IsDlgButtonChecked(d, IDC_WIZ_NEW_TEMPLATE) == BST_CHECKED) {
            std::string name = Text(d, IDC_WIZ_NEW_NAME);
            std::string path = TemplatePath(name);
            // TemplatePath is empty when nothing stands before the first dot of the name, so
            // ".csv" is refused just like an empty edit.
            if (path.empty()) {
                Message("Error: A template name must be entered!");
                return false;
            }
            // The path is tested, not the name, because different names can share a file: "My
            // Template" and "My_Template" both give "My_Template.tpl".
            if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
                Message("Error: A file exists with this name!");
                return false;
            }
            Current().Name = name;
            Current().FilePath = path;
            // Tells the separator page to guess the separator from the input file. A loaded
            // template keeps the 0 from the reset, and its stored separator is shown instead.
            Current().NewTemplate = 1;
            return true;
        }
        LRESULT selected = SendDlgItemMessageA(d, IDC_WIZ_TEMPLATES, LB_GETCURSEL, 0, 0);
        if (selected == LB_ERR) {
            Message("Please select one of the template files before continuing.");
            return false;
        }
        // The list holds template names, not file names, so the path is worked out from the name
        // again. This finds a template whose file is called what TemplateFileName makes of its
        // Name.
        std::string path = TemplatePath(ItemText(d, IDC_WIZ_TEMPLATES, static_cast<int>(selected), false));
        if (path.empty() || !LoadTemplate(&Current(), path.c_str())) {
            // LoadTemplate stores the path before it opens the file, so a failed load leaves a
            // FilePath behind; the second reset clears it.
            ResetTemplate(&Current());
            Message("Error: Could not load template file!");
            return false;
        }
        return true;
    }

private:
    // Enables either the name edit or the template list, never both, to match the chosen radio
    // button.
    void EnableChoice(bool create) {
        EnableWindow(GetDlgItem(Window(), IDC_WIZ_NEW_NAME), create);
        EnableWindow(GetDlgItem(Window(), IDC_WIZ_TEMPLATES), !create);
    }
};

// Page 2: the input file and the destination table.
class TSourcePage : public TWizardPage {
protected:
    // Refills the page from the template on every visit, so the table list follows the user's
    // rights and the controls show what a newly loaded template holds.
    void OnSetActive() override {
        HWND d = Window();
        Message("");
        SetDlgItemTextA(d, IDC_WIZ_INPUT_FILE, Current().InputFileName.c_str());
        HWND tables = GetDlgItem(d, IDC_WIZ_TABLES);
        SendMessageA(tables, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < DataModel.entitycount; ++i) {
            TEntity* e = &DataModel.entities[i];
            // With logins, only the tables the user may both store into and delete from.
            if (ODBC_LOGIN && GetUserRights(d, e->name, CurrentUser.User_Id, 0) != 3)
                continue;
            SendMessageA(tables, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->caption));
        }
        // The table to preselect: first the template's own, then the one the wizard was opened
        // for, then the first of the model. With an empty model the text is empty.
        std::string wanted = !Current().OutputTable.empty() ? Current().OutputTable
                             : WizardEntity                  ? WizardEntity->caption
                             : DataModel.entitycount > 0     ? DataModel.entities[0].caption
                                                             : "";
        LRESULT at = SendMessageA(tables, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(wanted.c_str()));
        // When the wanted table is not in the list, the combo is left without a selection, and
        // OnNext then asks for one.
        SendMessageA(tables, CB_SETCURSEL, at == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at), 0);
        CheckDlgButton(d, IDC_WIZ_VALIDATE, Current().ValidateRelatedRecords ? BST_CHECKED : BST_UNCHECKED);
    }
    DWORD WizardButtons() override { return PSWIZB_BACK | PSWIZB_NEXT; }

    bool OnCommand(int id, int code, HWND) override {
        if (id != IDC_WIZ_BROWSE || code != BN_CLICKED)
            return false;
        Message("");
        char file[1024] = "";
        // The current text is the dialog's starting name, and the same buffer receives the chosen
        // path. lstrcpynA cuts to the buffer and always closes it with a NUL.
        lstrcpynA(file, Text(Window(), IDC_WIZ_INPUT_FILE).c_str(), sizeof file);
        // The dialog must not move the working folder, where dumps and logs are written.
        std::unique_ptr<OPENFILENAMEA> ofn(NewOpenFileName(
            Window(),
            "Data Files(*.txt;*.dat;*.csv)|*.txt;*.dat;*.csv|Tab Separated Text(*.ttx;*.txt)|*.ttx;*.txt|All "
            "Files(*.*)|*.*||",
            OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, file, sizeof file,
            "Select Input file"));
        if (GetOpenFileNameA(ofn.get())) {
            // The path is stored in lower case. The cast to unsigned char is needed because
            // tolower is undefined for negative values, which a plain char above 127 can have.
            for (char* c = file; *c; ++c)
                *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
            SetDlgItemTextA(Window(), IDC_WIZ_INPUT_FILE, file);
        } else if (DWORD error = CommDlgExtendedError()) {
            // CommDlgExtendedError gives 0 when the user merely cancelled, so only a real failure
            // shows the box and a cancel leaves the edit as it was.
            char text[64];
            std::snprintf(text, sizeof text, "Error %ld returned", static_cast<long>(error));
            AppMessageBox(Window(), text, "WARNING", AppBoxIconError);
        }
        return true;
    }

    // Checks file, table and PIN in that order and stores each part as soon as it is accepted: a
    // file name stays in the template even if the table is then refused.
    bool OnNext() override {
        HWND d = Window();
        std::string file = Text(d, IDC_WIZ_INPUT_FILE);
        if (file.empty()) {
            Message("A filename must be entered to continue!");
            return false;
        }
        // Opened only to see whether it can be read. Sharing for read and write lets a file pass
        // that another program still has open, if that program allows it.
        HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            Message("Cannot open input file!");
            return false;
        }
        CloseHandle(h);
        Current().InputFileName = file;
        LRESULT selected = SendDlgItemMessageA(d, IDC_WIZ_TABLES, CB_GETCURSEL, 0, 0);
        if (selected == CB_ERR) {
            Message("Please select a destination table name.");
            return false;
        }
        // Must be stored before FindImportEntity below, which is given the template to find the
        // destination.
        Current().OutputTable = ItemText(d, IDC_WIZ_TABLES, static_cast<int>(selected), true);
        Current().ValidateRelatedRecords = IsDlgButtonChecked(d, IDC_WIZ_VALIDATE) == BST_CHECKED ? 1 : 0;
        // A table whose form asks the security PIN (the users and their rights) asks it for an import too:
        // the import stores into it as the form does.  Asked once a wizard.
        TEntity* entity = FindImportEntity(Current());
        if (entity && entity->pinprotected && entity != pinAccepted_) {
            if (!EntityPinAccepted(entity, d)) {
                Message("The security PIN is needed to import into this table.");
                return false;
            }
            pinAccepted_ = entity;
        }
        return true;
    }

private:
    // The entity whose PIN was last accepted. Going Back and then Next with the same table does
    // not ask again; only one is remembered, so after a second protected table has been accepted,
    // a return to the first asks once more.
    const TEntity* pinAccepted_ = nullptr;
};

// Page 3: the separator and the other reading options, with a preview of the file's first lines.
class TSeparatorPage : public TWizardPage {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HWND d = Window();
        CheckRadioButton(d, IDC_WIZ_SEP_TAB, IDC_WIZ_SEP_OTHER, IDC_WIZ_SEP_TAB);
        SetDlgItemTextA(d, IDC_WIZ_SKIP_ROWS, "0");
        SendDlgItemMessageA(d, IDC_WIZ_SEP_CHAR, EM_LIMITTEXT, 1, 0);
        HWND list = GetDlgItem(d, IDC_WIZ_PREVIEW_LIST);
        // Column 0 stays invisible; the file's values go into columns 1 and on.
        SetListColumns(list, {{"", 0}});
        // Has to follow SetListColumns, because it replaces the styles set there: the preview
        // keeps the grid lines but not the full-row selection.
        ListView_SetExtendedListViewStyle(list, LVS_EX_GRIDLINES);
        return TRUE;
    }

    // Shows the template's options. For a new template the separator is guessed first, on each
    // visit until the mapping or fixed-value page clears NewTemplate; from then on the user's
    // choice is shown when they come back.
    void OnSetActive() override {
        HWND d = Window();
        WizardTemplate& t = Current();
        // Setting an edit's text sends EN_CHANGE at once, while the method is still running. With
        // this flag up OnCommand ignores it; otherwise a half-filled page could be read back into
        // the template.
        filling_ = true;
        if (!t.NewTemplate) {
            CheckSeparator(t.Separator);
        } else {
            CheckRadioButton(d, IDC_WIZ_SEP_TAB, IDC_WIZ_SEP_OTHER, IDC_WIZ_SEP_TAB);
            SetDlgItemTextA(d, IDC_WIZ_SEP_CHAR, "");
            std::string line;
            FirstLine(t, &line);
            // A tab wins over a tilde: a first line "Code<tab>Name~x" is taken as tab separated.
            // With neither, or with an unreadable file, the separator stays as it was, a comma in
            // a freshly reset template.
            if (line.find('\t') != std::string::npos)
                t.Separator = '\t';
            else if (line.find('~') != std::string::npos)
                t.Separator = '~';
            CheckSeparator(t.Separator);
        }
        SetDlgItemInt(d, IDC_WIZ_SKIP_ROWS, static_cast<UINT>(t.SkipRows), FALSE);
        CheckDlgButton(d, IDC_WIZ_FIELD_NAMES, t.FieldNamesInFirstRow ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(d, IDC_WIZ_STRIP_QUOTES, t.RemoveQuotes ? BST_CHECKED : BST_UNCHECKED);
        filling_ = false;
        PostMessageA(d, WM_PREVIEW, 0, 0);
    }

    // Writes each change into the template at once and asks for a new preview. Returning false
    // leaves a notification unhandled, and then no preview is posted.
    bool OnCommand(int id, int code, HWND) override {
        if (filling_)
            return false;
        HWND d = Window();
        WizardTemplate& t = Current();
        switch (id) {
        case IDC_WIZ_SEP_TAB:
        case IDC_WIZ_SEP_COMMA:
        case IDC_WIZ_SEP_TILDE:
            if (code != BN_CLICKED)
                return false;
            t.Separator = id == IDC_WIZ_SEP_TAB ? '\t' : id == IDC_WIZ_SEP_COMMA ? ',' : '~';
            break;
        case IDC_WIZ_SEP_OTHER:
        case IDC_WIZ_SEP_CHAR:
            // The character counts only while "other" is chosen, so typing in the edit with Tab
            // selected changes nothing. Choosing "other" takes over whatever the edit already
            // holds.
            if ((id == IDC_WIZ_SEP_OTHER && code != BN_CLICKED) || (id == IDC_WIZ_SEP_CHAR && code != EN_CHANGE) ||
                IsDlgButtonChecked(d, IDC_WIZ_SEP_OTHER) != BST_CHECKED)
                return false;
            // An empty edit gives '\0', as index 0 of an empty std::string is its closing NUL.
            t.Separator = Text(d, IDC_WIZ_SEP_CHAR, 1)[0];
            break;
        case IDC_WIZ_FIELD_NAMES:
            t.FieldNamesInFirstRow = IsDlgButtonChecked(d, id) == BST_CHECKED ? 1 : 0;
            break;
        case IDC_WIZ_STRIP_QUOTES:
            t.RemoveQuotes = IsDlgButtonChecked(d, id) == BST_CHECKED ? 1 : 0;
            break;
        case IDC_WIZ_SKIP_ROWS:
            if (code != EN_CHANGE)
                return false;
            // Text that does not begin with a number counts as 0.
            t.SkipRows = std::atoi(Text(d, id, 16).c_str());
            break;
        default:
            return false;
        }
        PostMessageA(d, WM_PREVIEW, 0, 0);
        return true;
    }

    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message != WM_PREVIEW)
            return FALSE;
        Preview();
        return TRUE;
    }

private:
    // Chooses the radio button for a separator. One without a button of its own, such as ';',
    // selects "other" and is put into the edit.
    void CheckSeparator(char separator) {
        HWND d = Window();
        int id = separator == '\t' ? IDC_WIZ_SEP_TAB
                 : separator == ',' ? IDC_WIZ_SEP_COMMA
                 : separator == '~' ? IDC_WIZ_SEP_TILDE
                                    : IDC_WIZ_SEP_OTHER;
        CheckRadioButton(d, IDC_WIZ_SEP_TAB, IDC_WIZ_SEP_OTHER, id);
        if (id == IDC_WIZ_SEP_OTHER) {
            char text[2] = {separator, '\0'};
            SetDlgItemTextA(d, IDC_WIZ_SEP_CHAR, text);
        }
    }

    // Rebuilds the raw text and the split list from the first PREVIEW_LINES lines of the file.
    // SplitImportLine gets the current template, so changes to the options show at once. When the
    // first row holds names it becomes the column titles, leaving at most four of the five lines
    // as rows. If the file cannot be opened, both views stay empty.
    void Preview() {
        HWND d = Window();
        const WizardTemplate& t = Current();
        HWND list = GetDlgItem(d, IDC_WIZ_PREVIEW_LIST);
        SetDlgItemTextA(d, IDC_WIZ_PREVIEW_TEXT, "");
        ListView_DeleteAllItems(list);
        // Deleting column 1 moves the next one into its place, so the loop runs until only column
        // 0 is left and the call fails.
        while (ListView_DeleteColumn(list, 1)) {
        }
        TLineReader reader;
        if (!reader.Open(t.InputFileName.c_str()))
            return;
        std::string shown, line;
        int row = 0;
        for (int n = 0; n < PREVIEW_LINES; ++n) {
            TLineKind kind = reader.Next(line);
            if (kind != TLineKind::Line && kind != TLineKind::NulLine)
                break;
            // c_str() ends the shown text at a NUL inside the line, while SplitImportLine below is
            // given the whole line.
            shown += line.c_str();
            shown += "\n\r";
            std::vector<std::string> fields = SplitImportLine(t, line);
            if (n == 0 && t.FieldNamesInFirstRow) {
                int column = 1;
                for (const std::string& name : fields) {
                    LVCOLUMNA c{};
                    c.mask = LVCF_TEXT | LVCF_WIDTH;
                    c.pszText = const_cast<char*>(name.c_str());
                    // Eight pixels a character, but at least 60: "Code" would get 32 and is given
                    // 60, while "Description" gets 88.
                    c.cx = static_cast<int>(name.size()) * 8 < 60 ? 60 : static_cast<int>(name.size()) * 8;
                    SendMessageA(list, LVM_INSERTCOLUMNA, column++, reinterpret_cast<LPARAM>(&c));
                }
                continue;
            }
            int at = AddRow(list, " ");
            for (size_t k = 0; k < fields.size(); ++k)
                SetCell(list, at, static_cast<int>(k) + 1, fields[k]);
            ++row;
        }
        SetDlgItemTextA(d, IDC_WIZ_PREVIEW_TEXT, shown.c_str()); // each line with its line feed and a CR
    }

    bool filling_ = false;
};

// Looked up anew on every call, so it follows the table now in the template. Callers must allow
// for null.
TEntity* DestinationEntity() {
    return FindImportEntity(Current());
}

// Page 4: each column of the file mapped to at most one attribute, each attribute fed by at most one column.
class TMappingPage : public TWizardPage {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        SetListColumns(GetDlgItem(Window(), IDC_WIZ_MAPPING_LIST),
                       {{"Import File Column Name", 150}, {"Mapped To", 150}, {"Description", 300}});
        return TRUE;
    }

    // Rebuilds the attribute combo and the column list from the current table and file. Mappings
    // survive only if the file still has the same columns. If the first line cannot be read, the
    // list stays empty and the template's fields are left alone.
    void OnSetActive() override {
        HWND d = Window();
        WizardTemplate& t = Current();
        // The separator has been settled by now: cleared here, the flag no longer makes the
        // separator page guess again when the user goes back.
        t.NewTemplate = 0;
        TEntity* entity = DestinationEntity();
        HWND attrs = GetDlgItem(d, IDC_WIZ_MAPPING_ATTRS);
        SendMessageA(attrs, CB_RESETCONTENT, 0, 0);
        SendMessageA(attrs, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MAPPED_TO_NONE));
        for (int i = 0; entity && i < entity->attributecount; ++i)
            if (!entity->attributes[i].shadow)
                SendMessageA(attrs, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(AttributeItem(entity->attributes[i]).c_str()));
        SendMessageA(attrs, CB_SETCURSEL, 0, 0);
        EnableWindow(attrs, FALSE);
        SetDlgItemTextA(d, IDC_WIZ_MAPPING_COLUMN, "");

        HWND list = GetDlgItem(d, IDC_WIZ_MAPPING_LIST);
        ListView_DeleteAllItems(list);
        std::string line;
        if (!FirstLine(t, &line))
            return;
        std::vector<std::string> fields = SplitImportLine(t, line);
        std::vector<WizardField> columns;
        for (size_t k = 0; k < fields.size(); ++k) {
            WizardField f;
            f.Name = t.FieldNamesInFirstRow ? fields[k] : "Field " + std::to_string(k);
            columns.push_back(f);
        }
        bool same = columns.size() == t.Fields.size();
        for (size_t k = 0; same && k < columns.size(); ++k)
            same = SameNoCase(columns[k].Name.c_str(), t.Fields[k].Name.c_str());
        if (!same)
            t.Fields = columns; // the file's columns changed: the mappings start again
        for (WizardField& f : t.Fields) {
            // Row must be set before ShowMapping, which writes to that row. It is also how
            // Selected finds the field again; fields read from a file come with -1.
            f.Row = AddRow(list, f.Name);
            ShowMapping(f, AttributeByLabel(entity, f.MappedTo));
        }
    }

    // Follows the selection: the combo is usable only while a column is selected and then shows
    // that column's attribute. Setting the combo's selection from code raises no CBN_SELCHANGE, so
    // OnCommand is not run by it.
    bool OnListNotify(NMHDR* header) override {
        if (header->idFrom != IDC_WIZ_MAPPING_LIST || (header->code != NM_CLICK && header->code != LVN_ITEMCHANGED))
            return false;
        HWND d = Window();
        HWND attrs = GetDlgItem(d, IDC_WIZ_MAPPING_ATTRS);
        EnableWindow(attrs, FALSE);
        SetDlgItemTextA(d, IDC_WIZ_MAPPING_COLUMN, "");
        WizardField* f = Selected();
        if (!f)
            return true;
        EnableWindow(attrs, TRUE);
        SetDlgItemTextA(d, IDC_WIZ_MAPPING_COLUMN, f->Name.c_str());
        TAttribute* a = AttributeByLabel(DestinationEntity(), f->MappedTo);
        std::string item = a ? AttributeItem(*a) : std::string(MAPPED_TO_NONE);
        LRESULT at = SendMessageA(attrs, a ? CB_FINDSTRINGEXACT : CB_FINDSTRING, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(item.c_str()));
        // An item the combo does not hold, such as a shadow attribute, falls back to the first
        // entry.
        SendMessageA(attrs, CB_SETCURSEL, at == CB_ERR ? 0 : at, 0);
        return true;
    }

    bool OnCommand(int id, int code, HWND) override {
        if (id != IDC_WIZ_MAPPING_ATTRS || code != CBN_SELCHANGE)
            return false;
        HWND d = Window();
        WizardField* f = Selected();
        LRESULT at = SendDlgItemMessageA(d, IDC_WIZ_MAPPING_ATTRS, CB_GETCURSEL, 0, 0);
        if (!f || at == CB_ERR)
            return true;
        std::string item = ItemText(d, IDC_WIZ_MAPPING_ATTRS, static_cast<int>(at), true);
        TEntity* entity = DestinationEntity();
        if (item == MAPPED_TO_NONE) {
            f->MappedTo = MAPPED_TO_NONE;
            ShowMapping(*f, nullptr);
            return true;
        }
        // Undoes AttributeItem: "*Code [Customer code]" is cut to "*Code ", trimmed to "*Code"
        // and, without the star, gives "Code". The copy into a char buffer is there because
        // TrimBlanks works in place.
        std::string label = item.substr(0, item.find('['));
        char buffer[NAME_LIMIT + 1];
        lstrcpynA(buffer, label.c_str(), sizeof buffer);
        TrimBlanks(buffer);
        label = buffer[0] == '*' ? buffer + 1 : buffer;
        TAttribute* a = AttributeByLabel(entity, label);
        if (!a || SameNoCase(f->MappedTo.c_str(), a->label))
            return true;
        // Each attribute is fed by at most one column: another column that held it lets it go.
        for (WizardField& other : Current().Fields)
            if (&other != f && SameNoCase(other.MappedTo.c_str(), a->label)) {
                other.MappedTo = MAPPED_TO_NONE;
                ShowMapping(other, nullptr);
            }
        // The attribute's own spelling is stored, not the text taken from the combo.
        f->MappedTo = a->label;
        ShowMapping(*f, a);
        return true;
    }

    bool OnBack() override {
        return ConfirmBack("Moving back to the previous page may lose any field mappings you have made.\nAre you sure "
                           "you want to continue?");
    }

private:
    // The field of the selected row, or null. The pointer goes into the template's Fields and
    // holds only until that vector is replaced or resized. Testing row >= 0 keeps "nothing
    // selected" (-1) from matching a field whose Row is still -1.
    WizardField* Selected() {
        int row = ListView_GetNextItem(GetDlgItem(Window(), IDC_WIZ_MAPPING_LIST), -1, LVNI_SELECTED);
        for (WizardField& f : Current().Fields)
            if (row >= 0 && f.Row == row)
                return &f;
        return nullptr;
    }

    void ShowMapping(const WizardField& f, TAttribute* a) {
        HWND list = GetDlgItem(Window(), IDC_WIZ_MAPPING_LIST);
        SetCell(list, f.Row, 1, a ? a->label : MAPPED_TO_NONE);
        SetCell(list, f.Row, 2, a ? a->help : "");
    }
};

// Page 5: set values for the attributes that no column feeds.
class TFixedValuesPage : public TWizardPage {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        SetListColumns(GetDlgItem(Window(), IDC_WIZ_VALUES_LIST),
                       {{"Column Name", 150}, {"Assigned Value", 140}, {"Description", 290}});
        // Keeps typed values within what Text and the buffers in OnListNotify can hold, so none is
        // cut on the way through.
        SendDlgItemMessageA(Window(), IDC_WIZ_VALUES_EDIT, EM_LIMITTEXT, NAME_LIMIT, 0);
        return TRUE;
    }

    // Lists the attributes that no column feeds, each with its fixed value if it has one. Rebuilt
    // on every visit, because the mappings may have changed in between.
    void OnSetActive() override {
        HWND d = Window();
        WizardTemplate& t = Current();
        t.NewTemplate = 0;
        HWND list = GetDlgItem(d, IDC_WIZ_VALUES_LIST);
        ListView_DeleteAllItems(list);
        TEntity* entity = DestinationEntity();
        for (int i = 0; entity && i < entity->attributecount; ++i) {
            const TAttribute& a = entity->attributes[i];
            bool mapped = false;
            for (const WizardField& f : t.Fields)
                mapped = mapped || SameNoCase(f.MappedTo.c_str(), a.label);
            if (mapped) {
                // A column now feeds this attribute, so an earlier fixed value is dropped. If
                // "Country" was fixed to "NL" and is then mapped, the "NL" goes and does not
                // return when the mapping is undone.
                std::erase_if(t.FixedValues, [&](const WizardFieldValue& v) { return SameNoCase(v.Name.c_str(), a.label); });
                continue;
            }
            int row = AddRow(list, a.label);
            WizardFieldValue* v = Find(a.label);
            SetCell(list, row, 1, v ? v->Value : "");
            SetCell(list, row, 2, a.help);
        }
        EnableWindow(GetDlgItem(d, IDC_WIZ_VALUES_EDIT), FALSE);
    }

    // Moves the edit to the newly selected row, after storing what was typed for the old one.
    bool OnListNotify(NMHDR* header) override {
        if (header->idFrom != IDC_WIZ_VALUES_LIST || (header->code != NM_CLICK && header->code != LVN_ITEMCHANGED))
            return false;
        HWND d = Window();
        HWND edit = GetDlgItem(d, IDC_WIZ_VALUES_EDIT);
        HWND list = GetDlgItem(d, IDC_WIZ_VALUES_LIST);
        int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        // One click can bring several notifications. Without this test a later one for the same
        // row would refill the edit from the list and lose what is being typed.
        if (row == shownRow_)
            return true;
        Take(); // a value typed for the row shown before is kept
        EnableWindow(edit, FALSE);
        SetDlgItemTextA(d, IDC_WIZ_VALUES_LABEL, "");
        SetDlgItemTextA(d, IDC_WIZ_VALUES_EDIT, "");
        // Changed only after Take, which needs the old row, the old label and the old text
        // together; the controls are cleared after it for the same reason.
        shownRow_ = row;
        if (row < 0)
            return true;
        char label[NAME_LIMIT + 1] = "", value[NAME_LIMIT + 1] = "";
        ListView_GetItemText(list, row, 0, label, sizeof label);
        ListView_GetItemText(list, row, 1, value, sizeof value);
        EnableWindow(edit, TRUE);
        SetDlgItemTextA(d, IDC_WIZ_VALUES_LABEL, label);
        SetDlgItemTextA(d, IDC_WIZ_VALUES_EDIT, value);
        return true;
    }

    // Leaving the edit stores its value, so no separate button is needed to accept it.
    bool OnCommand(int id, int code, HWND) override {
        if (id == IDC_WIZ_VALUES_EDIT && code == EN_KILLFOCUS) {
            Take();
            return true;
        }
        return false;
    }

    // Enter can press Next while the edit still has the focus, so the value is taken here as well.
    bool OnNext() override {
        Take();
        return true;
    }

    bool OnBack() override {
        return ConfirmBack("Moving back to the previous page may lose any field value mappings you have made.\nAre you "
                           "sure you want to continue?");
    }

private:
    // The fixed value stored for a label, case ignored, or null. The pointer goes into
    // FixedValues, so adding or erasing entries can make it invalid.
    WizardFieldValue* Find(const char* label) {
        for (WizardFieldValue& v : Current().FixedValues)
            if (SameNoCase(v.Name.c_str(), label))
                return &v;
        return nullptr;
    }

    // The edit's value into the template, for the attribute that the label edit names.
    void Take() {
        HWND d = Window();
        std::string label = Text(d, IDC_WIZ_VALUES_LABEL);
        TAttribute* a = AttributeByLabel(DestinationEntity(), label);
        // Does nothing when no row is shown or the label names no attribute, so it can be called
        // at any time.
        if (!a || shownRow_ < 0)
            return;
        std::string value = Text(d, IDC_WIZ_VALUES_EDIT);
        HWND list = GetDlgItem(d, IDC_WIZ_VALUES_LIST);
        // Emptying the edit removes the entry, so no fixed value is kept with an empty text.
        if (value.empty()) {
            std::erase_if(Current().FixedValues, [&](const WizardFieldValue& v) { return SameNoCase(v.Name.c_str(), a->label); });
        } else {
            WizardFieldValue* v = Find(a->label);
            if (!v) {
                Current().FixedValues.push_back({a->label, ""});
                // Fetched from the vector after push_back, which may move the entries.
                v = &Current().FixedValues.back();
            }
            v->Value = value;
        }
        SetCell(list, shownRow_, 1, value);
    }

    // The list row whose value the edit holds, or -1 for none. Take writes to this row, not to the
    // one selected at that moment.
    int shownRow_ = -1;
};

// Page 6: what the import will do; Finish saves the template.
class TSummaryPage : public TWizardPage {
protected:
    INT_PTR OnInitDialog(LPARAM) override {
        HDC dc = GetDC(Window());
        // Ten points in pixels; the minus sign asks for the character height without the internal
        // leading. At 96 dpi this is -13, at 120 dpi -17.
        int height = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
        ReleaseDC(Window(), dc);
        // WM_SETFONT makes no copy, so the font must outlive the control's use of it; it goes to
        // Own instead of being deleted here.
        HFONT bold = Own(CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
        SendDlgItemMessageA(Window(), IDC_WIZ_SUMMARY_HEAD, WM_SETFONT, reinterpret_cast<WPARAM>(bold), TRUE);
        return TRUE;
    }
    DWORD WizardButtons() override { return PSWIZB_BACK | PSWIZB_FINISH; }

    void OnSetActive() override {
        HWND list = GetDlgItem(Window(), IDC_WIZ_SUMMARY_LIST);
        // Emptied first: coming back to the page lists the summary once, not again below the old one.
        SendMessageA(list, LB_RESETCONTENT, 0, 0);
        const WizardTemplate& t = Current();
        auto add = [&](const std::string& text) {
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        };
        char text[600];
        add("Template Name = " + t.Name);
        add("Input FileName = " + t.InputFileName);
        if (t.SkipRows > 0) {
            std::snprintf(text, sizeof text, "%d rows will be skipped.", t.SkipRows);
            add(text);
        }
        if (t.ValidateRelatedRecords)
            add("Related record will be validated.");
        if (t.Separator == '\t')
            add("Field Seperator = <tab>");
        else {
            std::snprintf(text, sizeof text, "Field Seperator = %c", t.Separator);
            add(text);
        }
        if (t.RemoveQuotes)
            add("Surrounding quotes will be removed from each field.");
        if (t.FieldNamesInFirstRow)
            add("File contains the field names in the first row.");
        add("");
        add("The fields to be mapped are:");
        for (const WizardField& f : t.Fields)
            if (f.MappedTo != MAPPED_TO_NONE && !f.Name.empty())
                add("Field " + f.Name + " mapped to Field " + f.MappedTo);
        add("");
        add("The database fields to be assigned set values are:");
        for (const WizardFieldValue& v : t.FixedValues)
            if (!v.Value.empty())
                add("Database Field " + v.Name + " set to the value " + v.Value);
        // Posted after the message that sets the buttons, which OnNotify posts before it calls
        // this method, so it is handled after it. The text must still exist by then, which a
        // string literal does.
        PostMessageA(Sheet(), PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>("Finish"));
    }

    void OnFinish() override {
        // SaveTemplate reports a failure in its own box. The result is not used: the wizard closes
        // either way, and the import run reads the template in memory.
        SaveTemplate(&Current());
    }
};

// Fills the caller's array with the six pages, in the order Next follows, and returns a header
// pointing to it. The array must have room for six and still exist when PropertySheetA is called.
PROPSHEETHEADERA SheetHeader(HWND owner, PROPSHEETPAGEA* pages, bool modeless) {
    // Runs parallel to `procs`: entry i of both makes page i, so a page is added or moved in both,
    // and the counts of 6 and the callers' arrays follow. Static, because the pages keep pointers
    // to these names.
    static const char* const names[] = {"IMPORTWIZARD1", "IMPORTWIZARD2", "IMPORTWIZARD3",
                                        "IMPORTWIZARD4", "IMPORTWIZARD5", "IMPORTWIZARD6"};
    static const DLGPROC procs[] = {TemplatePageProc, SourcePageProc,      SeparatorPageProc,
                                    MappingPageProc,  FixedValuesPageProc, SummaryPageProc};
    for (int i = 0; i < 6; ++i) {
        pages[i] = PROPSHEETPAGEA{};
        pages[i].dwSize = sizeof(PROPSHEETPAGEA);
        pages[i].hInstance = AppInstance;
        pages[i].pszTemplate = names[i];
        pages[i].pfnDlgProc = procs[i];
    }
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_WIZARD | PSH_NOAPPLYNOW | (modeless ? PSH_MODELESS : 0);
    h.hwndParent = owner;
    h.hInstance = AppInstance;
    h.pszCaption = "Import File";
    h.nPages = 6;
    h.nStartPage = 0;
    h.ppsp = pages;
    return h;
}

} // namespace

// This and the five procedures below differ only in the page class they hand to HostedDialogProc.
// They are plain functions because the sheet takes a DLGPROC and not an object.
INT_PTR CALLBACK TemplatePageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TTemplatePage>(d, m, w, l);
}
INT_PTR CALLBACK SourcePageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TSourcePage>(d, m, w, l);
}
INT_PTR CALLBACK SeparatorPageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TSeparatorPage>(d, m, w, l);
}
INT_PTR CALLBACK MappingPageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TMappingPage>(d, m, w, l);
}
INT_PTR CALLBACK FixedValuesPageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TFixedValuesPage>(d, m, w, l);
}
INT_PTR CALLBACK SummaryPageProc(HWND d, UINT m, WPARAM w, LPARAM l) {
    return HostedDialogProc<TSummaryPage>(d, m, w, l);
}

// Runs the wizard modally and, once it is finished, opens the import dialog and returns its
// window. Null when the wizard was cancelled or could not be shown.
HWND RunImportWizard(HWND owner, TEntity* entity) {
    WizardEntity = entity;
    PROPSHEETPAGEA pages[6];
    PROPSHEETHEADERA h = SheetHeader(owner, pages, false);
    if (PropertySheetA(&h) <= 0)
        return nullptr;
    return CreateImportProcessDialog(owner);
}

// The same wizard without waiting: PropertySheetA returns the sheet's window at once, so the
// caller's message loop must serve it. The import dialog is not opened from here.
HWND korvel::CreateImportWizardSheet(HWND owner, TEntity* entity) {
    WizardEntity = entity;
    PROPSHEETPAGEA pages[6];
    PROPSHEETHEADERA h = SheetHeader(owner, pages, true);
    return reinterpret_cast<HWND>(PropertySheetA(&h));
}
