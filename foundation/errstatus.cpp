/*
 * Keeps data-layer errors as a code and a message, in a buffer each status object allocates once
 * and frees at its end. Store and SetFromTable write the message through CopyCut, which cuts long
 * text and ends it with a terminator. AnyErrorStatusSet looks only at the codes, not at the
 * messages.
 */
#include "errstatus.h"

#include <cstdlib>
#include <cstring>

TErrorStatus SqlErrorStatus;
TErrorStatus ExpressionErrorStatus;
TErrorStatus RecordErrorStatus;
TErrorStatus RecordListErrorStatus;

namespace {
constexpr size_t MaxText = ERROR_STATUS_TEXT_SIZE - 1;

// `out` needs max + 1 bytes; a null text gives an empty string.
void CopyCut(char* out, const char* text, size_t max) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > max) n = max;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}
}  // namespace

TErrorStatus::TErrorStatus() : code_(0), message_(static_cast<char*>(std::calloc(ERROR_STATUS_TEXT_SIZE, 1))) {
    Clear();
}

TErrorStatus::~TErrorStatus() {
    std::free(message_);
    message_ = nullptr;
}

void TErrorStatus::Clear() {
    code_ = 0;
    if (message_) message_[0] = '\0';
}

void TErrorStatus::SetCode(int code) {
    code_ = code;
    message_[0] = '\0';
}

void TErrorStatus::Store(int code, const char* text) {
    code_ = code;
    CopyCut(message_, text, MaxText);
}

void TErrorStatus::SetFromTable(int code, const TErrorTableEntry* table, const char* detail) {
    SetCode(code);
    if (code == ERROR_CODE_FROM_DETAIL) {
        CopyCut(message_, detail, MaxText);
        return;
    }
    if (code == 0) return;
    // A row with code 0 ends the table; a null table goes straight to the fallback text.
    for (const TErrorTableEntry* row = table; row && row->Code != 0; ++row) {
        if (row->Code != code) continue;
        const char* tail = detail ? detail : "";
        size_t tailLen = std::strlen(tail);
        // Two characters are set aside for ": ". A detail of 1000 characters leaves 1021 - 1000 =
        // 21 for the row's text; one of 1021 or more leaves none.
        if (tailLen > MaxText - 2) tailLen = MaxText - 2;
        // The row's text gives way so that the whole detail fits.
        size_t room = MaxText - 2 - tailLen;
        CopyCut(message_, row->Text, room);
        size_t n = std::strlen(message_);
        message_[n++] = ':';
        message_[n++] = ' ';
        std::memcpy(message_ + n, tail, tailLen);
        message_[n + tailLen] = '\0';
        return;
    }
    CopyCut(message_, "Unknown error message", MaxText);
}

int AnyErrorStatusSet() {
    const TErrorStatus* all[] = {&SqlErrorStatus, &RecordErrorStatus, &RecordListErrorStatus, &ExpressionErrorStatus};
    for (const TErrorStatus* s : all)
        if (!s->IsClear()) return 1;
    return 0;
}
