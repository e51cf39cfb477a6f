#include "docpath.h"

#include <string_view>

#include "asciitext.h"

namespace report {

namespace {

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

bool IsDriveLetter(char c) {
    return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z';
}

// The length of a prefix that hands the rest of the path to the object manager as it stands: "\\?\" and
// "\\.\" (Win32's device paths) and "\??\" (the NT name of the same folder), with either slash.  0 when
// the path has none.
size_t ObjectPathPrefix(const std::string& text) {
    if (text.size() < 4 || !IsSeparator(text[0]) || !IsSeparator(text[3]))
        return 0;
    bool device = IsSeparator(text[1]) && (text[2] == '?' || text[2] == '.');
    bool ntFolder = text[1] == '?' && text[2] == '?';
    return device || ntFolder ? 4 : 0;
}

} // namespace

const char* const DEFAULT_DOCUMENT_TYPES =
    "pdf,doc,docx,xls,xlsx,odt,ods,txt,csv,rtf,htm,html,jpg,jpeg,png,gif,bmp,tif";

TDocumentPath CheckDocumentPath(const char* path, const std::string& types, const std::string& servers) {
    std::string text = path ? path : "";
    // A prefixed path is judged by the path it names: "C:\..." as a drive path, "UNC\host\share\..." as
    // "\\host\share\...".  Whatever else it names (a pipe, a disk, a volume by its id, GLOBALROOT's
    // devices, among them the redirector that reaches other hosts) is no document on this computer.
    if (size_t prefix = ObjectPathPrefix(text)) {
        std::string named = text.substr(prefix);
        if (named.size() >= 4 && SameNoCase(std::string_view(named).substr(0, 3), "UNC") &&
            IsSeparator(named[3]))
            text = "\\\\" + named.substr(4);
        else if (named.size() >= 3 && IsDriveLetter(named[0]) && named[1] == ':' && IsSeparator(named[2]))
            text = named;
        else
            return TDocumentPath::RemoteNotAllowed;
    }
    // Remote: two separators first ("\\host\share", "//host"); a device path left here ("\\?", "\\.") is
    // refused as no host.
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
        if (text[i] == ':' && !(i == 1 && IsDriveLetter(text[0])))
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

} // namespace report
