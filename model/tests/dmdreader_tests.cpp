// The data-model file reader: what a file fills in, what it steps over, and how a damaged file ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "datamodel.h"
#include "dmdfile.h"
#include "heapstr.h"
#include "model_fixture.h"

namespace {

using DmdReader = ModelTest;

// Both tests of damaged files compare this with the whole message, so rewording the reader's error
// means rewording it here.
const char* const FormatError = "Invalid DMD file format!";

// The header and start marker of a file, before its items.
std::string Header(const char* magic = "PVDM1.") {
    // The length 3 has to be given because a string built from the bare literal would stop at its
    // first zero byte. The result is nine bytes: six of magic, two zeros and the start marker 1.
    return std::string(magic) + std::string("\0\0\1", 3);
}

// Encodes a text as the file holds it: a two-byte length, high byte first, then the characters
// with no terminator. Text("ABC") gives 00 03 and then ABC. The length has only 16 bits, so a
// longer text would be written with a wrong length.
std::string Text(const std::string& text) {
    std::string out;
    out.push_back(static_cast<char>(text.size() >> 8));
    out.push_back(static_cast<char>(text.size() & 0xFF));
    return out + text;
}

// Takes ints so that values above 0x7F can be listed directly; where char is signed, a list of
// char would reject 0xFF as a narrowing conversion.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// The expected values are the contents of the plant model file, so the two have to change
// together. Counts are asserted before the arrays are indexed, which ends the test instead of
// reading outside an array that came out too short.
TEST_F(DmdReader, LoadsEveryFieldThePlantModelSets) {
    TLoadOutcome outcome = LoadFile(TestModelPath("plant"));
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    TDataModel& m = DataModel;
    EXPECT_STREQ(m.name, "PLANT");
    EXPECT_STREQ(m.title, "Feed Plant");
    EXPECT_STREQ(m.text17, "seventeen");
    EXPECT_STREQ(m.database, "plantdb");
    EXPECT_EQ(m.number18, -2);
    EXPECT_EQ(m.flag12, 1);
    EXPECT_EQ(m.transactions, 1);
    EXPECT_STREQ(m.dbuser, "clerk");
    EXPECT_STREQ(m.dbpassword, "secret");
    EXPECT_STREQ(m.text99, "ninety-nine");
    EXPECT_STREQ(m.text100, "hundred");

    ASSERT_EQ(m.codelistcount, 2);
    TCodeList* status = m.FindCodeList("status");
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->itemcount, 2);
    EXPECT_STREQ(status->items[0].code, "A");
    EXPECT_STREQ(status->items[0].text, "Active");
    EXPECT_STREQ(status->items[0].help, "The customer may order");
    // EXPECT_EQ compares the addresses here, not the characters: a text the file leaves out must
    // point to the shared EmptyString. EXPECT_STREQ would also accept a separate empty copy.
    EXPECT_EQ(status->items[1].help, EmptyString);
    EXPECT_EQ(status->FindItem("I"), &status->items[1]);
    EXPECT_EQ(status->FindItem("i"), nullptr); // codes are compared exactly
    // GRADE is found although it has no items: a list without items keeps a null array, so look at
    // the count before touching items.
    EXPECT_EQ(m.FindCodeList("GRADE")->items, nullptr);

    ASSERT_EQ(m.entitycount, 2);
    TEntity& c = m.entities[0];
    EXPECT_STREQ(c.name, "CUSTOMER");
    EXPECT_STREQ(c.caption, "Customers");
    EXPECT_STREQ(c.listcaption, "Customer list");
    EXPECT_STREQ(c.text32, "t32");
    EXPECT_STREQ(c.filename, "cust.tab");
    EXPECT_EQ(c.nomenu, 0);
    EXPECT_EQ(c.flag35, 1);
    EXPECT_EQ(c.flag37, 1);
    EXPECT_EQ(c.number36, 36);
    EXPECT_STREQ(c.findcolumns, "CUST_ID, NAME ORDER BY NAME");
    EXPECT_STREQ(c.findorder, "ORDER BY CUST_ID");
    EXPECT_EQ(c.number139, 139);
    EXPECT_EQ(c.number38, -38);
    EXPECT_EQ(c.number39, 39);
    // Adding the flags checks three in one line: the sum is 3 when each of them is 1. A failure
    // does not tell which flag was lost.
    EXPECT_EQ(c.flag118 + c.flag119 + c.flag120, 3);
    EXPECT_STREQ(c.text115, "t115");
    EXPECT_STREQ(c.text116, "t116");
    EXPECT_STREQ(c.bkcolour, "#FFFFCC");
    EXPECT_EQ(c.pinprotected, 1);
    EXPECT_EQ(c.ownform, EmptyString);

    ASSERT_EQ(c.attributecount, 5);
    TAttribute& id = c.attributes[0];
    EXPECT_STREQ(id.label, "Customer");
    EXPECT_STREQ(id.sqltype, "VARCHAR(10)");
    // Type and precision are worked out of the text VARCHAR(10). The worked example further down
    // gives the reader nothing but that text and gets the same 12 and 10.
    EXPECT_EQ(id.type, 12);
    EXPECT_EQ(id.precision, 10);
    EXPECT_EQ(id.length, 10);
    EXPECT_EQ(id.key + id.mandatory + id.indexed, 3);
    EXPECT_STREQ(id.picture, "@FM");
    EXPECT_EQ(id.mandatoryshown, 0); // F in the picture hides the mandatory marking
    EXPECT_EQ(id.x, 10);
    EXPECT_EQ(id.y, -1);
    EXPECT_EQ(id.width, 60);
    EXPECT_EQ(id.labelx, 2);
    EXPECT_EQ(id.labely, -1);
    EXPECT_EQ(id.labelwidth, 40);

    TAttribute& name = c.attributes[1];
    EXPECT_STREQ(name.help, "Name as printed on the docket");
    EXPECT_STREQ(name.text49, "t49");
    EXPECT_EQ(name.mandatoryshown, 1);
    EXPECT_EQ(name.keeponreset, 1);
    EXPECT_EQ(name.page, 2);
    EXPECT_EQ(name.height, 24);
    EXPECT_STREQ(name.fontname, "Arial");
    EXPECT_STREQ(name.fontsize, "10");
    EXPECT_STREQ(name.valuecolour, "#000080");
    EXPECT_STREQ(name.labelcolour, "#800000");
    EXPECT_STREQ(name.valuestyle, "bu");
    EXPECT_STREQ(name.labelstyle, "i");
    EXPECT_STREQ(name.valuebkcolour, "#FFFFFF");
    EXPECT_STREQ(name.labelbkcolour, "#C0C0C0");
    EXPECT_EQ(name.runbkcolour, EmptyString);

    TAttribute& st = c.attributes[2];
    EXPECT_EQ(st.type, 1);
    // The reference to a code list ends up as a pointer to the model's own list, the very object
    // FindCodeList returned above.
    EXPECT_EQ(st.codelist, status);
    EXPECT_EQ(st.hidden + st.flag59 + st.flag71, 3);
    EXPECT_STREQ(st.text72, "t72");
    EXPECT_EQ(st.number73, 73);
    EXPECT_EQ(st.number74, -74);

    TAttribute& balance = c.attributes[3];
    EXPECT_EQ(balance.type, 2);
    EXPECT_EQ(balance.precision, 10);
    EXPECT_EQ(balance.scale, 2);
    EXPECT_EQ(balance.realattr, -1);

    TAttribute& shadow = c.attributes[4];
    EXPECT_EQ(shadow.shadow, 1);
    // The shadow attribute at index 4 refers by number to attribute 1, while balance, which is no
    // shadow, holds -1.
    EXPECT_EQ(shadow.realattr, 1);

    TEntity& o = m.entities[1];
    ASSERT_EQ(c.relationshipcount, 1);
    TRelationship& orders = c.relationships[0];
    // Entities are linked by address, so these checks need pointers into the model's own arrays.
    // Moving or copying the entity array after the links are made would leave them pointing at the
    // wrong place.
    EXPECT_EQ(orders.withentity, &o);
    EXPECT_STREQ(orders.caption, "Orders");
    EXPECT_STREQ(orders.text79, "t79");
    EXPECT_STREQ(orders.text80, "t80");
    // The two sides of a relationship find each other: the reverse of the CUSTOMER side is the
    // first relationship of ORDERS.
    EXPECT_EQ(orders.reverse, &o.relationships[0]);
    EXPECT_EQ(orders.primaryentity, &c);
    EXPECT_EQ(orders.foreignentity, &o);
    EXPECT_EQ(orders.tomany, 1);
    EXPECT_EQ(orders.required, 0);
    EXPECT_EQ(orders.nocascade, 1);
    EXPECT_EQ(orders.lookuptype, 11);
    EXPECT_STREQ(orders.listcolumns, "ORDER_NO, ORDER_DATE");
    EXPECT_STREQ(orders.orderby, "ORDER BY ORDER_NO");
    EXPECT_EQ(orders.number89, 89);
    EXPECT_STREQ(orders.listheight, "8");
    // A where expression that is not given stays null, unlike the texts above, which fall back to
    // EmptyString. Callers have to test for null here.
    EXPECT_EQ(orders.whereexpr, nullptr);

    EXPECT_STREQ(o.ownform, "Edit_ORDERS");
    // The foreign key attribute of ORDERS leads both to the relationship it belongs to and to the
    // CUSTOMER key attribute it refers to.
    EXPECT_EQ(o.attributes[1].foreignrel, &o.relationships[0]);
    EXPECT_EQ(o.attributes[1].primattr, &c.attributes[0]);
    EXPECT_EQ(o.attributes[2].type, 9);
    EXPECT_EQ(o.attributes[2].y, 0); // no tag 52
    EXPECT_EQ(o.attributes[2].realattr, -1);

    // CUSTOMER: pages up to 2, lookup type 11 -> highest page 2: 3 pages + 1.  ORDERS has its own form and
    // a lookup type of 32 -> highest page 3: 1.
    EXPECT_EQ(c.highestpage, 2);
    EXPECT_EQ(o.highestpage, 3);
    EXPECT_EQ(m.templatecount, 4 + 1);

    ASSERT_EQ(m.optioncount, 2);
    EXPECT_STREQ(m.options[0].name, "USE_FOR_UPDATE_CLAUSE");
    EXPECT_STREQ(m.options[0].value, "Y");
    // Option names are found whatever their case, whereas the codes of a code list above need an
    // exact match.
    EXPECT_EQ(m.FindOption("use_for_update_clause"), &m.options[0]);
    EXPECT_EQ(c.ResetAfterStore(), 1);
    EXPECT_EQ(o.ResetAfterStore(), 0);
}

// A tag that is stepped over with the wrong length would make the reader take value bytes for
// tags. The names and texts checked here would then come out wrong, or the load would fail.
TEST_F(DmdReader, StepsOverFillerDiscardedAndUnknownTags) {
    TLoadOutcome outcome = LoadFile(TestModelPath("oddities"));
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    EXPECT_STREQ(DataModel.name, "ODD");
    EXPECT_EQ(DataModel.title, EmptyString); // a text of length 0 is the shared empty text
    ASSERT_EQ(DataModel.codelistcount, 1);
    EXPECT_STREQ(DataModel.codelists[0].name, "C");
    EXPECT_STREQ(DataModel.codelists[0].items[0].code, "X");
    EXPECT_STREQ(DataModel.codelists[0].items[0].text, "ex");
    TEntity& e = DataModel.entities[0];
    EXPECT_STREQ(e.caption, "Entity E");
    EXPECT_EQ(e.flag35, 0); // a flag byte of 2 is false
    EXPECT_EQ(e.attributes[0].mandatory, 0);
    EXPECT_EQ(e.attributes[0].key, 1);
    EXPECT_EQ(e.attributes[0].type, 4);
    // A relationship can be its own reverse; the link then points back to the same object.
    EXPECT_EQ(e.relationships[0].reverse, &e.relationships[0]);
    EXPECT_STREQ(DataModel.options[0].value, "v");
}

TEST_F(DmdReader, AllFourMagicsReadAlike) {
    std::string plant = ReadFileBytes(TestModelPath("plant"));
    ASSERT_GT(plant.size(), 8u);
    for (const char* magic : {"PVDM1.", "PVDM2.", "ZKDM3.", "WBDM1."}) {
        std::string bytes = plant;
        // The new magic is as long as the old one, so no byte behind it moves and the rest of the
        // file stays valid.
        bytes.replace(0, 6, magic);
        TLoadOutcome outcome = LoadBytes(bytes);
        EXPECT_EQ(outcome.result, 1) << magic << " " << outcome.message;
        EXPECT_STREQ(DataModel.name, "PLANT") << magic;
    }
    // Not a model file: refused without a fatal error.
    for (const char* magic : {"pvdm1.", "PVDM3.", "ZKDM1.", "PVDM1 "}) {
        // These miss a real magic by letter case, by the digit or by the final period, so each of
        // those has to match exactly.
        std::string bytes = plant;
        bytes.replace(0, 6, magic);
        TLoadOutcome outcome = LoadBytes(bytes);
        EXPECT_EQ(outcome.result, 0) << magic;
        EXPECT_FALSE(outcome.fatal) << magic;
    }
    // Four bytes are refused quietly, whereas a file that holds a whole magic and then ends is a
    // format error, as the table of damaged files shows.
    EXPECT_EQ(LoadBytes("PVDM").result, 0); // too short to hold a magic
    EXPECT_EQ(LoadBytes("").result, 0);
    TLoadOutcome missing = LoadFile(TestModelPath("no such model"));
    EXPECT_EQ(missing.result, 0);
    EXPECT_FALSE(missing.fatal);
}

TEST_F(DmdReader, ReadsTheWorkedExample) {
    // Tag 0x0A names the model, 0x15 announces one entity and 0x04 opens it, 0x1D names it, 0x29
    // announces one attribute and 0x05 opens it. Then 0x2B is its name, 0x2D its SQL type and 0x38
    // its key flag. The three zeros close the attribute, the entity and the model, in that order.
    std::string bytes = Header() + Bytes({0x0A}) + Text("ABC") + Bytes({0x15, 0x00, 0x01, 0x04, 0x1D}) +
                        Text("PARTS") + Bytes({0x29, 0x00, 0x01, 0x05, 0x2B}) + Text("ID") + Bytes({0x2D}) +
                        Text("VARCHAR(10)") + Bytes({0x38, 0x01, 0x00, 0x00, 0x00});
    TLoadOutcome outcome = LoadBytes(bytes);
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    ASSERT_EQ(DataModel.entitycount, 1);
    TAttribute& id = DataModel.entities[0].attributes[0];
    EXPECT_EQ(id.key, 1);
    EXPECT_EQ(id.type, 12);
    EXPECT_EQ(id.precision, 10);
    EXPECT_EQ(DataModel.templatecount, 1); // one entity with only page 0 and no form of its own
}

TEST_F(DmdReader, ReadsFillerAndTheLongestText) {
    // 8191 is the longest text accepted; the table of damaged files has the 8192 that is not.
    std::string name(8191, 'n');
    // Filler may hold zeros and bytes above 0x7F, but no 1, as that is the start marker.
    std::string filler = Bytes({0, 2, 0xFF, 0x80, 'x', 0});
    // The two bytes after the magic are 1 here and must not count as the start marker. If the
    // second did, the zero that begins the filler would end the model before its name was read.
    TLoadOutcome outcome =
        LoadBytes("ZKDM3.\1\1" + filler + "\1" + Bytes({0x0A}) + Text(name) + Bytes({0x00}));
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    EXPECT_EQ(std::string(DataModel.name), name);
    EXPECT_EQ(DataModel.entitycount, 0); // a model without entities loads and resolves
    EXPECT_EQ(DataModel.entities, nullptr);
}

TEST_F(DmdReader, CountsOfZeroMakeNoArrays) {
    // Tags 20, 21 and 22 count code lists, entities and options. The option count FF FF is -1 as a
    // signed 16-bit number and is treated like zero, not as 65535.
    TLoadOutcome outcome = LoadBytes(Header() + Bytes({20, 0, 0, 21, 0, 0, 22, 0xFF, 0xFF, 0}));
    ASSERT_EQ(outcome.result, 1) << outcome.message;
    EXPECT_EQ(DataModel.codelists, nullptr);
    EXPECT_EQ(DataModel.entities, nullptr);
    EXPECT_EQ(DataModel.options, nullptr);
    EXPECT_EQ(DataModel.optioncount, 0);
}

// Every damaged file ends the program with the format error, exit code 1, before anything is read past
// the end of the file or of a buffer.
TEST_F(DmdReader, DamagedFilesEndWithTheFormatError) {
    // The smallest entity: 0x04 opens it, 0x1D names it E and 0 closes it. It is valid in itself,
    // so the rows that use it fail only over the entity count.
    std::string entity = Bytes({0x04, 0x1D}) + Text("E") + Bytes({0x00});
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"ends right after the start marker", Header()},
        {"ends inside the header after the magic", "PVDM1."},
        {"ends after the header's seventh byte", "WBDM1.x"},
        {"no start marker", "PVDM1.\0\0" + std::string(100, 'x')},
        {"ends inside a tag's text length", Header() + Bytes({0x0A, 0x00})},
        {"ends inside a text", Header() + Bytes({0x0A, 0x00, 0x05}) + "abc"},
        {"ends inside an int16", Header() + Bytes({0x12, 0x00})},
        {"ends before a bool", Header() + Bytes({0x0C})},
        {"ends inside a record", Header() + Bytes({0x15, 0x00, 0x01, 0x04, 0x1D}) + Text("E")},
        {"negative text length", Header() + Bytes({0x0A, 0xFF, 0xFF}) + std::string(70000, 'x')},
        {"text longer than 8191", Header() + Bytes({0x0A, 0x20, 0x00}) + std::string(8192, 'x') + Bytes({0})},
        {"discarded text with a negative length", Header() + Bytes({0x13, 0x80, 0x00, 0x00})},
        {"more entities than counted", Header() + Bytes({0x15, 0x00, 0x01}) + entity + entity + Bytes({0})},
        {"an entity before its count", Header() + entity + Bytes({0})},
        {"an entity count given twice", Header() + Bytes({0x15, 0x00, 0x01, 0x15, 0x00, 0x01}) + Bytes({0})},
        {"more attributes than counted",
         Header() + Bytes({0x15, 0x00, 0x01, 0x04, 0x29, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00})},
        {"more code-list items than counted",
         Header() + Bytes({0x14, 0x00, 0x01, 0x02, 0x19, 0x00, 0x01, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00})},
        {"an option before its count", Header() + Bytes({0x07, 0x00, 0x00})},
    };
    for (const Row& row : rows) {
        // LoadBytes returns even when the load ends fatally and reports the exit code instead, so
        // one test can go through all the rows.
        TLoadOutcome outcome = LoadBytes(row.bytes);
        EXPECT_TRUE(outcome.fatal) << row.what;
        EXPECT_EQ(outcome.message, FormatError) << row.what;
        EXPECT_EQ(outcome.caption, "ERROR") << row.what;
        EXPECT_EQ(outcome.exitCode, 1) << row.what;
    }
}

// A file cut anywhere after its header is damaged; the reader gives back its file and its text buffer
// each time (a leak would soon exhaust the 16 files or the 20 buffers).
TEST_F(DmdReader, AFileCutAnywhereEndsWithTheFormatError) {
    std::string plant = ReadFileBytes(TestModelPath("plant"));
    // The shortest cut keeps the magic and the two bytes after it; cuts at six and seven bytes are
    // rows in the table above. The last round drops only the final byte, so the closing zero of
    // the model is required too.
    for (size_t length = 8; length < plant.size(); length++) {
        TLoadOutcome outcome = LoadBytes(plant.substr(0, length));
        ASSERT_TRUE(outcome.fatal) << "cut at " << length;
        ASSERT_EQ(outcome.message, FormatError) << "cut at " << length;
    }
    // The whole file must still load after all the failed attempts, which shows that they left
    // nothing behind that blocks the reader.
    EXPECT_EQ(LoadBytes(plant).result, 1);
}

// Whatever a damaged byte turns a file into, loading ends in a load, a refusal or a fatal error, never in a
// crash or a read past a buffer.
TEST_F(DmdReader, DamagedBytesNeverCrashTheReader) {
    std::string oddities = ReadFileBytes(TestModelPath("oddities"));
    for (size_t at = 0; at < oddities.size(); at++) {
        // Besides 0, which closes a record, and 1, the start marker, the values are the two ends
        // of the signed byte range and -1. In the high byte of a length or count they give very
        // large or negative numbers.
        for (char value : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
            std::string bytes = oddities;
            bytes[at] = value;
            TLoadOutcome outcome = LoadBytes(bytes);
            if (outcome.fatal)
                ASSERT_FALSE(outcome.message.empty()) << "byte " << at;
            else
                ASSERT_TRUE(outcome.result == 0 || outcome.result == 1) << "byte " << at;
        }
    }
}

} // namespace
