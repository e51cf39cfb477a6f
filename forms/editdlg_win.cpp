// The entity form's construction, message routing, initialisation, activation, colours, help, import and
// closing.  The record and controls, the buttons and the relationship lists are in the other editdlg_*
// files.
#include "editdlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "colours_win.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "foundationglobals_win.h"
#include "formoptions.h"
#include "formsglobals.h"
#include "paths.h"
#include "reclistbox.h"
#include "seams.h"
#include "tabpages.h"
#include "userrights.h"
#include "windowmanager.h"
#include "windowpieces.h"

namespace {

// Windows sends WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, for a read-only edit, so the static colour
// handler has to test this style as well as the edit one.
constexpr LONG READ_ONLY_EDIT_STYLE = ES_READONLY;
// A COLORREF holds its bytes as blue, green, red: 0x80FFFF is blue 0x80 with full green and red, a
// light yellow.
constexpr COLORREF READ_ONLY_BACKGROUND = 0x80FFFF;

// The registered message the external report runner answers with.
UINT RunnerAckMessage() {
    // The number is handed out at run time and is the same for every program that registers this
    // name. It is not a constant, so the routers compare it under default instead of giving it a
    // case.
    static UINT message = RegisterWindowMessageA("PRAXEL_ACK");
    return message;
}

// A colour brush of the table by name (ignoring case), or null.
HBRUSH NamedBrush(const char* name, COLORREF* colour = nullptr) {
    // The brush returned is the table's own handle, so callers must not delete it. When nothing
    // matches, *colour keeps the value the caller gave it.
    if (!name || !*name)
        return nullptr;
    for (int i = 0; i < ColourBrushCount; i++)
        if (SameNoCase(ColourBrushes[i].name, name)) {
            if (colour)
                *colour = ColourBrushes[i].colour;
            return ColourBrushes[i].brush;
        }
    return nullptr;
}

bool Filled(const char* text) {
    return text && *text;
}

// The background colour name of a value control: set by SETBKCOLOUR, else the attribute's own, else the
// picture's "@C" colour.
const char* ValueBackgroundName(const TAttribute& attr) {
    // The first filled source wins. The result points into the attribute's own strings and is not
    // a copy; a picture of "@Cyellow" gives "yellow".
    if (Filled(attr.runbkcolour))
        return attr.runbkcolour;
    if (Filled(attr.valuebkcolour))
        return attr.valuebkcolour;
    if (attr.picture && (attr.picture[0] == '@') && (attr.picture[1] == 'C' || attr.picture[1] == 'c'))
        return attr.picture + 2;
    return nullptr;
}

bool IsDropDownListControl(HWND control) {
    char name[32];
    // The class is checked first because the low two style bits mean something else on other
    // controls. On a combo box they hold 1, 2 or 3 for simple, drop-down and drop-down list, so
    // the whole field is compared, not a single bit.
    GetClassNameA(control, name, sizeof name);
    return SameNoCase(name, "ComboBox") && (GetWindowLongA(control, GWL_STYLE) & 3) == CBS_DROPDOWNLIST;
}

} // namespace

TEditDlg::TEditDlg(TDBRecord* record, int32_t loaded) : TEditDlg(record, nullptr, nullptr, nullptr, loaded) {}

// The record must not be null, since the entity is read from it at once. The form owns it from
// here on: OnDestroy deletes it.
TEditDlg::TEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                   TRecListBox* parentListBox, int32_t loaded)
    : record_(record), entity_(record->GetEntity()), parentRelationship_(parentRelationship),
      parentRecord_(parentRecord), parentListBox_(parentListBox), loaded_(loaded) {
    kind_ = DLG_KIND_EDIT;
    dialogProc_ = SelectEditDlgProc(entity_->name);
    // The extra element keeps the array from being empty when the entity has no relationships, and
    // the trailing parentheses set every slot to null. The null tests in the routing and the
    // deletes in the destructor rely on that.
    relationLists_ = new TRecListBox*[static_cast<size_t>(entity_->relationshipcount) + 1]();
    if (parentListBox_) {
        parentListWindow_ = parentListBox_->GetWindow();
        parentRow_ = parentListBox_->SelectedIndex();
    }
}

TEditDlg::~TEditDlg() {
    // When alive_ is set, clearing the flag it points to tells whoever holds that flag that the
    // form has gone.
    if (alive_)
        *alive_ = false;
    // After OnDestroy the slots are already null and these deletes do nothing. The count comes
    // from entity_, not from the record, because record_ is null by then.
    for (int k = 0; k < entity_->relationshipcount; k++)
        delete relationLists_[k];
    delete[] relationLists_;
}

void TEditDlg::Reserved1() {
    TBaseDlg::Reserved1();
}

// Null means either that k is out of range or that no list has been put in that slot, so callers
// have to test the result in both cases.
TRecListBox* TEditDlg::RelationList(int k) const {
    return k >= 0 && k < entity_->relationshipcount ? relationLists_[k] : nullptr;
}

bool TEditDlg::IsPaged() const {
    return entity_->highestpage > 0;
}

HWND TEditDlg::AttrControl(const TAttribute& attr, int id) {
    HWND window = Window();
    if (!window)
        return nullptr;
    // A control on a paged form is a child of its page window, so GetDlgItem on the form would not
    // find it. The form itself is searched when it has no pages or no page container.
    if (TTabPages* pages = IsPaged() ? TabPagesOf(window) : nullptr)
        return pages->GetPageControl(attr.page, id);
    return GetDlgItem(window, id);
}

HWND TEditDlg::RelationControl(int k, int id) {
    HWND window = Window();
    if (!window)
        return nullptr;
    // lookuptype packs two numbers: the tens give the page and the last digit the kind. With 23
    // the control is sought on page 2, and IsListRelationship sees kind 3.
    if (TTabPages* pages = IsPaged() ? TabPagesOf(window) : nullptr)
        return pages->GetPageControl(entity_->relationships[k].lookuptype / 10, id);
    return GetDlgItem(window, id);
}

bool TEditDlg::IsListRelationship(int k) const {
    const TRelationship& rel = entity_->relationships[k];
    int kind = rel.lookuptype % 10;
    // A list leads to many records from this entity: a to-many link, or a link between two entities of
    // which this one is the primary.
    bool many = rel.tomany || (rel.primaryentity == entity_ && rel.foreignentity != entity_);
    // A link from an entity to itself has the same primary and foreign entity, so it counts as
    // many only through its tomany flag. Of the kinds, only 2 and 3 are lists: 12 qualifies, 11
    // does not.
    return many && (kind == 2 || kind == 3);
}

bool TEditDlg::IsParentLink(const TAttribute& attr) const {
    // True for the attribute whose relationship is the reverse of the one this form was opened
    // through. A form opened on its own has no parent relationship, so no attribute qualifies.
    return parentRelationship_ && attr.foreignrel && parentRelationship_->reverse == attr.foreignrel;
}

void TEditDlg::SetMessageLine(const char* text) {
    if (HWND window = Window())
        SetDlgItemTextA(window, IDC_MESSAGE_LINE, text);
}

int TEditDlg::Ask(const char* text, unsigned type) {
    return AppMessageBox(Window(), text, entity_->caption, type);
}

INT_PTR TEditDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    if (IsPaged()) {
        // The pages are created before anything below looks up a control, because AttrControl and
        // RelationControl search them.
        if (CreateFormPages(window, entity_, EditPageProc))
            ShowSelectedPage(this, window, 0);
    } else {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    SetupPageControls(window, 0);
    // Defaults go into the record before the recalculation, so that calculated values can draw on
    // them. ShowRecord comes last, so the controls receive the finished values.
    ApplyDefaults();
    record_->Recalculate();
    ShowRecord();
    if (loaded_) {
        // A form opened in the loaded state without a row (Edit with none chosen) holds no record read
        // from the database, whatever the flag says: its keys tell.
        fromDatabase_ = record_->KeysRead() ? 1 : 0;
        SetStoreState(window, 0);
        OnRecordShown(window, 1);
    } else {
        SetStoreState(window, 2);
        OnRecordShown(window, 0);
    }
    FocusFirstField(window);
    found_ = 0;

    if (ODBC_LOGIN) {
        int rights = GetUserRights(window, entity_->name, CurrentUser.User_Id, 1);
        // mayStore_ must be set before ShowSaveAllowed, which reads it. SetStoreState above may
        // already have run the same check with the earlier value, so this call is the one that
        // settles the Save button.
        mayStore_ = (rights & USER_MAY_STORE) != 0;
        ShowSaveAllowed(window);
        EnableWindow(GetDlgItem(window, IDC_FORM_DELETE), (rights & USER_MAY_DELETE) != 0);
        // Import needs both rights: a user who may store but not delete has one of the two bits,
        // the comparison fails and the button is disabled.
        EnableWindow(GetDlgItem(window, IDC_FORM_IMPORT),
                     (rights & (USER_MAY_STORE | USER_MAY_DELETE)) == (USER_MAY_STORE | USER_MAY_DELETE));
        for (int k = 0; k < entity_->relationshipcount; k++) {
            const TRelationship& rel = entity_->relationships[k];
            // Every list's Add and Delete act on the foreign entity's rows, whichever kind shows it.
            if (!IsListRelationship(k) || !rel.foreignentity)
                continue;
            // The rights asked for here are those on the listed entity, not on the form's own, so
            // a user barred from changing this record may still add rows to one of its lists.
            int listRights = GetUserRights(window, rel.foreignentity->name, CurrentUser.User_Id, 0);
            if (HWND add = RelationControl(k, IDC_REL_ADD + k))
                EnableWindow(add, (listRights & USER_MAY_STORE) != 0);
            if (HWND del = RelationControl(k, IDC_REL_DELETE + k))
                EnableWindow(del, (listRights & USER_MAY_DELETE) != 0);
        }
    } else {
        mayStore_ = true;
        ShowSaveAllowed(window);
        EnableWindow(GetDlgItem(window, IDC_FORM_DELETE), TRUE);
        EnableWindow(GetDlgItem(window, IDC_FORM_IMPORT), TRUE);
    }
    // Zero is the WM_INITDIALOG answer that stops the dialog manager from moving the focus
    // FocusFirstField has just placed.
    return 0;
}

INT_PTR TEditDlg::OnDestroy(HWND window, UINT, WPARAM, LPARAM) {
    // Dialogs owned by this form are closed first, while the record and the lists they may use
    // still exist.
    WindowManager.CloseOwnedDialogs(window);
    // The list views read the record: they go before it.
    for (int k = 0; k < entity_->relationshipcount; k++) {
        delete relationLists_[k];
        // The destructor walks the same array, so a slot left set here would be deleted twice.
        relationLists_[k] = nullptr;
    }
    // The page container lives as long as the form window.
    delete TabPagesOf(window);
    delete record_;
    // OnActivate tests record_ before it uses the entity, so the pointer must not be left
    // dangling.
    record_ = nullptr;
    return 1;
}

INT_PTR TEditDlg::OnActivate(HWND window, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE) {
        HelpContext = 0;
        if (record_ && entity_)
            HelpContext = 200 + static_cast<int>(entity_ - DataModel.entities);
        CreateAttributeFonts(window);
    }
    return 1;
}

INT_PTR TEditDlg::OnClose(HWND window, UINT, WPARAM, LPARAM) {
    SetStatusText("%s", "");
    WindowManager.RestoreFocus(window);
    // A form run modally must end its modal loop; destroying the window under it would not.
    if (WindowManager.IsModal(window))
        EndDialog(window, 0);
    else
        DestroyWindow(window);
    return 1;
}

INT_PTR TEditDlg::OnCancel(HWND window, UINT, WPARAM, LPARAM) {
    // The close is posted, not sent, so the button's command finishes before the window goes away.
    // It is addressed to the form even when the caller passed another window.
    PostMessageA(Window() ? Window() : window, WM_CLOSE, 0, 0);
    return 1;
}

INT_PTR TEditDlg::ClosePage(HWND window, UINT, WPARAM, LPARAM) {
    ControlsToRecord(window, currentPage_ < 0 ? 0 : currentPage_);
    DestroyWindow(window);
    return 1;
}

INT_PTR TEditDlg::OnCtlColorStatic(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    // The brush is settled by falling back: the common dialog colouring, the entity's background,
    // the tab body, then the button face. Each step is tried only while no brush has been found.
    HBRUSH brush = DialogCtlColor(dc, control);
    if (!brush && Filled(entity_->bkcolour))
        brush = NamedBrush(entity_->bkcolour);
    // On a tab page the controls stand on the tab's body, as the page does.
    if (!brush)
        brush = TabBodyBrush(control, dc);
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    // With a transparent background, text shows the brush behind it, so the brushes chosen below
    // need no matching SetBkColor.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    int id = GetDlgCtrlID(control);
    int a = entity_->attributecount;
    // Label ids run from IDC_ATTR_LABEL, one for each attribute, so subtracting the base gives the
    // attribute's index. The range test must come before the array is read.
    if (Mandatory_Fields_Coloring && id >= IDC_ATTR_LABEL && id < IDC_ATTR_LABEL + a &&
        entity_->attributes[id - IDC_ATTR_LABEL].mandatory)
        SetTextColor(dc, Special_Fields_Color);
    else if (id == IDC_MESSAGE_LINE)
        SetTextColor(dc, Error_Messages_Color);
    if (GetWindowLongA(control, GWL_STYLE) & READ_ONLY_EDIT_STYLE) {
        SetBkColor(dc, READ_ONLY_BACKGROUND);
        brush = ReadOnlyBrush;
    } else if (id >= 2201 && id <= 2209) {
        // As blue, green, red, 0x800900 is a dark blue and 0x408000 below a dark green. A control
        // with the read-only style takes the first branch and keeps its text colour.
        SetTextColor(dc, 0x800900);
    } else if (id >= 2211 && id <= 2219) {
        SetTextColor(dc, 0x408000);
    }
    // Zero leaves a drop-down list to the default colouring. Returning here also skips the
    // attribute's own colours below.
    if (id >= IDC_ATTR_VALUE && id < IDC_ATTR_VALUE + a && IsDropDownListControl(control))
        return 0;
    if (id >= IDC_ATTR_LABEL && id < IDC_ATTR_LABEL + a) {
        // The attribute's own colours are applied last, so they override both the mandatory-field
        // colour and the read-only background.
        const TAttribute& attr = entity_->attributes[id - IDC_ATTR_LABEL];
        if (Filled(attr.labelcolour))
            SetTextColor(dc, ParseColour(attr.labelcolour));
        if (HBRUSH named = NamedBrush(attr.labelbkcolour))
            brush = named;
    } else if (id >= IDC_ATTR_VALUE && id < IDC_ATTR_VALUE + a) {
        const TAttribute& attr = entity_->attributes[id - IDC_ATTR_VALUE];
        if (Filled(attr.valuecolour))
            SetTextColor(dc, ParseColour(attr.valuecolour));
        if (HBRUSH named = NamedBrush(ValueBackgroundName(attr)))
            brush = named;
    }
    return reinterpret_cast<INT_PTR>(brush);
}

INT_PTR TEditDlg::OnCtlColorEdit(HWND, UINT, WPARAM wParam, LPARAM lParam) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    HBRUSH brush = GetSysColorBrush(COLOR_WINDOW);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    if (GetWindowLongA(control, GWL_STYLE) & READ_ONLY_EDIT_STYLE) {
        SetBkColor(dc, READ_ONLY_BACKGROUND);
        brush = ReadOnlyBrush;
    }
    int id = GetDlgCtrlID(control);
    // Controls that are not attribute values stop here, so the index computed below stays within
    // the attribute array.
    if (id < IDC_ATTR_VALUE || id >= IDC_ATTR_VALUE + entity_->attributecount)
        return reinterpret_cast<INT_PTR>(brush);
    if (IsDropDownListControl(control))
        return 0;
    const TAttribute& attr = entity_->attributes[id - IDC_ATTR_VALUE];
    if (Filled(attr.valuecolour))
        SetTextColor(dc, ParseColour(attr.valuecolour));
    COLORREF colour = 0;
    if (HBRUSH named = NamedBrush(ValueBackgroundName(attr), &colour)) {
        // An edit paints the cells behind its text with the device context's background colour and
        // the rest with the brush. Both must be the same colour, or the text would stand on strips
        // of another shade.
        SetBkColor(dc, colour);
        brush = named;
    }
    return reinterpret_cast<INT_PTR>(brush);
}

INT_PTR TEditDlg::GetBackgroundBrush(HWND window, UINT, WPARAM wParam, LPARAM) {
    HBRUSH brush = NamedBrush(entity_->bkcolour);
    if (!brush)
        brush = TabBodyBrush(window, reinterpret_cast<HDC>(wParam));
    return reinterpret_cast<INT_PTR>(brush);
}

void TEditDlg::SetStoreState(HWND window, int state) {
    storeState_ = state;
    // The Save button depends on the record only for an insert-only entity, so only then is it
    // checked again. With a null window just the state is stored.
    if (window && InsertOnly())
        ShowSaveAllowed(window);
}

bool TEditDlg::InsertOnly() const {
    char name[300];
    // For an entity named Order the option is "UPDATE:Order", and a value starting with n or N,
    // such as "No", makes it insert-only. A missing option or value leaves updates allowed.
    std::snprintf(name, sizeof name, "UPDATE:%s", entity_->name);
    TModelOption* option = DataModel.FindOption(name);
    return option && option->value && (option->value[0] == 'n' || option->value[0] == 'N');
}

void TEditDlg::ShowSaveAllowed(HWND window) {
    // Both conditions must hold: the user may store, and the record is not an existing one of an
    // insert-only entity. A new record of such an entity can therefore still be saved.
    bool allowed = mayStore_ && !(InsertOnly() && record_->Exists());
    EnableWindow(GetDlgItem(Window() ? Window() : window, IDC_FORM_SAVE), allowed);
}

// OnInitDialog calls this once the record is in the controls, with 1 for a loaded form and 0 for a
// new one.
void TEditDlg::OnRecordShown(HWND, int) {}
void TEditDlg::OnAfterChange(HWND) {}

INT_PTR TEditDlg::OnHelp(HWND window, UINT, WPARAM, LPARAM) {
    SetMessageLine("");
    char name[300];
    std::snprintf(name, sizeof name, "HELP:%s", entity_->name);
    TModelOption* option = DataModel.FindOption(name);
    // Without a document of its own the form's topic in the help file, which says when there is none: a
    // Help button that does nothing leaves the clerk guessing.
    if (!option || !option->value)
        return ShowHtmlHelp(window, WM_COMMAND, 0, 0);
    const char* value = option->value;
    // A colon marks a drive or an address and a leading backslash a rooted path; those are opened
    // as they stand. Anything else, such as "help\order.pdf", is taken relative to the model
    // folder.
    std::string document = (std::strchr(value, ':') || value[0] == '\\') ? value : AbsolutePath(value, ModelFolder);
    if (!AppShellOpen(window, document.c_str()))
        AppMessageBox(window, "Could not open external file", "Shell", MB_OK | MB_ICONWARNING);
    return 1;
}

INT_PTR TEditDlg::OnImport(HWND window, UINT, WPARAM, LPARAM) {
    if (RunImportWizardHook)
        RunImportWizardHook(window, entity_);
    return 1;
}

INT_PTR TEditDlg::OnListCacheHint(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
INT_PTR TEditDlg::OnListItemChanged(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}

TDBRecord* TEditDlg::GetRecord() {
    return record_;
}
TRelationship* TEditDlg::GetParentRelationship() {
    return parentRelationship_;
}

// ---- routing

bool TEditDlg::OnCommand(int id, int code, HWND control) {
    // A page of -1 says the message came to the form itself. PageMessage puts in the selected
    // tab's number when a page is shown.
    currentPage_ = -1;
    return RouteCommand(Window(), MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control), false) != 0;
}

bool TEditDlg::OnNotify(int, NMHDR* header, LRESULT& result) {
    currentPage_ = -1;
    result = RouteNotify(Window(), header, false);
    return true;
}

HBRUSH TEditDlg::OnCtlColor(UINT message, HDC dc, HWND control) {
    currentPage_ = -1;
    return reinterpret_cast<HBRUSH>(
        RouteColour(Window(), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
}

INT_PTR TEditDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    currentPage_ = -1;
    HWND window = Window();
    switch (message) {
    case WM_ACTIVATE:
        WindowManager.NoteActivation(window, wParam);
        return OnActivate(window, message, wParam, lParam);
    case WM_CLOSE:
        return OnClose(window, message, wParam, lParam);
    default:
        if (message == RunnerAckMessage())
            return OnRunnerAck(window, message, wParam, lParam);
        return 0;
    }
}

INT_PTR TEditDlg::RouteColour(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLOREDIT:
        return OnCtlColorEdit(window, message, wParam, lParam);
    case WM_CTLCOLORDLG:
        return GetBackgroundBrush(window, message, wParam, lParam);
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(window, message, wParam, lParam);
    default:
        return 0;
    }
}

INT_PTR TEditDlg::RouteCommand(HWND window, WPARAM wParam, LPARAM lParam, bool page) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    const int a = entity_->attributecount;
    const int r = entity_->relationshipcount;
    const UINT m = WM_COMMAND;
    // Focus notifications are taken out before the dispatch by id, which does not look at the
    // code: moving the focus to Save would otherwise run Store. The first two codes turn the help
    // text on, the next two turn it off.
    if (FIELD_HELP && (code == FIELD_HELP_FOCUS || code == FIELD_HELP_FOCUS + 1))
        return OnButtonHelpOn(window, m, wParam, lParam);
    if (FIELD_HELP && (code == FIELD_HELP_FOCUS + 2 || code == FIELD_HELP_FOCUS + 3))
        return OnButtonHelpOff(window, m, wParam, lParam);
    if (!page) {
        switch (id) {
        case IDC_FORM_CANCEL:
        case 138:
            return OnCancel(window, m, wParam, lParam);
        case IDC_FORM_SAVE:
            return Store(window, m, wParam, lParam);
        case IDC_FORM_FIND:
            return Find(window, m, wParam, lParam);
        case IDC_FORM_DELETE:
            return Delete(window, m, wParam, lParam);
        case IDC_FORM_RESET:
            return Reset(window, m, wParam, lParam);
        case IDC_FORM_PRINT:
            return PrintScreen(window, m, wParam, lParam);
        case IDC_FORM_REFRESH:
            return Refresh(window, m, wParam, lParam);
        case IDC_FORM_HELP:
            return OnHelp(window, m, wParam, lParam);
        case 107:
            return ClosePage(window, m, wParam, lParam);
        case IDC_FORM_FIRST:
            return MoveFirst(window, m, wParam, lParam);
        case IDC_FORM_FIRST + 1:
            return MovePrevious(window, m, wParam, lParam);
        case IDC_FORM_FIRST + 2:
            return MoveNext(window, m, wParam, lParam);
        case IDC_FORM_FIRST + 3:
            return MoveLast(window, m, wParam, lParam);
        case IDC_FORM_IMPORT:
            return OnImport(window, m, wParam, lParam);
        default:
            break;
        }
    }
    // Each button family has one id per relationship or attribute, counted from its base. With
    // three relationships, base to base + 2 match and base + 3 does not; with none, nothing
    // matches.
    auto in = [id](int base, int count) { return id >= base && id < base + count; };
    if (in(IDC_REL_ADD, r))
        return AddRelated(window, m, wParam, lParam);
    if (in(IDC_REL_EDIT, r))
        return EditRelated(window, m, wParam, lParam);
    if (in(IDC_REL_DELETE, r))
        return DeleteRelated(window, m, wParam, lParam);
    if (in(IDC_REL_VIEW, r))
        return ViewRelated(window, m, wParam, lParam);
    if (in(IDC_REL_LOOKUP, r))
        return LookupRelated(window, m, wParam, lParam);
    if (in(IDC_REL_OPEN, r))
        return OpenToOne(window, m, wParam, lParam);
    if (in(IDC_ATTR_EXPAND, a))
        return ExpandField(window, m, wParam, lParam);
    if (in(IDC_ATTR_BROWSE, a))
        return BrowseFile(window, m, wParam, lParam);
    if (in(IDC_ATTR_COMMAND, a))
        return RunFieldCommand(window, m, wParam, lParam);
    if (in(IDC_RUN_BUTTON, RUN_BUTTON_LIMIT))
        return RunButtonCommands(window, m, wParam, lParam);
    if (!in(IDC_ATTR_VALUE, a))
        return 0;
    // Combo box and edit codes can share one switch because their values do not overlap: the CBN_
    // codes used here are below 0x100 and the EN_ codes start there.
    switch (code) {
    case CBN_SELCHANGE:
        return page ? 0 : OnComboSelect(window, m, wParam, lParam);
    case CBN_SETFOCUS:
        return OnComboFocus(window, m, wParam, lParam);
    case CBN_KILLFOCUS:
    case EN_KILLFOCUS:
        return OnFieldLeave(window, m, wParam, lParam);
    case CBN_EDITUPDATE:
        return OnComboEditUpdate(window, m, wParam, lParam);
    case EN_SETFOCUS:
        return OnFieldEnter(window, m, wParam, lParam);
    case EN_CHANGE:
        return OnFieldChanged(window, m, wParam, lParam);
    default:
        return 0;
    }
}

INT_PTR TEditDlg::RouteNotify(HWND window, NMHDR* header, bool page) {
    const int id = static_cast<int>(header->idFrom);
    const UINT code = header->code;
    const WPARAM wParam = static_cast<WPARAM>(id);
    const LPARAM lParam = reinterpret_cast<LPARAM>(header);
    const UINT m = WM_NOTIFY;
    const int r = entity_->relationshipcount;
    if (id >= IDC_REL_LIST && id < IDC_REL_LIST + r) {
        int k = id - IDC_REL_LIST;
        switch (code) {
        case LVN_GETDISPINFOA: {
            auto* info = reinterpret_cast<NMLVDISPINFOA*>(header);
            LVITEMA& item = info->item;
            if (item.iItem != -1 && (item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0 &&
                relationLists_[k]) {
                // A row is one string with its fields parted by tabs, and the loop steps over one
                // tab per column. For "A\tB\tC", column 2 passes two tabs and lands on "C"; a row
                // with too few fields leaves text null and the cell empty.
                const char* text = relationLists_[k]->RowText(item.iItem, 0);
                for (int field = 0; field < item.iSubItem && text; field++) {
                    text = std::strchr(text, '\t');
                    if (text)
                        text++;
                }
                size_t length = text ? std::strcspn(text, "\t") : 0;
                // One place is kept for the terminator: with cchTextMax 4, a longer field is cut
                // to three characters.
                if (length >= static_cast<size_t>(item.cchTextMax))
                    length = static_cast<size_t>(item.cchTextMax) - 1;
                // A missing field leaves text null and length 0, so the copy has to be skipped.
                if (length)
                    std::memcpy(item.pszText, text, length);
                item.pszText[length] = '\0';
            }
            return 0;
        }
        case LVN_ODCACHEHINT:
            return OnListCacheHint(window, m, wParam, lParam);
        case LVN_KEYDOWN:
            // Sent before the list view moves: with every row fetched its End reaches the last one.
            if (TRecListBox* list = relationLists_[k];
                list && reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey == VK_END) {
                list->FetchToEnd();
                // The rows are read with messages dispatched between them: the form may have closed.
                if (!TRecListBox::IsLive(list))
                    return 0;
                // Only a partial list has a status text, and the form may have no count control,
                // so both are tested before the count is refreshed.
                auto* box = dynamic_cast<TPartialRecListBox*>(list);
                HWND count = RelationControl(k, IDC_REL_COUNT + k);
                if (box && count)
                    SetWindowTextA(count, box->StatusText().c_str());
            }
            return 0;
        case LVN_ITEMCHANGED:
            return OnListItemChanged(window, m, wParam, lParam);
        case NM_SETFOCUS:
            return OnListFocus(window, m, wParam, lParam);
        case NM_DBLCLK:
            // A double-click acts as the Edit button of the same relationship: the id is built
            // from k so that EditRelated finds the list it belongs to.
            return EditRelated(window, WM_COMMAND, static_cast<WPARAM>(IDC_REL_EDIT + k), 0);
        default:
            return 0;
        }
    }
    if (id >= IDC_ATTR_VALUE && id < IDC_ATTR_VALUE + entity_->attributecount) {
        switch (code) {
        case DTN_DATETIMECHANGE:
            OnFieldChanged(window, m, wParam, lParam);
            return 0;
        case NM_KILLFOCUS:
            return OnFieldLeave(window, m, wParam, lParam);
        case NM_SETFOCUS:
            return OnFieldEnter(window, m, wParam, lParam);
        default:
            return 0;
        }
    }
    // The tab control belongs to the form, so its notifications are taken only from there and not
    // from a page.
    if (!page && id == IDC_TAB_CONTROL && code == TCN_SELCHANGE) {
        ShowSelectedPage(this, Window(), 1);
        return 0;
    }
    return 0;
}

INT_PTR TEditDlg::PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam) {
            if (TTabPages* pages = TabPagesOf(page))
                currentPage_ = TabCtrl_GetCurSel(pages->tabControl);
            CreateAttributeFonts(page);
        }
        return 0;
    case WM_ACTIVATE:
        return OnActivate(page, message, wParam, lParam);
    case WM_CLOSE:
        // Closing a page means closing the whole form, so the form's window is passed on and the
        // page's is only the fallback.
        return OnClose(Window() ? Window() : page, message, wParam, lParam);
    case WM_COMMAND:
        return RouteCommand(page, wParam, lParam, true);
    case WM_NOTIFY: {
        INT_PTR result = RouteNotify(page, reinterpret_cast<NMHDR*>(lParam), true);
        // A dialog procedure hands back a notification's result through DWLP_MSGRESULT and returns
        // TRUE to say it is set. The colour messages below are an exception: their brush is the
        // return value itself.
        SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return RouteColour(page, message, wParam, lParam);
    default:
        if (message == RunnerAckMessage())
            return OnRunnerAck(page, message, wParam, lParam);
        return 0;
    }
}

TEditDlg* CreateEditDlg(TDBRecord* record, int32_t loaded) {
    return new TEditDlg(record, loaded);
}

TEditDlg* CreateChildEditDlg(TDBRecord* record, TRelationship* parentRelationship, TDBRecord* parentRecord,
                             TRecListBox* parentListBox, int32_t loaded) {
    return new TEditDlg(record, parentRelationship, parentRecord, parentListBox, loaded);
}

// The entity name is ignored: every entity form runs on EditDlgProc, which the constructor stores
// as its dialog procedure.
DLGPROC SelectEditDlgProc(const char*) {
    return EditDlgProc;
}

INT_PTR CALLBACK EditDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}

INT_PTR CALLBACK EditPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        PlacePageWindow(window);
        return 1;
    }
    // Windows sends WM_DESTROY to a parent before its children. When the form goes, its OnDestroy
    // has already deleted the page container and the record, so nothing may be looked up here.
    if (message == WM_DESTROY)
        return 0;
    TTabPages* pages = TabPagesOf(window);
    HWND form = pages ? pages->formWindow : GetParent(window);
    // FindDialog may give nothing, or a dialog of another class; the cast yields null in both
    // cases and the message is left to the default handling.
    auto* dialog = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(form));
    if (!dialog)
        return 0;
    // A page's buttons are the form's: while one runs (a RUN list, a box), the form is busy.
    TDialogHost::TBusy busy(dialog);
    return dialog->PageMessage(window, message, wParam, lParam);
}
