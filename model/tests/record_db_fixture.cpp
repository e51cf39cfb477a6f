#include "record_db_fixture.h"

#include <cstring>
#include <sstream>

#include "modelglobals.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "errstatus.h"
#include "expression.h"
#include "reclist.h"
#include "records_schema.h"

namespace {

bool sumsAvailable = false;

TAttribute* Attr(const char* entity, const char* name) {
    TEntity* e = DataModel.FindEntity(entity);
    return e ? e->FindAttribute(name) : nullptr;
}

} // namespace

bool RecordDbTest::SumsAvailable() {
    return sumsAvailable;
}

void UseRowCache(int size) {
    // A new table (AllocateRecListCache drops the old one).  ReleaseGlobalBuffers is for program end only: it
    // also frees the temporary-buffer pool, whose buffers the statement spy keeps.
    RecListCacheSize = size;
    AllocateRecListCache();
}

void RecordDbTest::SetUp() {
    SqlLayerTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    StartModelDb("records", RecordsTables);
    if (HasFatalFailure())
        return;
    if (Pg()) {
        // Deliveries of quantity 999 cannot be deleted: a delete cascade can fail part-way.
        ASSERT_TRUE(direct_.Exec("CREATE FUNCTION refuse_delivery() RETURNS trigger AS $$ BEGIN "
                                 "IF OLD.QTY = 999 THEN RAISE EXCEPTION 'delivery 999 is kept'; END IF; "
                                 "RETURN OLD; END $$ LANGUAGE plpgsql"))
            << direct_.LastError();
        ASSERT_TRUE(direct_.Exec("CREATE TRIGGER keep_delivery BEFORE DELETE ON DELIVERY FOR EACH ROW "
                                 "EXECUTE FUNCTION refuse_delivery()"))
            << direct_.LastError();
    } else {
        ASSERT_TRUE(direct_.Exec("CREATE TRIGGER keep_delivery BEFORE DELETE ON DELIVERY WHEN OLD.QTY = 999 "
                                 "BEGIN SELECT RAISE(ABORT, 'delivery 999 is kept'); END"))
            << direct_.LastError();
    }
    UseRowCache(1024);

    // The refresh of parent rows is registered by the derived sums; the aggregate functions that
    // compute them may not be built yet.
    TEntity* line = DataModel.FindEntity("ORDER_LINE");
    line->AddRefreshRelationship(line->FindRelationship("ORDERS"));
    line->AddRefreshRelationship(line->FindRelationship("PRODUCT"));
    TEntity* product = DataModel.FindEntity("PRODUCT");
    product->AddRefreshRelationship(product->FindRelationship("PARENTPRODUCT"));
    sumsAvailable = false;
    if (TAttribute* total = Attr("ORDERS", "TOTAL"); total && total->defaultexpr) {
        TDBRecord probe("ORDERS");
        probe.SetValue("ORDER_NO", "none");
        char out[8192];
        sumsAvailable =
            total->defaultexpr->Evaluate(&probe, out, total->type, total->precision, total->scale) == 1;
    }
    if (!sumsAvailable) {
        for (auto [entity, name] :
             {std::pair{"ORDERS", "TOTAL"}, std::pair{"PRODUCT", "ORDERED"}, std::pair{"PRODUCT", "PARTS"}}) {
            TAttribute* a = Attr(entity, name);
            delete a->defaultexpr;
            a->defaultexpr = new TExpression();
            if (!a->defaultexpr->Compile(entity, "0 + 1"))
                ADD_FAILURE() << ExpressionErrorStatus.GetMessage();
        }
    }

    StartSpy("spy");
}

void RecordDbTest::TearDown() {
    UseRowCache(1024); // releases the rows kept from this test before its model goes
    ModelDbTest::TearDown();
}

std::vector<std::string> RecordDbTest::PreparedStarting(const char* prefix) {
    std::vector<std::string> out;
    for (const std::string& s : Prepared())
        if (s.compare(0, std::strlen(prefix), prefix) == 0)
            out.push_back(s);
    return out;
}
