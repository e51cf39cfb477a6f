// The entity form's record and controls: values between the record and the controls, the preparation of
// the controls, defaults of choice fields, the first focus, the attribute fonts, and the field events.
//
// A value reaches the record only from a control that shows it.  An attribute without a control (none
// made, "NOSHOW", a page that could not be made) or whose control shows nothing of it (a drop-down list
// whose stored code is not among its items, a radio group with no item checked) keeps its value: a Store
// must never blank a stored value the form could not show.
#include "editdlg.h"

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "attrkind.h"
#include "datamodel.h"
#include "dates_win.h"
#include "dbrecord.h"
#include "fonthandle.h"
#include "formoptions.h"
#include "formsglobals.h"
#include "numbers.h"
#include "pictures.h"
#include "reclist.h"
#include "sqltypenames.h"
#include "tabpages.h"
#include "tokens.h"
#include "windowmanager.h"

namespace {

// Counts the terminating null too, so ControlText returns at most 8191 characters.
constexpr int VALUE_TEXT_MAX = 8192;

// The none entry a drop-down list of an optional attribute starts with, by the attribute's length.
const char* NoneEntryText(int length) {
    // For lengths 1 to 5 the text has exactly that many characters, so a list of three-character
    // codes starts with "(-)". Other lengths, zero included, get "(None)".
    switch (length) {
    case 1:
        return "-";
    case 2:
        return "()";
    case 3:
        return "(-)";
    case 4:
        return "(--)";
    case 5:
        return "(---)";
    default:
        return "(None)";
    }
}

// Number of entries ahead of the code list's items in a drop-down list. SetupPageControls adds the
// none entry under the same condition, so the two must change together: in an optional list item 2
// sits at entry 3, in a mandatory one at entry 2.
int NoneOffset(const TAttribute& attr) {
    return attr.mandatoryshown ? 0 : 1;
}

// Gives 0 for an attribute without a code list, so loops and range checks against this count also
// keep codelist from being followed when it is null.
int ItemCount(const TAttribute& attr) {
    return attr.codelist ? attr.codelist->itemcount : 0;
}

// An attribute of kind Edit or ReadOnly can be backed by a date picker or by a plain text control.
// The kind does not tell which, so the window class is asked at run time.
bool IsPicker(HWND control) {
    char name[40];
    GetClassNameA(control, name, sizeof name);
    return SameNoCase(name, DATETIMEPICK_CLASSA);
}

bool IsDateOrTime(int type) {
    return type == SqlTypeDate || type == SqlTypeTime || type == SqlTypeTimestamp;
}

// The attribute's own picture wins when it is not empty. Formatting, parsing and the picker format
// go through this choice, so a text shown with one picture is read back with the same one. A type
// other than date or time falls to the timestamp picture.
const char* PictureOf(const TAttribute& attr) {
    if (attr.picture && *attr.picture)
        return attr.picture;
    switch (attr.type) {
    case SqlTypeDate:
        return DefaultDatePicture;
    case SqlTypeTime:
        return DefaultTimePicture;
    default:
        return DefaultTimestampPicture;
    }
}

int IsoParts(int type) {
    return type == SqlTypeDate ? IsoDatePart : type == SqlTypeTime ? IsoTimePart : IsoTimestampParts;
}

// The buffer is filled in place and then cut to the count GetWindowTextA reports, which leaves out
// the terminating null. Without the cut the string would keep its padding of null characters. A
// count of 0, for empty text or a failed call, gives an empty string.
std::string ControlText(HWND control) {
    std::string text(VALUE_TEXT_MAX, '\0');
    int n = GetWindowTextA(control, text.data(), VALUE_TEXT_MAX);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}

// A date, time or timestamp value as the picture shows it; empty for no value.
std::string FormattedDate(const TAttribute& attr, const char* value) {
    // For a plain date, 1901-01-01 stands for no value and shows as empty. A timestamp on that
    // same day is still formatted. RecordToControls makes the same test for pickers.
    if (!*value || (attr.type != SqlTypeTime && std::strncmp(value, "1901-01-01", 10) == 0 &&
                    attr.type == SqlTypeDate))
        return "";
    SYSTEMTIME time;
    IsoToSystemTime(value, &time);
    return FormatSystemTime(&time, PictureOf(attr));
}

// The ISO value of a date text written with the attribute's picture; the text itself when it does not
// parse (the record's checks refuse it at store time).
std::string ParsedDate(const TAttribute& attr, const std::string& text) {
    // Empty text stays an empty value and does not reach the parser, whose failure path hands back
    // the text as typed.
    if (text.empty())
        return "";
    SYSTEMTIME time{};
    IsoToSystemTime("", &time);
    if (!ParseDateToSystemTime(text.c_str(), PictureOf(attr), &time))
        return text;
    return SystemTimeToIso(&time, IsoParts(attr.type));
}

} // namespace

// ---- record to controls and back

void TEditDlg::RecordToControls(HWND, int page) {
    // On an unpaged form only the attributes of the given page are filled. On a paged form the
    // page argument is not looked at and the loop covers the attributes of all pages, leaving out
    // those for which AttrControl finds no control.
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.hidden || (!IsPaged() && attr.page != page))
            continue;
        const char* value = record_->GetCalculatedValue(i);
        if (!value)
            value = "";
        TAttrControlKind kind = AttributeControlKind(&attr);
        if (kind == TAttrControlKind::RadioGroup) {
            int count = ItemCount(attr);
            if (count <= 0)
                continue;
            // The value of a radio group is the index of its item. With three items a stored "5"
            // unchecks all three, and ControlsToRecord, finding none checked, then leaves the "5"
            // in the record.
            int item = std::atoi(value);
            for (int j = 0; j < count; j++)
                if (HWND radio = AttrControl(attr, RadioItemId(i, j)))
                    SendMessageA(radio, BM_SETCHECK, j == item ? BST_CHECKED : BST_UNCHECKED, 0);
            continue;
        }
        HWND control = AttrControl(attr, IDC_ATTR_VALUE + i);
        if (!control)
            continue;
        switch (kind) {
        case TAttrControlKind::CheckBox: {
            // The third state shows an optional attribute without a value and is read back as
            // empty. A mandatory one has no such state: its empty value converts to 0 and shows
            // unchecked.
            WPARAM state = BST_INDETERMINATE;
            if (attr.mandatoryshown || *value)
                state = std::atof(value) != 0 ? BST_CHECKED : BST_UNCHECKED;
            SendMessageA(control, BM_SETCHECK, state, 0);
            break;
        }
        case TAttrControlKind::EditableCombo:
            SetWindowTextA(control, value);
            break;
        case TAttrControlKind::DropDownList: {
            // An unknown stored value selects nothing, so that reading the list back keeps it.
            int entry = -1;
            if (IsCharacterType(attr.type)) {
                std::string trimmed = value;
                TrimBlanks(trimmed.data());
                // TrimBlanks shortens the text inside the string's buffer without changing the
                // string's own length. The length is therefore taken again from the terminator, or
                // the comparison with the codes would include the leftover characters.
                trimmed.resize(std::strlen(trimmed.c_str()));
                if (trimmed.empty() && !attr.mandatoryshown)
                    entry = 0;
                // The test on entry ends the search at the first matching code and skips it when
                // the none entry has already been chosen.
                for (int j = 0; j < ItemCount(attr) && entry < 0; j++)
                    if (trimmed == attr.codelist->items[j].code)
                        entry = NoneOffset(attr) + j;
            } else if (!*value) {
                // An empty value selects the none entry of an optional list. A mandatory list has
                // no such entry and shows no selection.
                entry = attr.mandatoryshown ? -1 : 0;
            } else {
                // Types other than character store the item's index, not its code: "2" selects
                // entry 3 of an optional list and entry 2 of a mandatory one. An index outside the
                // items leaves entry at -1.
                int j = std::atoi(value);
                if (j >= 0 && j < ItemCount(attr))
                    entry = j + NoneOffset(attr);
            }
            // An entry of -1 clears the selection. CB_SETCURSEL sends no selection notification to
            // the parent, so filling the list does not run OnComboSelect.
            SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
            break;
        }
        case TAttrControlKind::ReadOnly:
        case TAttrControlKind::Edit:
            if (IsPicker(control)) {
                DateTime_SetFormat(control, DatePictureToPickerFormat(PictureOf(attr)));
                // Same rule as in FormattedDate: an empty value or a plain date of 1901-01-01 is
                // shown as an emptied picker, not as a real date.
                bool none =
                    !*value || (attr.type == SqlTypeDate && std::strncmp(value, "1901-01-01", 10) == 0);
                if (none) {
                    EmptyDatePicker(control);
                } else {
                    SYSTEMTIME time{};
                    IsoToSystemTime(value, &time);
                    DateTime_SetSystemtime(control, GDT_VALID, &time);
                }
            } else if (IsDateOrTime(attr.type)) {
                SetWindowTextA(control, FormattedDate(attr, value).c_str());
            } else if (!IsCharacterType(attr.type) && attr.picture && *attr.picture &&
                       (attr.derived || attr.shadow)) {
                // The picture is applied only to numbers the clerk does not enter, that is derived
                // and shadow ones. An enterable number shows its stored text as it is. An empty
                // value stays empty and does not become a formatted zero.
                SetWindowTextA(control, *value ? FormatNumber(std::atof(value), attr.picture) : "");
            } else {
                SetWindowTextA(control, value);
            }
            break;
        default:
            break;
        }
    }
}

// The counterpart of RecordToControls, with the same page rule. Shadow attributes are shown there
// but not read here. The result is 1 on every path.
int TEditDlg::ControlsToRecord(HWND, int page) {
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.hidden || attr.shadow || (!IsPaged() && attr.page != page))
            continue;
        TAttrControlKind kind = AttributeControlKind(&attr);
        if (kind == TAttrControlKind::RadioGroup) {
            // Stores the index of the first checked item. When none is checked the loop ends
            // without a SetValue, and the record keeps what it had.
            for (int j = 0; j < ItemCount(attr); j++) {
                HWND radio = AttrControl(attr, RadioItemId(i, j));
                if (radio && SendMessageA(radio, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%d", j);
                    record_->SetValue(i, text);
                    break;
                }
            }
            continue;
        }
        HWND control = AttrControl(attr, IDC_ATTR_VALUE + i);
        if (!control)
            continue;
        switch (kind) {
        case TAttrControlKind::CheckBox: {
            LRESULT state = SendMessageA(control, BM_GETCHECK, 0, 0);
            // Only an optional attribute can go back to empty through the third state. A mandatory
            // box in that state is stored as "0".
            if (state == BST_INDETERMINATE && !attr.mandatoryshown)
                record_->SetValue(i, "");
            else
                record_->SetValue(i, state == BST_CHECKED ? "1" : "0");
            break;
        }
        case TAttrControlKind::EditableCombo:
            record_->SetValue(i, ControlText(control).c_str());
            break;
        case TAttrControlKind::DropDownList: {
            int s = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
            if (s < 0)
                break; // nothing shown: the value stays
            // Undoes the shift made when the list was filled. In an optional list entry 0 gives
            // item -1 and stores an empty value, while entry 3 gives item 2 and stores that item's
            // code, or "2" for types other than character.
            int item = s - NoneOffset(attr);
            if (item < 0 || item >= ItemCount(attr)) {
                record_->SetValue(i, "");
            } else if (IsCharacterType(attr.type)) {
                record_->SetValue(i, attr.codelist->items[item].code);
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "%d", item);
                record_->SetValue(i, text);
            }
            break;
        }
        case TAttrControlKind::ReadOnly:
            // Only derived values show as read-only text that goes back; a "NOSHOW" one has no control.
            if (IsDateOrTime(attr.type))
                record_->SetValue(i, ParsedDate(attr, ControlText(control)).c_str());
            else
                record_->SetValue(i, ControlText(control).c_str());
            break;
        case TAttrControlKind::Edit:
            if (IsPicker(control)) {
                SYSTEMTIME time{};
                // A picker with no date set answers with something other than GDT_VALID. That is a
                // deliberate empty value, so it is stored as one, unlike a list without a
                // selection.
                if (DateTime_GetSystemtime(control, &time) == GDT_VALID)
                    record_->SetValue(i, SystemTimeToIso(&time, IsoParts(attr.type)));
                else
                    record_->SetValue(i, "");
            } else if (IsDateOrTime(attr.type)) {
                record_->SetValue(i, ParsedDate(attr, ControlText(control)).c_str());
            } else if (!IsCharacterType(attr.type)) {
                // Keep this as one expression: the string from ControlText lives until the whole
                // statement ends, so its characters stay valid while StripMoneyChars and SetValue
                // work on them.
                record_->SetValue(i, StripMoneyChars(ControlText(control).c_str()));
            } else {
                record_->SetValue(i, ControlText(control).c_str());
            }
            break;
        default:
            break;
        }
    }
    return 1;
}

// Setting a control's text sends its change notification at once, during RecordToControls. The
// showing_ flag lets OnFieldChanged tell such a change from one made by the clerk; without it each
// redraw could move the store state from 2 to 1. Without a window nothing happens.
void TEditDlg::ShowRecord() {
    if (HWND window = Window()) {
        showing_ = true;
        RecordToControls(window, 0);
        showing_ = false;
    }
}

// A form without a window has nothing to read, so the record counts as up to date and the result
// is 1. RecalcAfterField and LookupByKey stop on a result of 0.
int TEditDlg::ReadRecord() {
    if (HWND window = Window())
        return ControlsToRecord(window, 0);
    return 1;
}

// ---- preparation, defaults, focus, fonts

void TEditDlg::SetupPageControls(HWND window, int page) {
    // Hidden attributes are not left out here: whether a control exists is what decides. The
    // preparation of drop-down lists must come before RecordToControls, because selecting an entry
    // needs a filled list.
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (!IsPaged() && attr.page != page)
            continue;
        TAttrControlKind kind = AttributeControlKind(&attr);
        HWND control = AttrControl(attr, IDC_ATTR_VALUE + i);
        if (!control)
            continue;
        if (kind == TAttrControlKind::EditableCombo) {
            SendMessageA(control, CB_LIMITTEXT, static_cast<WPARAM>(attr.length), 0);
        } else if (kind == TAttrControlKind::DropDownList) {
            // Emptying the list first keeps a second call from doubling its entries. The order
            // built here, the none entry and then the items as in the code list, is what
            // NoneOffset and the index arithmetic rely on, so the control must not sort its
            // entries.
            SendMessageA(control, CB_RESETCONTENT, 0, 0);
            if (!attr.mandatoryshown)
                SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(NoneEntryText(attr.length)));
            for (int j = 0; j < ItemCount(attr); j++)
                SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(attr.codelist->items[j].text));
        } else if (kind == TAttrControlKind::Edit) {
            if (!IsPicker(control))
                SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(attr.length), 0);
            // The link to the parent is not to be edited here, so both the field and the button
            // that belongs to its relationship are disabled.
            if (IsParentLink(attr)) {
                EnableWindow(control, FALSE);
                int kindOfLink = attr.foreignrel->lookuptype % 10;
                // foreignrel points into the entity's relationships, so its distance from their
                // start is the index that the button ids are built on. The last digit of
                // lookuptype picks the button: 13 gives 3 and so the lookup button, 21 gives 1 and
                // so the open button, and 2 or 4 to 9 give none.
                int k = static_cast<int>(attr.foreignrel - entity_->relationships);
                if (k >= 0 && k < entity_->relationshipcount) {
                    int id = kindOfLink == 1 ? IDC_REL_OPEN + k
                             : (kindOfLink == 0 || kindOfLink == 3) ? IDC_REL_LOOKUP + k
                                                                    : 0;
                    if (id)
                        if (HWND button = AttrControl(attr, id))
                            EnableWindow(button, FALSE);
                }
            }
        }
    }
    (void)window;
    CreateRelationLists();
}

// Fills mandatory check boxes, radio groups and drop-down lists that have no value yet. Attributes
// with a default expression are left out, and a value already present is kept. Only the record
// changes, so the form has to be shown afterwards for the defaults to appear.
void TEditDlg::ApplyDefaults() {
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.shadow || attr.derived || !attr.mandatoryshown || attr.defaultexpr)
            continue;
        TAttrControlKind kind = AttributeControlKind(&attr);
        if (kind != TAttrControlKind::CheckBox && kind != TAttrControlKind::RadioGroup &&
            kind != TAttrControlKind::DropDownList)
            continue;
        const char* value = record_->GetValue(i);
        if (value && *value)
            continue;
        // A character list stores codes, so its default is the first item's code, for example "A"
        // for the codes A and B. Elsewhere "0" means unchecked or the item with index 0.
        if (kind == TAttrControlKind::DropDownList && IsCharacterType(attr.type) && ItemCount(attr) > 0)
            record_->SetValue(i, attr.codelist->items[0].code);
        else
            record_->SetValue(i, "0");
    }
}

// Gives the focus to the first enterable attribute of page 0 whose control is enabled. Links to a
// parent, disabled in SetupPageControls, are passed over this way. If no field qualifies, the Save
// button takes the focus.
void TEditDlg::FocusFirstField(HWND window) {
    for (int i = 0; i < entity_->attributecount; i++) {
        TAttribute& attr = entity_->attributes[i];
        if (attr.page != 0 || attr.hidden || attr.shadow || attr.derived)
            continue;
        // A radio group is reached through its item controls, so its first item stands for the
        // group.
        int id = AttributeControlKind(&attr) == TAttrControlKind::RadioGroup ? RadioItemId(i, 0)
                                                                             : IDC_ATTR_VALUE + i;
        HWND control = AttrControl(attr, id);
        if (control && IsWindowEnabled(control)) {
            SetFocus(control);
            return;
        }
    }
    if (HWND save = GetDlgItem(Window() ? Window() : window, IDC_FORM_SAVE))
        SetFocus(save);
}

// Accepts the form window or one of its page windows; for a page the form is found through the
// page set's formWindow. The fonts are stored in the entity's attributes and not per window: a
// later call reuses the handles, so a font must not be deleted while its attribute still refers to
// it.
void CreateAttributeFonts(HWND window) {
    auto* form = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(window));
    TTabPages* pages = TabPagesOf(window);
    if (!form && pages)
        form = dynamic_cast<TEditDlg*>(WindowManager.FindDialog(pages->formWindow));
    if (!form || !form->GetRecord())
        return;
    TEntity* entity = form->GetRecord()->GetEntity();
    bool paged = entity->highestpage > 0;
    // Stays at -1 when the window is not among the pages. No page index equals that, so no
    // attribute is then taken as belonging to the window.
    int current = -1;
    if (paged) {
        // The form window of a paged form applies no font: each page applies its own when shown.
        if (!pages || pages->formWindow == window)
            return;
        for (int n = 0; n < pages->pageCount; n++)
            if (pages->pageWindows[n] == window)
                current = n;
    }
    HDC dc = GetDC(window);
    int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    for (int i = 0; i < entity->attributecount; i++) {
        TAttribute& attr = entity->attributes[i];
        bool name = attr.fontname && *attr.fontname;
        bool size = attr.fontsize && *attr.fontsize;
        bool valueStyle = attr.valuestyle && *attr.valuestyle;
        bool labelStyle = attr.labelstyle && *attr.labelstyle;
        if (attr.hidden || !(name || size || valueStyle || labelStyle) || (paged && attr.page != current))
            continue;
        auto make = [&](const char* style) {
            LOGFONTA font{};
            // A negative height asks for the character height without the internal leading, which
            // is how point sizes are meant. At 96 pixels per inch a size of 10 gives -(960 / 72),
            // that is -13 after integer division. Without a size 8 points are used, giving -10.
            font.lfHeight = size ? -(std::atoi(attr.fontsize) * pixelsPerInch / 72) : -(8 * pixelsPerInch / 72);
            std::string s = style ? style : "";
            // Looks for a style letter in lower or upper case, so "bI" gives bold italic. The
            // letters may come in any order, and others have no effect.
            auto has = [&s](char c) {
                for (char x : s)
                    if (x == c || x == c - 'a' + 'A')
                        return true;
                return false;
            };
            font.lfWeight = has('b') ? FW_BOLD : FW_NORMAL;
            font.lfUnderline = has('u');
            font.lfItalic = has('i');
            font.lfStrikeOut = has('s');
            // Copies at most LF_FACESIZE - 1 characters and ends them with a null, so a longer
            // font name is cut to fit the structure.
            lstrcpynA(font.lfFaceName, name ? attr.fontname : "MS Sans Serif", LF_FACESIZE);
            return static_cast<void*>(CreateFontIndirectA(&font));
        };
        // Font name and size apply to value and label alike, while each style concerns only its
        // own part. With nothing but a label style set, the value keeps the font of its control.
        if (!attr.valuefont && (name || size || valueStyle))
            attr.valuefont = make(attr.valuestyle);
        if (!attr.labelfont && (name || size || labelStyle))
            attr.labelfont = make(attr.labelstyle);
        if (attr.valuefont)
            SendDlgItemMessageA(window, IDC_ATTR_VALUE + i, WM_SETFONT, reinterpret_cast<WPARAM>(attr.valuefont), 1);
        if (attr.labelfont)
            SendDlgItemMessageA(window, IDC_ATTR_LABEL + i, WM_SETFONT, reinterpret_cast<WPARAM>(attr.labelfont), 1);
    }
}

// Works from the record as it stands and does not read the controls first. Edits still only in the
// controls must go through ReadRecord before this call, or ShowRecord replaces them with the
// record's values.
void TEditDlg::Recalculate(HWND window, int refreshLists) {
    record_->Recalculate();
    ShowRecord();
    if (refreshLists)
        RefreshRelationLists(window);
}

// ---- field events

namespace {
// The low word of wParam holds the control id of a command message. Ids outside the attribute
// value controls give -1, which callers must check before using it as an index.
int AttributeOf(WPARAM wParam, const TEntity* entity) {
    int id = LOWORD(wParam);
    int i = id - IDC_ATTR_VALUE;
    return i >= 0 && i < entity->attributecount ? i : -1;
}
} // namespace

// Moves the store state from 2 to 1 at the first change made by the clerk. Other states stay as
// they are, and changes caused by ShowRecord are ignored.
INT_PTR TEditDlg::OnFieldChanged(HWND window, UINT, WPARAM, LPARAM) {
    if (storeState_ == 2 && !showing_)
        SetStoreState(window, 1);
    return 1;
}

INT_PTR TEditDlg::OnFieldLeave(HWND, UINT, WPARAM wParam, LPARAM) {
    int i = AttributeOf(wParam, entity_);
    if (Auto_Recalc && i >= 0)
        RecalcAfterField(i);
    return 1;
}

// Recalculates only when the attribute is used in a calculation. A key is left out while Auto_Find
// is on, since the keys then serve LookupByKey. The controls are read first so that ShowRecord,
// which rewrites them, does not drop edits in other fields.
void TEditDlg::RecalcAfterField(int i) {
    TAttribute& attr = entity_->attributes[i];
    if (!attr.usedincalc || (attr.key && Auto_Find))
        return;
    if (!ReadRecord())
        return;
    record_->Recalculate();
    ShowRecord();
}

INT_PTR TEditDlg::OnFieldEnter(HWND, UINT, WPARAM wParam, LPARAM) {
    int i = AttributeOf(wParam, entity_);
    if (i < 0)
        return 1;
    // The help text goes in as an argument and not as the format, so a percent sign in it is shown
    // as written.
    if (FIELD_HELP)
        SetStatusText("%s", entity_->attributes[i].help ? entity_->attributes[i].help : "");
    if (Auto_Find && !found_)
        LookupByKey(i);
    return 1;
}

INT_PTR TEditDlg::OnComboFocus(HWND, UINT, WPARAM wParam, LPARAM) {
    int i = AttributeOf(wParam, entity_);
    if (i < 0)
        return 1;
    TAttribute& attr = entity_->attributes[i];
    if (FIELD_HELP)
        SetStatusText("%s: %s", attr.label ? attr.label : "", attr.help ? attr.help : "");
    if (Auto_Find && !found_)
        LookupByKey(i);
    return 1;
}

// Forces the case of the text in an editable combo while it is being changed. The '!' flag of the
// picture means upper case and wins over '.', which means lower case. With neither flag the text
// is left alone.
INT_PTR TEditDlg::OnComboEditUpdate(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    int i = AttributeOf(wParam, entity_);
    if (i < 0)
        return 1;
    TAttribute& attr = entity_->attributes[i];
    bool upper = HasPictureFlag(attr.picture, '!') != 0;
    bool lower = !upper && HasPictureFlag(attr.picture, '.') != 0;
    if (!upper && !lower)
        return 1;
    HWND combo = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(window, IDC_ATTR_VALUE + i);
    std::string text = ControlText(combo);
    std::string changed = text;
    for (char& c : changed)
        c = upper ? AsciiUpper(c) : AsciiLower(c);
    // The text is written back only when the case really changed. Replacing it resets the caret,
    // so the selection is saved first and restored after. CB_GETEDITSEL returns start and end
    // packed just as CB_SETEDITSEL expects them, and a change of case keeps the length, so the
    // positions still fit.
    if (changed != text) {
        DWORD selection = static_cast<DWORD>(SendMessageA(combo, CB_GETEDITSEL, 0, 0));
        SetWindowTextA(combo, changed.c_str());
        SendMessageA(combo, CB_SETEDITSEL, 0, static_cast<LPARAM>(selection));
    }
    return 1;
}

INT_PTR TEditDlg::OnComboSelect(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    int i = AttributeOf(wParam, entity_);
    if (i < 0)
        return 1;
    TAttribute& attr = entity_->attributes[i];
    if (attr.shadow || attr.hidden)
        return 1;
    HWND combo = lParam ? reinterpret_cast<HWND>(lParam) : GetDlgItem(window, IDC_ATTR_VALUE + i);
    bool chosen = true;
    TAttrControlKind kind = AttributeControlKind(&attr);
    if (kind == TAttrControlKind::EditableCombo) {
        int s = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
        // The edit text follows the selection only after this notification: take the item's text.
        if (s >= 0 && s < ItemCount(attr))
            record_->SetValue(i, attr.codelist->items[s].text);
        else
            record_->SetValue(i, ControlText(combo).c_str());
    } else if (kind == TAttrControlKind::DropDownList) {
        int s = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
        if (s < 0)
            s = 0;
        int item = s - NoneOffset(attr);
        // Entry 0 of an optional list is the none entry and stores an empty value. In a mandatory
        // list entry 0 is already the first item.
        if ((attr.mandatoryshown || s != 0) && item >= 0 && item < ItemCount(attr)) {
            if (IsCharacterType(attr.type)) {
                record_->SetValue(i, attr.codelist->items[item].code);
            } else {
                char text[16];
                std::snprintf(text, sizeof text, "%d", item);
                record_->SetValue(i, text);
            }
        } else {
            record_->SetValue(i, "");
            chosen = false;
        }
    }
    // The other controls are read before ShowRecord rewrites them from the record, or edits not
    // yet in the record would be lost.
    ReadRecord();
    // Choosing the none entry skips the recalculation, but the form is still redrawn, the lists
    // refreshed and the dependents notified.
    if (chosen)
        record_->Recalculate();
    ShowRecord();
    RefreshRelationLists(window);
    NotifyDependents();
    return 1;
}

// Looks up the record once the clerk moves from the keys to the first field after them. Entering a
// key does nothing, as the keys may still be incomplete. On success found_ is set, which keeps the
// event handlers from calling this again.
void TEditDlg::LookupByKey(int i) {
    TAttribute& attr = entity_->attributes[i];
    if (attr.key)
        return;
    HWND window = Window();
    // An earlier field of page 0 that is no key and can be reached by Tab means that attribute i
    // is not the first one after the keys. With keys 0 and 1 and fields 2 and 3, entering 2
    // searches and entering 3 returns here.
    for (int b = 0; b < i; b++) {
        TAttribute& before = entity_->attributes[b];
        if (before.key || before.shadow || before.derived || before.page != 0)
            continue;
        HWND control = window ? GetDlgItem(window, IDC_ATTR_VALUE + b) : nullptr;
        if (control && (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP))
            return;
    }
    SetMessageLine("");
    if (!ReadRecord())
        return;
    // The record read from the database under the keys shown is already the one they name: reading it
    // again would put back what the clerk has just changed.
    if (fromDatabase_ && !record_->KeysChanged())
        return;
    TDBRecList list(entity_->name);
    std::string order = entity_->findorder && *entity_->findorder ? entity_->findorder
                                                                   : OrderByList(entity_->findcolumns);
    list.SelectByExample(order.c_str(), record_);
    // Asking for rows 0 and 1 is enough to tell no match, one match and several apart.
    TDBRecord* first = list.GetRow(0);
    // Only the record of exactly the typed keys is the one meant: a match by example (a key that only
    // begins another's) would fill the form with another record, which the next Save overwrites.
    if (first && !list.GetRow(1) && record_->SameKeys(first)) {
        // The values are copied because the list is local and ends with this method. Recalculation
        // comes before showing, so the controls get the new results. The store state is set after
        // the callbacks, so it ends at 0 whatever they did to it.
        record_->CopyValues(first);
        record_->Recalculate();
        ShowRecord();
        RefreshRelationLists(window);
        OnAfterChange(window);
        OnRecordShown(window, 1);
        SetStoreState(window, 0);
        found_ = 1;
        fromDatabase_ = 1;
        SetMessageLine("Found record");
    } else {
        // A single match with other keys is also reported as not found: if "12" was typed and only
        // "123" matches, the record keeps what was typed.
        SetMessageLine(first && list.GetRow(1) ? "There is more than one record matching this criteria"
                                               : "Record not found");
    }
}

// Turns a control id into a status line text and may then start a key lookup. The tests run in
// order and the first that fits wins, with the fixed ids ahead of the computed ranges. A new range
// of ids must not overlap an earlier one.
INT_PTR TEditDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    const int a = entity_->attributecount;
    const int r = entity_->relationshipcount;
    const char* caption = entity_->caption ? entity_->caption : "";
    // A relationship without a related entity, or one whose entity has no caption, gives an empty
    // text.
    auto withCaption = [](int k, TEntity* entity) {
        TRelationship& rel = entity->relationships[k];
        return rel.withentity && rel.withentity->caption ? rel.withentity->caption : "";
    };
    static const struct {
        int id;
        const char* text;
    } fixed[] = {{2, "Close the form without altering the database"},
                 {138, "Close the form without altering the database"},
                 {100, "Adds/modify record to/in database"},
                 {101, "Search for record based on fields which you have filled in"},
                 {102, "Delete record from database"},
                 {103, "Reset fields to their default values"},
                 {104, "Print out record details onto a sheet of paper"},
                 {105, "Update all calculated fields"},
                 {106, "Bring up topic in help file for this window"},
                 {107, "Close this page and return to the main page"},
                 {200, "Import records from an external file to this screen."}};
    // These texts are used as the format itself, so each needs exactly one %s for the entity's
    // caption. Their order must follow the four consecutive ids from IDC_FORM_FIRST on.
    static const char* const moves[] = {"Display first %s record", "Display previous %s record",
                                        "Display next %s record", "Display final %s record"};
    auto in = [id](int base, int count) { return id >= base && id < base + count; };
    bool done = false;
    for (const auto& row : fixed)
        if (row.id == id) {
            SetStatusText("%s", row.text);
            done = true;
        }
    // The empty branch is needed: without it a fixed id would run on through the chain, whose last
    // branch clears the text just set.
    if (done) {
    } else if (in(IDC_FORM_FIRST, 4)) {
        SetStatusText(moves[id - IDC_FORM_FIRST], caption);
    } else if (in(IDC_ATTR_VALUE, a)) {
        TAttribute& attr = entity_->attributes[id - IDC_ATTR_VALUE];
        SetStatusText("%s: %s", attr.label ? attr.label : "", attr.help ? attr.help : "");
    } else if (id >= IDC_RADIO_ITEM && id < IDC_RADIO_ITEM + RADIO_ITEMS_PER_ATTRIBUTE * a) {
        TAttribute& attr = entity_->attributes[(id - IDC_RADIO_ITEM) / RADIO_ITEMS_PER_ATTRIBUTE];
        // Each attribute owns a block of RADIO_ITEMS_PER_ATTRIBUTE ids: the quotient gives the
        // attribute and the remainder the item. An id of two whole blocks plus 1 above the base is
        // item 1 of attribute 2.
        int j = (id - IDC_RADIO_ITEM) % RADIO_ITEMS_PER_ATTRIBUTE;
        if (j < ItemCount(attr))
            SetStatusText("%s: %s", attr.codelist->items[j].text, attr.codelist->items[j].help);
    } else if (id >= 151 && id <= 159) {
        SetStatusText("%s", "Open up/goto additional page of information");
    } else if (in(IDC_REL_ADD, r)) {
        SetStatusText("Add a new %s record to list", withCaption(id - IDC_REL_ADD, entity_));
    } else if (in(IDC_REL_EDIT, r)) {
        SetStatusText("Modify the highlighted %s record in list", withCaption(id - IDC_REL_EDIT, entity_));
    } else if (in(IDC_REL_DELETE, r)) {
        SetStatusText("Delete highlighted %s record in list from database", withCaption(id - IDC_REL_DELETE, entity_));
    } else if (in(IDC_REL_VIEW, r)) {
        TRelationship& rel = entity_->relationships[id - IDC_REL_VIEW];
        SetStatusText("View %s for this particular %s", rel.caption ? rel.caption : "", caption);
    } else if (in(IDC_REL_LOOKUP, r)) {
        SetStatusText("Pop up a list of %s from which you can choose", withCaption(id - IDC_REL_LOOKUP, entity_));
    } else if (in(IDC_REL_OPEN, r)) {
        SetStatusText("Display %s record (blank form if no related record)", withCaption(id - IDC_REL_OPEN, entity_));
    } else if (in(IDC_ATTR_EXPAND, a)) {
        SetStatusText("%s", "Expand display of field into the multi-line format");
    } else if (in(IDC_ATTR_BROWSE, a)) {
        SetStatusText("%s", "Browse and select a filename from the local system");
    } else if (in(IDC_ATTR_COMMAND, a)) {
        SetStatusText("%s", "Execute specified application loading the entered filename");
    } else if (in(IDC_RUN_BUTTON, RUN_BUTTON_LIMIT)) {
        SetStatusText("%s", "Run external processing/procedure/program");
    } else {
        // An id without a text clears the line, so the help of the previous control does not stay
        // on view.
        SetStatusText("%s", "");
    }
    // A radio group starts the lookup only from its first item, where the remainder is 0. The
    // lower bound has to be tested first: an id exactly one block below the base would also have
    // remainder 0 and would give the index -1.
    if (Auto_Find && !found_) {
        if (in(IDC_ATTR_VALUE, a))
            LookupByKey(id - IDC_ATTR_VALUE);
        else if (id >= IDC_RADIO_ITEM && (id - IDC_RADIO_ITEM) % RADIO_ITEMS_PER_ATTRIBUTE == 0 &&
                 (id - IDC_RADIO_ITEM) / RADIO_ITEMS_PER_ATTRIBUTE < a)
            LookupByKey((id - IDC_RADIO_ITEM) / RADIO_ITEMS_PER_ATTRIBUTE);
    }
    return 1;
}
