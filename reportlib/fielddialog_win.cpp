// The parameter dialog as a window: the in-memory template built from the fields, the dialog procedure,
// filling the controls from the fields (lists and combo boxes also from the database) and reading them back.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asciitext.h"
#include "dates_win.h"
#include "dialoghost_win.h"
#include "dlgtemplate.h"
#include "fielddialog.h"
#include "heapstr.h"
#include "library.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlconnection.h"
#include "sqlstatement.h"
#include "standardrun.h"  // IsFetchedRow
#include "windowpieces.h"
#include "workarea_win.h"

namespace report {

namespace {

// The dialog's style: popup with a caption, centred, with the font of the template.  The system menu
// gives the caption its close box, which acts as Cancel (WM_CLOSE below).
constexpr DWORD DIALOG_STYLE = 0x90C00850 | WS_SYSMENU;
constexpr char DIALOG_FONT[] = "MS Sans Serif";
constexpr int DIALOG_FONT_POINTS = 8;
constexpr char DEFAULT_FILE_FILTER[] = "Text Files(*.txt;*.csv)|*.txt;*.csv|All Files(*.*)|*.*||";

FieldDialogShownHook shownHook = nullptr;

bool IsButtonType(int type) {
    return type == FieldDefaultButton || type == FieldCancelButton || type == FieldButton;
}

// What a list's or combo box's extra text is.
enum class TSource { None, Sql, Table, Items };

TSource SourceKind(const char* extra) {
    if (!extra || !*extra)
        return TSource::None;
    if (std::strchr(extra, '\t'))
        return TSource::Table;
    if (std::strchr(extra, ';'))
        return TSource::Items;
    return TSource::Sql;
}

// The statement of an SQL source: a bare table name gives all its rows.
std::string SourceQuery(const char* extra) {
    if (std::strchr(extra, ' '))
        return extra;
    return std::string("select * from ") + extra;
}

// Template item of one field: class, style and the position rules of the date and time pickers.
struct TControlShape {
    const char* ClassName;
    DWORD Style;
    bool Picker;
};

TControlShape ShapeOf(const TDialogField& field) {
    bool headings = std::strchr(field.Extra, ',') || std::strchr(field.Extra, '\t');
    switch (field.Type) {
    case FieldStatic:
        return {DLG_CLASS_STATIC, 0x20A00, false};
    case FieldList:
        return {WC_LISTVIEWA, headings ? 0x83000Du : 0x83400Du, false};
    case FieldDefaultButton:
        return {DLG_CLASS_BUTTON, 0x38001, false};
    case FieldCancelButton:
    case FieldButton:
        return {DLG_CLASS_BUTTON, 0x38000, false};
    case FieldCheck:
        return {DLG_CLASS_BUTTON, 0x30003, false};
    case FieldRadio:
        return {DLG_CLASS_BUTTON, 0x10009, false};
    case FieldGroup:
        return {DLG_CLASS_BUTTON, 0x7, false};
    case FieldEdit:
    case FieldFile:
        return {DLG_CLASS_EDIT, 0x830080, false};
    case FieldCombo:
        return {DLG_CLASS_COMBOBOX, 0xA30042, false};
    case FieldMultiList:
        return {WC_LISTVIEWA, headings ? 0x830009u : 0x834009u, false};
    case FieldDate:
        return {DATETIMEPICK_CLASSA, 0x830022, true};
    case FieldTime:
    default:
        return {DATETIMEPICK_CLASSA, 0x83002B, true};
    }
}

// The text a control of the field starts with in the template.
const char* TemplateText(const TDialogField& field) {
    switch (field.Type) {
    case FieldStatic:
    case FieldDefaultButton:
    case FieldCancelButton:
    case FieldButton:
    case FieldCheck:
    case FieldRadio:
    case FieldGroup:
    case FieldEdit:
    case FieldFile:
        return field.Value;
    default:
        return "";
    }
}

// --- Lists ------------------------------------------------------------------------------------------------

void InsertColumn(HWND list, int index, const char* heading, int width) {
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = width;
    column.pszText = const_cast<char*>(heading);
    column.iSubItem = index;
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
}

int ColumnWidth(const TDialogField& field, int column, int columns) {
    if (column < FIELD_ITEM_DATA_COUNT && field.ItemData[column] != -1)
        return field.ItemData[column];
    return (field.Cx + field.Cx / 2 - 22) / (columns > 0 ? columns : 1);
}

int InsertRow(HWND list, int row, const char* firstCell) {
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = const_cast<char*>(firstCell);
    return static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void SetCell(HWND list, int row, int column, const char* text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
}

void SelectRow(HWND list, int row) {
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, row);
    SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

// Whether a row (its cells joined by tabs) is one the value asks to pre-select.  A line of the value that
// holds a tab is a row read back from the list, so a dialog run again keeps its choice: only that same row
// is it, for rows may share a first cell (two materials received under one goods-received note, two runs of
// one number), and the first of them is not the row chosen.  A line without a tab is a first cell, as a
// report gives its initial value.
bool IsChosenRow(const char* value, const std::string& rowText) {
    const size_t firstCell = std::min(rowText.find('\t'), rowText.size());
    const char* line = value;
    while (*line) {
        size_t n = std::strcspn(line, "\n");
        const bool wholeRow = std::memchr(line, '\t', n) != nullptr;
        const size_t compared = wholeRow ? rowText.size() : firstCell;
        if (n == compared && SameNoCase(line, rowText.c_str(), n))
            return true;
        line = std::strchr(line, '\n');
        if (!line)
            break;
        ++line;
    }
    return false;
}

// Splits `text` at `separator` in place of a copy; calls `each(part)` for every part.
template <class F> void ForEachPart(const char* text, char separator, F each) {
    std::string part;
    for (const char* p = text;; ++p) {
        if (*p == separator || *p == '\0') {
            each(part.c_str());
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part += *p;
        }
    }
}

}  // namespace

// The window side of one Run: the host keeps the dialog object on the window and turns messages into the
// dialog's behaviour.
class TFieldDialogWindow : public TDialogHost {
public:
    explicit TFieldDialogWindow(TFieldDialog* dialog) : dialog_(dialog) {}

protected:
    INT_PTR OnInitDialog(LPARAM) override {
        dialog_->Window = Window();
        dialog_->FillControls(Window());
        // A wide dialog (the estimator's) is laid out to fit a small desktop and opens over its owner.
        FitToWorkArea(Window(), GetWindow(Window(), GW_OWNER));
        if (shownHook)
            PostMessageA(Window(), FIELD_DIALOG_SCRIPT_MESSAGE, 0, 0);
        return TRUE;
    }

    bool OnCommand(int id, int code, HWND control) override {
        TFieldDialog& d = *dialog_;
        // Commands of the dialog's own filling, and those a change handler's own changes raise, are not
        // the user's: no read-back, no handler (a handler refilling its field would call itself for ever).
        if (d.Filling || d.handlerDepth > 0)
            return true;
        // Escape is the dialog manager's Cancel: it cancels as the close box does.  Enter without a
        // default button comes as OK: it presses the first default button, if any.
        if (!control && (id == IDCANCEL || id == IDOK)) {
            if (id == IDCANCEL)
                Close();
            else
                for (TDialogField* field = d.FirstField; field; field = static_cast<TDialogField*>(field->Next))
                    if (field->Type == FieldDefaultButton) {
                        Press(field);
                        break;
                    }
            return true;
        }
        if (TDialogField* field = d.FieldForCommand(id)) {
            d.ReadValues(Window());
            // A pick from a combo's list tells of itself before the box's edit part shows the item: the
            // value is the item picked, not the text the edit part still holds (a handler refilling the
            // box from that text would put the old item back).
            if (field->Type == FieldCombo && code == CBN_SELCHANGE && control) {
                LRESULT chosen = SendMessageA(control, CB_GETCURSEL, 0, 0);
                LRESULT length =
                    chosen == CB_ERR ? CB_ERR : SendMessageA(control, CB_GETLBTEXTLEN, chosen, 0);
                if (length != CB_ERR) {
                    std::string item(static_cast<size_t>(length) + 1, '\0');
                    SendMessageA(control, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(item.data()));
                    item.resize(std::strlen(item.c_str()));
                    AssignString(&field->Value, item.c_str());
                    field->SelectedIndex = static_cast<int>(chosen);
                }
            }
            if (code == BN_CLICKED && (field->Type == FieldDefaultButton || field->Type == FieldButton) &&
                RefuseNumber())
                return true;
            int result = d.CallHandler(field, Window(), FieldEventKind(code), MAKEWPARAM(id, code),
                                       reinterpret_cast<LPARAM>(control));
            if (result && IsButtonType(field->Type) && code == BN_CLICKED)
                EndDialog(Window(), field->ControlId);
            return true;
        }
        if (TDialogField* field = d.FindFieldById(id - FIELD_SELECT_FILE_OFFSET))
            if (field->Type == FieldFile && code == BN_CLICKED)
                d.SelectFile(Window(), field);
        return true;
    }

    bool OnNotify(int id, NMHDR* header, LRESULT&) override {
        TFieldDialog& d = *dialog_;
        if (header->code != LVN_ITEMCHANGED || d.Filling || d.handlerDepth > 0)
            return false;
        if (TDialogField* field = d.FieldForCommand(id)) {
            d.ReadValues(Window());
            d.CallHandler(field, Window(), 1, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(header));
        }
        return false;
    }

    HBRUSH OnCtlColor(UINT message, HDC dc, HWND control) override {
        if (message != WM_CTLCOLORSTATIC)
            return nullptr;
        SetBkMode(dc, TRANSPARENT);
        if (TDialogField* field = dialog_->FindFieldById(GetDlgCtrlID(control)))
            SetTextColor(dc, field->TextColour);
        return GetSysColorBrush(COLOR_BTNFACE);
    }

    INT_PTR OnMessage(UINT message, WPARAM, LPARAM) override {
        if (message == WM_CLOSE) {
            Close();
            return TRUE;
        }
        if (message == FIELD_DIALOG_SCRIPT_MESSAGE && shownHook) {
            shownHook(*dialog_, Window());
            return TRUE;
        }
        return FALSE;
    }

private:
    // A close request (close box, Escape) is a click of the first cancel-kind button, whose handler may
    // keep the dialog open; without one the dialog ends with 0.
    void Close() {
        for (TDialogField* field = dialog_->FirstField; field; field = static_cast<TDialogField*>(field->Next))
            if (field->Type == FieldCancelButton) {
                Press(field);
                return;
            }
        EndDialog(Window(), 0);
    }
    // A press that would take the values: a number field that holds no number is named, gets the focus,
    // and the dialog stays open.
    bool RefuseNumber() {
        TDialogField* field = dialog_->RefusedNumberField();
        if (!field)
            return false;
        std::string text = "You must enter a number for " + field->NumberLabel;
        AppMessageBox(Window(), text.c_str(), dialog_->Caption, AppBoxIconError);
        if (HWND control = GetDlgItem(Window(), field->ControlId))
            SetFocus(control);
        return true;
    }
    void Press(TDialogField* field) {
        PostMessageA(Window(), WM_COMMAND, MAKEWPARAM(field->ControlId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(Window(), field->ControlId)));
    }

    TFieldDialog* dialog_;
};

INT_PTR CALLBACK FieldDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG && lParam == 0) {
        EndDialog(window, -1);  // a dialog without its object has nothing to show
        return TRUE;
    }
    return TDialogHost::Proc(window, message, wParam, lParam);
}

FieldDialogShownHook SetFieldDialogShownHook(FieldDialogShownHook hook) {
    FieldDialogShownHook previous = shownHook;
    shownHook = hook;
    return previous;
}

int TFieldDialog::CallHandler(TDialogField* field, HWND window, int eventKind, WPARAM wParam, LPARAM lParam) {
    if (!field->ChangeHandler && !field->ChangeHandlerWithArg)
        return 1;
    ++handlerDepth;
    int result = field->ChangeHandler
                     ? field->ChangeHandler(this, window, eventKind, wParam, lParam)
                     : field->ChangeHandlerWithArg(this, window, eventKind, wParam, lParam, field->HandlerArgument);
    --handlerDepth;
    return result;
}

HGLOBAL TFieldDialog::BuildTemplate(uint16_t* templateSize) {
    HGLOBAL handle = nullptr;
    uint16_t& size = *templateSize;
    // A control placed past the dialog's right edge would be cut off: the dialog is widened to hold it.
    int width = Width;
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next)) {
        int right =
            field->X + (ShapeOf(*field).Picker ? 65 : field->Cx) + (field->Type == FieldFile ? 62 : 0);
        width = std::max(width, right + 5);
    }
    CreateDlgTemplate(&handle, &size, DIALOG_STYLE, X, Y, width, Height, "", "", Caption, DIALOG_FONT_POINTS,
                      DIALOG_FONT);
    if (!handle)
        return nullptr;
    int id = FIELD_FIRST_ID;
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next), ++id) {
        field->ColumnsMade = 0;
        TControlShape shape = ShapeOf(*field);
        if (shape.Picker)
            AddDlgTemplateItem(handle, &size, shape.ClassName, "", id, field->X, field->Y, 65, 12, shape.Style);
        else
            AddDlgTemplateItem(handle, &size, shape.ClassName, TemplateText(*field), id, field->X, field->Y,
                               field->Cx, field->Cy, shape.Style);
        if (field->Type == FieldFile)
            AddDlgTemplateItem(handle, &size, DLG_CLASS_BUTTON, "Select File", id + FIELD_SELECT_FILE_OFFSET,
                               field->X + field->Cx + 2, field->Y - 1, 60, 14, 0x38000);
        field->ControlId = id;
    }
    if (*StatusText)
        AddDlgTemplateItem(handle, &size, DLG_CLASS_STATIC, StatusText, id, 1, Height - 10,
                           6 * static_cast<int>(std::strlen(StatusText)), 9, 0x20A00);
    return handle;
}

int TFieldDialog::Run(HWND owner) {
    uint16_t size = 0;
    HGLOBAL handle = BuildTemplate(&size);
    if (!handle)
        return -1;
    static bool commonControls = false;
    if (!commonControls) {
        INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
        commonControls = InitCommonControlsEx(&classes) != FALSE;
    }
    TFieldDialogWindow host(this);
    auto* memoryTemplate = static_cast<const DLGTEMPLATE*>(GlobalLock(handle));
    INT_PTR result = DialogBoxIndirectParamA(static_cast<HINSTANCE>(LibraryModule), memoryTemplate, owner,
                                             FieldDialogProc, reinterpret_cast<LPARAM>(&host));
    GlobalUnlock(handle);
    GlobalFree(handle);
    return static_cast<int>(result);
}

// --- Filling ----------------------------------------------------------------------------------------------

namespace {

// The connection of one fill, made when the first field needs the database.
struct TFillQuery {
    TReportConnection Connection;
    std::unique_ptr<TSQLStatement> Statement;
    // Runs the source's query; false when it could not run (the control stays empty, as without rows).
    bool Run(const char* extra) {
        if (!Connection)
            Connection = OpenReportConnection();
        Statement = std::make_unique<TSQLStatement>(Connection.get());
        Statement->ExecDirect(SourceQuery(extra).c_str());
        return Statement->Succeeded();
    }
    // A further row; a row fetched with a warning (a cut value) is still a row.
    bool Fetch() { return Statement->Succeeded() && IsFetchedRow(Statement->Fetch()); }
    void Close() {
        if (Statement)
            Statement->CloseCursor();
        Statement.reset();
    }
    ~TFillQuery() {
        Statement.reset();
        Connection.reset();
    }
};

void FillList(HWND list, TDialogField& field, TFillQuery& query, char* buffer) {
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE);
    std::vector<int> chosen;
    int rows = 0;
    switch (SourceKind(field.Extra)) {
    case TSource::None:
        return;
    case TSource::Sql: {
        bool ran = query.Run(field.Extra);
        int columns = ran ? query.Statement->NumResultCols() : 0;
        if (columns < 0)
            columns = 0;
        if (!field.ColumnsMade && columns > 0) {
            for (int c = 0; c < columns; ++c) {
                buffer[0] = '\0';
                query.Statement->ColumnName(c, buffer, TEMP_STRING_SIZE);
                InsertColumn(list, c, buffer, ColumnWidth(field, c, columns));
            }
            field.ColumnsMade = 1;
        }
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        std::string rowText;
        while (ran && query.Fetch()) {
            buffer[0] = '\0';
            query.Statement->GetText(0, buffer, TEMP_STRING_SIZE);
            int row = InsertRow(list, rows++, buffer);
            rowText = buffer;
            for (int c = 1; c < columns; ++c) {
                buffer[0] = '\0';
                query.Statement->GetText(c, buffer, TEMP_STRING_SIZE);
                SetCell(list, row, c, buffer);
                rowText += '\t';
                rowText += buffer;
            }
            if (IsChosenRow(field.Value, rowText))
                chosen.push_back(row);
        }
        if (columns > 0)
            field.ColumnCount = columns;
        query.Close();
        break;
    }
    case TSource::Table: {
        const char* rowsStart = std::strchr(field.Extra, ';');
        std::string headings(field.Extra, rowsStart ? rowsStart - field.Extra : std::strlen(field.Extra));
        int columns = 1;
        for (char c : headings)
            columns += c == '\t';
        if (!field.ColumnsMade) {
            int c = 0;
            ForEachPart(headings.c_str(), '\t', [&](const char* heading) {
                InsertColumn(list, c, heading, ColumnWidth(field, c, columns));
                ++c;
            });
            field.ColumnsMade = 1;
        } else {
            SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        }
        if (rowsStart)
            ForEachPart(rowsStart + 1, ';', [&](const char* line) {
                int c = 0, row = -1;
                std::string rowText;
                ForEachPart(line, '\t', [&](const char* cell) {
                    if (c == 0) {
                        row = InsertRow(list, rows++, cell);
                    } else {
                        SetCell(list, row, c, cell);
                        rowText += '\t';
                    }
                    rowText += cell;
                    ++c;
                });
                // A row read back has a cell for every column, empty ones at its end included.
                for (; c < columns; ++c)
                    rowText += '\t';
                if (row >= 0 && IsChosenRow(field.Value, rowText))
                    chosen.push_back(row);
            });
        field.ColumnCount = columns;
        break;
    }
    case TSource::Items: {
        if (!field.ColumnsMade) {
            InsertColumn(list, 0, "", field.ItemData[0] != -1 ? field.ItemData[0] : field.Cx + field.Cx / 2 - 22);
            field.ColumnsMade = 1;
        } else {
            SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        }
        // Items are ended by ';' or the end of the text: a ';' at the very end adds no empty item.
        std::string items = field.Extra;
        if (!items.empty() && items.back() == ';')
            items.pop_back();
        ForEachPart(items.c_str(), ';', [&](const char* item) { InsertRow(list, rows++, item); });
        field.ColumnCount = 1;
        break;
    }
    }
    // A single-selection list keeps the last matching row.
    if (field.Type == FieldList && chosen.size() > 1)
        chosen.erase(chosen.begin(), chosen.end() - 1);
    for (int row : chosen)
        SelectRow(list, row);
}

void FillCombo(HWND combo, TDialogField& field, TFillQuery& query, char* buffer) {
    TSource kind = SourceKind(field.Extra);
    if (kind == TSource::None)
        return;
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (kind == TSource::Sql) {
        if (query.Run(field.Extra))
            while (query.Fetch()) {
                buffer[0] = '\0';
                query.Statement->GetText(0, buffer, TEMP_STRING_SIZE);
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(buffer));
            }
        query.Close();
    } else {
        // Literal items end at the end of the text or at the first empty item.
        bool ended = false;
        ForEachPart(field.Extra, ';', [&](const char* item) {
            ended = ended || !*item;
            if (!ended)
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        });
    }
    if (*field.Value) {
        // The first item that begins with the value, searched from the second item round to the first
        // (a first item is often a blank or "all" entry). An item that is the value itself comes before
        // one that only begins with it: "Layer Mash" must not turn into a following "Layer Mash Plus".
        LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(field.Value));
        if (index == CB_ERR)
            index = SendMessageA(combo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>(field.Value));
        if (index != CB_ERR)
            SendMessageA(combo, CB_SETCURSEL, index, 0);
    } else if (field.SelectedIndex >= 0) {
        SendMessageA(combo, CB_SETCURSEL, field.SelectedIndex, 0);
    }
}

void FillPicker(HWND picker, const TDialogField& field) {
    SendMessageA(picker, DTM_SETFORMATA, 0,
                 reinterpret_cast<LPARAM>(field.Type == FieldDate ? "dd'/'MM'/'yyy" : "hh':'mm' 'tt"));
    if (!*field.Value) {
        EmptyDatePicker(picker);
        return;
    }
    SYSTEMTIME time{};
    IsoToSystemTime(field.Value, &time);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

// Checks the chosen radio button of the run from `first` up to the one before `end` and clears the others.
void CloseRadioGroup(HWND window, TDialogField* first, TDialogField* end) {
    TDialogField* chosen = first;
    for (TDialogField* field = first; field != end; field = static_cast<TDialogField*>(field->Next))
        if (field->IntValue)
            chosen = field;
    for (TDialogField* field = first; field != end; field = static_cast<TDialogField*>(field->Next))
        CheckDlgButton(window, field->ControlId, field == chosen ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

void TFieldDialog::FillControls(HWND dialogWindow) {
    char* buffer = nullptr;
    TakeTempString(&buffer);
    TFillQuery query;
    HCURSOR previousCursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ++Filling;
    TDialogField* radioStart = nullptr;
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next)) {
        if (field->Type != FieldRadio && radioStart) {
            CloseRadioGroup(dialogWindow, radioStart, field);
            radioStart = nullptr;
        }
        HWND control = GetDlgItem(dialogWindow, field->ControlId);
        switch (field->Type) {
        case FieldStatic:
        case FieldEdit:
        case FieldFile: {
            DWORD start = 0;
            SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
            SetWindowTextA(control, field->Value);
            if (field->Type != FieldStatic)
                SendMessageA(control, EM_SETSEL, start, start);
            break;
        }
        case FieldList:
        case FieldMultiList:
            FillList(control, *field, query, buffer);
            break;
        case FieldCheck:
            CheckDlgButton(dialogWindow, field->ControlId, field->IntValue ? BST_CHECKED : BST_UNCHECKED);
            break;
        case FieldRadio:
            if (!radioStart)
                radioStart = field;
            break;
        case FieldCombo:
            FillCombo(control, *field, query, buffer);
            break;
        case FieldDate:
        case FieldTime:
            FillPicker(control, *field);
            break;
        default:
            break;
        }
        EnableWindow(control, field->Enabled ? TRUE : FALSE);
        if (field->Type == FieldFile)
            EnableWindow(GetDlgItem(dialogWindow, field->ControlId + FIELD_SELECT_FILE_OFFSET),
                         field->Enabled ? TRUE : FALSE);
    }
    if (radioStart)
        CloseRadioGroup(dialogWindow, radioStart, nullptr);
    --Filling;
    SetCursor(previousCursor);
    ReleaseTempString(&buffer);
}

void TFieldDialog::Enable(const char* name, int flag) {
    TDialogField* field = FindField(name);
    if (!field)
        return;
    field->Enabled = flag ? 1 : 0;
    if (Window && IsWindow(Window) && field->ControlId) {
        EnableWindow(GetDlgItem(Window, field->ControlId), field->Enabled);
        if (field->Type == FieldFile)
            EnableWindow(GetDlgItem(Window, field->ControlId + FIELD_SELECT_FILE_OFFSET), field->Enabled);
    }
}

// --- Reading back -----------------------------------------------------------------------------------------

namespace {

// The row's cells joined by tab, appended to `out` (cut at the read-back room).
void AppendRowCells(HWND list, int row, int columns, std::string& out, char* buffer) {
    for (int c = 0; c < (columns > 0 ? columns : 1); ++c) {
        LVITEMA item{};
        item.iSubItem = c;
        item.pszText = buffer;
        item.cchTextMax = TEMP_STRING_SIZE;
        buffer[0] = '\0';
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        if (c > 0)
            out += '\t';
        out += buffer;
    }
}

void Limit(std::string& text) {
    if (text.size() > FIELD_TEXT_SIZE - 1)
        text.resize(FIELD_TEXT_SIZE - 1);
}

}  // namespace

int TFieldDialog::ReadValues(HWND dialogWindow) {
    char* buffer = nullptr;
    TakeTempString(&buffer);
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next)) {
        HWND control = GetDlgItem(dialogWindow, field->ControlId);
        switch (field->Type) {
        case FieldList: {
            int row = static_cast<int>(SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            std::string value;
            if (row >= 0) {
                field->SelectedIndex = row;
                AppendRowCells(control, row, field->ColumnCount, value, buffer);
                Limit(value);
            }
            AssignString(&field->Value, value.c_str());
            break;
        }
        case FieldMultiList: {
            std::string value;
            field->SelectedIndex = -1;
            for (int row = static_cast<int>(SendMessageA(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
                 row >= 0; row = static_cast<int>(SendMessageA(control, LVM_GETNEXTITEM, row, LVNI_SELECTED))) {
                if (field->SelectedIndex < 0)
                    field->SelectedIndex = row;
                AppendRowCells(control, row, field->ColumnCount, value, buffer);
                value += '\n';
            }
            Limit(value);
            AssignString(&field->Value, value.c_str());
            break;
        }
        case FieldCheck:
        case FieldRadio:
            field->IntValue = IsDlgButtonChecked(dialogWindow, field->ControlId) == BST_CHECKED ? 1 : 0;
            break;
        case FieldEdit:
        case FieldFile:
            buffer[0] = '\0';
            GetWindowTextA(control, buffer, TEMP_STRING_SIZE);
            AssignString(&field->Value, buffer);
            break;
        case FieldCombo: {
            // The value is what the box shows: the chosen item, or what the user typed into its edit part
            // (a typed value is not dropped in favour of an earlier one).
            buffer[0] = '\0';
            GetWindowTextA(control, buffer, TEMP_STRING_SIZE);
            LRESULT index = SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(buffer));
            LRESULT chosen = SendMessageA(control, CB_GETCURSEL, 0, 0);
            if (chosen != CB_ERR && index != CB_ERR && SendMessageA(control, CB_GETLBTEXTLEN, chosen, 0) ==
                                                           static_cast<LRESULT>(std::strlen(buffer)))
                index = chosen;  // of equal items, the one chosen
            if (index != CB_ERR)
                field->SelectedIndex = static_cast<int>(index);
            else if (!buffer[0])
                field->SelectedIndex = -1;  // cleared: a dialog run again must not bring the old item back
            AssignString(&field->Value, buffer);
            break;
        }
        case FieldDate:
        case FieldTime: {
            SYSTEMTIME time{};
            buffer[0] = '\0';
            if (SendMessageA(control, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) == GDT_VALID) {
                if (field->Type == FieldDate)
                    std::snprintf(buffer, TEMP_STRING_SIZE, "%04d-%02d-%02d", time.wYear, time.wMonth, time.wDay);
                else
                    std::snprintf(buffer, TEMP_STRING_SIZE, "%02d:%02d:00", time.wHour, time.wMinute);
            }
            AssignString(&field->Value, buffer);
            break;
        }
        default:
            break;
        }
    }
    ReleaseTempString(&buffer);
    return 1;
}

// --- Select File and the viewer's common dialogs --------------------------------------------------------

void TFieldDialog::SelectFile(HWND window, TDialogField* field) {
    char* buffer = nullptr;
    TakeTempString(&buffer);
    buffer[0] = '\0';
    GetDlgItemTextA(window, field->ControlId, buffer, TEMP_STRING_SIZE);
    OPENFILENAMEA* record = NewOpenFileName(window, *field->Extra ? field->Extra : DEFAULT_FILE_FILTER,
                                            OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, buffer, TEMP_STRING_SIZE,
                                            "Select a file");
    if (GetOpenFileNameA(record)) {
        SetDlgItemTextA(window, field->ControlId, buffer);
    } else if (DWORD code = CommDlgExtendedError()) {
        char message[64];
        std::snprintf(message, sizeof message, "Error %ld returned", static_cast<long>(code));
        AppMessageBox(window, message, "WARNING", MB_ICONERROR);
    }
    delete record;
    ReleaseTempString(&buffer);
}

void InitPrintDialog(HWND owner, PRINTDLGA* record, int returnDefault) {
    std::memset(record, 0, sizeof *record);
    record->lStructSize = sizeof *record;
    record->hwndOwner = owner;
    record->Flags = 0x140104 | (returnDefault ? PD_RETURNDEFAULT : 0);
    record->nFromPage = record->nToPage = record->nMinPage = record->nMaxPage = 0xFFFF;
    record->nCopies = 1;
}

void ShowCommDlgError(HWND owner) {
    DWORD code = CommDlgExtendedError();
    if (!code)
        return;
    char message[160];
    std::snprintf(message, sizeof message,
                  "Common Dialog Error %d has occurred!\nPlease contact technical support and report this error.",
                  static_cast<int>(code));
    AppMessageBox(owner, message, "Common Dialog Error!", MB_ICONEXCLAMATION);
}

TParamDialog* MakeLibraryParamDialog(const char* caption, const char* statusText) {
    return statusText ? new TFieldDialog(caption, statusText) : new TFieldDialog(caption);
}

}  // namespace report
