/*
 * Provides heap strings, a fixed pool of temporary buffers, message boxes, string copying and a
 * LIKE matcher. DupString gives the shared EmptyString for empty text, so AssignString frees only
 * a non-empty old value. Pool buffers are made on first need, reused after ReleaseTempString and
 * freed together by FreeTempStrings. Running out of memory or slots ends in FatalError.
 */
#include "heapstr.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "seams.h"

namespace {

char emptyText[1] = {'\0'};

struct TTempStringSlot {
    char* Buffer;
    int InUse;
};

TTempStringSlot TTempStringPool[TEMP_STRING_SLOTS];


void JoinMessage(char* out, const char* first, const char* second) {
    // 199 characters and the terminator.
    size_t n = 0;
    for (const char* part : {first, second}) {
        for (const char* p = part ? part : ""; *p && n < 199; ++p) out[n++] = *p;
    }
    out[n] = '\0';
}

// Pool buffers are made with malloc; an exhausted heap here is as fatal as an exhausted pool.
char* NewBuffer(size_t size) {
    char* p = static_cast<char*>(std::malloc(size));
    if (!p) {
        FatalError("Out of memory", "");
        std::abort();  // only reached when a test's fatal-exit replacement returns
    }
    return p;
}

}  // namespace

char* const EmptyString = emptyText;

void FatalError(const char* first, const char* second) {
    char message[200];
    JoinMessage(message, first, second);
    AppMessageBox(nullptr, message, "ERROR", AppBoxOk | AppBoxIconError);
    AppFatalExit(1);
}

int ShowWarning(const char* first, const char* second) {
    char message[200];
    JoinMessage(message, first, second);
    return AppMessageBox(nullptr, message, "WARNING", AppBoxOk | AppBoxIconWarning);
}

// Overwrites `*target` without freeing what it held; AssignString is the form that replaces an old
// value.
void DupString(char** target, const char* text) {
    if (!text || !*text) {
        *target = EmptyString;
        return;
    }
    size_t n = std::strlen(text) + 1;
    char* copy = NewBuffer(n);
    std::memcpy(copy, text, n);
    *target = copy;
}

// `*target` is read first, so it must be null, EmptyString or a heap string of its own.
void AssignString(char** target, const char* text) {
    if (*target && **target) std::free(*target);
    DupString(target, text);
}

void TakeTempString(char** buffer) {
    int freeWithBuffer = -1, withoutBuffer = -1;
    // Counting down leaves the lowest index of each kind. A free slot that already has a buffer is
    // preferred, so the heap is used only when none can be reused.
    for (int i = TEMP_STRING_SLOTS - 1; i >= 0; --i) {
        if (!TTempStringPool[i].Buffer)
            withoutBuffer = i;
        else if (!TTempStringPool[i].InUse)
            freeWithBuffer = i;
    }
    int slot = freeWithBuffer;
    if (slot < 0 && withoutBuffer >= 0) {
        slot = withoutBuffer;
        TTempStringPool[slot].Buffer = NewBuffer(TEMP_STRING_SIZE);
    }
    if (slot < 0) {
        FatalError("Too many temporary strings allocated", "");
        *buffer = nullptr;
        return;
    }
    TTempStringPool[slot].InUse = 1;
    // A reused buffer still holds its last user's text.
    TTempStringPool[slot].Buffer[0] = '\0';
    *buffer = TTempStringPool[slot].Buffer;
}

void ReleaseTempString(char** buffer) {
    for (int i = 0; i < TEMP_STRING_SLOTS; ++i) {
        // Slots are matched by address, so the caller must pass the pointer it was given, not one
        // moved along the buffer.
        if (TTempStringPool[i].Buffer == *buffer) {
            TTempStringPool[i].InUse = 0;
            *buffer = nullptr;
            return;
        }
    }
    FatalError("Temporary string buffer not located", "");
}

void korvel::FreeTempStrings() {
    for (TTempStringSlot& slot : TTempStringPool) {
        // Buffers still in use are freed too, so no pointer from the pool may be used after this.
        // The reset slots can be filled again.
        std::free(slot.Buffer);
        slot = TTempStringSlot{nullptr, 0};
    }
}

// Returns the position of the terminator, so that the next piece can be appended there without a
// search.
char* CopyReturnEnd(char* destination, const char* source) {
    while ((*destination = *source++) != '\0') ++destination;
    return destination;
}

// `room` counts the terminator: "abcdef" with a room of 4 becomes "abc". A room of 0 writes
// nothing.
char* korvel::CopyReturnEndN(char* destination, const char* source, size_t room) {
    if (room == 0) return destination;
    while (room > 1 && *source) {
        *destination++ = *source++;
        --room;
    }
    *destination = '\0';
    return destination;
}

// The destination needs up to twice the source length plus one, as each quote takes two places.
char* CopyDoublingQuotes(char* destination, const char* source) {
    for (; *source; ++source) {
        if (*source == '\'') *destination++ = '\'';
        *destination++ = *source;
    }
    *destination = '\0';
    return destination;
}

char* korvel::CopyDoublingQuotesN(char* destination, const char* source, size_t room) {
    if (room == 0) return destination;
    for (; *source; ++source) {
        size_t need = (*source == '\'') ? 2 : 1;
        // Keeps one place for the terminator and never splits a doubled quote: with a room of 2, a
        // quote needs 2 and the copy stops before it.
        if (need >= room) break;
        if (*source == '\'') *destination++ = '\'';
        *destination++ = *source;
        room -= need;
    }
    *destination = '\0';
    return destination;
}

// Returns 0 for a match and 1 for none; the comparison is case-sensitive.
int SqlLikeMatch(const char* text, const char* pattern) {
    // Greedy walk that returns to the last "%" on a mismatch: the same answers as trying every split
    // recursively, in time proportional to text length times pattern length, so a hostile pattern such
    // as "%a%a%a...b" cannot stall the program.
    const char* resumePattern = nullptr;  // pattern just after the last "%"
    const char* resumeText = nullptr;     // text position that "%" currently swallows up to
    while (*text) {
        if (*pattern == '%') {
            while (*pattern == '%') ++pattern;
            // A "%" at the end of the pattern takes all the remaining text.
            if (!*pattern) return 0;
            resumePattern = pattern;
            resumeText = text;
        } else if (*pattern && (*pattern == '_' || *pattern == *text)) {
            ++pattern;
            ++text;
        } else if (resumePattern) {
            // "aab" against "%ab" fails at its second character, so "%" swallows one "a" and the
            // match starts again at "ab", which succeeds.
            pattern = resumePattern;
            text = ++resumeText;
        } else {
            return 1;
        }
    }
    while (*pattern == '%') ++pattern;
    // With the text used up, only "%" can still match; anything else left in the pattern is a
    // mismatch.
    return *pattern ? 1 : 0;
}
