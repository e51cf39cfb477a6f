#include "uploadfields.h"

#include <cstring>

#include "numbers.h"

namespace report {

namespace {

int SplitAt(char delimiter, char* field, const char* line, int start, int capacity) {
    int copied = 0;
    // Only the part up to `start` is measured: taking the fields of a long line one after another stays
    // in step with the line rather than measuring it whole for every field.
    if (start < 0 || std::memchr(line, '\0', static_cast<size_t>(start)) != nullptr) {
        if (capacity > 0)
            field[0] = '\0';
        return static_cast<int>(std::strlen(line));
    }
    bool quoted = false;
    int at = start;
    for (; line[at]; ++at) {
        char c = line[at];
        if (c == delimiter && !quoted)
            break;
        if (c == '"') {
            if (!quoted) {
                // What came before the opening quote is not part of the value.
                quoted = true;
                copied = 0;
                continue;
            }
            if (line[at + 1] == '"') {
                // A doubled quote inside quotes stands for one quote.
                ++at;
            } else {
                quoted = false;
                continue;
            }
        }
        if (copied < capacity - 1)
            field[copied++] = c;
    }
    if (capacity > 0)
        field[copied] = '\0';
    return at;
}

} // namespace

int SplitCsvField(char* field, const char* line, int start, int capacity) {
    return SplitAt(',', field, line, start, capacity);
}

int SplitAtPoint(char* field, const char* line, int start, int capacity) {
    return SplitAt('.', field, line, start, capacity);
}

void TrimTextField(char* field) {
    size_t length = std::strlen(field);
    while (length > 0 && (field[length - 1] == ' ' || field[length - 1] == '\t' || field[length - 1] == '\n'))
        field[--length] = '\0';
}

std::string TCsvFields::Next() {
    // A field is never longer than the rest of its line.
    const size_t rest = next_ >= 0 && static_cast<size_t>(next_) < line_.size() ? line_.size() - next_ : 0;
    std::string field(rest + 1, '\0');
    next_ = SplitCsvField(field.data(), line_.c_str(), next_, static_cast<int>(field.size())) + 1;
    return field.c_str();
}

std::string TCsvFields::NextText() {
    return TrimmedField(Next());
}

std::string TrimmedField(const std::string& field) {
    std::string text = field;
    TrimTextField(text.data());
    return text.c_str();
}

bool BlankLine(const std::string& line) {
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

namespace {

// The field without the LF the last field of a line keeps.
std::string WithoutLineEnd(const std::string& field) {
    size_t end = field.find_last_not_of("\r\n");
    return end == std::string::npos ? std::string() : field.substr(0, end + 1);
}

} // namespace

bool FileNumber(const std::string& field, double& value) {
    return TypedNumber(WithoutLineEnd(field).c_str(), value);
}

bool FileWholeNumber(const std::string& field, long& value) {
    return TypedWholeNumber(WithoutLineEnd(field).c_str(), value);
}

bool FileDisplayedNumber(const std::string& field, double& value) {
    std::string text = WithoutLineEnd(field);
    size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        value = 0; // the blank printed for a zero
        return true;
    }
    text = text.substr(first, last - first + 1);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = text.substr(1, text.size() - 2);
    }
    // Commas only between groups of three digits of the whole part.
    size_t point = text.find('.');
    std::string whole = text.substr(0, point), plain;
    size_t groupStart = (!whole.empty() && (whole[0] == '-' || whole[0] == '+')) ? 1 : 0;
    size_t comma = whole.find(',');
    if (comma != std::string::npos) {
        if (comma == groupStart || comma - groupStart > 3)
            return false;
        for (size_t at = comma; at != std::string::npos; at = whole.find(',', at + 1)) {
            size_t next = whole.find(',', at + 1);
            size_t end = next == std::string::npos ? whole.size() : next;
            if (end - at - 1 != 3)
                return false;
        }
    }
    for (char c : whole)
        if (c != ',')
            plain += c;
    if (point != std::string::npos) {
        if (text.find(',', point) != std::string::npos)
            return false;
        plain += text.substr(point);
    }
    double read = 0;
    if (plain.find_first_of("()") != std::string::npos || !TypedNumber(plain.c_str(), read))
        return false;
    value = negative ? -read : read;
    return true;
}

std::string NotANumber(const char* label, const std::string& text) {
    return std::string(label) + " \"" + text + "\" is not a number; the line was not read";
}

bool ReadNumberField(const std::string& field, const char* label, double& value, TLineVerdict& verdict) {
    if (FileNumber(field, value))
        return true;
    verdict = TLineVerdict::Refuse(NotANumber(label, WithoutLineEnd(field)));
    return false;
}

bool ReadWholeNumberField(const std::string& field, const char* label, long& value, TLineVerdict& verdict) {
    if (FileWholeNumber(field, value))
        return true;
    verdict = TLineVerdict::Refuse(NotANumber(label, WithoutLineEnd(field)));
    return false;
}

} // namespace report
