// The text functions of the expression language, FORMATSTRING among them.  Results keep at most 8191
// characters, the size of the evaluator's text buffers.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "asciitext.h"
#include "errstatus.h"
#include "exprlimits.h"
#include "expression.h"

namespace {

const size_t TextLimit = static_cast<size_t>(kExprTextLimit);

void SetLimitedText(TExprValue& value, std::string text) {
    if (text.size() > TextLimit)
        text.resize(TextLimit);
    value.SetText(text.c_str());
}

// LTRIM and RTRIM take line ends as well as blanks and tabs.
constexpr std::string_view TrimmedByExpressions = " \t\r\n";

int IllegalCall(const char* name) {
    SetExpressionError(215, name);
    return 0;
}

// Replaces `search` by `replacement` until the search text no longer occurs, starting again after every
// replacement, so a replacement may form a new occurrence that is replaced in turn.  When the replacement
// itself holds the search text that rule would never end (doubling quotes is the common case), so then
// each occurrence of the original text is replaced once, left to right.  An empty search text changes
// nothing.  The text never grows beyond the result limit, which bounds the work.
std::string ReplaceAll(std::string text, const std::string& search, const std::string& replacement) {
    if (search.empty())
        return text;
    if (replacement.find(search) != std::string::npos) {
        std::string result;
        size_t from = 0;
        for (size_t at; (at = text.find(search, from)) != std::string::npos; from = at + search.size()) {
            result.append(text, from, at - from);
            result += replacement;
            if (result.size() > TextLimit)
                return result;
        }
        result.append(text, from, std::string::npos);
        return result;
    }
    // No occurrence lies wholly before the last replacement's start, so each new search begins just
    // before it, where a new occurrence can have been formed.
    size_t from = 0;
    for (long rounds = 0; rounds < 10000000; ++rounds) {
        size_t at = text.find(search, from);
        if (at == std::string::npos)
            break;
        text.replace(at, search.size(), replacement);
        if (text.size() > TextLimit)
            text.resize(TextLimit);
        from = at >= search.size() - 1 ? at - (search.size() - 1) : 0;
    }
    return text;
}

// Reads a decimal number of a conversion in a format (width or precision), saturating.
size_t ReadFormatNumber(const char*& p) {
    size_t number = 0;
    while (*p >= '0' && *p <= '9') {
        if (number < TextLimit + 1)
            number = number * 10 + static_cast<size_t>(*p - '0');
        ++p;
    }
    return number;
}

} // namespace

// Fills a print format with text arguments.  Only "%s" (with the flag "-", a width and a precision) and
// "%%" are conversions here; every other conversion, and a "%s" beyond the given arguments, is copied
// as written, so a model text can never make the formatter read anything but the given texts.
std::string korvel::FormatWithTexts(const char* format, const char* const* arguments, int count) {
    std::string out;
    int next = 0;
    for (const char* p = format; *p != '\0' && out.size() < TextLimit;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* start = p++;
        bool leftAlign = false;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
            leftAlign |= *p++ == '-';
        size_t width = ReadFormatNumber(p);
        bool hasPrecision = false;
        size_t precision = 0;
        if (*p == '.') {
            ++p;
            hasPrecision = true;
            precision = ReadFormatNumber(p);
        }
        if (*p == 's' && next < count) {
            ++p;
            std::string text = arguments[next++];
            if (hasPrecision && text.size() > precision)
                text.resize(precision);
            size_t pad = width > text.size() ? width - text.size() : 0;
            if (pad > TextLimit)
                pad = TextLimit;
            if (!leftAlign)
                out.append(pad, ' ');
            out += text;
            if (leftAlign)
                out.append(pad, ' ');
        } else {
            if (*p != '\0')
                ++p;
            out.append(start, static_cast<size_t>(p - start));
        }
    }
    if (out.size() > TextLimit)
        out.resize(TextLimit);
    return out;
}

int TExpression::FormatString(TDBRecord* record, TExprNode* node, TExprValue& value) {
    TExprNode* argument = node->right.child;
    TExprValue format;
    if (!EvaluateNode(record, argument, format))
        return 0;
    TExprValue texts[3];
    int count = 0;
    for (argument = argument->next; argument != nullptr && count < 3; argument = argument->next) {
        if (!EvaluateNode(record, argument, texts[count])) {
            // A further argument that fails ends the list; the evaluation itself goes on.
            ExpressionErrorStatus.Clear();
            break;
        }
        ++count;
    }
    if (count == 0) {
        value.SetText(format.AsText());
        return 1;
    }
    const char* arguments[3];
    for (int i = 0; i < count; ++i)
        arguments[i] = texts[i].AsText();
    SetLimitedText(value, FormatWithTexts(format.AsText(), arguments, count));
    return 1;
}

int TExpression::TextFunction(TDBRecord* record, TExprNode* node, TExprValue& value) {
    const int row = node->op;
    if (row == ExprFnFormatString)
        return FormatString(record, node, value);
    if (row == ExprFnConcat) {
        std::string joined;
        for (TExprNode* argument = node->right.child; argument != nullptr; argument = argument->next) {
            TExprValue part;
            if (!EvaluateNode(record, argument, part))
                return 0;
            if (joined.size() < TextLimit)
                joined += part.AsText();
        }
        SetLimitedText(value, joined);
        return 1;
    }
    TExprValue args[4];
    if (!EvaluateArguments(record, node, args, 4))
        return 0;
    const int count = node->value.integer;
    std::string s = args[0].AsText();
    const long long length = static_cast<long long>(s.size());
    switch (row) {
    case ExprFnAscii:
        value.SetInteger(static_cast<signed char>(s.empty() ? 0 : s[0]));
        return 1;
    case ExprFnChar: {
        char text[2] = {static_cast<char>(args[0].AsInteger() & 0xFF), '\0'};
        value.SetText(text);
        return 1;
    }
    case ExprFnInsert: {
        long long p = args[1].AsInteger(), n = args[2].AsInteger();
        if (p < 1 || n < 0)
            return IllegalCall("INSERT");
        std::string t = args[3].AsText();
        if (p > length) {
            SetLimitedText(value, s + t);
            return 1;
        }
        std::string result = s.substr(0, static_cast<size_t>(p - 1)) + t;
        if (p - 1 + n < length)
            result += s.substr(static_cast<size_t>(p - 1 + n));
        SetLimitedText(value, result);
        return 1;
    }
    case ExprFnLeft:
    case ExprFnRight: {
        long long n = args[1].AsInteger();
        if (n < 0)
            return IllegalCall(row == ExprFnLeft ? "LEFT" : "RIGHT");
        if (n < length)
            s = row == ExprFnLeft ? s.substr(0, static_cast<size_t>(n))
                                  : s.substr(static_cast<size_t>(length - n));
        SetLimitedText(value, s);
        return 1;
    }
    case ExprFnLtrim:
        SetLimitedText(value, std::string(TrimStart(s, TrimmedByExpressions)));
        return 1;
    case ExprFnRtrim:
        SetLimitedText(value, std::string(TrimEnd(s, TrimmedByExpressions)));
        return 1;
    case ExprFnLength:
        value.SetInteger(static_cast<int32_t>(length));
        return 1;
    case ExprFnLocate: {
        long long from = 1;
        if (count >= 3) {
            from = args[2].AsInteger();
            if (from < 1)
                return IllegalCall("LOCATE");
            if (from > length) {
                value.SetInteger(0);
                return 1;
            }
        }
        size_t at = s.find(args[1].AsText(), static_cast<size_t>(from - 1));
        value.SetInteger(at == std::string::npos ? 0 : static_cast<int32_t>(at + 1));
        return 1;
    }
    case ExprFnLcase:
    case ExprFnUcase:
        for (char& c : s)
            c = row == ExprFnLcase ? AsciiLower(c) : AsciiUpper(c);
        SetLimitedText(value, s);
        return 1;
    case ExprFnRepeat: {
        long long n = args[1].AsInteger();
        if (n < 0)
            return IllegalCall("REPEAT");
        std::string result;
        for (long long i = 0; i < n && !s.empty() && result.size() < TextLimit; ++i)
            result += s;
        SetLimitedText(value, result);
        return 1;
    }
    case ExprFnReplace:
        SetLimitedText(value, ReplaceAll(s, args[1].AsText(), args[2].AsText()));
        return 1;
    case ExprFnSubstring: {
        long long p = args[1].AsInteger(), n = args[2].AsInteger();
        if (p < 1 || n < 0)
            return IllegalCall("SUBSTRING");
        SetLimitedText(value, p > length ? std::string()
                                         : s.substr(static_cast<size_t>(p - 1), static_cast<size_t>(n)));
        return 1;
    }
    default:
        return 0;
    }
}
