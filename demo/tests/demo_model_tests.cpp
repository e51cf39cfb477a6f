// The plant's data model against its scripts and its database: the model loads and resolves (names,
// links, code lists and every expression), describes exactly the scripts' tables with their column
// types and keys, and the record classes reach every table through it on both engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "demo_fixture.h"
#include "model_fixture.h"
#include "dbrecord.h"
#include "reclist.h"
#include "recordfactory.h"
#include "recordsql.h"
#include "recordtx.h"
#include "seam_recorders.h"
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

// A check of one quantity against another compares the numbers: as texts "12.50" would come before "9.50".
TEST(DemoModel, ValidationsCompareQuantitiesAsNumbers) {
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    struct {
        const char *entity, *low, *lowValue, *high, *highValue;
        int valid;
    } cases[] = {
        {"Raw_Mat_Spec_Item", "Min_Value", "9.50", "Max_Value", "12.50", 1},
        {"Raw_Mat_Spec_Item", "Min_Value", "40", "Max_Value", "5", 0},
        {"Master_Product_Spec", "Min_Value", "9.5", "Max_Value", "12.5", 1},
        {"Product_QC_Spec", "Min_Value", "8", "Max_Value", "10", 1},
        {"Product_QC_Spec", "Min_Value", "10.01", "Max_Value", "10", 0},
        {"Delivery_Docket", "Qty_Returned", "200.00", "Qty_Delivered", "1000.00", 1},
        {"Delivery_Docket", "Qty_Returned", "1500.00", "Qty_Delivered", "200.00", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entity) + " " + c.lowValue + " " + c.highValue);
        std::unique_ptr<TDBRecord> record(CreateDBRecord(c.entity));
        ASSERT_TRUE(record);
        record->SetValue(c.low, c.lowValue);
        record->SetValue(c.high, c.highValue);
        EXPECT_EQ(record->Validate(), c.valid);
    }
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
    EXPECT_EQ(lists, 33);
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

// A value of the attribute's type for the round trip below: `variant` 0 for the row as inserted, 1 for
// the changed value.  Texts are upper case (a store default may upper-case them) and cut to the column.
std::string RoundTripValue(const TAttribute& attr, int variant) {
    switch (attr.type) {
    case SqlTypeInteger:
    case SqlTypeSmallInt:
        return variant ? "32002" : "32001"; // within 16 bits, and past every number the demo data uses
    case SqlTypeDecimal:
    case SqlTypeNumeric:
    case SqlTypeFloat:
    case SqlTypeDouble:
    case SqlTypeReal:
        return variant ? "4.5" : "5.25"; // lower: a maximum stays above its minimum
    case SqlTypeDate:
        return variant ? "2026-12-15" : "2026-12-14";
    case SqlTypeTimestamp:
        return variant ? "2026-12-15 11:00:00" : "2026-12-14 10:00:00";
    default:
        break;
    }
    // A coded value: the list's last code first, which the demo data leaves free in a coded key.
    if (attr.codelist && attr.codelist->itemcount > 1)
        return attr.codelist->items[attr.codelist->itemcount - 1 - variant].code;
    std::string text = variant ? "ZCHANGED" : "ZROUND TRIP";
    if (attr.precision == 8)
        text = variant ? "11:00:00" : "10:00:00"; // the time columns
    return text.substr(0, static_cast<size_t>(std::max(1, attr.precision)));
}

// Two values of one column are the same value: numbers by number, dates and times by their text.
bool SameValue(const TAttribute& attr, const std::string& a, const std::string& b) {
    switch (attr.type) {
    case SqlTypeInteger:
    case SqlTypeSmallInt:
    case SqlTypeDecimal:
    case SqlTypeNumeric:
    case SqlTypeFloat:
    case SqlTypeDouble:
    case SqlTypeReal:
        return !a.empty() && !b.empty() && std::fabs(std::stod(a) - std::stod(b)) < 1e-6;
    case SqlTypeTimestamp:
        return a.substr(0, 19) == b.substr(0, 19);
    default:
        return a == b;
    }
}

// Every entity of the plant has a form, and a form stores, finds, changes and deletes its rows through the
// record layer by the entity's key: on the demo database, each entity takes a new row, reads it back by
// its key, stores a changed value (a key value where every column is part of the key) and deletes it,
// leaving the table as it was.
TEST_P(DemoModelOnDatabase, EveryEntityStoresReadsChangesAndDeletesARowByItsKey) {
    BuildDemo();
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    AllocateRecListCache();
    ScriptedMessageBoxes boxes;
    for (int e = 0; e < DataModel.entitycount; ++e) {
        TEntity& entity = DataModel.entities[e];
        const std::string name = entity.name;
        SCOPED_TRACE(name);
        const std::string count = "SELECT COUNT(*) FROM " + name;
        const std::string before = One(count);
        int changed = -1; // the attribute the change step sets
        for (int a = 0; a < entity.attributecount; ++a) {
            const TAttribute& attr = entity.attributes[a];
            if (attr.shadow || attr.derived || (attr.defaultatstore && *attr.defaultatstore))
                continue;
            if (!attr.key && (changed < 0 || entity.attributes[changed].key))
                changed = a;
            else if (changed < 0)
                changed = a;
        }
        ASSERT_GE(changed, 0);

        std::unique_ptr<TDBRecord> row(CreateDBRecord(entity.name));
        for (int a = 0; a < entity.attributecount; ++a) {
            const TAttribute& attr = entity.attributes[a];
            if (!attr.shadow && !attr.derived)
                row->SetValue(a, RoundTripValue(attr, 0).c_str());
        }
        row->Insert(0);
        ASSERT_EQ(row->GetStatus(), 0) << "insert: " << RecordErrorStatus.GetMessage();
        EXPECT_EQ(std::stol(One(count)), std::stol(before) + 1);

        // Read back by the key alone, as a form finds the row.
        std::unique_ptr<TDBRecord> found(CreateDBRecord(entity.name));
        for (int a = 0; a < entity.attributecount; ++a)
            if (IsKeyColumn(entity.attributes[a]))
                found->SetValue(a, row->GetValue(a));
        found->Read();
        ASSERT_EQ(found->GetStatus(), 0) << "read: " << RecordErrorStatus.GetMessage();
        for (int a = 0; a < entity.attributecount; ++a) {
            const TAttribute& attr = entity.attributes[a];
            if (!attr.shadow && !attr.derived) {
                EXPECT_TRUE(SameValue(attr, found->GetValue(a), row->GetValue(a)))
                    << attr.name << ": " << found->GetValue(a) << " read, " << row->GetValue(a) << " stored";
            }
        }

        const TAttribute& attr = entity.attributes[changed];
        std::string value = RoundTripValue(attr, 1);
        found->SetValue(changed, value.c_str());
        found->Update(0, 0);
        ASSERT_EQ(found->GetStatus(), 0) << "change " << attr.name << ": " << RecordErrorStatus.GetMessage();
        std::unique_ptr<TDBRecord> again(CreateDBRecord(entity.name));
        for (int a = 0; a < entity.attributecount; ++a)
            if (IsKeyColumn(entity.attributes[a]))
                again->SetValue(a, found->GetValue(a));
        again->Read();
        ASSERT_EQ(again->GetStatus(), 0) << "read after the change: " << RecordErrorStatus.GetMessage();
        EXPECT_TRUE(SameValue(attr, again->GetValue(changed), value))
            << attr.name << ": " << again->GetValue(changed);

        again->Delete(0);
        ASSERT_EQ(again->GetStatus(), 0) << "delete: " << RecordErrorStatus.GetMessage();
        EXPECT_EQ(One(count), before);
    }
    EXPECT_EQ(boxes.LastText(), ""); // a store that failed would have told the user
}

// A raw material deleted with its related rows takes its receipts, orders, prices and locations with it:
// every child is found by its own key, and nothing of the material stays behind.
TEST_P(DemoModelOnDatabase, ARawMaterialDeletesWithItsReceiptsOrdersAndPrices) {
    BuildDemo();
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    AllocateRecListCache();
    ScriptedMessageBoxes boxes;
    const char* const children[] = {"Raw_Material_Received", "Raw_Material_Order", "Supplier_Raw_Material",
                                    "Raw_Material_Location"};
    for (const char* child : children)
        ASSERT_NE(One(std::string("SELECT COUNT(*) FROM ") + child + " WHERE Raw_Material_Name = 'BARLEY'"),
                  "0")
            << child;
    std::unique_ptr<TDBRecord> raw(CreateDBRecord("Raw"));
    raw->SetValue("Raw_Material_Name", "BARLEY");
    raw->Read();
    ASSERT_EQ(raw->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    raw->Delete(1);
    ASSERT_EQ(raw->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw WHERE Raw_Material_Name = 'BARLEY'"), "0");
    for (const char* child : children)
        EXPECT_EQ(One(std::string("SELECT COUNT(*) FROM ") + child + " WHERE Raw_Material_Name = 'BARLEY'"),
                  "0")
            << child;
    EXPECT_NE(One("SELECT COUNT(*) FROM Raw_Material_Received"), "0"); // the other materials' stay
    EXPECT_EQ(boxes.LastText(), "");
}

// A receipt and a docket line stored or deleted through the record layer move their location's stock and
// their material's total at once, by the model's derived values; the material's stock on the Raw form
// follows.  A store the plant does not have takes neither; one new to the material is booked there.
TEST_P(DemoModelOnDatabase, AReceiptOrASaleMovesItsLocationAndItsMaterialAtOnce) {
    BuildDemo();
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    AllocateRecListCache();
    ScriptedMessageBoxes boxes;
    // A kept material at a location, and a material whose stock the plant does not keep.
    std::string material = One("SELECT MIN(l.Raw_Material_Name) FROM Raw_Material_Location l JOIN Raw r ON "
                               "r.Raw_Material_Name = l.Raw_Material_Name WHERE r.No_Stock_Control = 'Yes'");
    std::string location = One(
        "SELECT MIN(Location_Name) FROM Raw_Material_Location WHERE Raw_Material_Name = '" + material + "'");
    std::string unkept = One("SELECT MIN(l.Raw_Material_Name) FROM Raw_Material_Location l JOIN Raw r ON "
                             "r.Raw_Material_Name = l.Raw_Material_Name WHERE r.No_Stock_Control = 'No'");
    ASSERT_FALSE(material.empty() || location.empty() || unkept.empty());
    auto figure = [&](const std::string& sql) { return std::stod("0" + One(sql)); };
    const std::string at =
        " WHERE Raw_Material_Name = '" + material + "' AND Location_Name = '" + location + "'";
    const std::string of = " WHERE Raw_Material_Name = '" + material + "'";
    const double located = figure("SELECT Qty_On_Hand FROM Raw_Material_Location" + at);
    const double total = figure("SELECT Total_Qty FROM Raw" + of);

    auto receipt = [&](const std::string& name, const std::string& place, const char* qty) {
        std::unique_ptr<TDBRecord> row(CreateDBRecord("Raw_Material_Received"));
        row->SetValue("Raw_Material_Name", name.c_str());
        row->SetValue("Location_Name", place.c_str());
        row->SetValue("Received_Date", "2026-12-14");
        row->SetValue("Received_Time", "08:10:00");
        row->SetValue("Qty_Received", qty);
        row->SetValue("Supplier", "GRAINCORP");
        row->Insert(1);
        return row;
    };
    std::unique_ptr<TDBRecord> stored = receipt(material, location, "1200.00");
    ASSERT_EQ(stored->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_NEAR(figure("SELECT Qty_On_Hand FROM Raw_Material_Location" + at), located + 1200, 0.005);
    EXPECT_NEAR(figure("SELECT Total_Qty FROM Raw" + of), total + 1200, 0.005);
    std::unique_ptr<TDBRecord> raw(CreateDBRecord("Raw"));
    raw->SetValue("Raw_Material_Name", material.c_str());
    raw->Read();
    ASSERT_EQ(raw->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_NEAR(std::stod(raw->GetCalculatedValue("Stock_On_Hand")), total + 1200, 0.005);

    // Sold out of the location: the docket line takes it off.
    std::unique_ptr<TDBRecord> line(CreateDBRecord("Raw_Material_Invoice"));
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, std::string>>{{"Cust_No", "A0001"},
                                                          {"Order_No", "RW-1"},
                                                          {"Order_Date", "2026-12-14"},
                                                          {"Raw_Material_Name", material},
                                                          {"Location_Name", location},
                                                          {"Status", "Active"},
                                                          {"Qty_Delivered", "300.00"}})
        line->SetValue(name, value.c_str());
    line->Insert(1);
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_NEAR(figure("SELECT Qty_On_Hand FROM Raw_Material_Location" + at), located + 900, 0.005);
    EXPECT_NEAR(figure("SELECT Total_Qty FROM Raw" + of), total + 900, 0.005);

    // Deleted again, both: the figures are back where they were.
    line->Delete(0);
    ASSERT_EQ(line->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    stored->Delete(0);
    ASSERT_EQ(stored->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_NEAR(figure("SELECT Qty_On_Hand FROM Raw_Material_Location" + at), located, 0.005);
    EXPECT_NEAR(figure("SELECT Total_Qty FROM Raw" + of), total, 0.005);

    // A material the plant does not keep stock of shows none, whatever comes in.
    std::string unkeptAt = One(
        "SELECT MIN(Location_Name) FROM Raw_Material_Location WHERE Raw_Material_Name = '" + unkept + "'");
    ASSERT_EQ(receipt(unkept, unkeptAt, "500.00")->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(figure("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = '" + unkept +
                     "' AND Location_Name = '" + unkeptAt + "'"),
              0);

    // Refused: a store the plant does not have; nothing is made for it.
    const std::string receipts = "SELECT COUNT(*) FROM Raw_Material_Received";
    const std::string before = One(receipts);
    std::unique_ptr<TDBRecord> misspelt = receipt(material, "BULK SHEDD", "10.00");
    EXPECT_EQ(misspelt->GetStatus(), 103);
    EXPECT_EQ(std::string(RecordErrorStatus.GetMessage()), "No related record for relationship: LOCATION");
    EXPECT_EQ(One("SELECT COUNT(*) FROM Raw_Material_Location WHERE Location_Name = 'BULK SHEDD'"), "0");
    EXPECT_EQ(One(receipts), before);

    // A store of the plant the material has never used: the receipt makes the material's location row
    // there (its units, not archived) in the receipt's own unit.  The unit rolled back leaves neither;
    // stored, both are there and the new row holds the receipt's stock; a receipt moved to another such store
    // makes that store's row as it moves.
    const std::string newStores = "SELECT Name FROM Location WHERE Name NOT IN (SELECT Location_Name FROM "
                                  "Raw_Material_Location WHERE Raw_Material_Name = '" +
                                  material + "') ORDER BY Name";
    std::vector<std::vector<std::string>> stores;
    ASSERT_TRUE(direct_.Query(newStores, &stores)) << direct_.LastError();
    ASSERT_GE(stores.size(), 2u) << "two stores the material has not used";
    const std::string first = stores[0][0], second = stores[1][0];
    auto point = [&](const std::string& place) {
        return One("SELECT Units || '/' || Archive FROM Raw_Material_Location WHERE Raw_Material_Name = '" +
                   material + "' AND Location_Name = '" + place + "'");
    };
    const std::string units = One("SELECT Units FROM Raw" + of) + "/No";
    {
        TRecordTransaction unit;
        EXPECT_EQ(receipt(material, first, "40.00")->GetStatus(), 0) << RecordErrorStatus.GetMessage();
        unit.Rollback();
    }
    EXPECT_EQ(point(first), "");
    EXPECT_EQ(One(receipts), before);
    std::unique_ptr<TDBRecord> booked = receipt(material, first, "40.00");
    ASSERT_EQ(booked->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(point(first), units);
    EXPECT_NEAR(figure("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = '" +
                       material + "' AND Location_Name = '" + first + "'"),
                40, 0.005);
    EXPECT_NEAR(figure("SELECT Total_Qty FROM Raw" + of), total + 40, 0.005);
    booked->SetValue("Location_Name", second.c_str());
    booked->Update(0, 1);
    ASSERT_EQ(booked->GetStatus(), 0) << RecordErrorStatus.GetMessage();
    EXPECT_EQ(point(second), units);
    EXPECT_NEAR(figure("SELECT Qty_On_Hand FROM Raw_Material_Location WHERE Raw_Material_Name = '" +
                       material + "' AND Location_Name = '" + second + "'"),
                40, 0.005);
    EXPECT_EQ(boxes.LastText(), "");
}

// A form's new record holds what the model fills in (its defaults, computed as the form computes them):
// none of it may narrow the Find of a blank form, which must list every row a clerk has not narrowed by
// hand.  A value a new row needs is given at store instead.
TEST_P(DemoModelOnDatabase, NoEntitysNewRecordNarrowsABlankFind) {
    BuildDemo();
    TLoadOutcome loaded = LoadFile(DemoModelPath());
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    AllocateRecListCache();
    ScriptedMessageBoxes boxes;
    for (int e = 0; e < DataModel.entitycount; ++e) {
        TEntity& entity = DataModel.entities[e];
        std::unique_ptr<TDBRecord> blank(CreateDBRecord(entity.name));
        blank->Recalculate();
        std::string filled;
        for (int a = 0; a < entity.attributecount; ++a) {
            const TAttribute& attr = entity.attributes[a];
            if (!attr.shadow && !attr.derived && !attr.hidden && *blank->GetValue(a))
                filled += std::string(" ") + attr.name + "=" + blank->GetValue(a);
        }
        TDBRecList list(entity.name);
        EXPECT_EQ(list.QualifySearch(blank.get()), 2) << entity.name << ":" << filled;
    }
    // The Raw Material form's blank Find lists every material, those whose stock is not kept too.
    std::unique_ptr<TDBRecord> blank(CreateDBRecord("Raw"));
    blank->Recalculate();
    TDBRecList materials("Raw");
    ASSERT_EQ(materials.SelectByExample("Raw_Material_Name", blank.get()), 1)
        << RecordListErrorStatus.GetMessage();
    materials.FetchAll();
    EXPECT_EQ(std::to_string(materials.GetRowCount()), One("SELECT COUNT(*) FROM Raw"));
    EXPECT_NE(One("SELECT COUNT(*) FROM Raw WHERE No_Stock_Control = 'No'"), "0");
    EXPECT_EQ(boxes.LastText(), "");
}

INSTANTIATE_TEST_SUITE_P(Db, DemoModelOnDatabase, KorvelDatabases(), KorvelDatabaseName);

} // namespace
