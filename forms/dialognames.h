// The template names of the dialogs that exist in two forms, a plain name and one with a trailing "S"
// (field help).  The program's resources carry only the "S" forms, so the "S" name is used whatever the
// field-help switch says: with field help off the plain name would find no template and the dialog would
// never open.  Field help still decides the button class and the status-line help.
#pragma once

enum class TTwoNameDialog { About, Errors, View, Lookup0, Lookup3, Find, Expand, Preferences, ChangeColors };

// "AboutDlgS", "ErrorsDlgS", "ViewDlgS", "Lookup0DlgS", "Lookup3DlgS", "FindDlgS", "ExpandDlgS",
// "PreferencesDlgS", "ChangeColorsDlgS".
const char* DialogTemplateName(TTwoNameDialog dialog);
