// Which kind of value control an attribute gets.  One classifier decides it for the form generator, which
// builds the control, and for the entity form, which fills and reads it: a control is always read the way
// it was built.
//
// The rule, first match wins:
//   no code list:   BIT -> check box; derived or shadow -> read-only value; else -> edit (or picker)
//   a code list:    flag M, or a character type without flag G -> combo box (editable with flag E, else a
//                   drop-down list); anything else -> radio group
// So flag M always makes a combo box, even beside flag G or on a numeric type, and a code list that is no
// combo box is always a radio group.
#pragma once

struct TAttribute;

enum class TAttrControlKind {
    ReadOnly,      // derived or shadow value without a code list: read-only static (or none, "NOSHOW"/"@L")
    Edit,          // edit box, date-time picker or numeric edit (TAttrEditClass)
    DropDownList,  // combo box with CBS_DROPDOWNLIST
    EditableCombo, // combo box with CBS_DROPDOWN
    CheckBox,
    RadioGroup,
};

TAttrControlKind AttributeControlKind(const TAttribute* attr);

// The attribute tests of the generator, all answered by the one classifier.
bool IsPlainValueAttribute(const TAttribute* attr);
bool IsDisplayOnlyAttribute(const TAttribute* attr);
bool IsComboAttribute(const TAttribute* attr);
bool IsEditableComboAttribute(const TAttribute* attr);
bool IsDropDownListAttribute(const TAttribute* attr);
bool IsCheckBoxAttribute(const TAttribute* attr);
bool IsRadioGroupAttribute(const TAttribute* attr);
// Labelled attributes: plain, display-only and combo box values; check boxes and radio groups carry their
// label themselves.
bool HasLabel(const TAttribute* attr);
// A display-only attribute whose picture is "NOSHOW" or "@L" (any case): no control, its space is kept.
bool IsHiddenDisplayAttribute(const TAttribute* attr);
// CHAR or VARCHAR.
bool IsCharacterType(int type);
