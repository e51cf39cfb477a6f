// Building one SQL text piece by piece.  The text grows as far as it must: a statement is never cut, since
// a cut statement may still run and do something else than it says (an UPDATE that lost its WHERE).
#pragma once

#include <cstddef>
#include <string>

class TSqlText {
public:
    TSqlText() = default;
    TSqlText(const TSqlText&) = delete;
    TSqlText& operator=(const TSqlText&) = delete;

    TSqlText& Add(const char* text);
    TSqlText& Add(char c);
    // Appends a decimal number.
    TSqlText& AddNumber(long value);
    const char* Text() const { return text_.c_str(); }
    size_t Length() const { return text_.size(); }
    void Clear() { text_.clear(); }

private:
    std::string text_;
};

// A temporary buffer of the pool for one column value, given back on destruction.
class TTempText {
public:
    TTempText();
    ~TTempText();
    TTempText(const TTempText&) = delete;
    TTempText& operator=(const TTempText&) = delete;
    char* Buffer() { return buffer_; }

private:
    char* buffer_;
};

// Shows the system's wait cursor for the length of a database operation and puts the previous one back.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    void* previous_;
};

namespace korvel {
// Removes and dispatches every window message waiting in the thread's queue.
void DispatchWaitingMessages();

// The window that has the keyboard focus (owner of a message box), or null.
void* FocusWindow();
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
