// The view-document wizard's judgement of a record's document path, from its text alone: portable, so
// that it is tried on any text outside Windows too.
#pragma once

#include <string>

namespace report {

// The document types the wizard opens when [Reports] DocumentTypes of the model's INI file does not name
// them: extensions without the dot, separated by commas.
extern const char* const DEFAULT_DOCUMENT_TYPES;

// What the wizard makes of a record's path, decided from the text alone before any file-system call:
// a path is opened only when its extension is one of `types` (the "open" verb runs programs, scripts,
// shortcuts, help files and installers of every other type), and a remote path (\\host\share\..., an
// address) only when `servers` (comma-separated host names) names its host: reaching another host would
// offer it the user's network credentials.  A path given to the object manager as it stands ("\\?\",
// "\\.\" or "\??\", either slash) is judged by the path it names: a drive path, or after "UNC\" a
// remote one; any other object it names (a pipe, a disk, a volume, GLOBALROOT's devices) is refused.
enum class TDocumentPath { Allowed, NotADocumentType, RemoteNotAllowed };
TDocumentPath CheckDocumentPath(const char* path, const std::string& types, const std::string& servers);

} // namespace report
