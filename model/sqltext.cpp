#include "sqltext.h"

#include <cstdio>
#include <cstring>

#include "heapstr.h"

#ifdef _WIN32
#include <windows.h>
#endif

TSqlText::TSqlText() : buffer_(nullptr), end_(nullptr), overflow_(0) {
    TakeTempString(&buffer_);
    end_ = buffer_;
    *end_ = '\0';
}

TSqlText::~TSqlText() {
    ReleaseTempString(&buffer_);
}

TSqlText& TSqlText::Add(const char* text) {
    size_t room = TEMP_STRING_SIZE - Length();
    size_t n = text ? std::strlen(text) : 0;
    if (n >= room)
        overflow_ = 1;
    end_ = CopyReturnEndN(end_, text ? text : "", room);
    return *this;
}

TSqlText& TSqlText::Add(char c) {
    char one[2] = {c, '\0'};
    return Add(one);
}

TSqlText& TSqlText::AddNumber(long value) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", value);
    return Add(digits);
}

void TSqlText::Clear() {
    end_ = buffer_;
    *end_ = '\0';
    overflow_ = 0;
}

TTempText::TTempText() : buffer_(nullptr) {
    TakeTempString(&buffer_);
    buffer_[0] = '\0';
}

TTempText::~TTempText() {
    ReleaseTempString(&buffer_);
}

#ifdef _WIN32
TWaitCursor::TWaitCursor() : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
TWaitCursor::~TWaitCursor() {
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
