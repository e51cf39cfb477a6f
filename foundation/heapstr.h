// Text ownership, scratch buffers and fatal errors: the smallest layer every other part stands on.
//
// A text member is a char pointer holding null (never assigned), EmptyString (the one shared empty text,
// never written or released) or a heap copy owned by the object.  Scratch text comes from a pool of
// 20 buffers of TEMP_STRING_SIZE characters, taken and given back within one function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

constexpr int TEMP_STRING_SLOTS = 20;
constexpr int TEMP_STRING_SIZE = 8192;

// The shared empty text.  Never write through it.
extern char* const EmptyString;

// Shows "ERROR" with the two texts joined (at most 199 characters) and ends the program with exit code 1.
void FatalError(const char* first, const char* second);
// The same message captioned "WARNING"; returns the message box's answer.
int ShowWarning(const char* first, const char* second);

void DupString(char** target, const char* text);
// Releases a heap copy and leaves null; null and EmptyString are left as they are.  Inline: a list's row
// loader clears every cell of the record it fills again, row after row.
inline void FreeString(char** target) {
    if (*target && **target) {
        std::free(*target);
        *target = nullptr;
    }
}
void AssignString(char** target, const char* text);

void TakeTempString(char** buffer);
void ReleaseTempString(char** buffer);
namespace korvel {
// Frees every pool buffer; only at program end, when nothing holds one.
void FreeTempStrings();
} // namespace korvel

// Copies `source` with its terminator; returns the terminator written, so texts can be built piece by piece.
char* CopyReturnEnd(char* destination, const char* source);
namespace korvel {
// The same, bounded: at most `room` - 1 characters are written before the terminator (room counts from
// `destination`); a cut copy still ends in a terminator.  Returns the terminator written.
char* CopyReturnEndN(char* destination, const char* source, size_t room);

// The first and the last sizeof(TWord) of n bytes (n at least that many, at most twice that many) moved as
// two words: both loads come before the first store, so the source may overlap the destination.
template <typename TWord> inline void MoveHeadAndTail(char* destination, const char* source, size_t n) {
    TWord head, tail;
    std::memcpy(&head, source, sizeof head);
    std::memcpy(&tail, source + n - sizeof tail, sizeof tail);
    std::memcpy(destination, &head, sizeof head);
    std::memcpy(destination + n - sizeof tail, &tail, sizeof tail);
}
struct TSixteenBytes {
    uint64_t low, high;
};

// memmove of 1 to 32 bytes by whole words, the last ones overlapping the first.  The cells of a list's rows
// take texts of a few characters, for which a library call costs more than the copy, under wine most of all.
inline void MoveShortBytes(char* destination, const char* source, size_t n) {
    if (n >= 16) {
        MoveHeadAndTail<TSixteenBytes>(destination, source, n);
    } else if (n >= 8) {
        MoveHeadAndTail<uint64_t>(destination, source, n);
    } else if (n >= 4) {
        MoveHeadAndTail<uint32_t>(destination, source, n);
    } else if (n > 0) {
        const char first = source[0], middle = source[n / 2], last = source[n - 1];
        destination[0] = first;
        destination[n / 2] = middle;
        destination[n - 1] = last;
    }
}
} // namespace korvel

// Copies `source` doubling every single quote (an SQL string literal's quoting); the destination holds
// twice the source length plus one.
char* CopyDoublingQuotes(char* destination, const char* source);
namespace korvel {
// The same, bounded by `room` characters including the terminator; a quote pair is never split.
char* CopyDoublingQuotesN(char* destination, const char* source, size_t room);
} // namespace korvel

// The SQL LIKE test: 0 when `text` matches `pattern` ("%" any run, "_" one character, case counts), else 1.
int SqlLikeMatch(const char* text, const char* pattern);

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
