#include "sqltext.h"

#include <cstring>

#include "heapstr.h"

#ifdef _WIN32
#include <windows.h>
#endif

TSqlText& TSqlText::Add(const char* text) {
    if (text)
        text_ += text;
    return *this;
}

TSqlText& TSqlText::Add(char c) {
    text_ += c;
    return *this;
}

TSqlText& TSqlText::AddNumber(long value) {
    text_ += std::to_string(value);
    return *this;
}

TTempText::TTempText() : buffer_(nullptr) {
    TakeTempString(&buffer_);
    buffer_[0] = '\0';
}

TTempText::~TTempText() {
    ReleaseTempString(&buffer_);
}

#ifdef _WIN32
namespace {
// Record operations nest (an insert tests existence, checks parents, refreshes them): only the outermost
// one changes the cursor, each change being a call into the window system that costs more than a row.
thread_local int waitDepth = 0;
} // namespace

TWaitCursor::TWaitCursor() : previous_(nullptr) {
    // The shared hourglass is loaded once: every load asks the window system again.
    static const HCURSOR hourglass = LoadCursor(nullptr, IDC_WAIT);
    if (waitDepth++ == 0)
        previous_ = SetCursor(hourglass);
}
TWaitCursor::~TWaitCursor() {
    if (--waitDepth == 0)
        SetCursor(static_cast<HCURSOR>(previous_));
}

void korvel::DispatchWaitingMessages() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
void* korvel::FocusWindow() {
    return GetFocus();
}
#else
void* korvel::FocusWindow() {
    return nullptr;
}
TWaitCursor::TWaitCursor() : previous_(nullptr) {}
TWaitCursor::~TWaitCursor() { (void)previous_; }  // no cursor to put back without a window system
void korvel::DispatchWaitingMessages() {}
#endif
