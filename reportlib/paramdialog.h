// What the standard report run asks of the parameter dialog: a dialog is made with a caption and a
// status line, given its size and typed fields, run modally, and read back by field name.  The library's
// TFieldDialog (fielddialog.h) implements it with everything else a wizard needs (change handlers, ids,
// refilling); tests answer it from a script (reportlib/tests/report_fixture.h).
#pragma once

#include <windows.h>

namespace report {

// Field types of the parameter dialog.
enum TFieldType : int {
    FieldStatic = 0,
    FieldList = 1,
    FieldDefaultButton = 2,
    FieldCancelButton = 3,
    FieldButton = 4,
    FieldCheck = 5,
    FieldRadio = 6,
    FieldGroup = 7,
    FieldEdit = 8,
    FieldCombo = 9,
    FieldMultiList = 10,
    FieldDate = 11,
    FieldTime = 12,
    FieldFile = 13,
};

// How a field's text is checked before a press of a button other than a cancel-kind one accepts it.
enum TNumberRule : int {
    NumberText = 0,  // any text
    NumberReal = 1,  // empty, or wholly a number (TypedNumber)
    NumberWhole = 2, // empty, or wholly a whole number that fits an integer column (TypedWholeNumber)
};

// One field of a report's dialog, as its description lists it.
struct TParamField {
    int Type;
    int X, Y, Cx, Cy;   // dialog units
    const char* Text;   // caption of statics, buttons, check boxes, groups; initial value of the others
    const char* Name;   // how the report reads it back
    const char* Extra;  // SQL or item list of lists and combos, file filter
    int Rule = NumberText;          // TNumberRule of an edit or combo that takes a number
    const char* Label = nullptr;    // how a refused number is named to the user; null: Name
};

class TParamDialog {
public:
    virtual ~TParamDialog() = default;
    virtual void SetSize(int width, int height) = 0;
    virtual void AddField(const TParamField& field) = 0;
    // Shows the dialog; the control id of the button that ended it (Cancel's id also for a close).
    virtual int Run(HWND parent) = 0;
    // 0 when no field has the name.
    virtual int GetId(const char* name) = 0;
    // The value up to its first tab; "" when no field has the name.
    virtual const char* GetText(const char* name) = 0;
    virtual int GetCheck(const char* name) = 0;
    // The column-th tab-separated part of the chosen row.
    virtual const char* GetCell(const char* name, int column) = 0;
    // Cell of the row-th selected row (rows of a multi-selection list are ended by LF).
    virtual const char* GetCell(const char* name, int column, int row) { return row == 0 ? GetCell(name, column) : ""; }
    // The index of the chosen row or item; -1 when none.
    virtual int GetSelection(const char* name) {
        (void)name;
        return -1;
    }
    // Before Run: a field's initial value, a check box's or radio button's state.
    virtual void SetText(const char* name, const char* text) {
        (void)name;
        (void)text;
    }
    virtual void SetCheck(const char* name, int value) {
        (void)name;
        (void)value;
    }
    // Before Run: the field holds a number (TNumberRule), named `label` when a typed text is refused.
    virtual void SetNumberField(const char* name, const char* label, int rule) {
        (void)name;
        (void)label;
        (void)rule;
    }
};

// Makes the dialog of a run (caption; status text, or null for the older form without a status line).
using ParamDialogMaker = TParamDialog* (*)(const char* caption, const char* statusText);
// Installs a maker (tests answer dialogs from a script); returns the previous one.  The default maker
// is the library's parameter dialog.
ParamDialogMaker SetParamDialogMaker(ParamDialogMaker maker);
TParamDialog* MakeParamDialog(const char* caption, const char* statusText);
// The library's own parameter dialog; null when none can be made.
TParamDialog* MakeLibraryParamDialog(const char* caption, const char* statusText);

}  // namespace report
