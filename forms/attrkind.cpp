/*
 * Sorts an attribute by its code list, SQL type, derived and shadow marks and picture flags. The
 * kind is worked out afresh on each call and stored nowhere, so the single-kind tests follow any
 * change to the attribute and exclude one another.
 */
#include "asciitext.h"
#include "attrkind.h"

#include "datamodel.h"
#include "dlgtemplate.h"
#include "sqltypenames.h"

bool IsCharacterType(int type) {
    return type == SqlTypeChar || type == SqlTypeVarchar;
}

TAttrControlKind AttributeControlKind(const TAttribute* attr) {
    if (!attr->codelist) {
        // BIT is tested before the derived and shadow marks, so a derived BIT attribute is a check
        // box, not a read-only value.
        if (attr->type == SqlTypeBit)
            return TAttrControlKind::CheckBox;
        return attr->derived || attr->shadow ? TAttrControlKind::ReadOnly : TAttrControlKind::Edit;
    }
    // Flag E matters only once a combo box is chosen: a VARCHAR with flags G and E but no M still
    // ends as a radio group.
    if (HasPictureFlag(attr->picture, 'M') ||
        (IsCharacterType(attr->type) && !HasPictureFlag(attr->picture, 'G')))
        return HasPictureFlag(attr->picture, 'E') ? TAttrControlKind::EditableCombo
                                                  : TAttrControlKind::DropDownList;
    return TAttrControlKind::RadioGroup;
}

bool IsPlainValueAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::Edit;
}
bool IsDisplayOnlyAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::ReadOnly;
}
bool IsEditableComboAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::EditableCombo;
}
bool IsDropDownListAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::DropDownList;
}
bool IsComboAttribute(const TAttribute* attr) {
    return IsEditableComboAttribute(attr) || IsDropDownListAttribute(attr);
}
bool IsCheckBoxAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::CheckBox;
}
bool IsRadioGroupAttribute(const TAttribute* attr) {
    return AttributeControlKind(attr) == TAttrControlKind::RadioGroup;
}
bool HasLabel(const TAttribute* attr) {
    TAttrControlKind kind = AttributeControlKind(attr);
    return kind != TAttrControlKind::CheckBox && kind != TAttrControlKind::RadioGroup;
}
// The kind is tested first, so "NOSHOW" on an editable attribute hides nothing.
bool IsHiddenDisplayAttribute(const TAttribute* attr) {
    return IsDisplayOnlyAttribute(attr) &&
           (SameNoCase(attr->picture, "NOSHOW") || SameNoCase(attr->picture, "@L"));
}
