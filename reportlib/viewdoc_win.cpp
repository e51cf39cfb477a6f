#include "viewdoc.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "asciitext.h"
#include "heapstr.h"
#include "library.h"
#include "reportctx.h"
#include "seams.h"

namespace report {

namespace {

// The tables whose records carry a document, in the order their field-values files are tried.
const char* const DocumentTables[] = {"Lab_Result", "Raw_Material_Spec", "Raw_Material_Received",
                                      "Quality_Control_Item", "Customer_Correspondence"};

std::string ReadSetting(const char* key, const char* fallback) {
    char value[1024] = "";
    const char* ini = LibraryIniPath();
    if (!ini || !*ini)
        return fallback;
    GetPrivateProfileStringA("Reports", key, fallback, value, sizeof value, ini);
    return value;
}

// Why the record's document is not opened, or null when it is: first from the text alone, then whether it
// is a file that is there.
const char* Refusal(const char* location) {
    switch (CheckDocumentPath(location, ReadSetting("DocumentTypes", DEFAULT_DOCUMENT_TYPES),
                              ReadSetting("DocumentServers", ""))) {
    case TDocumentPath::NotADocumentType:
        return "documents of this type are not opened here ([Reports] DocumentTypes).";
    case TDocumentPath::RemoteNotAllowed:
        return "it is on another computer that [Reports] DocumentServers does not name.";
    case TDocumentPath::Allowed:
        break;
    }
    DWORD attributes = GetFileAttributesA(location);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return "it is not there.";
    return nullptr;
}

} // namespace

void ViewDocWizard(HWND parent) {
    char* path = nullptr;
    char* message = nullptr;
    TakeTempString(&path);
    TakeTempString(&message);
    {
        TReportContext context("View Document", "View Document");
        // Finds (and makes) the report folder, where korvel wrote the field-values file; no page is written.
        context.SetOutputName(path, "viewdoc");
        bool accepted = false;
        for (const char* table : DocumentTables)
            if (context.ReadFieldValues(table, parent)) {
                accepted = true;
                break;
            }
        if (!accepted) {
            AppMessageBox(parent, "Error opening temp file.", "Warning Message", AppBoxIconError);
        } else {
            const char* location = context.GetValue("File_Location");
            if (!*location) {
                AppMessageBox(parent, "File Location not filled in.", "No File Location", AppBoxIconError);
            } else if (const char* why = Refusal(location)) {
                // Only a document that is there is opened: a program, script or installer named in a record
                // would run with the user's rights, and a file on another host offers it their login.
                std::snprintf(message, TEMP_STRING_SIZE, "The document %s cannot be opened: %s", location,
                              why);
                AppMessageBox(parent, message, "No File Location", AppBoxIconError);
            } else {
                ShellOpenOrTell(parent, location);
            }
        }
    }
    ReleaseTempString(&message);
    ReleaseTempString(&path);
}

}  // namespace report
