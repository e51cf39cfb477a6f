// The plant's data model against its scripts and its database: the model loads and resolves (names,
// links, code lists and every expression), describes exactly the scripts' tables with their column
// types and keys, and the record classes reach every table through it on both engines.
#include <gtest/gtest.h>

#include <cmath>

#include "demo_fixture.h"
#include "model_fixture.h"
#include "dbrecord.h"
#include "reclist.h"
#include "sqltypenames.h"
#include "test_db.h"

namespace {

// A type as both sides name it: the model's ODBC code, or the script's; FLOAT and DOUBLE are one type.
std::string TypeText(int code, int size, int digits) {
    if (code == SqlTypeFloat || code == SqlTypeDouble || code == SqlTypeReal)
        return "double";
    if (code == SqlTypeVarchar || code == SqlTypeChar)
        return "text(" + std::to_string(size) + ")";
    if (code == SqlTypeDecimal || code == SqlTypeNumeric)
        return "decimal(" + std::to_string(size) + "," + std::to_string(digits) + ")";
    return "code " + std::to_string(code);
}

TEST(DemoModel, DescribesEveryTableOfTheScriptsWithItsTypesAndKeys) {
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    std::vector<TDemoTable> tables;
    std::string error;
    ASSERT_TRUE(ReadDemoSchema(DemoFolder(), &tables, &error)) << error;
    ASSERT_EQ(DataModel.entitycount, static_cast<int>(tables.size()));
    for (const TDemoTable& table : tables) {
        TEntity* entity = DataModel.FindEntity(table.name.c_str());
        ASSERT_NE(entity, nullptr) << table.name;
        EXPECT_EQ(std::string(entity->name), table.name);
        size_t columns = 0;
        for (int a = 0; a < entity->attributecount; ++a) {
            const TAttribute& attr = entity->attributes[a];
            if (attr.shadow)
                continue; // a calculated field, no column
            ++columns;
            int c = table.Find(attr.name);
            ASSERT_GE(c, 0) << table.name << "." << attr.name;
            const TDemoColumn& column = table.columns[c];
            EXPECT_EQ(TypeText(attr.type, attr.precision, attr.scale),
                      TypeText(column.sqlType, column.size, column.digits))
                << table.name << "." << attr.name;
            EXPECT_EQ(attr.key != 0, column.key) << table.name << "." << attr.name;
        }
        EXPECT_EQ(columns, table.columns.size()) << table.name;
    }
    // The preferences entity binds its statements by the types of its first three attributes.
    TEntity* prefs = DataModel.FindEntity("User_Preferences");
    ASSERT_NE(prefs, nullptr);
    EXPECT_STREQ(prefs->attributes[0].name, "USER_ID");
    EXPECT_STREQ(prefs->attributes[1].name, "Pref_Name");
    EXPECT_STREQ(prefs->attributes[2].name, "Pref_Setting");
    ResetDataModel();
}

class DemoModelOnDatabase : public DemoDbTest {
protected:
    void TearDown() override {
        ResetDataModel();
        DemoDbTest::TearDown();
    }
};

TEST_P(DemoModelOnDatabase, RecordsReachEveryTableAndTheCalculationsAddUp) {
    BuildDemo();
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    AllocateRecListCache();
    for (int e = 0; e < DataModel.entitycount; ++e) {
        const char* name = DataModel.entities[e].name;
        TDBRecList list(name);
        list.SelectWhere("", "", nullptr);
        list.FetchAll();
        EXPECT_EQ(list.GetStatus(), 0) << name << ": " << RecordListErrorStatus.GetMessage();
        if (std::string(name) != "Report_Temp") {
            EXPECT_GT(list.GetRowCount(), 0) << name;
        }
    }

    // Every list of related rows the forms open runs from a parent row, and most find rows.
    int found = 0, lists = 0;
    for (int e = 0; e < DataModel.entitycount; ++e) {
        TEntity& entity = DataModel.entities[e];
        for (int r = 0; r < entity.relationshipcount; ++r) {
            TRelationship& rel = entity.relationships[r];
            if (!rel.tomany || rel.primaryentity != &entity)
                continue;
            TDBRecList parents(entity.name);
            parents.SelectWhere("", "", nullptr);
            TDBRecord* parent = parents.GetRow(0);
            ASSERT_NE(parent, nullptr) << entity.name;
            TDBRecList children(rel.withentity->name);
            children.SelectRelated(rel.name, parent);
            children.FetchAll();
            EXPECT_EQ(children.GetStatus(), 0)
                << entity.name << ":" << rel.name << ": " << RecordListErrorStatus.GetMessage();
            ++lists;
            found += children.GetRowCount() > 0;
        }
    }
    EXPECT_EQ(lists, 30);
    EXPECT_GE(found, 20);

    // A material's stock on hand, summed over its locations by the model, is its total.
    TDBRecList raws("Raw");
    raws.SelectWhere("ORDER BY Raw_Material_Name", "", nullptr);
    TDBRecord* raw = raws.GetRow(0);
    ASSERT_NE(raw, nullptr);
    EXPECT_NEAR(std::stod(raw->GetCalculatedValue("Stock_On_Hand")), std::stod(raw->GetValue("Total_Qty")),
                0.005)
        << raw->GetValue("Raw_Material_Name");

    // An order's items through its relationship, and their count and total calculated on the order.
    TDBRecList orders("Master_Orders");
    orders.SelectWhere("ORDER BY Order_No", "", nullptr);
    TDBRecord* order = orders.GetRow(0);
    ASSERT_NE(order, nullptr);
    TDBRecList items("Master_Order_Items");
    items.SelectRelated("ITEMS", order);
    items.FetchAll();
    ASSERT_GT(items.GetRowCount(), 0);
    double total = 0;
    for (int i = 0; i < items.GetRowCount(); ++i)
        total += std::stod(items.GetRow(i)->GetValue("Qty_Ordered"));
    EXPECT_EQ(std::stoi(order->GetCalculatedValue("Item_Count")), items.GetRowCount());
    EXPECT_NEAR(std::stod(order->GetCalculatedValue("Total_Ordered")), total, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Db, DemoModelOnDatabase, KorvelDatabases(), KorvelDatabaseName);

} // namespace
