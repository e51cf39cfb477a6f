// The view-document wizard: opens the document whose path the current record of korvel's form holds
// (column File_Location), with the program the desktop associates with it.
#pragma once

#include <windows.h>

#include <string>

namespace report {

// RunReport's "ViewDocWizard".
void ViewDocWizard(HWND parent);

// The document types the wizard opens when [Reports] DocumentTypes of the model's INI file does not name
// them: extensions without the dot, separated by commas.
extern const char* const DEFAULT_DOCUMENT_TYPES;

// What the wizard makes of a record's path, decided from the text alone before any file-system call:
// a path is opened only when its extension is one of `types` (the "open" verb runs programs, scripts,
// shortcuts, help files and installers of every other type), and a remote path (\\host\share\..., a
// device path, an address) only when `servers` (comma-separated host names) names its host: reaching
// another host would offer it the user's network credentials.
enum class TDocumentPath { Allowed, NotADocumentType, RemoteNotAllowed };
TDocumentPath CheckDocumentPath(const char* path, const std::string& types, const std::string& servers);

}  // namespace report
