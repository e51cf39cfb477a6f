// Record lists over a real database, the row store's shape and the shared row cache.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "reclist.h"
#include "record_db_fixture.h"
#include "seam_recorders.h"
#include "recordfactory.h"
#include "seam_recorders.h"

namespace {

using Strings = std::vector<std::string>;

class RecordList : public RecordDbTest {
protected:
    void Lines(int count) {
        Exec("INSERT INTO ORDERS (ORDER_NO, CUSTOMER) VALUES ('A1', 'Acme'), ('A2', 'Bolt')");
        Exec("INSERT INTO PRODUCT (CODE, NAME) VALUES ('P1', 'Pellets'), ('P2', 'Mash')");
        std::string sql = "INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ";
        for (int i = 1; i <= count; ++i)
            sql += (i > 1 ? ", ('A1', " : "('A1', ") + std::to_string(i) + ", 'P" +
                   std::to_string(1 + i % 2) + "', " + std::to_string(i * 10) + ")";
        Exec(sql);
    }
    // The list queries prepared since the last call, as the list wrote them: on SQLite a query's values
    // come from the connection's value table (see ExecuteQuery), which is folded back into its markers.
    Strings ListQueries() {
        const std::string read = "(SELECT v FROM temp.korvel_query_values WHERE n=";
        Strings queries;
        for (std::string sql : Prepared()) {
            if (sql.rfind("INSERT INTO temp.korvel_query_values", 0) == 0)
                continue;
            for (size_t at; (at = sql.find(read)) != std::string::npos;)
                sql.replace(at, sql.find(')', at) + 1 - at, "?");
            queries.push_back(sql);
        }
        return queries;
    }
    static std::string Keys(TDBRecord* r) {
        return r ? std::string(r->GetValue("ORDER_NO")) + "/" + r->GetValue("LINE_NO") : "null";
    }
};

TEST_P(RecordList, RelatedRowsArriveOneRowAhead) {
    Lines(3);
    TDBRecord order("ORDERS");
    order.SetValue("ORDER_NO", "A1");
    Prepared();
    TDBRecList list("ORDER_LINE");
    list.SelectRelated("LINES", &order);
    ASSERT_EQ(list.GetStatus(), 0) << RecordListErrorStatus.GetMessage();
    EXPECT_EQ(ListQueries(), Strings{"SELECT ORDER_NO,LINE_NO,PRODUCT,AMOUNT FROM ORDER_LINE WHERE ORDER_NO=? "
                                  "ORDER BY LINE_NO"});
    struct Step {
        int index;
        std::string row;
        int count;
        int more;
    } steps[] = {{0, "A1/1", 1, 1}, {1, "A1/2", 2, 1}, {2, "A1/3", 3, 0}, {3, "null", 3, 0}};
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.HasMoreRows(), 1);
    for (const Step& s : steps) {
        EXPECT_EQ(Keys(list.GetRow(s.index)), s.row);
        EXPECT_EQ(list.GetRowCount(), s.count);
        EXPECT_EQ(list.HasMoreRows(), s.more);
    }
    // The prepared query runs again: the rows start over.
    list.Execute();
    EXPECT_EQ(list.GetRowCount(), 1);
    EXPECT_EQ(list.HasMoreRows(), 1);
    EXPECT_EQ(Keys(list.GetRow(2)), "null"); // rows come one at a time
    EXPECT_EQ(Keys(list.GetRow(1)), "A1/2");
    // From a line to its one order, the other direction of the same pair of relationships.
    TDBRecList orders("ORDERS");
    orders.SelectRelated("ORDERS", list.GetRow(1));
    EXPECT_STREQ(orders.GetRow(0)->GetValue("CUSTOMER"), "Acme");

    // Unknown relationship; empty keys run nothing.
    list.SelectRelated("NOPE", &order);
    EXPECT_EQ(list.GetStatus(), 152);
    EXPECT_STREQ(RecordListErrorStatus.GetMessage(), "Unknown relationship name: : NOPE");
    TDBRecord empty("ORDERS");
    Prepared();
    list.SelectRelated("LINES", &empty);
    EXPECT_EQ(list.GetStatus(), 0);
    EXPECT_TRUE(Prepared().empty());
}

TEST_P(RecordList, RowLimitAndExampleSearch) {
    Lines(12);
    TDBRecord order("ORDERS");
    order.SetValue("ORDER_NO", "A1");
    TDBRecList limited("ORDER_LINE");
    limited.SetRowLimit(1);
    limited.SelectRelated("LINES", &order);
    EXPECT_EQ(limited.GetRowCount(), 1);
    EXPECT_EQ(limited.GetRow(1), nullptr);
    EXPECT_EQ(limited.GetStatus(), 150);

    TDBRecord example("ORDER_LINE");
    EXPECT_EQ(TDBRecList("ORDER_LINE").QualifySearch(&example), 2);
    example.SetValue("PRODUCT", "P");
    example.SetValue("LINE_NO", "1");
    TDBRecList found("ORDER_LINE");
    EXPECT_EQ(found.QualifySearch(&example), 1);
    Prepared();
    ASSERT_EQ(found.SelectByExample("LINE_NO DESC", &example), 1) << RecordListErrorStatus.GetMessage();
    EXPECT_EQ(ListQueries(),
              Strings{"SELECT ORDER_NO,LINE_NO,PRODUCT,AMOUNT FROM ORDER_LINE WHERE LINE_NO=? AND "
                      "PRODUCT LIKE ? ORDER BY LINE_NO DESC"});
    found.FetchAll();
    EXPECT_EQ(found.GetRowCount(), 1); // "P%" and line 1
    EXPECT_EQ(Keys(found.GetRow(0)), "A1/1");

    TDBRecList where("ORDER_LINE");
    where.SelectWhere("WHERE AMOUNT > 100 ORDER BY LINE_NO", "", nullptr);
    where.FetchAll();
    EXPECT_EQ(where.GetRowCount(), 2);
    EXPECT_EQ(Keys(where.GetRow(0)), "A1/11");

    ScriptedMessageBoxes boxes;
    where.Reset();
    where.SelectWhere("NO_SUCH_COLUMN = 1", "", nullptr);
    EXPECT_EQ(where.GetStatus(), 151);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Caption, "ORDER_LINE");
    EXPECT_EQ(boxes.Shown()[0].Text.rfind("An error occurring fetching records as follows:\n ", 0), 0u);
}

TEST_P(RecordList, ExampleValuesQualifyByTypeAndCodeList) {
    Lines(2);
    Exec("UPDATE PRODUCT SET GRADE = 'B' WHERE CODE = 'P2'");
    // GRADE is mandatory with a code list: its first item ("A", shown as "Any") means "no choice made".
    struct Case {
        const char* code;
        const char* grade;
        int qualify;
        Strings found;
    } cases[] = {
        {"", "", 2, {"P1", "P2"}}, {"", "A", 2, {"P1", "P2"}}, {"", "Any", 2, {"P1", "P2"}},
        {"", "B", 1, {"P2"}},      {"P", "", 0, {"P1", "P2"}}, {"P1", "B", 0, {}},
        {"P2", "Best", 0, {}}, // a shown text is no stored code
        {"p2", "", 0, {"P2"}}, // a typed pattern matches letters in either case, on every database
    };
    for (const Case& c : cases) {
        TDBRecord example("PRODUCT");
        example.SetValue("CODE", c.code);
        example.SetValue("GRADE", c.grade);
        TDBRecList list("PRODUCT");
        EXPECT_EQ(list.QualifySearch(&example), c.qualify) << c.code << "/" << c.grade;
        ASSERT_EQ(list.SelectByExample("CODE", &example), 1) << RecordListErrorStatus.GetMessage();
        list.FetchAll();
        Strings found;
        for (int i = 0; i < list.GetRowCount(); ++i)
            found.push_back(list.GetRow(i)->GetValue("CODE"));
        EXPECT_EQ(found, c.found) << c.code << "/" << c.grade;
    }
    // The grade "B" is compared with "=?", not LIKE; the code with LIKE and a "%" under the length.
    TDBRecord example("PRODUCT");
    example.SetValue("CODE", "P");
    example.SetValue("GRADE", "B");
    TDBRecList list("PRODUCT");
    Prepared();
    list.SelectByExample("", &example);
    EXPECT_EQ(ListQueries(),
              Strings{"SELECT CODE,NAME,GRADE,ORDERED,PARTS,PARENT_CODE FROM PRODUCT WHERE CODE LIKE ? AND "
                      "GRADE=?"});
    // A failed query reports the database's message.
    TDBRecList broken("PRODUCT");
    Exec("DROP TABLE PRODUCT");
    EXPECT_EQ(broken.SelectByExample("", &example), 0);
    EXPECT_EQ(broken.GetStatus(), 151);
    EXPECT_GT(std::string(RecordListErrorStatus.GetMessage()).size(),
              std::string("SQL execution error: ").size());
}

// Lists whose queries carry values, open side by side: each keeps its own values and rows (also when it
// runs its query again after the other ran its own), the SQLite driver gets a query without markers,
// which it steps through instead of reading it whole, and a value the column cannot hold still fails the
// list with the type's message.
TEST_P(RecordList, ListsWithValuesKeepTheirOwnRowsSideBySide) {
    Lines(6);
    auto example = [](const char* product) {
        auto* record = new TDBRecord("ORDER_LINE");
        record->SetValue("PRODUCT", product);
        return std::unique_ptr<TDBRecord>(record);
    };
    auto odd = example("P2"), even = example("P1");
    TDBRecList first("ORDER_LINE"), second("ORDER_LINE");
    Prepared();
    ASSERT_EQ(first.SelectByExample("LINE_NO", odd.get()), 1) << RecordListErrorStatus.GetMessage();
    ASSERT_EQ(second.SelectByExample("LINE_NO", even.get()), 1) << RecordListErrorStatus.GetMessage();
    for (const std::string& sql : PreparedStarting("SELECT"))
        EXPECT_EQ(sql.find('?') == std::string::npos, !Pg()) << sql;
    Strings rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(Keys(first.GetRow(i)) + " " + Keys(second.GetRow(i)));
    EXPECT_EQ(rows, (Strings{"A1/1 A1/2", "A1/3 A1/4", "A1/5 A1/6"}));
    first.Execute();
    first.FetchAll();
    EXPECT_EQ(first.GetRowCount(), 3);
    EXPECT_EQ(Keys(first.GetRow(2)), "A1/5");

    TDBRecord order("ORDERS");
    order.SetValue("ORDER_NO", "A1");
    TDBRecList related("ORDER_LINE");
    related.SelectRelated("LINES", &order);
    related.FetchAll();
    EXPECT_EQ(related.GetRowCount(), 6) << RecordListErrorStatus.GetMessage();

    auto wrong = example("");
    wrong->SetValue("LINE_NO", "abc");
    TDBRecList refused("ORDER_LINE");
    EXPECT_EQ(refused.SelectByExample("", wrong.get()), 0);
    EXPECT_EQ(refused.GetStatus(), 151);
    EXPECT_NE(std::string(RecordListErrorStatus.GetMessage()).find("abc"), std::string::npos)
        << RecordListErrorStatus.GetMessage();
}

TEST_P(RecordList, SortsInMemoryByCopiedValues) {
    Lines(6);
    UseRowCache(2); // every comparison fetches rows that evict each other
    TDBRecList list("ORDER_LINE");
    list.SelectWhere("ORDER BY LINE_NO", "", nullptr);
    list.FetchAll();
    ASSERT_EQ(list.GetRowCount(), 6);
    list.SortInMemory("PRODUCT DESC,AMOUNT");
    Strings order;
    for (int i = 0; i < list.GetRowCount(); ++i)
        order.push_back(Keys(list.GetRow(i)));
    EXPECT_EQ(order, (Strings{"A1/1", "A1/3", "A1/5", "A1/2", "A1/4", "A1/6"}));
    list.SortInMemory("PRODUCT, AMOUNT"); // a blank after the comma names no attribute: nothing moves
    EXPECT_EQ(Keys(list.GetRow(0)), "A1/1");
}

TEST_P(RecordList, EvictedRowsAreReadAgainAndVanishedRowsAreNotShown) {
    Lines(5);
    UseRowCache(2);
    TDBRecList list("ORDER_LINE");
    list.SelectWhere("ORDER BY LINE_NO", "", nullptr);
    list.FetchAll();
    ASSERT_EQ(list.GetRowCount(), 5);
    // Rows 0 to 2 left the cache, keeping only their keys.
    TDBRecord* held = list.GetRow(3);
    Exec("UPDATE ORDER_LINE SET AMOUNT = 77 WHERE LINE_NO = 1");
    TDBRecord* first = list.GetRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::stod(first->GetValue("AMOUNT")), 77.0);
    // The row held before the reload is still a valid record, although the reload evicted it.
    EXPECT_EQ(Keys(held), "A1/4");

    Exec("DELETE FROM ORDER_LINE WHERE LINE_NO = 2");
    EXPECT_EQ(list.GetRow(1), nullptr);
    EXPECT_EQ(list.GetStatus(), 105) << RecordListErrorStatus.GetMessage() << " / "
                                     << env_->GetCompletedConnectionString() << " / "
                                     << Db().ConnectionString();
    EXPECT_EQ(Keys(list.GetRow(2)), "A1/3") << RecordListErrorStatus.GetMessage();
}

TEST_P(RecordList, WhereClausesTakeTheirPlaceInTheQuery) {
    Lines(4);
    const std::string select = "SELECT ORDER_NO,LINE_NO,PRODUCT,AMOUNT FROM ORDER_LINE";
    struct Case {
        const char* clause;
        const char* expression;
        std::string sql;
        int rows;
    } cases[] = {
        {"ORDER BY LINE_NO", "", select + " ORDER BY LINE_NO", 4},
        {"LINE_NO > 2", "", select + " WHERE LINE_NO > 2", 2},
        {"WHERE LINE_NO = 1", "'LINE_NO = 2'", select + " WHERE LINE_NO = 1", 1},
        {"", "'LINE_NO < 3'", select + " WHERE LINE_NO < 3", 2},
        {"", "'WHERE LINE_NO < 2'", select + " WHERE LINE_NO < 2", 1},
        {"ORDER BY LINE_NO DESC", "'AMOUNT > 15'", select + " WHERE AMOUNT > 15 ORDER BY LINE_NO DESC", 3},
        {"PRODUCT = 'P1'", "'AMOUNT > 15'", select + " WHERE AMOUNT > 15 AND PRODUCT = 'P1'", 2},
        {"", "", select, 4},
    };
    TDBRecord probe("ORDER_LINE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        StatementRecorder sent;
        TDBRecList list("ORDER_LINE");
        list.SelectWhere(c.clause, c.expression, &probe);
        EXPECT_EQ(sent.Starting("SELECT ORDER_NO"), Strings{c.sql});
        list.FetchAll();
        EXPECT_EQ(list.GetRowCount(), c.rows) << RecordListErrorStatus.GetMessage();
        if (std::string(c.clause).find("DESC") != std::string::npos) {
            // The order is the database's: line numbers come down.
            Strings lines;
            for (int i = 0; i < list.GetRowCount(); ++i)
                lines.push_back(list.GetRow(i)->GetValue("LINE_NO"));
            EXPECT_EQ(lines, (Strings{"4", "3", "2"}));
        }
    }
    TDBRecList list("ORDER_LINE");
    list.SetLockForUpdate(1);
    TDBRecord order("ORDERS");
    order.SetValue("ORDER_NO", "A1");
    Prepared();
    list.SelectRelated("LINES", &order);
    EXPECT_EQ(ListQueries(), Strings{select + " WHERE ORDER_NO=? ORDER BY LINE_NO FOR UPDATE OF "
                                           "ORDER_NO,LINE_NO,PRODUCT,AMOUNT"});
    EXPECT_EQ(list.GetStatus(), 0) << RecordListErrorStatus.GetMessage();
}

// A relationship's condition is put in brackets: an OR in it stays among the parent's own rows, and one
// that would reach past the brackets is not run at all.
TEST_P(RecordList, RelationshipConditionsStayAmongTheParentsRows) {
    Lines(3);
    Exec("INSERT INTO ORDER_LINE (ORDER_NO, LINE_NO, PRODUCT, AMOUNT) VALUES ('A2', 1, 'P1', 5), "
         "('A2', 2, 'P2', 6)");
    TRelationship* lines = DataModel.FindEntity("ORDERS")->FindRelationship("LINES");
    char* kept = lines->whereclause;
    TDBRecord order("ORDERS");
    order.SetValue("ORDER_NO", "A1");
    struct Case {
        const char* where;
        int status;
        std::string rows;
    } cases[] = {
        {"'LINE_NO = 1 OR LINE_NO = 2'", 0, "A1/1 A1/2"},
        {"'WHERE AMOUNT > 25 OR PRODUCT = ''P1'''", 0, "A1/2 A1/3"},
        {"'1=1) OR (1=1'", 151, ""},
        {"'LINE_NO = 1; DELETE FROM ORDER_LINE'", 151, ""},
    };
    for (const Case& c : cases) {
        lines->whereclause = const_cast<char*>(c.where);
        Prepared();
        TDBRecList list("ORDER_LINE");
        list.SelectRelated("LINES", &order);
        EXPECT_EQ(list.GetStatus(), c.status) << c.where << ": " << RecordListErrorStatus.GetMessage();
        list.FetchAll();
        std::string rows;
        for (int i = 0; i < list.GetRowCount(); ++i)
            rows += (i ? " " : "") + Keys(list.GetRow(i));
        EXPECT_EQ(rows, c.rows) << c.where;
        if (c.status != 0) {
            EXPECT_TRUE(Prepared().empty()) << c.where;
        }
    }
    lines->whereclause = kept;
    EXPECT_EQ(direct_.Scalar("SELECT COUNT(*) FROM ORDER_LINE"), "5");
}

INSTANTIATE_TEST_SUITE_P(Db, RecordList, KorvelDatabases(), KorvelDatabaseName);

// The store's shape and the cache's order of eviction, without a database: records are added by hand.
class RowStore : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace

#include "model_fixture.h"

namespace {

void RowStore::SetUp() {
    TLoadOutcome loaded = LoadFile(TestModelPath("records"));
    ASSERT_EQ(loaded.result, 1) << loaded.message;
    UseRowCache(4096);
}

void RowStore::TearDown() {
    UseRowCache(1024);
    ResetDataModel();
}

TDBRecord* Product(int n) {
    TDBRecord* r = CreateDBRecord("PRODUCT");
    std::string code = "C";
    code += std::to_string(n);
    r->SetValue("CODE", code.c_str());
    return r;
}

// The rows under a block by its leaves, checking on the way that every block above them counts the
// rows of its children.
int CountedRows(const TRowBlock* block) {
    if (block->span == 1)
        return block->rowCount;
    int sum = 0;
    for (int i = 0; i * block->span < block->rowCount; ++i)
        sum += CountedRows(block->cells[i].child);
    EXPECT_EQ(sum, block->rowCount) << "a block of span " << block->span;
    return sum;
}

TEST_F(RowStore, BlocksGrowAndShrinkByLevels) {
    TDBRecList list("PRODUCT");
    struct Shape {
        int rows;
        int span;
    } grow[] = {{32, 1}, {33, 32}, {1024, 32}, {1025, 1024}};
    int added = 0;
    for (const Shape& s : grow) {
        while (added < s.rows)
            list.InsertRow(-1, Product(added++));
        EXPECT_EQ(list.RootBlock()->rowCount, s.rows);
        EXPECT_EQ(list.RootBlock()->span, s.span) << s.rows;
    }
    for (int i = 0; i < 1025; i += 97)
        EXPECT_STREQ(list.GetRow(i)->GetValue("CODE"), ("C" + std::to_string(i)).c_str());
    while (list.GetRowCount() > 33)
        list.RemoveRow(list.GetRowCount() - 1);
    EXPECT_EQ(list.RootBlock()->span, 32);
    list.RemoveRow(32);
    EXPECT_EQ(list.RootBlock()->span, 1);
    EXPECT_EQ(list.RootBlock()->rowCount, 32);

    // Grown again after shrinking, with rows removed from the middle and the end in between: appends go
    // where the shape says (a block's count is the sum of its children's) and every row is found.
    for (int i = 0; i < 5; ++i)
        list.RemoveRow(10);
    list.InsertRow(-1, Product(5000));
    list.RemoveRow(list.GetRowCount() - 1);
    std::vector<std::string> codes;
    for (int i = 0; i < list.GetRowCount(); ++i)
        codes.push_back(list.GetRow(i)->GetValue("CODE"));
    for (int i = static_cast<int>(codes.size()); i < 1100; ++i) {
        list.InsertRow(-1, Product(10000 + i));
        codes.push_back("C" + std::to_string(10000 + i));
        if (i == 1050) { // one in front: the rows behind it move up a slot
            list.InsertRow(3, Product(77));
            codes.insert(codes.begin() + 3, "C77");
        }
    }
    EXPECT_EQ(list.RootBlock()->span, 1024);
    EXPECT_EQ(CountedRows(list.RootBlock()), list.GetRowCount());
    ASSERT_EQ(list.GetRowCount(), static_cast<int>(codes.size()));
    for (int i = 0; i < list.GetRowCount(); ++i)
        ASSERT_STREQ(list.GetRow(i)->GetValue("CODE"), codes[static_cast<size_t>(i)].c_str()) << i;

    TDBRecList forty("PRODUCT");
    for (int i = 0; i < 40; ++i)
        forty.InsertRow(-1, Product(i));
    forty.RemoveRow(0);
    EXPECT_EQ(forty.RootBlock()->rowCount, 39);
    EXPECT_EQ(forty.RootBlock()->cells[1].child->rowCount, 7);
    EXPECT_STREQ(forty.GetRow(0)->GetValue("CODE"), "C1");
}

TEST_F(RowStore, EvictionFollowsTheOrderOfAdmission) {
    UseRowCache(2);
    TDBRecList a("PRODUCT"), b("PRODUCT");
    a.InsertRow(-1, Product(0));
    a.InsertRow(-1, Product(1));
    EXPECT_NE(a.EntryAt(0)->cacheSlot, -1);
    a.InsertRow(-1, Product(2)); // evicts row 0 (admitted first)
    EXPECT_EQ(a.EntryAt(0)->cacheSlot, -1);
    ASSERT_EQ(a.EntryAt(0)->keyCount, 1);
    EXPECT_STREQ(a.EntryAt(0)->keyValues[0], "C0");
    a.GetRow(1); // reading a loaded row does not renew it
    b.InsertRow(-1, Product(10));
    EXPECT_EQ(a.EntryAt(1)->cacheSlot, -1);
    EXPECT_NE(a.EntryAt(2)->cacheSlot, -1);
    // Releasing a loaded entry frees its slot: the next admission evicts nothing.
    b.RemoveRow(0);
    b.InsertRow(-1, Product(11));
    EXPECT_NE(a.EntryAt(2)->cacheSlot, -1);
}

TEST_F(RowStore, EvictedRowsKeepTheirKeysWhateverTheirLength) {
    UseRowCache(1);
    struct Keys {
        std::string order, line;
    } keys[] = {{"A1", "1"}, {"", "2"}, {"B", ""}, {std::string(300, 'L'), "4"}, {"C", std::string(40, '9')}};
    TDBRecList list("ORDER_LINE");
    for (const Keys& k : keys) {
        TDBRecord* r = CreateDBRecord("ORDER_LINE");
        r->SetOldValue("ORDER_NO", k.order.c_str());
        r->SetValue("LINE_NO", k.line.c_str()); // the current value is the one kept
        r->SetValue("AMOUNT", "12.50");
        list.InsertRow(-1, r);
    }
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i + 1 < 5; ++i) {
            TRowEntry* entry = list.EntryAt(i);
            ASSERT_EQ(entry->cacheSlot, -1);
            ASSERT_EQ(entry->keyCount, 2);
            EXPECT_EQ(entry->keyValues[0], keys[i].order) << i;
            EXPECT_EQ(entry->keyValues[1], keys[i].line) << i;
        }
        // Blocks given back are taken again: rows removed and added anew keep their keys as well.
        list.RemoveRow(0);
        TDBRecord* r = CreateDBRecord("ORDER_LINE");
        r->SetValue("ORDER_NO", keys[0].order.c_str());
        r->SetValue("LINE_NO", keys[0].line.c_str());
        list.InsertRow(-1, r);
        Keys first = keys[0];
        for (int i = 0; i + 1 < 5; ++i)
            keys[i] = keys[i + 1];
        keys[4] = first;
    }
}

TEST_F(RowStore, ListsAfterTheFirstTakeItsMemoryAgainAndKeepTheirOwnKeys) {
    // Each list spans several chunks of kept keys and many row blocks; the next one is cut from the memory
    // the first gave back, with keys of other lengths, so a block handed out twice would show as a key of
    // the other list.
    UseRowCache(1);
    const int rows = 5000;
    for (int round = 0; round < 3; ++round) {
        auto order = [&](int i) {
            return std::string(1 + (i + round * 7) % 40, static_cast<char>('A' + round));
        };
        TDBRecList list("ORDER_LINE");
        for (int i = 0; i < rows; ++i) {
            TDBRecord* r = CreateDBRecord("ORDER_LINE");
            r->SetOldValue("ORDER_NO", order(i).c_str());
            r->SetOldValue("LINE_NO", std::to_string(i).c_str());
            list.InsertRow(-1, r);
        }
        for (int i = 0; i + 1 < rows; ++i) {
            TRowEntry* entry = list.EntryAt(i);
            ASSERT_EQ(entry->keyCount, 2) << round << " " << i;
            ASSERT_EQ(entry->keyValues[0], order(i)) << round << " " << i;
            ASSERT_EQ(entry->keyValues[1], std::to_string(i)) << round << " " << i;
        }
    }
}

} // namespace
