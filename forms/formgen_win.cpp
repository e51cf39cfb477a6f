// The form generator: pages, the relationship area, RUN buttons, the bottom area and the template table.
#include "formgen.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "asciitext.h"
#include "attrkind.h"
#include "datamodel.h"
#include "dlgtemplate.h"
#include "formoptions.h"
#include "screendesign.h"
#include "seams.h"

namespace {

// Used for the outer template and for a form without pages. DS_SETFONT says that the template
// header carries a point size and a typeface, which is why CreateDlgTemplate is also given 8 and
// "MS Sans Serif".
constexpr DWORD POPUP_FORM_STYLE =
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT;
// A page inside the tab control has no WS_VISIBLE and is disabled, so it stays hidden and dead to
// input until the code that creates it shows and enables it.
constexpr DWORD PAGE_FORM_STYLE = WS_CHILD | WS_DISABLED | DS_SETFONT;
// With WS_GROUP on every button each one is a group of its own: Tab moves between them, the arrow
// keys do not.
constexpr DWORD FLAT_BUTTON = WS_GROUP | WS_TABSTOP | BS_FLAT;
// Sizes BottomButtons and sets the spacing in BottomArea. It must equal the number of entries
// listed there, since a missing entry would leave a null Text.
constexpr int BOTTOM_BUTTON_COUNT = 9;
// A page after the first is placed this much lower than the divider; the outer template is this much
// wider and higher than its largest page.
constexpr int SECONDARY_PAGE_Y_OFF = 12;
constexpr int OUTER_EXTRA_WIDTH = 6;
constexpr int OUTER_EXTRA_HEIGHT = 24;

const char* const PREDEFINED_BUTTON = DLG_CLASS_BUTTON;

struct TFormTemplate {
    std::string Name;
    HGLOBAL Handle;
};
// Owns the template handles. FindFormTemplate lends them out and FreeFormTemplates releases them,
// so a borrowed handle is dead after the next generation.
std::vector<TFormTemplate> FormTemplates;

struct TBottomButton {
    const char* Text;
    int Id;
};
// The order here is the order on screen from left to right. Cancel has id 2, which is Windows'
// IDCANCEL, so Escape arrives as a press of this button.
const TBottomButton BottomButtons[BOTTOM_BUTTON_COUNT] = {
    {"&Save", IDC_FORM_SAVE},    {"&Find", IDC_FORM_FIND},   {"&Delete", IDC_FORM_DELETE},
    {"&Reset", IDC_FORM_RESET},  {"&Print", IDC_FORM_PRINT}, {"Re&fresh", IDC_FORM_REFRESH},
    {"Cancel", IDC_FORM_CANCEL}, {"&Help", IDC_FORM_HELP},   {"&Import", IDC_FORM_IMPORT},
};
// The index is also the id offset: text t belongs to control IDC_FORM_FIRST + t, 110 to 113.
const char* const NavigationTexts[4] = {"|<", "<", ">", ">|"};

// What a page is built from: its attributes in two groups (key group above the divider) and its
// relationship controls.
struct TPageParts {
    std::vector<int> KeyGroup, OtherGroup;
    std::vector<int> ViewButtons, Lists; // relationship indexes
};

// Measuring and building both take their selection from here, so they see the same controls in the
// same order.
TPageParts CollectPageParts(const TEntity* entity, int page) {
    TPageParts parts;
    bool previousInKeyGroup = false; // the first attribute follows no key-group attribute
    for (int i = 0; i < entity->attributecount; i++) {
        const TAttribute& attr = entity->attributes[i];
        // A skipped attribute leaves previousInKeyGroup as it was, so a hidden one between a key
        // and its shadow attribute does not break the run.
        if (attr.page != page || attr.hidden)
            continue;
        // On page 0 shadow attributes that directly follow the key group stay in it. Key, shadow,
        // shadow, plain, shadow puts the first three above the divider and the last two below. On
        // later pages only real keys go above.
        bool inKeyGroup = attr.key || (page == 0 && attr.shadow && previousInKeyGroup);
        (inKeyGroup ? parts.KeyGroup : parts.OtherGroup).push_back(i);
        previousInKeyGroup = inKeyGroup;
    }
    for (int k = 0; k < entity->relationshipcount; k++) {
        const TRelationship& rel = entity->relationships[k];
        // When this entity is the foreign side of a relationship that is not to-many, the
        // relationship gets neither a button nor a list here.
        if (rel.foreignentity == entity && !rel.tomany)
            continue;
        // lookuptype packs page and kind as page * 10 + kind: on page 2, 21 is a view button, 22 a
        // small list and 23 a large list. Other values put nothing on this page.
        if (rel.lookuptype == page * 10 + 1)
            parts.ViewButtons.push_back(k);
        else if (rel.lookuptype == page * 10 + 2 || rel.lookuptype == page * 10 + 3)
            parts.Lists.push_back(k);
    }
    return parts;
}

// Builds or measures (null template) the relationship area of a page.
bool RelationshipArea(HGLOBAL tpl, uint16_t* size, const TEntity* entity, int page, const TPageParts& parts,
                      int M, int W, int* bottom, int* measuredWidth) {
    const TScreenDesign& s = ScreenDesign;
    int B = *bottom;
    bool ok = true;
    // Does nothing without a template, while the arithmetic on B around the calls still runs. That
    // keeps the measured height in step with the built one, so position changes belong outside
    // this lambda.
    auto add = [&](const char* cls, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
        if (tpl)
            ok &= AddDlgTemplateItem(tpl, size, cls, text, id, x, y, cx, cy, style) != 0;
    };
    int step = s.Inter_Lbl_Ctrl_Gap + s.View_Butt_Width;
    int count = static_cast<int>(parts.ViewButtons.size());
    // Rows of three: the first button of a row adds the gap above it, the third adds the row's
    // height. With four buttons the second row is left open, and the check after the loop adds its
    // height.
    for (int r = 0; r < count; r++) {
        // Ids are built from the relationship's index in the entity, not from its place on the
        // page, so a control id leads straight back to its relationship.
        int k = parts.ViewButtons[r];
        if (r % 3 == 0)
            B += s.Inter_Ctrl_Height;
        // Centres three columns in M and then shifts them by the left gap. With M 300, a step of
        // 80 and a gap of 5 the columns start at 35, 115 and 195.
        int x = (M - 3 * step) / 2 + s.Left_Gap + step * (r % 3);
        add(FormControlClasses[FCC_PUSH_BUTTON], entity->relationships[k].caption, IDC_REL_VIEW + k, x, B,
            s.View_Butt_Width, s.Norm_Height, FLAT_BUTTON);
        // Only the measuring pass hands in measuredWidth. The need is counted from the left gap
        // without the centring: gap 5, step 80 and buttons 75 wide need 240 for the third column,
        // and a narrower width becomes 245.
        if (measuredWidth) {
            int needed = s.Left_Gap + step * (r % 3) + s.View_Butt_Width;
            if (*measuredWidth < needed)
                *measuredWidth = needed + 5;
        }
        if ((r + 1) % 3 == 0)
            B += s.Norm_Height;
    }
    if (count % 3 != 0)
        B += s.Norm_Height;
    for (int k : parts.Lists) {
        const TRelationship& rel = entity->relationships[k];
        // Kind 2 is the small list. The kind matters only when the relationship sets no list
        // height of its own.
        bool small = rel.lookuptype == page * 10 + 2;
        int L, S;
        if (rel.listheight[0] != '\0') {
            // A height from the model wins over both standard sizes: "10" gives 10 * 9 + 22 = 112.
            // Text that is not a number counts as 0 and gives 22.
            L = std::atoi(rel.listheight) * 9 + 22;
            S = s.Small_Inter_Butt_Height + s.Norm_Height;
        } else if (small) {
            L = s.Small_List_Box_Height;
            S = s.Small_Inter_Butt_Height + s.Norm_Height;
        } else {
            L = s.Large_List_Box_Height;
            S = s.Large_Inter_Butt_Height + s.Norm_Height;
        }
        // Centres the column of three buttons and the count text beside the list. With L 100, S 18
        // and a control height of 12 the column is 66 high and starts 17 below the list's top.
        int O = (L - 3 * S - s.Norm_Height) / 2;
        B += s.Inter_Ctrl_Height;
        std::string caption = std::string(rel.caption) + ":";
        add(FormControlClasses[FCC_STATIC], caption.c_str(), IDC_REL_CAPTION + k, s.Left_Gap, B,
            W - s.Left_Gap - s.Right_Gap, s.Norm_Height, WS_GROUP);
        B += s.Norm_Height;
        // The button column is fixed to the right edge, and the list takes the width that remains
        // to its left.
        int bx = W - s.Right_Gap - s.Def_AED_Butt_Width;
        // LVS_OWNERDATA means that the control stores no rows: the window that owns it must set
        // the item count and answer requests for the text of the rows.
        add(WC_LISTVIEWA, "", IDC_REL_LIST + k, s.Left_Gap, B, bx - s.Left_Gap - s.Inter_Ctrl_Ctrl_Gap, L,
            WS_BORDER | WS_GROUP | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                LVS_OWNERDATA);
        const char* texts[3] = {"&Add", "&Edit", "Dele&te"};
        // The three ids share the relationship index k, so relationship 4 has its buttons at
        // 15004, 16004 and 17004.
        const int ids[3] = {IDC_REL_ADD, IDC_REL_EDIT, IDC_REL_DELETE};
        for (int b = 0; b < 3; b++)
            add(FormControlClasses[FCC_PUSH_BUTTON], texts[b], ids[b] + k, bx, B + O + b * S,
                s.Def_AED_Butt_Width, s.Norm_Height, FLAT_BUTTON);
        // Takes the fourth slot of the column, one step below the last button.
        add(FormControlClasses[FCC_STATIC], "", IDC_REL_COUNT + k, bx, B + O + 3 * S, s.Def_AED_Butt_Width,
            s.Norm_Height, WS_GROUP | SS_CENTER);
        B += L;
    }
    // Measuring counts the closing gap only under relationship controls; the built page always has it.
    if (tpl || !measuredWidth || !parts.ViewButtons.empty() || !parts.Lists.empty())
        B += s.Inter_Ctrl_Height;
    *bottom = B;
    return ok;
}

// Width and placement passes of a page's attributes; `tpl` null measures.  Returns false when a control
// did not fit.
bool AttributeArea(HGLOBAL tpl, uint16_t* size, TEntity* entity, const TPageParts& parts, int* W, int* M,
                   int* D, int* B, bool measuring) {
    // The extra element keeps data() pointing at real storage for an entity without relationships.
    std::vector<int32_t> relDone(static_cast<size_t>(entity->relationshipcount) + 1, 0);
    std::vector<int> pictureBottoms(static_cast<size_t>(entity->attributecount) + 1, 0);
    int pictureCount = 0;
    int X = 0;
    for (int i : parts.KeyGroup)
        MeasureAttributeWidth(&X, W, entity, &entity->attributes[i], relDone.data());
    X = 0;
    for (int i : parts.OtherGroup)
        MeasureAttributeWidth(&X, W, entity, &entity->attributes[i], relDone.data());
    // Placement goes over the same attributes again and must not see the marks of the width pass.
    // It also needs the final *W, so it can start only after both groups have been measured.
    std::fill(relDone.begin(), relDone.end(), 0);
    *M = std::max(*M, *W);

    bool ok = true;
    int Y = 0;
    X = 0;
    for (int i : parts.KeyGroup)
        ok &= EmitAttributeControls(tpl, size, &X, &Y, *W, B, entity, &entity->attributes[i], i,
                                    relDone.data(), &pictureCount, pictureBottoms.data()) != 0;
    // Measuring draws the divider only between two groups; building draws it under any key group.
    if (!parts.KeyGroup.empty() && (!measuring || !parts.OtherGroup.empty())) {
        *D = *B;
        AddDividerLine(tpl, size, *M, B);
    }
    for (int i : parts.OtherGroup)
        ok &= EmitAttributeControls(tpl, size, &X, &Y, *W, B, entity, &entity->attributes[i], i,
                                    relDone.data(), &pictureCount, pictureBottoms.data()) != 0;
    // A picture can reach lower than the rows beside it. Rows that end at 120 and a picture that
    // ends at 150 make the area end at 150.
    for (int p = 0; p < pictureCount; p++)
        *B = std::max(*B, pictureBottoms[p]);
    return ok;
}

// RUN buttons, navigation buttons, message line and the nine bottom buttons.
bool BottomArea(HGLOBAL tpl, uint16_t* size, TEntity* entity, bool formWithoutPages, const TPageParts& parts,
                int M, int W, int* bottom) {
    // Runs only when building, so its height is not part of what MeasurePage reports.
    // BuildFormPage writes the final height into the template afterwards.
    const TScreenDesign& s = ScreenDesign;
    int B = *bottom;
    bool ok = true;
    auto add = [&](const char* cls, const char* text, int id, int x, int y, int cx, int cy, DWORD style) {
        // One control that cannot be added fails the whole area. The rest are still tried, and
        // BuildFormPage then throws the template away.
        ok &= AddDlgTemplateItem(tpl, size, cls, text, id, x, y, cx, cy, style) != 0;
    };
    std::vector<TRunButton> runs = EntityRunButtons(&DataModel, entity);
    bool hasAttributes = !parts.KeyGroup.empty() || !parts.OtherGroup.empty();
    bool hasRelationshipControls = !parts.ViewButtons.empty() || !parts.Lists.empty();
    int step = s.Inter_Lbl_Ctrl_Gap + s.Run_Butt_Width;
    for (int r = 0; r < static_cast<int>(runs.size()); r++) {
        // The extra gap comes once, before the first RUN button, on a form without pages that has
        // attributes but no relationship controls. For the outer template `parts` is empty and no
        // gap is added.
        if (r == 0 && formWithoutPages && hasAttributes && !hasRelationshipControls)
            B += s.Inter_Ctrl_Height;
        int x = (M - 3 * step) / 2 + s.Left_Gap + step * (r % 3);
        // The id comes from the number in the option, not from the button's position.
        // FormControlIdProblem has already made sure that the numbers are distinct and from 0 to
        // 49.
        add(FormControlClasses[FCC_PUSH_BUTTON], runs[r].Text.c_str(), IDC_RUN_BUTTON + runs[r].Number, x, B,
            s.Run_Butt_Width, s.Norm_Height, FLAT_BUTTON | BS_MULTILINE);
        if ((r + 1) % 3 == 0)
            B += s.Norm_Height;
    }
    // Closes a row that is not full: five buttons take two rows. With no buttons the remainder is
    // 0 and no height is added.
    if (runs.size() % 3 != 0)
        B += s.Norm_Height;
    B += s.Inter_Ctrl_Height;
    for (int t = 0; t < 4; t++)
        add(FormControlClasses[FCC_PUSH_BUTTON], NavigationTexts[t], IDC_FORM_FIRST + t,
            s.Left_Gap + t * (s.VCR_Butt_Width + s.Inter_VCR_Butt_Gap), B, s.VCR_Butt_Width,
            s.VCR_Butt_Height, FLAT_BUTTON);
    // The message starts one gap after the fourth navigation button and runs to the right edge of
    // the form.
    int mx = s.Left_Gap + 4 * s.VCR_Butt_Width + 5 * s.Inter_VCR_Butt_Gap;
    add(FormControlClasses[FCC_STATIC], "", IDC_FORM_MESSAGE, mx, B + s.Msg_Y_Off, W - mx, 2 * s.Label_Height,
        WS_GROUP);
    B += s.VCR_Butt_Height + s.Label_Height;
    // Kept as a double so that rounding does not add up along the row. With W 400, side gaps of 5
    // and buttons 40 wide the gap is 30 / 8 = 3.75, the buttons start at 5, 48 and 92, and the
    // last one ends at 395.
    double gap =
        static_cast<double>(W - s.Left_Gap - s.Right_Gap - BOTTOM_BUTTON_COUNT * s.Bottom_Butt_Width) /
        (BOTTOM_BUTTON_COUNT - 1);
    double bx = s.Left_Gap;
    for (const TBottomButton& button : BottomButtons) {
        // Save alone is the default button, so Enter presses it unless another push button has the
        // focus.
        add(FormControlClasses[FCC_PUSH_BUTTON], button.Text, button.Id, static_cast<int>(bx), B,
            s.Bottom_Butt_Width, s.Bottom_Butt_Height,
            FLAT_BUTTON | (button.Id == IDC_FORM_SAVE ? BS_DEFPUSHBUTTON : 0));
        bx += s.Bottom_Butt_Width + gap;
    }
    B += s.Bottom_Butt_Height + s.Inter_Ctrl_Height + s.Bottom_Gap;
    *bottom = B;
    return ok;
}

// Tells the user why the form is missing. Counting the refusal is left to GenerateFormTemplates.
void Refuse(const TEntity* entity, const std::string& why) {
    std::string text = std::string("The form of ") + entity->name + " cannot be generated: " + why +
                       ".\n\nThis form will not open!";
    AppMessageBox(nullptr, text.c_str(), "Database Model: Warning", AppBoxOk | AppBoxIconWarning);
}

} // namespace

// Indexed by the FCC_ constants, so entries must stay in the order of that enumeration.
// "IntegerEdit" and "RealEdit" are not Windows classes: they must be registered before a dialog
// that uses them is created.
const char* FormControlClasses[FCC_COUNT] = {
    PREDEFINED_BUTTON,
    PREDEFINED_BUTTON,
    PREDEFINED_BUTTON,
    PREDEFINED_BUTTON,
    PREDEFINED_BUTTON,
    DLG_CLASS_EDIT,
    DLG_CLASS_STATIC,
    DLG_CLASS_LISTBOX,
    DLG_CLASS_SCROLLBAR,
    DLG_CLASS_COMBOBOX,
    DATETIMEPICK_CLASSA,
    "Edit",
    "Edit",
    "IntegerEdit",
    "RealEdit",
};

// Relies on the constants from FCC_PICTURE_FRAME to FCC_GROUP_BOX being consecutive. The entries
// outside that range are left alone.
void ResetFormControlClasses() {
    for (int n = FCC_PICTURE_FRAME; n <= FCC_GROUP_BOX; n++)
        FormControlClasses[n] = PREDEFINED_BUTTON;
}

// Moves *bottom by both gaps even without a template, so a measured page comes out as high as a
// built one.
void AddDividerLine(HGLOBAL tpl, uint16_t* size, int width, int* bottom) {
    const TScreenDesign& s = ScreenDesign;
    *bottom += s.Before_Div_Line_Height;
    if (tpl)
        AddDlgTemplateItem(tpl, size, FormControlClasses[FCC_STATIC], "", IDC_DIVIDER, s.Left_Gap, *bottom,
                           width - s.Left_Gap - s.Right_Gap, 1, WS_GROUP | SS_SUNKEN | SS_BLACKFRAME);
    *bottom += s.After_Div_Line_Height;
}

// Runs the same area functions as the build, but with a null template, so only sizes result.
// *divider changes only if the page has both attribute groups.
void MeasurePage(TEntity* entity, int page, int* divider, int* width, int* height, int /*pageFlag*/) {
    const TScreenDesign& s = ScreenDesign;
    int W = page > 0 ? s.Sec_Page_Dlg_Width : s.Norm_Dlg_Width;
    int M = W, B = s.Top_Gap;
    TPageParts parts = CollectPageParts(entity, page);
    AttributeArea(nullptr, nullptr, entity, parts, &W, &M, divider, &B, true);
    // W goes in by value for the layout and by address for the result, so a row of view buttons
    // can still widen the page.
    RelationshipArea(nullptr, nullptr, entity, page, parts, M, W, &B, &W);
    *width = W;
    *height = B;
}

// A negative page builds the outer template with the tab control, any other number builds that
// page. `divider` and `maxWidth` carry results from one call to the next, so the order of calls
// matters. The caller owns the returned handle; null means that a control did not fit.
HGLOBAL BuildFormPage(TEntity* entity, int page, int* divider, int pageFlag, int* maxWidth) {
    const TScreenDesign& s = ScreenDesign;
    int x, y;
    FormPosition(&DataModel, entity, page, &x, &y);
    HGLOBAL tpl = nullptr;
    uint16_t size = 0;
    bool ok = true;
    int W, B;
    TPageParts parts;
    if (page < 0) {
        int H = 0;
        // Every page is measured first, because the tab control has to hold the largest one. Pages
        // of 300 by 200 at most give an outer template of 306 by 224 before the bottom area is
        // added.
        for (int p = 0; p <= entity->highestpage; p++) {
            int width = 0, height = 0;
            MeasurePage(entity, p, divider, &width, &height, 1);
            *maxWidth = std::max(*maxWidth, width);
            H = std::max(H, height);
        }
        W = *maxWidth + OUTER_EXTRA_WIDTH;
        B = H + OUTER_EXTRA_HEIGHT;
        CreateDlgTemplate(&tpl, &size, POPUP_FORM_STYLE, x, y, W, B, "", "EditDlg", entity->caption, 8,
                          "MS Sans Serif");
        // B is still the height without the bottom area here, so the RUN, navigation and bottom
        // buttons come to lie below the tab control.
        ok &= AddDlgTemplateItem(tpl, &size, WC_TABCONTROLA, " ", IDC_TAB_CONTROL, 0, 0, W - 1, B,
                                 WS_GROUP | WS_TABSTOP) != 0;
    } else {
        W = page > 0 ? s.Sec_Page_Dlg_Width : s.Norm_Dlg_Width;
        // *divider still holds the value left by the earlier pages, since this page's own
        // attributes are laid out further down. With y 20 and a divider at 60 the page goes to 92.
        if (page > 0)
            y += *divider + SECONDARY_PAGE_Y_OFF;
        // Zero means that no outer template was measured before, as for a form without pages,
        // which then starts from its own width.
        if (*maxWidth == 0)
            *maxWidth = W;
        B = s.Top_Gap;
        std::string title = PageTemplateTitle(&DataModel, entity, page);
        // The height given here is provisional, because B is only the top gap so far.
        // SetDlgTemplateXYWH puts in the final size once the controls are placed.
        CreateDlgTemplate(&tpl, &size, pageFlag ? PAGE_FORM_STYLE : POPUP_FORM_STYLE, x, y, W, B, "",
                          "EditDlg", title.c_str(), 8, "MS Sans Serif");
        parts = CollectPageParts(entity, page);
        ok &= AttributeArea(tpl, &size, entity, parts, &W, maxWidth, divider, &B, false);
        ok &= RelationshipArea(tpl, &size, entity, page, parts, *maxWidth, W, &B, nullptr);
    }
    // The bottom area appears once per form: on the outer template, or on the single page of a
    // form without pages.
    if (page < 0 || (page == 0 && pageFlag == 0))
        ok &= BottomArea(tpl, &size, entity, page == 0, parts, *maxWidth, W, &B);
    // A template that lacks some controls is of no use to the form, so it is freed and the caller
    // sees only null.
    if (!tpl || !ok) {
        if (tpl)
            GlobalFree(tpl);
        return nullptr;
    }
    // Pages in the tab control all get the common width, so they cover one another exactly
    // whatever their own contents need.
    SetDlgTemplateXYWH(tpl, x, y, pageFlag ? *maxWidth : W, B);
    return tpl;
}

// Replaces the whole table and returns how many entities were refused. Entities with a form of
// their own are skipped and not counted. Handles found earlier are invalid from here on.
int GenerateFormTemplates() {
    FreeFormTemplates();
    // The lower bound keeps a negative count from turning into a huge size_t.
    FormTemplates.reserve(static_cast<size_t>(std::max(DataModel.templatecount, 0)));
    int refused = 0;
    for (int e = 0; e < DataModel.entitycount; e++) {
        TEntity* entity = &DataModel.entities[e];
        if (entity->ownform[0] != '\0')
            continue;
        // Checked before anything is built, since ids outside the scheme would not show up as a
        // failed template.
        std::string problem = FormControlIdProblem(&DataModel, entity);
        if (!problem.empty()) {
            Refuse(entity, problem);
            refused++;
            continue;
        }
        std::string name = std::string("Edit_") + entity->name;
        int divider = 0, maxWidth = 0;
        std::vector<TFormTemplate> built;
        // An entity Order with highest page 2 gets four templates: Edit_Order for the frame and
        // Edit_Order__0 to Edit_Order__2 for the pages.
        if (entity->highestpage == 0) {
            built.push_back({name, BuildFormPage(entity, 0, &divider, 0, &maxWidth)});
        } else {
            // The outer template must come first: building it measures all pages and leaves in
            // maxWidth the width that they are then built with.
            built.push_back({name, BuildFormPage(entity, -1, &divider, 0, &maxWidth)});
            for (int p = 0; p <= entity->highestpage; p++)
                built.push_back(
                    {name + "__" + std::to_string(p), BuildFormPage(entity, p, &divider, 1, &maxWidth)});
        }
        // A form is stored whole or not at all. If one page failed, the finished ones are freed,
        // so the table never holds a null handle.
        bool whole = std::all_of(built.begin(), built.end(), [](const TFormTemplate& t) { return t.Handle; });
        if (!whole) {
            for (const TFormTemplate& t : built)
                if (t.Handle)
                    GlobalFree(t.Handle);
            Refuse(entity, "its controls do not fit into a dialog template of 64 KB");
            refused++;
            continue;
        }
        FormTemplates.insert(FormTemplates.end(), built.begin(), built.end());
    }
    return refused;
}

// Null for an entity that was refused or has its own form. The table keeps ownership, so callers
// must not free the handle.
HGLOBAL FindFormTemplate(const char* name) {
    for (const TFormTemplate& t : FormTemplates)
        if (SameNoCase(t.Name.c_str(), name))
            return t.Handle;
    return nullptr;
}

void FreeFormTemplates() {
    for (const TFormTemplate& t : FormTemplates)
        GlobalFree(t.Handle);
    FormTemplates.clear();
}
