#include "viewdoc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "asciitext.h"
#include "heapstr.h"
#include "reportctx.h"
#include "seams.h"

namespace report {

namespace {

// The tables whose records carry a document, in the order their field-values files are tried.
const char* const DocumentTables[] = {"Lab_Result", "Raw_Material_Spec", "Raw_Material_Received",
                                      "Quality_Control_Item", "Customer_Correspondence"};

// What "open" would run instead of show.
const char* const ProgramExtensions[] = {
    ".exe", ".com", ".bat", ".cmd", ".pif", ".scr", ".vbs", ".vbe", ".js",  ".jse", ".wsf", ".wsh", ".ps1",
    ".msi", ".msp", ".cpl", ".hta", ".lnk", ".url", ".reg", ".jar", ".scf", ".inf", ".msc", ".dll", ".application"};

}  // namespace

bool IsOpenableDocument(const char* path) {
    if (!path || !*path)
        return false;
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return true;
    // Trailing dots and blanks are dropped by the file system: "run.exe. " is run.exe.
    std::string extension = dot;
    std::string trimmed = name;
    while (!trimmed.empty() && (trimmed.back() == '.' || trimmed.back() == ' '))
        trimmed.pop_back();
    size_t lastDot = trimmed.rfind('.');
    if (lastDot != std::string::npos)
        extension = trimmed.substr(lastDot);
    for (const char* program : ProgramExtensions)
        if (SameNoCase(extension.c_str(), program))
            return false;
    return true;
}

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
            } else if (!IsOpenableDocument(location)) {
                // Only a document that is there is opened: a program or script named in a record would
                // run with the user's rights.
                std::snprintf(message, TEMP_STRING_SIZE,
                              "The document %s cannot be opened: it is not there or it is not a document.", location);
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
