// Long lists through a small shared cache: every row a list hands out is exactly the row read, however
// the records that carry the rows are made, filled and let go of.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// First: it brings windows.h and takes back the macro that would rename the error status's getter.
#include "record_db_fixture.h"

#include "dbrecord.h"
#include "expr_db_support.h"
#include "reclist.h"
#include "recordfactory.h"
#include "recordsql.h"

namespace {

class ListRows : public OrdersDbTest {
protected:
    void TearDown() override {
        UseRowCache(1024); // lets go of the rows kept from this test before its model goes
        OrdersDbTest::TearDown();
    }
};

const char* const Columns[] = {"ORDERNO", "LINENO", "PRODUCT", "QTY", "PRICE", "AMOUNT", "STATUS"};

TEST_P(ListRows, EveryRowThroughASmallCacheIsAsRead) {
    // Texts change length from row to row (empty and NULL among them, and texts beyond ASCII), so that a
    // row's values never fit the previous row's exactly.  Enough rows that the list reads them in more than
    // one block, the last one part full.
    constexpr int Rows = 600;
    for (int i = 1; i <= Rows; ++i) {
        std::string product = i % 5 == 0   ? "NULL"
                              : i % 7 == 0 ? "'Gr\xfcn " + std::to_string(i) + "'"
                                           : "'" + std::string(1 + (i * 7) % 19, char('A' + i % 26)) + "'";
        std::string qty = i % 3 == 0 ? "NULL" : std::to_string(i * 11);
        std::string status = i % 4 == 0 ? "''" : "'S" + std::to_string(i * 37 % 1000) + "'";
        Exec("INSERT INTO ORDERLINE VALUES (9, " + std::to_string(i) + ", " + product + ", " + qty + ", " +
             std::to_string(i) + ".50, " + std::to_string(i * 3) + ".25, " + status + ")");
    }
    std::vector<std::vector<std::string>> expected;
    ASSERT_TRUE(direct_.Query("SELECT ORDERNO,LINENO,PRODUCT,QTY,PRICE,AMOUNT,STATUS FROM ORDERLINE "
                              "WHERE ORDERNO = 9 ORDER BY LINENO",
                              &expected))
        << direct_.LastError();
    ASSERT_EQ(expected.size(), static_cast<size_t>(Rows));
    // A list keeps a NUMERIC value with its column's scale, whatever text the driver gives ("1.5").
    TEntity* entity = DataModel.FindEntity("ORDERLINE");
    ASSERT_NE(entity, nullptr);
    for (auto& row : expected)
        for (size_t c = 0; c < row.size(); ++c) {
            std::string& value = row[c];
            std::string scaled;
            if (value == "<NULL>")
                value.clear();
            else if (FetchedValueText(*entity->FindAttribute(Columns[c]), value.data(), value.size(),
                                      &scaled))
                value = scaled;
        }

    UseRowCache(3);
    TDBRecList list("ORDERLINE");
    list.SelectWhere("WHERE ORDERNO = 9 ORDER BY LINENO", "", nullptr);
    ASSERT_EQ(list.GetStatus(), 0) << RecordListErrorStatus.GetMessage();
    // Twice over: the first pass fetches the rows, the second reads the evicted ones again by their keys.
    std::vector<TDBRecord*> handedOut(Rows);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < Rows; ++i) {
            TDBRecord* row = list.GetRow(i);
            ASSERT_NE(row, nullptr) << "row " << i << ": " << RecordListErrorStatus.GetMessage();
            // A row a caller still holds while the next few rows come in stays the row it was.
            handedOut[i] = row;
            if (i >= 4) {
                EXPECT_EQ(handedOut[i - 4]->GetValue("LINENO"), expected[i - 4][1]) << "held row " << i - 4;
            }
            for (int c = 0; c < 7; ++c) {
                EXPECT_EQ(row->GetValue(Columns[c]), expected[i][c]) << "row " << i << " " << Columns[c];
                EXPECT_EQ(row->GetOldValue(Columns[c]), expected[i][c]) << "row " << i << " " << Columns[c];
                EXPECT_EQ(row->IsValueChanged(Columns[c]), 0);
            }
            EXPECT_EQ(row->GetStatus(), 0);
            EXPECT_EQ(row->GetLockForUpdate(), 0) << "row " << i;
            // The calculated attribute is computed from this row's own values, as on a record just read.
            std::unique_ptr<TDBRecord> fresh(CreateDBRecord("ORDERLINE"));
            for (int c = 0; c < 7; ++c)
                fresh->SetOldValue(Columns[c], expected[i][c].c_str());
            EXPECT_EQ(std::string(row->GetCalculatedValue("QTYPLUS")), fresh->GetCalculatedValue("QTYPLUS"))
                << "row " << i;
            // What a caller does to a row must not reach any other row.
            row->SetValue("STATUS", "TOUCHED");
            row->SetValue("PRODUCT", "A TEXT LONGER THAN ANY");
            row->SetLockForUpdate(1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Db, ListRows, KorvelDatabases(), KorvelDatabaseName);

} // namespace
