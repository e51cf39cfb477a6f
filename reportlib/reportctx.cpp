/*
 * Holds the texts, named values and progress lines of one report run as heap strings in linked
 * lists that the context owns, and works out where the run's files go. SetOutputName leads to
 * MakeOutputPaths, which fills the output directory and base name; ClaimOutputPaths compares these
 * with other running contexts, and OutputPathWith builds further file names from them, so the
 * paths have to be made before either is called. Contexts that have claimed a page share one list
 * of pointers until their destructors run. Progress lines are formatted into a temporary string,
 * copied into the line list and then shown in the window.
 */
#include "asciitext.h"
#include "reportctx.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "heapstr.h"
#include "pagefiles.h"
#include "paths.h"
#include "reportctx_platform.h"

namespace report {

char HelpEnquiryAddress[128] = "";

namespace {
// Contexts whose run has claimed its page: a second run of the same report must not open the same files.
std::vector<TReportContext*> claimedContexts;

// Formats into a temporary text; the count, negative when formatting failed.
int FormatTemp(char* text, const char* format, va_list args) {
    // A text longer than the temporary string is cut, yet vsnprintf still returns its full length,
    // so the count can exceed what was kept.
    return std::vsnprintf(text, TEMP_STRING_SIZE, format, args);
}
}  // namespace

TReportContext::TReportContext(const char* title, const char* heading) {
    Clear();
    DupString(&Title, title);
    DupString(&Heading, heading);
}

TReportContext::TReportContext() {
    Clear();
}

void TReportContext::Clear() {
    // These members start at the shared EmptyString, not null, so they can be read as text before
    // anything is assigned.
    OutputName = EmptyString;
    Heading = EmptyString;
    OutputDirectory = EmptyString;
    OutputBaseName = EmptyString;
}

TReportContext::~TReportContext() {
    // The window goes first, because its procedure keeps a pointer to this context and paints from
    // OutputLines, which is freed below.
    DestroyOutputWindow(OutputWindow);
    // ClaimOutputPaths reads through the pointers in the list, so a dying context has to leave it.
    if (claimed)
        std::erase(claimedContexts, this);
    FreeString(&Title);
    FreeString(&OutputName);
    FreeString(&Heading);
    FreeString(&OutputDirectory);
    FreeString(&OutputBaseName);
    while (Values) {
        TNamedValue* value = Values;
        // Unlinking moves the list head on, which is what ends the loop. The cast needs TListLink
        // to stay the first base of the item type.
        ListUnlink(reinterpret_cast<TListLink**>(&Values), value);
        FreeString(&value->Name);
        FreeString(&value->Value);
        delete value;
    }
    while (OutputLines) {
        TOutputLine* line = OutputLines;
        ListUnlink(reinterpret_cast<TListLink**>(&OutputLines), line);
        FreeString(&line->Text);
        delete line;
    }
}

TNamedValue* TReportContext::FindValue(const char* name) {
    for (TNamedValue* value = Values; value; value = static_cast<TNamedValue*>(value->Next))
        if (SameNoCase(value->Name, name ? name : ""))
            return value;
    return nullptr;
}

void TReportContext::SetValue(const char* name, const char* text) {
    // An existing name has its text replaced in place, which keeps names unique in the list.
    if (TNamedValue* value = FindValue(name)) {
        AssignString(&value->Value, text);
        return;
    }
    TNamedValue* value = new TNamedValue();
    DupString(&value->Name, name);
    DupString(&value->Value, text);
    ListAppend(reinterpret_cast<TListLink**>(&Values), value);
}

void TReportContext::SetValueDouble(const char* name, double number) {
    // "%f" writes large numbers out in full: the largest double needs 309 digits, a point, 6
    // decimals and perhaps a sign, 317 characters in all.
    char text[400];
    std::snprintf(text, sizeof text, "%f", number);
    SetValue(name, text);
}

void TReportContext::SetValueLong(const char* name, long number) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", number);
    SetValue(name, text);
}

void TReportContext::SetValueInt(const char* name, int number) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", number);
    SetValue(name, text);
}

const char* TReportContext::GetValue(const char* name) {
    TNamedValue* value = FindValue(name);
    return value && value->Value ? value->Value : EmptyString;
}

int TReportContext::GetValueInt(const char* name, int& number) {
    TNamedValue* value = FindValue(name);
    // atoi reads leading digits and stops at the first other character: "12 pcs" gives 12, "pcs"
    // gives 0. A result of 0 therefore doesn't show whether the name exists; FindValue does.
    number = value ? std::atoi(value->Value) : 0;
    return number;
}

long TReportContext::GetValueLong(const char* name, long& number) {
    TNamedValue* value = FindValue(name);
    number = value ? std::atol(value->Value) : 0;
    return number;
}

double TReportContext::GetValueDouble(const char* name, double& number) {
    TNamedValue* value = FindValue(name);
    number = value ? std::atof(value->Value) : 0;
    return number;
}

void TReportContext::SetOutputName(char* pathBuffer, const char* outputName) {
    AssignString(&OutputName, outputName);
    MakeOutputPaths(pathBuffer);
}

void TReportContext::MakeOutputPaths(char* pathBuffer) {
    char* folder = nullptr;
    TakeTempString(&folder);
    ReportFolder(folder, TEMP_STRING_SIZE);
    // The directory is stored before the branch below, where AbsolutePath resolves the output name
    // against it.
    AssignString(&OutputDirectory, folder);
    // The folder must exist by now, since UniqueReportFile creates a file in it.
    CreateReportFolder(folder);
    EnsurePageFiles(folder);
    if (OutputName && *OutputName) {
        std::snprintf(pathBuffer, TEMP_STRING_SIZE, "%s.htm", AbsolutePath(OutputName, OutputDirectory));
    } else {
        UniqueReportFile(folder, pathBuffer, TEMP_STRING_SIZE);
    }
    // The base name runs from the last backslash to the first dot after it; the extension becomes htm.
    char* name = std::strrchr(pathBuffer, '\\');
    name = name ? name + 1 : pathBuffer;
    // With the output name "sales" the path ends in "sales.htm": the cut leaves "sales" as base
    // name, and the extension is then written back. A unique file "Kor1A.tmp" gives base name
    // "Kor1A" and page "Kor1A.htm".
    char* dot = std::strchr(name, '.');
    if (dot) {
        *dot = '\0';
        AssignString(&OutputBaseName, name);
        std::snprintf(dot, static_cast<size_t>(TEMP_STRING_SIZE - (dot - pathBuffer)), ".htm");
    } else {
        AssignString(&OutputBaseName, name);
        // strncat's limit excludes the terminating zero, hence the extra 1 taken off the room
        // left.
        std::strncat(pathBuffer, ".htm", static_cast<size_t>(TEMP_STRING_SIZE) - std::strlen(pathBuffer) - 1);
    }
    ReleaseTempString(&folder);
}

void TReportContext::ClaimOutputPaths(char* pathBuffer) {
    // A copy, because SetOutputName replaces OutputName in the loop. Building on the first name
    // gives "sales_2", then "sales_3", not "sales_2_3".
    std::string base = OutputName ? OutputName : "";
    for (int n = 2;; ++n) {
        bool taken = false;
        for (TReportContext* other : claimedContexts)
            if (other != this && SameNoCase(other->OutputBaseName, OutputBaseName) &&
                SameNoCase(other->OutputDirectory, OutputDirectory))
                taken = true;
        if (!taken)
            break;
        std::string name = base + "_" + std::to_string(n);
        SetOutputName(pathBuffer, name.c_str());
    }
    // The flag keeps a context that claims again from being listed twice; the destructor erases it
    // by the same flag.
    if (!claimed) {
        claimedContexts.push_back(this);
        claimed = true;
    }
}

const char* TReportContext::OutputPathWith(const char* extension) {
    // One buffer serves all contexts: the next call overwrites the path, so use or copy it before
    // then.
    static char path[TEMP_STRING_SIZE];
    std::snprintf(path, sizeof path, "%s%s", AbsolutePath(OutputBaseName, OutputDirectory), extension);
    return path;
}

int TReportContext::Output(void* owner, const char* format, ...) {
    char* text = nullptr;
    TakeTempString(&text);
    va_list args;
    va_start(args, format);
    int count = FormatTemp(text, format, args);
    va_end(args);
    if (count >= 0) {
        TOutputLine* line = new TOutputLine();
        DupString(&line->Text, text);
        ListAppend(reinterpret_cast<TListLink**>(&OutputLines), line);
        ShowOutputLine(owner);
    }
    ReleaseTempString(&text);
    return count;
}

int TReportContext::AppendLog(void* owner, const char* format, ...) {
    (void)owner;
    // "a+" creates the log when it is missing and otherwise adds at its end. Opening comes before
    // the temporary string is taken, so the early return has nothing to release; its -1 looks the
    // same to the caller as a formatting failure.
    TBufferedFile* log = BufFOpen(OutputPathWith(".log"), "a+");
    if (!log)
        return -1;
    char* text = nullptr;
    TakeTempString(&text);
    va_list args;
    va_start(args, format);
    int count = FormatTemp(text, format, args);
    va_end(args);
    if (count >= 0) {
        BufFPutS(text, log);
        BufFPutS("\n", log);
    }
    BufFClose(log);
    ReleaseTempString(&text);
    return count;
}

}  // namespace report
