// The form generator: at start-up every entity of the model that has no form of its own becomes an
// in-memory dialog template "Edit_<entity>" (and, for an entity with pages, one more per page,
// "Edit_<entity>__<page>").  The control ids placed here are the contract with the entity form
// (formoptions.h).  Layout is in dialog units; a text's width is its character count times Norm_Ch_Width.
#pragma once

#include <windows.h>

#include <cstdint>

struct TAttribute;
struct TEntity;

// The classes of the generated controls.  The first five start as the predefined button class; with field
// help on the shell replaces them by "QRNButton" before the templates are generated.
enum TFormControlClass {
    FCC_PICTURE_FRAME,
    FCC_PUSH_BUTTON,
    FCC_CHECK_BOX,
    FCC_RADIO_BUTTON,
    FCC_GROUP_BOX,
    FCC_EDIT,
    FCC_STATIC,
    FCC_LIST_BOX,
    FCC_SCROLL_BAR,
    FCC_COMBO_BOX,
    FCC_DATE_PICKER,
    FCC_NAMED_EDIT,
    FCC_NAMED_EDIT2,
    FCC_INTEGER_EDIT,
    FCC_REAL_EDIT,
    FCC_COUNT
};
extern const char* FormControlClasses[FCC_COUNT];
// Puts the predefined button class back into the five button entries (the start state).
void ResetFormControlClasses();

// Builds every template of the program's data model into the generated-template table (replacing what a
// previous call built).  An entity whose control ids would collide or pass 16 bits, or whose template would
// pass 64 KB, gets no template: a warning box "Database Model: Warning" says why, and its form cannot open.
// Returns the number of entities refused so.
int GenerateFormTemplates();
// The generated template of that name (letter case ignored), or null.
HGLOBAL FindFormTemplate(const char* name);
// Frees every generated template (the program keeps them for the whole run; tests regenerate).
void FreeFormTemplates();

// One template: page -1 with pageFlag 0 the outer template of a multi-page entity, page 0 with pageFlag 0
// the whole form of an entity without pages, page p with pageFlag 1 page p of a multi-page entity.
// `divider` and `maxWidth` carry from one page of an entity to the next.  Null when the template could not
// be built whole (memory, or more than 64 KB).
HGLOBAL BuildFormPage(TEntity* entity, int page, int* divider, int pageFlag, int* maxWidth);
// The size page p would get, without building it.
void MeasurePage(TEntity* entity, int page, int* divider, int* width, int* height, int pageFlag);
// The divider line below the key attributes, across a dialog `width` wide; moves the page bottom.
// A null template only moves the bottom.
void AddDividerLine(HGLOBAL tpl, uint16_t* size, int width, int* bottom);

// The controls of one attribute (label, value control, side button, picture frame).  With a null template
// nothing is added and no warning shown: the cursor, row top and page bottom move exactly as when building.
// Returns 0 when a control did not fit into the template.
int EmitAttributeControls(HGLOBAL tpl, uint16_t* size, int* x, int* rowTop, int dialogWidth, int* bottom,
                          TEntity* entity, TAttribute* attr, int index, int32_t* relDone, int* pictureCount,
                          int* pictureBottoms);
// The width pass of one attribute: moves the x cursor and widens the dialog as its controls need.
void MeasureAttributeWidth(int* x, int* dialogWidth, TEntity* entity, TAttribute* attr, int32_t* relDone);
