// The model text and the model tool's translation: every field the reader keeps can be written, and a
// wrong text is refused with its line.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "datamodel.h"
#include "dmdtags.h"
#include "model_fixture.h"
#include "modeltext.h"

namespace {

using ModelText = ModelTest;

// Values that still resolve: links name the records of the model written below.
const std::map<std::string, std::string> LinkValues = {
    {"sqltype", "INTEGER"}, {"withent", "E"},      {"primaryentname", "E"}, {"foreignentname", "E"},
    {"revname", "R"},       {"codelistname", "C"}, {"foreignrelname", "R"}, {"primattrname", "A"},
    {"validation", "1"},    {"defaultvalue", "1"}, {"defaultatstore", "1"}, {"whereclause", "1"},
    {"shadow", "0"},
};

// One record of each kind; every field of its table is set to a value of its own.
std::string EveryField(TDmdRecordKind kind) {
    std::string text;
    const TDmdTable& table = DmdFieldTable(kind);
    for (int i = 0; i < table.count; i++) {
        const TDmdField& row = table.rows[i];
        // Rows without a field name have no spelling in the text. Name and code are left to the
        // statement lines, such as "entity E" or "item K"; a generated name would replace E and
        // break the links to it.
        if (!row.field || std::strcmp(row.field, "name") == 0 || std::strcmp(row.field, "code") == 0)
            continue;
        auto link = LinkValues.find(row.field);
        // A link value wins over the type. Otherwise a text field abc gets "vabc", a flag gets
        // "1", and a number with tag 12 gets "-12", so a value stored in the wrong number field
        // shows up, as does a lost sign.
        std::string value = link != LinkValues.end() ? link->second
                            : row.type == DmdText    ? std::string("v") + row.field
                            : row.type == DmdBool    ? "1"
                                                     : std::to_string(-row.tag);
        text += std::string(row.field) + " = " + value + "\n";
    }
    return text;
}

// Repeats the choices of EveryField on the loaded record, so the two must change together. The
// record arrives as an untyped pointer and fields are read at the table's offsets, so the kind
// passed must match the structure it points to.
void ExpectEveryField(TDmdRecordKind kind, const void* record) {
    const TDmdTable& table = DmdFieldTable(kind);
    const char* base = static_cast<const char*>(record);
    for (int i = 0; i < table.count; i++) {
        const TDmdField& row = table.rows[i];
        if (!row.field || std::strcmp(row.field, "name") == 0 || std::strcmp(row.field, "code") == 0)
            continue;
        auto link = LinkValues.find(row.field);
        if (row.type == DmdText) {
            // The structure holds a pointer at this offset, so the pointer is read first; a null
            // one fails the comparison below instead of crashing it.
            const char* text = *reinterpret_cast<char* const*>(base + row.offset);
            EXPECT_STREQ(text, link != LinkValues.end() ? link->second.c_str()
                                                        : (std::string("v") + row.field).c_str())
                << DmdRecordKindName(kind) << "." << row.field;
        } else if (link != LinkValues.end()) {
            // Only numeric link values can serve fields that are not text: stoi turns "0" into 0
            // but throws on a name such as "E".
            EXPECT_EQ(*reinterpret_cast<const int32_t*>(base + row.offset), std::stoi(link->second))
                << row.field;
        } else {
            EXPECT_EQ(*reinterpret_cast<const int32_t*>(base + row.offset),
                      row.type == DmdBool ? 1 : -row.tag)
                << DmdRecordKindName(kind) << "." << row.field;
        }
    }
}

TEST_F(ModelText, EveryFieldTheReaderKeepsCanBeWritten) {
    // Order matters here. The model's own fields come before any statement, since later field
    // lines belong to the record opened last. The item must follow its code list and the attribute
    // its entity, or the translation refuses them.
    std::string text = EveryField(DmdModel) + "codelist C\n" + EveryField(DmdCodeList) + "item K\n" +
                       EveryField(DmdCodeListItem) + "entity E\n" + EveryField(DmdEntity) + "attribute A\n" +
                       EveryField(DmdAttribute) + "relationship R\n" + EveryField(DmdRelationship) +
                       "option O\n" + EveryField(DmdOption);
    TLoadOutcome outcome = LoadText(text);
    // Stops the test on a failed load, because the checks below index first elements that would
    // not exist.
    ASSERT_EQ(outcome.result, 1) << outcome.message << "\n" << text;
    // The model's own fields lie in the global object itself, so its address serves as the record.
    ExpectEveryField(DmdModel, &DataModel);
    ExpectEveryField(DmdCodeList, &DataModel.codelists[0]);
    ExpectEveryField(DmdCodeListItem, &DataModel.codelists[0].items[0]);
    ExpectEveryField(DmdEntity, &DataModel.entities[0]);
    ExpectEveryField(DmdAttribute, &DataModel.entities[0].attributes[0]);
    ExpectEveryField(DmdRelationship, &DataModel.entities[0].relationships[0]);
    ExpectEveryField(DmdOption, &DataModel.options[0]);
    // The field loops skip name and code, so one of each is checked here by hand.
    EXPECT_STREQ(DataModel.codelists[0].items[0].code, "K");
    EXPECT_STREQ(DataModel.entities[0].attributes[0].name, "A");
}

// Each text is translated under the source name "t", so an expected message starts with "t:" and a
// line number counted from 1: "entity E\nbogus = 1\n" goes wrong on its second line and gives
// "t:2:". The messages are compared whole, so rewording one in the translator means changing it
// here too.
TEST(ModelTextErrors, AWrongTextIsRefusedWithItsLine) {
    // Backslashes are doubled for C++: "\\q" reaches the translator as a backslash and q.
    struct Row {
        const char* text;
        const char* error;
    } rows[] = {
        {"entity E\nbogus = 1\n", "t:2: entity has no field 'bogus'"},
        {"item X\n", "t:1: item outside a code list"},
        {"attribute A\n", "t:1: attribute outside an entity"},
        {"entity E\nattribute A\nlength = 40000\n", "t:3: '40000' is not a 16-bit number"},
        {"entity E\nattribute A\nkey = maybe\n", "t:3: 'maybe' is not a flag"},
        {"title = \"open\n", "t:1: missing closing quote"},
        {"title = \"a\" b\n", "t:1: text after the closing quote"},
        {"title = \"\\q\"\n", "t:1: unknown escape \\q"},
        {"magic PVDM\n", "t:1: a magic has six characters"},
        {"frobnicate X\n", "t:1: unknown statement 'frobnicate'"},
        {"raw 300 none\n", "t:1: raw needs a tag from 0 to 255"},
        {"name = \"\\x4\"\n", "t:1: \\x needs two hexadecimal digits"},
        // Names of entities, attributes and relationships go into SQL: plain SQL names only.
        {"entity \"\"\n",
         "t:1: entity name '' is not an SQL name (letters, digits and _, not beginning with a digit)"},
        {"entity E\nattribute A;B\n",
         "t:2: attribute name 'A;B' is not an SQL name (letters, digits and _, not beginning with a digit)"},
        {"entity E\nrelationship --\n", "t:2: relationship name '--' is not an SQL name (letters, digits and "
                                        "_, not beginning with a digit)"},
        {"entity E\nattribute A\nname = \"O'Neil\"\n", "t:3: attribute name 'O'Neil' is not an SQL name "
                                                       "(letters, digits and _, not beginning with a digit)"},
        {"entity 1ST\n",
         "t:1: entity name '1ST' is not an SQL name (letters, digits and _, not beginning with a digit)"},
    };
    for (const Row& row : rows) {
        // Fresh strings on each pass keep an earlier row's message from satisfying a later one.
        std::string bytes, error;
        EXPECT_FALSE(ModelTextToDmd(row.text, "t", &bytes, &error)) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
    }
    std::string bytes, error;
    // One byte over the limit: 8192 characters against the 8191 allowed.
    EXPECT_FALSE(ModelTextToDmd("name = " + std::string(8192, 'x') + "\n", "t", &bytes, &error));
    EXPECT_EQ(error, "t:1: text longer than 8191 bytes");
}

TEST(ModelTextErrors, QuotedTextsKeepBlanksAndEscapes) {
    std::string bytes, error;
    // After C++ unescaping, the quoted text still holds escapes for a quote, a backslash and the
    // character 41 hex, which is A. The blanks at both ends must survive as well.
    ASSERT_TRUE(ModelTextToDmd("name = \"  a\\\"b\\\\c\\x41 \"\n", "t", &bytes, &error)) << error;
    // The length is given because the bytes contain zeros, at which a plain C string would end. It
    // adds up as 6 for the opening characters, 6 bytes up to the text, 9 for the text with its
    // three blanks, and 1 for the closing zero: 22.
    std::string expected = std::string("PVDM1.\0\0\1\x0A\0\x09  a\"b\\cA \0", 22);
    EXPECT_EQ(bytes, expected);
}

} // namespace
