/*
 * Turns the model's options and the screen design into positions, titles, RUN buttons and control
 * widths for one entity's form, and decides whether its control ids fit. Options are found by
 * scanning the model's list in order and comparing names without regard to case; nothing is cached
 * and the model is not changed. Positions and widths come from the shared ScreenDesign, which must
 * hold its values before they are asked for. A RUN option with a bad number is not dropped while
 * reading but marked, so that the id check can name it in its message.
 */
#include "formoptions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "asciitext.h"
#include "attrkind.h"
#include "datamodel.h"
#include "screendesign.h"
#include "sqltypenames.h"

namespace {

// The option name's part after `prefix` (compared without regard to case), or null.
const char* AfterPrefix(const char* name, const char* prefix) {
    // The result points into `name` itself, so it lives only as long as the option does.
    return StartsWithNoCase(name, prefix) ? name + std::strlen(prefix) : nullptr;
}

std::string Cut(std::string text) {
    if (text.size() > FORM_OPTION_TEXT_MAX)
        text.resize(FORM_OPTION_TEXT_MAX);
    return text;
}

// Counts bytes, not drawn pixels: ten characters with 3 extra at a character width of 4 give 52.
int TextWidth(const char* text, int extra) {
    return (static_cast<int>(std::strlen(text)) + extra) * ScreenDesign.Norm_Ch_Width;
}

} // namespace

void FormPosition(const TDataModel* model, const TEntity* entity, int page, int* x, int* y) {
    const TScreenDesign& s = ScreenDesign;
    *x = page * s.Sec_Page_Cascade_X_Off + s.Init_Dlg_X;
    *y = s.Init_Dlg_Y;
    for (int o = 0; o < model->optioncount; o++) {
        const TModelOption& option = model->options[o];
        const char* rest = AfterPrefix(option.name, "XY:");
        if (!rest || !SameNoCase(rest, entity->name))
            continue;
        // Either half may be missing. On page 1 with a cascade offset of 10, "40,30" gives x 50
        // and y 30, ",30" changes only y, and "40" changes only x.
        const char* value = option.value;
        if (value[0] != '\0' && value[0] != ',')
            *x = std::atoi(value) + page * s.Sec_Page_Cascade_X_Off;
        if (const char* comma = std::strchr(value, ','))
            *y = std::atoi(comma + 1);
        // Stops at the first match, so a later duplicate option has no effect.
        return;
    }
}

std::string PageTemplateTitle(const TDataModel* model, const TEntity* entity, int page) {
    // Covers the outer template too, which is asked for with page -1.
    if (page <= 0)
        return entity->caption;
    std::string name = std::string("PAGE:") + entity->name + ":" + std::to_string(page);
    for (int o = 0; o < model->optioncount; o++) {
        const TModelOption& option = model->options[o];
        if (!SameNoCase(option.name, name.c_str()))
            continue;
        std::string text;
        // Ampersands are dropped before the text is cut, so they do not use up any of the
        // permitted length.
        for (const char* p = option.value; *p; p++)
            if (*p != '&')
                text += *p;
        return std::string(entity->caption) + ": " + Cut(text);
    }
    return std::string(entity->caption) + ": (Secondary Page " + std::to_string(page) + ")";
}

std::vector<TRunButton> EntityRunButtons(const TDataModel* model, const TEntity* entity) {
    std::vector<TRunButton> buttons;
    for (int o = 0; o < model->optioncount; o++) {
        const TModelOption& option = model->options[o];
        const char* rest = AfterPrefix(option.name, "RUN:");
        if (!rest)
            continue;
        // Splits "RUN:Order:3" into the entity's name and the number. The search takes the first
        // colon after the prefix, so an entity name that contains a colon would not match.
        const char* colon = std::strchr(rest, ':');
        if (!colon)
            continue;
        if (!SameNoCase(std::string_view(Cut(std::string(rest, colon - rest))),
                        std::string_view(entity->name)))
            continue;
        char* end = nullptr;
        // Digits are read up to the first other character, so "3x" counts as 3. A number too large
        // for a long comes back as the largest long and falls under the range check below.
        long number = std::strtol(colon + 1, &end, 10);
        // A number that does not parse is kept out of range so that the id check names the option.
        if (end == colon + 1 || number < -1 || number > 100000)
            number = -1;
        buttons.push_back({static_cast<int>(number), option.value});
    }
    return buttons;
}

void ParsePictureRect(const char* picture, int* x, int* y, int* cx, int* cy) {
    int* out[4] = {x, y, cx, cy};
    const char* p = picture;
    for (int n = 0; n < 4; n++) {
        *out[n] = 0;
        // After a missing comma p stays null and the remaining values are 0: "P,10,20" gives x 10,
        // y 20 and a size of 0 by 0. A null picture gives four zeros.
        p = p ? std::strchr(p, ',') : nullptr;
        if (p) {
            p++;
            *out[n] = std::atoi(p);
        }
    }
}

int ValueControlWidth(const TAttribute* attr, int dialogWidth) {
    const TScreenDesign& s = ScreenDesign;
    // The widest a text or combo control may get, leaving room for a standard label beside it. It
    // is taken from the normal dialog width; dialogWidth matters only to radio groups.
    int cap = s.Norm_Dlg_Width - s.Left_Gap - s.Right_Gap - s.Def_Label_Width - s.Inter_Lbl_Ctrl_Gap;
    switch (AttributeControlKind(attr)) {
    case TAttrControlKind::CheckBox:
        return TextWidth(attr->label, s.Check_Box_Ch_Extra);
    case TAttrControlKind::RadioGroup: {
        int inner = dialogWidth - s.Left_Gap - s.Right_Gap;
        int sum = 0;
        for (int j = 0; j < attr->codelist->itemcount; j++) {
            // Once the items so far are too wide for one line, the group takes the full inner
            // width and the rest need not be added up.
            if (sum > inner - 2 * s.First_Radio_Butt_X_Off)
                return inner;
            if (j > 0)
                sum += s.Inter_Radio_Butt_Gap;
            sum += TextWidth(attr->codelist->items[j].text, s.Radio_Butt_Ch_Extra);
        }
        // Items of 40 and 50 with a gap of 5 and an offset of 6 on both sides give 107.
        return sum + 2 * s.First_Radio_Butt_X_Off;
    }
    case TAttrControlKind::DropDownList:
        return std::min(cap, (attr->length + s.Combo_Box_Ch_Extra) * s.Norm_Ch_Width);
    case TAttrControlKind::EditableCombo:
        return std::min(cap, (attr->length + s.Edtbl_Combo_Box_Ch_Extra) * s.Norm_Ch_Width);
    default:
        break;
    }
    // Dates and times have fixed widths that ignore the attribute's length and the cap.
    if (attr->type == SqlTypeDate)
        return attr->derived ? 50 : 65;
    if (attr->type == SqlTypeTime)
        return 55;
    return std::min(cap, (attr->length + s.Edit_Ctrl_Ch_Extra) * s.Norm_Ch_Width);
}

// Reports the first problem found. GenerateFormTemplates shows the text to the user, so each
// message is a clause that can follow "cannot be generated:".
std::string FormControlIdProblem(const TDataModel* model, const TEntity* entity) {
    if (entity->highestpage >= MAX_FORM_PAGES)
        return "it uses page " + std::to_string(entity->highestpage) + "; a form has at most " +
               std::to_string(MAX_FORM_PAGES) + " pages (0 to " + std::to_string(MAX_FORM_PAGES - 1) + ")";
    for (int i = 0; i < entity->attributecount; i++) {
        const TAttribute* attr = &entity->attributes[i];
        // A hidden attribute needs no ids of its own but still takes up an index, so it pushes
        // later attributes towards the limit.
        if (attr->hidden)
            continue;
        if (i >= FORM_ID_BLOCK)
            return std::string("attribute ") + attr->name + " is number " + std::to_string(i + 1) +
                   "; a form shows at most " + std::to_string(FORM_ID_BLOCK) + " attributes";
        // A group without items uses no radio ids, and skipping it also keeps items - 1 below from
        // becoming -1.
        if (!IsRadioGroupAttribute(attr) || attr->codelist->itemcount == 0)
            continue;
        // Radio ids are 20000 + 500 * i + item. The attribute with index 91 may have 35 items,
        // ending at 65534; with 36 it would reach 65535 and be refused, and the message then names
        // the first 91 attributes.
        int items = attr->codelist->itemcount;
        if (items > RADIO_ITEMS_PER_ATTRIBUTE)
            return std::string("the radio group of attribute ") + attr->name + " has " +
                   std::to_string(items) + " items; at most " + std::to_string(RADIO_ITEMS_PER_ATTRIBUTE) +
                   " fit";
        // 0xFFFF is the divider line's id, so the last radio button must stay below it.
        if (RadioItemId(i, items - 1) >= 0xFFFF)
            return std::string("attribute ") + attr->name + " is number " + std::to_string(i + 1) +
                   " and shows radio buttons, whose control ids would pass 65534; make it a drop-down list "
                   "(picture flag M) or move it among the first " +
                   std::to_string((0xFFFF - IDC_RADIO_ITEM - items) / RADIO_ITEMS_PER_ATTRIBUTE + 1) +
                   " attributes";
    }
    // Counts every relationship, also those without a control on the form, because ids are built
    // from the index.
    if (entity->relationshipcount > FORM_ID_BLOCK)
        return "it has " + std::to_string(entity->relationshipcount) +
               " relationships; a form shows at most " + std::to_string(FORM_ID_BLOCK);
    // Two buttons with one number would share a control id. insert() reports in `second` whether
    // the number was new.
    std::set<int> numbers;
    for (const TRunButton& button : EntityRunButtons(model, entity)) {
        if (button.Number < 0 || button.Number >= RUN_BUTTON_LIMIT)
            return "RUN button \"" + button.Text + "\" needs a number from 0 to " +
                   std::to_string(RUN_BUTTON_LIMIT - 1);
        if (!numbers.insert(button.Number).second)
            return "two RUN buttons have the number " + std::to_string(button.Number);
    }
    return std::string();
}
