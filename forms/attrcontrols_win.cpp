// The controls of one attribute: label, value control, side button and picture frame, placed by the
// attribute's layout numbers and the [Screen Design] settings.  The same code measures (null template) and
// builds, so a measured page is exactly as high as the built one would be.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "asciitext.h"
#include "attrkind.h"
#include "datamodel.h"
#include "dlgtemplate.h"
#include "formgen.h"
#include "formoptions.h"
#include "screendesign.h"
#include "seams.h"
#include "sqltypenames.h"

namespace {

constexpr DWORD READ_ONLY_STYLE = 0x800; // ES_READONLY; the form colours statics with it as read-only
constexpr DWORD SIDE_BUTTON_STYLE = WS_GROUP | WS_TABSTOP | BS_FLAT;
constexpr DWORD VALUE_EDIT_STYLE = WS_BORDER | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr int BROWSE_BUTTON_WIDTH = 48;

struct TSideButton {
    int Id = 0; // 0: none
    const char* Text = "";
    int Width = 0;
};

// The one side button of a labelled attribute.  A foreign key gets its relationship's lookup or open button,
// only the first attribute of the page that refers to the relationship; `*badLookup` is set when the
// relationship's lookup type fits no button on the attribute's page.
TSideButton ChooseSideButton(TEntity* entity, TAttribute* attr, int index, int32_t* relDone,
                             bool* badLookup) {
    const TScreenDesign& s = ScreenDesign;
    TSideButton button;
    *badLookup = false;
    if (attr->foreignrel) {
        int k = static_cast<int>(attr->foreignrel - entity->relationships);
        if (k < 0 || k >= entity->relationshipcount || relDone[k])
            return button;
        // Set before the lookup type is checked, so a relationship with an unusable type is
        // reported once and not again for its next attribute.
        relDone[k] = 1;
        int lookup = attr->foreignrel->lookuptype, page = attr->page;
        // On page 2, types 20 and 23 give the "?" button and 21 the ">" button; 22 or 31 fits
        // neither and sets badLookup.
        if (lookup == page * 10 || lookup == page * 10 + 3)
            return {IDC_REL_LOOKUP + k, "?", s.Popup_Butt_Width};
        if (lookup == page * 10 + 1)
            return {IDC_REL_OPEN + k, ">", s.To_One_Butt_Width};
        *badLookup = true;
        return button;
    }
    // Without a relationship the flags are tried in the order Z, N, B and the first one found
    // wins, so an attribute has at most one of these buttons.
    if (HasPictureFlag(attr->picture, 'Z'))
        return {IDC_ATTR_COMMAND + index, "->", s.Open_Up_Butt_Width};
    if (HasPictureFlag(attr->picture, 'N'))
        return {IDC_ATTR_EXPAND + index, ">>", s.Expand_Butt_Width};
    if (HasPictureFlag(attr->picture, 'B'))
        return {IDC_ATTR_BROWSE + index, "Browse", BROWSE_BUTTON_WIDTH};
    return button;
}

void WarnBadLookup(TEntity* entity, TAttribute* attr) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Relationship lookup type (page number) incorrect for relationship %s from %s:%s"
                  "\n\nRelationship button will not be displayed!",
                  attr->foreignrel->name, entity->name, attr->name);
    AppMessageBox(nullptr, text, "Database Model: Warning", AppBoxOk | AppBoxIconWarning);
}

// Adds one control unless measuring; false when it did not fit.
bool Add(HGLOBAL tpl, uint16_t* size, int classIndex, const char* text, int id, int x, int y, int cx, int cy,
         DWORD style) {
    if (!tpl)
        return true;
    return AddDlgTemplateItem(tpl, size, FormControlClasses[classIndex], text, id, x, y, cx, cy, style) != 0;
}

// A plain value's control: class and style by type and picture.  Pickers have a fixed width.
void PlainValueControl(const TAttribute* attr, int height, int* classIndex, DWORD* style, int* fixedWidth) {
    const TScreenDesign& s = ScreenDesign;
    *fixedWidth = 0;
    // Height is tested before type: a value at least two normal rows high is a multi-line edit
    // even when it holds a date or a number.
    if (height >= 2 * s.Norm_Height) {
        *classIndex = FCC_EDIT;
        *style = WS_BORDER | WS_GROUP | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (HasPictureFlag(attr->picture, '!'))
            *style |= ES_UPPERCASE;
        else if (HasPictureFlag(attr->picture, '.'))
            *style |= ES_LOWERCASE;
        return;
    }
    *style = VALUE_EDIT_STYLE;
    switch (attr->type) {
    case SqlTypeDate:
        *classIndex = FCC_DATE_PICKER;
        *style = WS_BORDER | WS_GROUP | WS_TABSTOP | DTS_SHOWNONE | DTS_RIGHTALIGN;
        *fixedWidth = 65;
        return;
    case SqlTypeTime:
        *classIndex = FCC_DATE_PICKER;
        *style = WS_BORDER | WS_GROUP | WS_TABSTOP | DTS_SHOWNONE | DTS_RIGHTALIGN | DTS_TIMEFORMAT;
        *fixedWidth = 55;
        return;
    case SqlTypeTimestamp:
        *classIndex = FCC_NAMED_EDIT;
        return;
    case SqlTypeDouble:
    case SqlTypeFloat:
    case SqlTypeReal:
        *classIndex = FCC_REAL_EDIT;
        return;
    // A NUMERIC(8,2) gets the real-number edit, a NUMERIC(8,0) the integer one.
    case SqlTypeNumeric:
    case SqlTypeDecimal:
        *classIndex = attr->scale > 0 ? FCC_REAL_EDIT : FCC_INTEGER_EDIT;
        return;
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeTinyInt:
        *classIndex = FCC_INTEGER_EDIT;
        return;
    default:
        break;
    }
    *classIndex = FCC_EDIT;
    if (HasPictureFlag(attr->picture, '!'))
        *style |= ES_UPPERCASE;
    else if (HasPictureFlag(attr->picture, '.'))
        *style |= ES_LOWERCASE;
    else if (SameNoCase(attr->picture, "@PASSWORD"))
        *style |= ES_PASSWORD | ES_UPPERCASE;
}

// With 3 extra characters and a character width of 4, a text of 6 letters needs (6 + 3) * 4 = 36.
int ItemWidth(const TCodeListItem& item) {
    return (static_cast<int>(std::strlen(item.text)) + ScreenDesign.Radio_Butt_Ch_Extra) *
           ScreenDesign.Norm_Ch_Width;
}

} // namespace

// Works as a cursor: x, rowTop and bottom come in from the attribute before and go out for the
// next. A y of 0 opens a new row below bottom, -1 stays on the current row, and another value is
// an absolute place. A control that does not fit clears the result, but the layout runs on, so the
// positions come out the same. The caller keeps relDone and the picture arrays across the
// attributes of a page.
int EmitAttributeControls(HGLOBAL tpl, uint16_t* size, int* x, int* rowTop, int dialogWidth, int* bottom,
                          TEntity* entity, TAttribute* attr, int index, int32_t* relDone, int* pictureCount,
                          int* pictureBottoms) {
    const TScreenDesign& s = ScreenDesign;
    int X = *x, Y = *rowTop, B = *bottom, W = dialogWidth;
    int h = attr->height ? attr->height : s.Norm_Height;
    TAttrControlKind kind = AttributeControlKind(attr);
    bool labelled = HasLabel(attr), derivedOrShadow = attr->derived || attr->shadow;
    bool ok = true;
    int T = 0;

    if (labelled) {
        // The label's x is, in order of preference, its own labelx, a place left of a fixed value
        // x, the next place on the current row, or the left margin. With x 100, default width 60
        // and gap 4 the label starts at 36; the default width is used here even if labelwidth is
        // set.
        int lw = attr->labelwidth ? attr->labelwidth : s.Def_Label_Width;
        if (attr->labelx)
            X = attr->labelx;
        else if (attr->x)
            X = attr->x - s.Def_Label_Width - s.Inter_Lbl_Ctrl_Gap;
        else if (attr->y == -1)
            X += s.Inter_Ctrl_Ctrl_Gap;
        else
            X = s.Left_Gap;
        if (attr->labely == 0) {
            if (attr->y == 0) {
                B += s.Inter_Ctrl_Height;
                Y = B;
            } else if (attr->y != -1) {
                // T below adds Label_Y_Off again, so the label of a derived or shadow attribute
                // starts level with its value, while another label is shifted by that offset.
                Y = derivedOrShadow ? attr->y - s.Label_Y_Off : attr->y;
            }
        } else if (attr->labely == -1) {
            // The label takes a row of its own above the value.
            B += s.Inter_Ctrl_Height;
            if (attr->y == 0)
                Y = B;
            else if (attr->y != -1)
                Y = attr->y - s.Norm_Height - (derivedOrShadow ? s.Label_Y_Off : 0);
        } else {
            // Taken off here and added back in T, so the label lands exactly on labely.
            Y = attr->labely - s.Label_Y_Off;
        }
        T = Y + s.Label_Y_Off;
        bool sunken = derivedOrShadow && SameNoCase(attr->picture, "@L");
        ok &= Add(tpl, size, FCC_STATIC, sunken ? "" : attr->label, IDC_ATTR_LABEL + index, X, T, lw, h,
                  WS_GROUP | (sunken ? SS_SUNKEN : SS_RIGHT));
        X += lw;

        X = attr->x ? attr->x : (attr->labely == -1 ? s.Left_Gap : X + s.Inter_Lbl_Ctrl_Gap);
        // With bottom 40, row gap 4 and normal height 12, a label on its own row is at 44 (before
        // its offset) and the value at 56.
        if (attr->y == 0 && attr->labely == -1)
            Y += s.Norm_Height;
        else if (attr->y != 0 && attr->y != -1)
            Y = attr->y;
        int w = attr->width ? attr->width : ValueControlWidth(attr, W);
        bool combo = kind == TAttrControlKind::DropDownList || kind == TAttrControlKind::EditableCombo;
        h = attr->height ? attr->height : (combo ? s.Combo_Box_Height : s.Norm_Height);
        int id = IDC_ATTR_VALUE + index;
        if (kind == TAttrControlKind::ReadOnly) {
            // A hidden one gets no control but still takes its width, so what follows on the row
            // does not move.
            if (!IsHiddenDisplayAttribute(attr))
                ok &= Add(tpl, size, FCC_STATIC, "", id, X, Y, w, h,
                          WS_GROUP | READ_ONLY_STYLE | SS_CENTERIMAGE);
        } else if (combo) {
            DWORD style = WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP | CBS_AUTOHSCROLL |
                          (kind == TAttrControlKind::EditableCombo ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
            ok &= Add(tpl, size, FCC_COMBO_BOX, "", id, X, Y, w, h, style);
            h = s.Norm_Height; // the drop-down list does not count for the page bottom
        } else {
            int classIndex, fixedWidth;
            DWORD style;
            PlainValueControl(attr, h, &classIndex, &style, &fixedWidth);
            // A picker is drawn at its fixed width, yet X advances by w, the width
            // MeasureAttributeWidth also counts.
            ok &= Add(tpl, size, classIndex, "", id, X, Y, fixedWidth ? fixedWidth : w, h, style);
        }
        X += w;

        bool badLookup;
        TSideButton button = ChooseSideButton(entity, attr, index, relDone, &badLookup);
        // Warned about only while building, so measuring the same page first does not show the
        // message twice.
        if (badLookup && tpl)
            WarnBadLookup(entity, attr);
        if (button.Id) {
            X += s.Inter_Ctrl_Butt_Gap;
            ok &= Add(tpl, size, FCC_PUSH_BUTTON, button.Text, button.Id, X, Y, button.Width, s.Norm_Height,
                      SIDE_BUTTON_STYLE);
            X += button.Width;
        }
        if (HasPictureFlag(attr->picture, 'P')) {
            int px, py, pw, ph;
            ParsePictureRect(attr->picture, &px, &py, &pw, &ph);
            ok &= Add(tpl, size, FCC_PICTURE_FRAME, "", IDC_ATTR_PICTURE + index, px, py, pw, ph,
                      WS_BORDER | BS_OWNERDRAW);
            // The frame has absolute coordinates and does not move the cursor; its lower edge goes
            // to the caller's list instead of bottom. The array needs room for one entry per such
            // attribute.
            pictureBottoms[(*pictureCount)++] = py + ph;
        }
    } else if (kind == TAttrControlKind::CheckBox) {
        X = attr->x ? attr->x : (attr->y == -1 ? X + s.Inter_Ctrl_Ctrl_Gap : s.First_Bool_Gap);
        if (attr->y == 0) {
            B += s.Inter_Ctrl_Height;
            Y = B;
        } else if (attr->y != -1) {
            Y = attr->y;
        }
        int w = attr->width ? attr->width : ValueControlWidth(attr, W);
        DWORD style = WS_GROUP | WS_TABSTOP | (attr->mandatory ? BS_AUTOCHECKBOX : BS_AUTO3STATE);
        ok &= Add(tpl, size, FCC_CHECK_BOX, attr->label, IDC_ATTR_VALUE + index, X, Y, w, h, style);
        X += w;
    } else { // radio group
        // Unlike the check box, a zero x wins over the same-row rule.
        if (attr->x == 0)
            X = s.Left_Gap;
        else if (attr->y == -1)
            X += s.Inter_Ctrl_Ctrl_Gap;
        else
            X = attr->x;
        if (attr->y == 0) {
            B += s.Inter_Ctrl_Height;
            Y = B;
        } else if (attr->y != -1) {
            Y = attr->y;
        }
        int w = attr->width ? attr->width : std::min(ValueControlWidth(attr, W), W - X - s.Right_Gap);
        const TCodeList* list = attr->codelist;
        int inner = s.First_Radio_Butt_X_Off;
        int G = s.Thin_Group_Box_Height, R = 0;
        // A dry run of the button rows to find the box height before the box is added. With w 100,
        // inner 5 and items of 40 with gap 5, the sum goes 40, 85, then 130, which exceeds 90, so
        // the third item starts a second row. The placing loop below must wrap by the same test,
        // or the buttons would not match the box height.
        for (int j = 0; j < list->itemcount; j++) {
            int t = R + ItemWidth(list->items[j]);
            if (t > w - 2 * inner) {
                G += s.Norm_Height + s.Inter_Radio_Butt_Height;
                R = ItemWidth(list->items[j]);
            } else {
                R = t + s.Inter_Radio_Butt_Gap;
            }
        }
        // Only a box with a single row shrinks to its buttons. R still has the gap after the last
        // button, so the placing loop does not wrap in the narrower box.
        if (G == s.Thin_Group_Box_Height && R + 2 * inner < w)
            w = R + 2 * inner;
        ok &= Add(tpl, size, FCC_GROUP_BOX, attr->label, IDC_ATTR_VALUE + index, X, Y + s.Group_Y_Off, w, G,
                  BS_GROUPBOX);
        int rx = X + inner, ry = Y + s.First_Radio_Butt_Y_Off;
        R = 0;
        for (int j = 0; j < list->itemcount; j++) {
            int bw = ItemWidth(list->items[j]);
            R += bw;
            if (R > w - 2 * inner) {
                ry += s.Norm_Height + s.Inter_Radio_Butt_Height;
                rx = X + inner;
                R = bw;
            } else {
                R += s.Inter_Radio_Butt_Gap;
            }
            // WS_GROUP on the first button alone makes the rest one group with it, in which
            // checking one clears the others.
            ok &= Add(tpl, size, FCC_RADIO_BUTTON, list->items[j].text, RadioItemId(index, j), rx, ry, bw,
                      s.Norm_Height, BS_AUTORADIOBUTTON | WS_TABSTOP | (j == 0 ? WS_GROUP : 0));
            rx += bw + s.Inter_Radio_Butt_Gap;
        }
        h = G;
        X += w;
    }

    // The maximum keeps bottom from moving up when an attribute is placed higher than an earlier
    // one; a label set lower than its value counts too.
    B = std::max(B, Y + h);
    if (labelled)
        B = std::max(B, T + s.Label_Height);
    *x = X;
    *rowTop = Y;
    *bottom = B;
    return ok ? 1 : 0;
}

// Follows the horizontal rules of EmitAttributeControls without the heights, so a change to x
// there may have to be made here too. It marks relDone as well: the page must be emitted with a
// cleared array, or the relationship buttons would be left out.
void MeasureAttributeWidth(int* x, int* dialogWidth, TEntity* entity, TAttribute* attr, int32_t* relDone) {
    const TScreenDesign& s = ScreenDesign;
    int X = *x, W = *dialogWidth;
    if (attr->x)
        X = attr->x;
    else if (attr->y == -1 && attr->labely != -1)
        X += s.Inter_Ctrl_Ctrl_Gap;
    else
        X = s.Left_Gap;
    bool labelled = HasLabel(attr);
    if (labelled) {
        X = (attr->labelx ? attr->labelx : X) + (attr->labelwidth ? attr->labelwidth : s.Def_Label_Width);
        W = std::max(W, X + s.Right_Gap);
        X = attr->x ? attr->x : (attr->labely == -1 ? s.Left_Gap : X + s.Inter_Lbl_Ctrl_Gap);
    }
    X += attr->width ? attr->width : ValueControlWidth(attr, W);
    if (HasPictureFlag(attr->picture, 'P')) {
        int px, py, pw, ph;
        ParsePictureRect(attr->picture, &px, &py, &pw, &ph);
        W = std::max(W, px + pw + s.Right_Gap);
    }
    if (labelled) {
        bool badLookup;
        // Called for the width alone; badLookup is ignored here because the building pass reports
        // it.
        TSideButton button =
            ChooseSideButton(entity, attr, static_cast<int>(attr - entity->attributes), relDone, &badLookup);
        if (button.Id)
            X += s.Inter_Ctrl_Butt_Gap + button.Width;
    }
    W = std::max(W, X + s.Right_Gap);
    *x = X;
    *dialogWidth = W;
}
