// The open/save-file dialog record that the program's file pickers start from.
#include <cstring>

#include "windowpieces.h"

namespace {

// The filter in the dialog's form: parts separated by null characters, the list ended by two.  Shared by
// all records, as a file dialog is shown one at a time.  Up to 255 characters of the filter are kept.
constexpr size_t FILTER_ROOM = 255 + 2;
// The longest file name the dialog is offered, however large the caller's buffer.
constexpr DWORD FILE_NAME_ROOM = 1024;
char FilterList[FILTER_ROOM];

// Copies the "|"-separated filter, turning every "|" into a null character.  A filter too long for the room
// is cut after its last complete description/pattern pair that fits, and the list always ends with two null
// characters, whether or not the caller wrote the closing "||".
void MakeFilterList(const char* filter) {
    std::memset(FilterList, 0, sizeof(FilterList));
    size_t length = std::strlen(filter);
    size_t room = FILTER_ROOM - 2; // two terminators
    size_t keep = length;
    if (length > room) {
        // Cut at the end of a pair: after an even-numbered "|" (the one that ends a pattern).
        keep = 0;
        int separators = 0;
        for (size_t i = 0; i < room; ++i) {
            if (filter[i] == '|' && (++separators % 2) == 0)
                keep = i;
        }
    }
    for (size_t i = 0; i < keep; ++i)
        FilterList[i] = filter[i] == '|' ? '\0' : filter[i];
}

} // namespace

OPENFILENAMEA* NewOpenFileName(HWND owner, const char* filter, DWORD flags, char* fileName,
                               DWORD fileNameSize, const char* title) {
    auto* record = new OPENFILENAMEA{};
    record->lStructSize = sizeof(OPENFILENAMEA);
    record->hwndOwner = owner;
    if (filter) {
        MakeFilterList(filter);
        record->lpstrFilter = FilterList;
    }
    record->nFilterIndex = 1;
    record->lpstrFile = fileName;
    // Never more than the caller's buffer holds: the dialog writes the chosen name up to this size.
    record->nMaxFile = !fileName ? 0 : fileNameSize < FILE_NAME_ROOM ? fileNameSize : FILE_NAME_ROOM;
    record->lpstrInitialDir = nullptr;
    record->lpstrTitle = title;
    // The program finds its dump files, the field-values file and the SQL spy's log in the current folder,
    // the model's: a folder browsed to in the dialog must not become the current one.
    record->Flags = flags | OFN_NOCHANGEDIR;
    return record;
}
