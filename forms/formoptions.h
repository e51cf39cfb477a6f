// What the form generator reads from the model besides the attributes: the per-entity options "XY:",
// "PAGE:" and "RUN:", the picture's frame rectangle, the natural widths of value controls, and the check
// that an entity's control ids fit the id scheme.  Portable: no window is involved.
#pragma once

#include <string>
#include <vector>

struct TAttribute;
struct TEntity;
struct TDataModel;

// Control ids of a generated form; i = attribute index, k = relationship index, j = code-list item,
// n = RUN button number.
enum : int {
    IDC_FORM_CANCEL = 2,
    IDC_FORM_SAVE = 100,
    IDC_FORM_FIND = 101,
    IDC_FORM_DELETE = 102,
    IDC_FORM_RESET = 103,
    IDC_FORM_PRINT = 104,
    IDC_FORM_REFRESH = 105,
    IDC_FORM_HELP = 106,
    IDC_FORM_FIRST = 110, // previous, next and last follow
    IDC_FORM_MESSAGE = 140,
    IDC_FORM_IMPORT = 200,
    IDC_ATTR_LABEL = 2000,
    IDC_ATTR_VALUE = 3000,
    IDC_ATTR_EXPAND = 4000,
    IDC_ATTR_BROWSE = 5000,
    IDC_ATTR_COMMAND = 6000,
    IDC_ATTR_PICTURE = 7000,
    IDC_REL_CAPTION = 10000,
    IDC_REL_LOOKUP = 11000,
    IDC_REL_OPEN = 12000,
    IDC_REL_VIEW = 13000,
    IDC_REL_LIST = 14000,
    IDC_REL_ADD = 15000,
    IDC_REL_EDIT = 16000,
    IDC_REL_DELETE = 17000,
    IDC_REL_COUNT = 18000,
    IDC_RUN_BUTTON = 19500,
    IDC_RADIO_ITEM = 20000,
    IDC_TAB_CONTROL = 21000,
    IDC_DIVIDER = -1,
};
// Attribute and relationship blocks are 1000 ids apart, a radio group's items 500, and the entity form
// dispatches RUN buttons 19500 to 19549 only.
constexpr int FORM_ID_BLOCK = 1000;
constexpr int RADIO_ITEMS_PER_ATTRIBUTE = 500;
constexpr int RUN_BUTTON_LIMIT = 50;
constexpr int MAX_FORM_PAGES = 20;
inline int RadioItemId(int attribute, int item) {
    return IDC_RADIO_ITEM + RADIO_ITEMS_PER_ATTRIBUTE * attribute + item;
}

// Texts from "PAGE:" and "RUN:" options are kept to this many characters.
constexpr size_t FORM_OPTION_TEXT_MAX = 59;

// The template position of a page of the entity: the defaults, overridden by the first option "XY:<entity>".
void FormPosition(const TDataModel* model, const TEntity* entity, int page, int* x, int* y);
// The title of a page template (page 0: the entity's caption).
std::string PageTemplateTitle(const TDataModel* model, const TEntity* entity, int page);

struct TRunButton {
    int Number;       // n of control 19500+n
    std::string Text; // the option's value
};
// The entity's RUN buttons in model order: options "RUN:<entity>:<n>"; an option without the second colon
// is passed over.
std::vector<TRunButton> EntityRunButtons(const TDataModel* model, const TEntity* entity);

// The numbers after the picture's first four commas; 0 for each one that is missing.
void ParsePictureRect(const char* picture, int* x, int* y, int* cx, int* cy);

// The natural width of the attribute's value control in a dialog `dialogWidth` wide.
int ValueControlWidth(const TAttribute* attr, int dialogWidth);

// Empty when the entity's controls all get distinct ids that fit 16 bits under the id scheme, else why not.
// A form that fails this would address the wrong controls, so none is generated.
std::string FormControlIdProblem(const TDataModel* model, const TEntity* entity);
