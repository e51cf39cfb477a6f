/*
 * Maps each dialog to the name of its template resource; the names are string literals, so callers
 * never free them.
 */
#include "dialognames.h"

const char* DialogTemplateName(TTwoNameDialog dialog) {
    switch (dialog) {
    case TTwoNameDialog::About:
        return "AboutDlgS";
    case TTwoNameDialog::Errors:
        return "ErrorsDlgS";
    case TTwoNameDialog::View:
        return "ViewDlgS";
    case TTwoNameDialog::Lookup0:
        return "Lookup0DlgS";
    case TTwoNameDialog::Lookup3:
        return "Lookup3DlgS";
    case TTwoNameDialog::Find:
        return "FindDlgS";
    case TTwoNameDialog::Expand:
        return "ExpandDlgS";
    case TTwoNameDialog::Preferences:
        return "PreferencesDlgS";
    case TTwoNameDialog::ChangeColors:
        return "ChangeColorsDlgS";
    }
    // Reached only by a value outside the enumeration, since every enumerator has its case.
    return "";
}
