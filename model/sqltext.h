// Building one SQL text in a temporary buffer of the pool, piece by piece.  The text never runs past the
// buffer: an overlong text is cut (and then fails at the database), and Overflowed() tells.
#pragma once

#include <cstddef>

class TSqlText {
public:
    TSqlText();
    ~TSqlText();
    TSqlText(const TSqlText&) = delete;
    TSqlText& operator=(const TSqlText&) = delete;

    TSqlText& Add(const char* text);
    TSqlText& Add(char c);
    // Appends a decimal number.
    TSqlText& AddNumber(long value);
    const char* Text() const { return buffer_; }
    size_t Length() const { return static_cast<size_t>(end_ - buffer_); }
    int Overflowed() const { return overflow_; }
    void Clear();

private:
    char* buffer_;
    char* end_;
    int overflow_;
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
