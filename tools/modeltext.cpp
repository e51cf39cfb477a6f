// The model text parser and the data-model file writer (see modeltext.h for the text form).
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "asciitext.h"
#include "dmdtags.h"
#include "modeltext.h"

namespace {

// One record of the model being built. Its own fields are encoded as soon as their line is read,
// so a field given twice is written twice; nested records stay apart because their count has to
// precede them in the file.
struct TRecord {
    TDmdRecordKind kind;
    std::string items;                // encoded tag-value items, in text order
    std::vector<TRecord> children[2]; // nested records by kind (see ChildKinds)
};

// The nested record kinds of each record kind, with the count tag and the record tag.
struct TChildKind {
    TDmdRecordKind kind;
    uint8_t countTag;
    uint8_t recordTag;
};

struct TChildKinds {
    int count;
    TChildKind kinds[3];
};

// The position of an entry is also the index into TRecord::children: attributes are 0 and
// relationships 1, which is where Parse stores them. Reordering the entries here alone would write
// records under the wrong tags. Kinds without nested records get a count of 0, which ends the
// recursion of WriteRecord.
TChildKinds ChildKinds(TDmdRecordKind kind) {
    switch (kind) {
    case DmdCodeList:
        return {1, {{DmdCodeListItem, DmdTagCodeListItemCount, DmdTagCodeListItem}}};
    case DmdEntity:
        return {2,
                {{DmdAttribute, DmdTagAttributeCount, DmdTagAttribute},
                 {DmdRelationship, DmdTagRelationshipCount, DmdTagRelationship}}};
    default:
        return {0, {}};
    }
}

class TModelText {
public:
    explicit TModelText(const std::string& source) : source_(source) {}

    bool Parse(std::istream& in);
    std::string Write() const;

private:
    // Returns false in every case, so that a caller can report and fail in one statement. The
    // first message wins and names the line Parse is on.
    bool Error(const std::string& message) {
        if (error_.empty())
            error_ = source_ + ":" + std::to_string(line_) + ": " + message;
        return false;
    }
    bool ParseValue(const std::string& text, std::string* value);
    bool Encode(TDmdValueType type, const std::string& value, std::string* out);
    bool AddField(TRecord* record, const std::string& field, const std::string& value);
    bool AddRaw(TRecord* record, const std::string& rest);
    static void WriteRecord(const TRecord& record, std::string* out);

public:
    std::string error_;

private:
    std::string source_;
    int line_ = 0;
    std::string magic_ = "PVDM1.";
    std::string filler_;
    TRecord model_{DmdModel, {}, {}};
    std::vector<TRecord> codelists_, entities_, options_;
    // The record that field and raw lines go into, at first the model itself. As it points into
    // this object, a copied TModelText would still write into the original.
    TRecord* current_ = &model_;
};

// Lines of the description may end in CR LF.
std::string TrimLine(std::string_view s) {
    return std::string(Trim(s, " \t\r"));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An unquoted value is taken as it stands, backslashes included; escapes count only inside quotes.
// Quotes also keep the outer blanks that trimming would remove. A quoted text succeeds only if its
// closing quote is the last character.
bool TModelText::ParseValue(const std::string& text, std::string* value) {
    std::string t = TrimLine(text);
    if (t.empty() || t[0] != '"') {
        *value = t;
        return true;
    }
    value->clear();
    for (size_t i = 1; i < t.size(); i++) {
        char c = t[i];
        if (c == '"') {
            if (i + 1 != t.size())
                return Error("text after the closing quote");
            return true;
        }
        if (c != '\\') {
            value->push_back(c);
            continue;
        }
        // A backslash at the very end leaves the loop and is reported as a missing closing quote.
        if (++i >= t.size())
            break;
        switch (t[i]) {
        case 'n':
            value->push_back('\n');
            break;
        case 'r':
            value->push_back('\r');
            break;
        case 't':
            value->push_back('\t');
            break;
        case '"':
            value->push_back('"');
            break;
        case '\\':
            value->push_back('\\');
            break;
        case 'x': {
            int hi = i + 1 < t.size() ? HexValue(t[i + 1]) : -1;
            int lo = i + 2 < t.size() ? HexValue(t[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return Error("\\x needs two hexadecimal digits");
            // \x4B gives 4 * 16 + 11 = 75, the letter K. Adding 2 puts i on the second digit, and
            // the loop's own i++ then passes it.
            value->push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
            break;
        }
        default:
            return Error(std::string("unknown escape \\") + t[i]);
        }
    }
    return Error("missing closing quote");
}

bool ParseNumber(const std::string& text, long min, long max, long* value) {
    if (text.empty())
        return false;
    char* end;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good number. Where long has 32 bits, errno is the only sign of a value beyond the INT32
    // limits, as strtol then returns the limit itself.
    errno = 0;
    long n = std::strtol(text.c_str(), &end, 10);
    // The end pointer stops at the first character strtol cannot use, so 12a fails on its a.
    if (*end || errno || n < min || n > max)
        return false;
    *value = n;
    return true;
}

// The high byte goes first: 300 is written as 01 2C and -2 as FF FE.
void PutInt16(std::string* out, long n) {
    out->push_back(static_cast<char>((n >> 8) & 0xFF));
    out->push_back(static_cast<char>(n & 0xFF));
}

// Appends to what `out` already holds, which is the tag byte in both callers. The checks come
// before the first appended byte, so a failure leaves `out` unchanged.
bool TModelText::Encode(TDmdValueType type, const std::string& value, std::string* out) {
    long n;
    switch (type) {
    case DmdText:
        if (value.size() > static_cast<size_t>(DmdMaxTextLength))
            return Error("text longer than " + std::to_string(DmdMaxTextLength) + " bytes");
        // The length counts bytes and no terminator follows: AB becomes 00 02 41 42, an empty text
        // just 00 00.
        PutInt16(out, static_cast<long>(value.size()));
        out->append(value);
        return true;
    case DmdInt16:
        if (!ParseNumber(value, -32768, 32767, &n))
            return Error("'" + value + "' is not a 16-bit number");
        PutInt16(out, n);
        return true;
    case DmdInt32:
        if (!ParseNumber(value, INT32_MIN, INT32_MAX, &n))
            return Error("'" + value + "' is not a 32-bit number");
        // The high half goes first: 70000 is 0x00011170 and becomes 00 01 11 70.
        PutInt16(out, (n >> 16) & 0xFFFF);
        PutInt16(out, n & 0xFFFF);
        return true;
    case DmdBool:
        if (value == "1" || value == "yes" || value == "true" || value == "y")
            out->push_back(1);
        else if (value == "0" || value == "no" || value == "false" || value == "n")
            out->push_back(0);
        else if (ParseNumber(value, 0, 255, &n)) // any other byte reads as false
            out->push_back(static_cast<char>(n));
        else
            return Error("'" + value + "' is not a flag");
        return true;
    }
    return Error("unknown value type");
}

namespace {

// The names of entities, attributes and relationships go into SQL texts as written: each must be a plain
// SQL name, so that no model can put a quote, a ";" or a comment into a statement through a name.
bool IsSqlName(const std::string& name) {
    // The casts matter: isdigit and isalnum are undefined for negative values, which bytes above
    // 127 have where char is signed.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

} // namespace

// The record's kind decides which field names are known, and the row found gives the tag and value
// type. The item is built aside and joined to the record only once its value is encoded, so a
// failed line leaves no lone tag behind.
bool TModelText::AddField(TRecord* record, const std::string& field, const std::string& value) {
    const TDmdField* row = DmdFindFieldByName(record->kind, field.c_str());
    if (!row)
        return Error(std::string(DmdRecordKindName(record->kind)) + " has no field '" + field + "'");
    bool named = record->kind == DmdEntity || record->kind == DmdAttribute || record->kind == DmdRelationship;
    if (named && field == "name" && !IsSqlName(value))
        return Error(std::string(DmdRecordKindName(record->kind)) + " name '" + value +
                     "' is not an SQL name (letters, digits and _, not beginning with a digit)");
    std::string encoded(1, static_cast<char>(row->tag));
    if (!Encode(row->type, value, &encoded))
        return false;
    record->items += encoded;
    return true;
}

// Takes tag and type from the line instead of the field tables. For example, raw 12 int16 5
// appends 0C 00 05, and raw 12 none appends 0C alone.
bool TModelText::AddRaw(TRecord* record, const std::string& rest) {
    std::istringstream words(rest);
    std::string tagText, typeText;
    words >> tagText >> typeText;
    long tag;
    if (!ParseNumber(tagText, 0, 255, &tag))
        return Error("raw needs a tag from 0 to 255");
    std::string encoded(1, static_cast<char>(tag));
    if (typeText != "none") {
        // The index of the matching name is cast to TDmdValueType below, so the names must stand
        // in the order of that enum's values, counted from 0.
        static const char* const names[] = {"text", "int16", "int32", "bool"};
        int type = -1;
        for (int i = 0; i < 4; i++)
            if (typeText == names[i])
                type = i;
        if (type < 0)
            return Error("raw type must be text, int16, int32, bool or none");
        std::string remainder;
        std::getline(words, remainder);
        std::string value;
        if (!ParseValue(remainder, &value) || !Encode(static_cast<TDmdValueType>(type), value, &encoded))
            return false;
    }
    record->items += encoded;
    return true;
}

// Reads the text in one pass and stops at the first error. Nested records join the latest code
// list or entity even if other records were opened since: an item after an entity still goes to
// the last code list.
bool TModelText::Parse(std::istream& in) {
    std::string text;
    TRecord* lastCodeList = nullptr;
    TRecord* lastEntity = nullptr;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // true place in the text.
        line_++;
        std::string t = TrimLine(text);
        if (t.empty() || t[0] == '#')
            continue;
        // Tells a field line from a statement whose value holds an equals sign: it is a field if
        // only blanks stand between the first word and the sign. In name = PLANT the gap is one
        // blank, so it is a field; in codelist A=B the gap holds A, so codelist is a keyword.
        size_t equals = t.find('=');
        size_t blank = t.find_first_of(" \t");
        if (equals != std::string::npos && (blank == std::string::npos || equals < blank ||
                                            TrimLine(t.substr(blank, equals - blank)).empty())) {
            std::string value;
            if (!ParseValue(t.substr(equals + 1), &value) ||
                !AddField(current_, TrimLine(t.substr(0, equals)), value))
                return false;
            continue;
        }
        std::string keyword = t.substr(0, blank);
        std::string rest = blank == std::string::npos ? "" : t.substr(blank + 1);
        std::string value;
        if (keyword == "raw") {
            if (!AddRaw(current_, rest))
                return false;
            continue;
        }
        if (!ParseValue(rest, &value))
            return false;
        if (keyword == "magic") {
            if (value.size() != static_cast<size_t>(DmdMagicSize))
                return Error("a magic has six characters");
            magic_ = value;
        } else if (keyword == "filler") {
            // Checked on the decoded value, so a marker written as \x01 is found too.
            if (value.find('\1') != std::string::npos)
                return Error("the filler cannot hold the start marker (byte 1)");
            filler_ = value;
        } else if (keyword == "codelist") {
            // push_back may move the vector's records, so each branch that opens a record points
            // current_ at the new one before AddField writes through it.
            codelists_.push_back({DmdCodeList, {}, {}});
            current_ = lastCodeList = &codelists_.back();
            if (!AddField(current_, "name", value))
                return false;
        } else if (keyword == "item") {
            if (!lastCodeList)
                return Error("item outside a code list");
            lastCodeList->children[0].push_back({DmdCodeListItem, {}, {}});
            current_ = &lastCodeList->children[0].back();
            if (!AddField(current_, "code", value))
                return false;
        } else if (keyword == "entity") {
            entities_.push_back({DmdEntity, {}, {}});
            current_ = lastEntity = &entities_.back();
            if (!AddField(current_, "name", value))
                return false;
        } else if (keyword == "attribute" || keyword == "relationship") {
            if (!lastEntity)
                return Error(keyword + " outside an entity");
            int which = keyword == "attribute" ? 0 : 1;
            lastEntity->children[which].push_back({which == 0 ? DmdAttribute : DmdRelationship, {}, {}});
            current_ = &lastEntity->children[which].back();
            if (!AddField(current_, "name", value))
                return false;
        } else if (keyword == "option") {
            options_.push_back({DmdOption, {}, {}});
            current_ = &options_.back();
            if (!AddField(current_, "name", value))
                return false;
        } else {
            return Error("unknown statement '" + keyword + "'");
        }
        // Records live in vectors that may move; re-point the open ones at their current places.
        if (!codelists_.empty())
            lastCodeList = &codelists_.back();
        if (!entities_.empty())
            lastEntity = &entities_.back();
    }
    return true;
}

// Writes a record's content without its own record tag and end tag, which the caller puts around
// it. Two attributes, for example, give the count tag, 00 02, and twice a record tag, content and
// end tag. A kind with no records gets no count at all.
void TModelText::WriteRecord(const TRecord& record, std::string* out) {
    out->append(record.items);
    TChildKinds kinds = ChildKinds(record.kind);
    for (int k = 0; k < kinds.count; k++) {
        const std::vector<TRecord>& children = record.children[k];
        if (children.empty())
            continue;
        out->push_back(static_cast<char>(kinds.kinds[k].countTag));
        PutInt16(out, static_cast<long>(children.size()));
        for (const TRecord& child : children) {
            out->push_back(static_cast<char>(kinds.kinds[k].recordTag));
            WriteRecord(child, out);
            out->push_back(static_cast<char>(DmdTagEnd));
        }
    }
}

std::string TModelText::Write() const {
    std::string out = magic_;
    // With the default magic of six characters and no filler, these two zero bytes put the start
    // marker at offset 8.
    out.append(2, '\0');
    out += filler_;
    out.push_back(static_cast<char>(DmdStartMarker));
    out.append(model_.items);
    // This order fixes the file's: code lists, then entities, then options, however the text mixed
    // them.
    struct {
        const std::vector<TRecord>* records;
        uint8_t countTag, recordTag;
    } lists[] = {{&codelists_, DmdTagCodeListCount, DmdTagCodeList},
                 {&entities_, DmdTagEntityCount, DmdTagEntity},
                 {&options_, DmdTagOptionCount, DmdTagOption}};
    for (const auto& list : lists) {
        if (list.records->empty())
            continue;
        out.push_back(static_cast<char>(list.countTag));
        PutInt16(&out, static_cast<long>(list.records->size()));
        for (const TRecord& record : *list.records) {
            out.push_back(static_cast<char>(list.recordTag));
            WriteRecord(record, &out);
            out.push_back(static_cast<char>(DmdTagEnd));
        }
    }
    // Closes the model itself, whose fields began right after the start marker without a record
    // tag.
    out.push_back(static_cast<char>(DmdTagEnd));
    return out;
}

} // namespace

// Sets `bytes` only on success and `error` only on failure; a model that failed to parse is not
// written out.
bool ModelTextToDmd(const std::string& text, const std::string& source, std::string* bytes,
                    std::string* error) {
    TModelText model(source);
    std::istringstream in(text);
    if (!model.Parse(in)) {
        *error = model.error_;
        return false;
    }
    *bytes = model.Write();
    return true;
}
