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

// One item of a comma-separated list, trimmed, compared without regard to case.
bool ListHolds(const std::string& list, std::string_view item) {
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        std::string_view entry(list.data() + from, (comma == std::string::npos ? list.size() : comma) - from);
        entry = Trim(entry, " \t.");
        if (!entry.empty() && SameNoCase(entry, item))
            return true;
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return false;
}

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string ReadSetting(const char* key, const char* fallback) {
    char value[1024] = "";
    const char* ini = LibraryIniPath();
    if (!ini || !*ini)
        return fallback;
    GetPrivateProfileStringA("Reports", key, fallback, value, sizeof value, ini);
    return value;
}

}  // namespace

const char* const DEFAULT_DOCUMENT_TYPES =
    "pdf,doc,docx,xls,xlsx,odt,ods,txt,csv,rtf,htm,html,jpg,jpeg,png,gif,bmp,tif";

TDocumentPath CheckDocumentPath(const char* path, const std::string& types, const std::string& servers) {
    std::string text = path ? path : "";
    // Remote: two separators first ("\\host\share", "//host", and the device forms "\\?\" and "\\.\").
    if (text.size() >= 2 && IsSeparator(text[0]) && IsSeparator(text[1])) {
        size_t end = 2;
        while (end < text.size() && !IsSeparator(text[end]))
            ++end;
        std::string host = text.substr(2, end - 2);
        bool named = !host.empty() && host != "?" && host != "." && host.find('@') == std::string::npos &&
                     ListHolds(servers, host);
        if (!named)
            return TDocumentPath::RemoteNotAllowed;
    }
    // A colon anywhere but after a drive letter is an address ("http:", "file:", "ms-settings:") or a
    // file's alternate stream: the shell would not open the file the extension names.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == ':' && !(i == 1 && AsciiLower(text[0]) >= 'a' && AsciiLower(text[0]) <= 'z'))
            return TDocumentPath::RemoteNotAllowed;
    // The file's own name; trailing dots and blanks are dropped by the file system ("run.exe. " is run.exe).
    size_t nameStart = text.find_last_of("\\/:");
    std::string name = text.substr(nameStart == std::string::npos ? 0 : nameStart + 1);
    while (!name.empty() && (name.back() == '.' || name.back() == ' '))
        name.pop_back();
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size())
        return TDocumentPath::NotADocumentType;
    return ListHolds(types, std::string_view(name).substr(dot + 1)) ? TDocumentPath::Allowed
                                                                    : TDocumentPath::NotADocumentType;
}

namespace {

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
