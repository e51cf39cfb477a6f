// Recoverable errors of the data layer: a numeric code plus a readable message, kept in one of four
// process-wide status objects that dialogs show.
#pragma once

constexpr int ERROR_STATUS_TEXT_SIZE = 1024;  // 1023 characters and the terminator
constexpr int ERROR_CODE_FROM_DETAIL = 999;   // the message is the detail itself

struct TErrorTableEntry {
    int Code;
    const char* Text;
};

class TErrorStatus {
public:
    TErrorStatus();
    ~TErrorStatus();
    TErrorStatus(const TErrorStatus&) = delete;
    TErrorStatus& operator=(const TErrorStatus&) = delete;

    void Clear();
    void SetCode(int code);
    void SetText(int code, const char* text) {
        // Clearing a clear status is the common case (every record and list operation starts with it,
        // a list reading rows several times a row): inline, without a call.
        if (code == 0 && code_ == 0 && message_[0] == '\0' && (!text || !*text))
            return;
        Store(code, text);
    }
    // Message = the table row's text, ": ", the detail (cut to fit 1023 characters); code 999 takes the
    // detail as the message; code 0 leaves it empty; a code without a row gives "Unknown error message".
    void SetFromTable(int code, const TErrorTableEntry* table, const char* detail);
    int IsClear() const { return code_ == 0 ? 1 : 0; }
    int GetCode() const { return code_; }
    const char* GetMessage() const { return message_; }

private:
    void Store(int code, const char* text);

    int code_;
    char* message_;
};

extern TErrorStatus SqlErrorStatus;
extern TErrorStatus ExpressionErrorStatus;
extern TErrorStatus RecordErrorStatus;
extern TErrorStatus RecordListErrorStatus;

// 1 when any of the four holds a code.
int AnyErrorStatusSet();
