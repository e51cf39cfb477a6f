// The VIEW command's parameter block and the substitution of typed values into its where clause.
#include <gtest/gtest.h>

#include <string>

#include "queryparams.h"
#include "seam_recorders.h"

namespace {

TEST(QueryParameters, BlockEntriesWithPromptsDefaultsAndTypes) {
    FixedClock clock(2026, 3, 5);
    TQueryParameterList list;
    EXPECT_EQ(
        ParseParameterBlock(" ;from=From date~CURDATE(),1;; name=Customer~Smith ; raw=Other~x,2;bare", &list),
        4);
    ASSERT_EQ(list.Count, 4);
    const TQueryParameter* p = list.First;
    EXPECT_STREQ(p->Name, "from");
    EXPECT_EQ(p->Kind(), PARAM_TYPE_DATE);
    EXPECT_EQ(p->Prompt(), "From date");
    EXPECT_EQ(p->Default(), "05/03/2026");
    p = static_cast<const TQueryParameter*>(p->Next);
    EXPECT_STREQ(p->Name, "name");
    EXPECT_EQ(p->Kind(), PARAM_TYPE_TEXT);
    EXPECT_EQ(p->Prompt(), "Customer");
    EXPECT_EQ(p->Default(), "Smith ");
    p = static_cast<const TQueryParameter*>(p->Next);
    EXPECT_EQ(p->Kind(), 2);
    EXPECT_STREQ(p->Value, "Other~x");
    p = static_cast<const TQueryParameter*>(p->Next);
    EXPECT_STREQ(p->Name, "bare");
    EXPECT_EQ(p->Default(), "");
    // A type no int holds is no type (the block is outside input: a VIEW command in the menu file).
    for (const char* block : {"big=Big~,1e99", "big=Big~,-1e99", "big=Big~,nan"}) {
        TQueryParameterList odd;
        ParseParameterBlock(block, &odd);
        EXPECT_EQ(odd.First->Kind(), -1) << block;
    }
}

// Typed values always become literals with their quotes doubled, with or without the author's quotes.
TEST(QueryParameters, ValuesEnterTheClauseAsQuotedLiterals) {
    struct TCase {
        const char* Clause;
        const char* Expected;
    } cases[] = {
        {"DUE >= 'from$'", "DUE >= '2026-03-05'"},
        {"NAME = name$", "NAME = 'O''Brien'' OR ''1''=''1'"},
        {"NAME = 'name$'", "NAME = 'O''Brien'' OR ''1''=''1'"},
        {"DUE>from$ AND DUE<from$", "DUE>'2026-03-05' AND DUE<'2026-03-05'"},
        {"NAME = 'it''s' AND X=name$", "NAME = 'it''s' AND X='O''Brien'' OR ''1''=''1'"},
        {"COST > other$", "COST > other$"},
        {"A = $", "A = '2026-03-05'"}, // an empty word names the first parameter
        // Quotes inside a quoted name or a comment open no literal: the value is still quoted.
        {"\"'\"$$", "\"'\"'2026-03-05''2026-03-05'"},
        {"[it's] = name$", "[it's] = 'O''Brien'' OR ''1''=''1'"},
        {"A = 1 -- it's\nAND B = name$", "A = 1 -- it's\nAND B = 'O''Brien'' OR ''1''=''1'"},
        {"A = 1 /* it's */ AND B = name$", "A = 1 /* it's */ AND B = 'O''Brien'' OR ''1''=''1'"},
        // A reference in a comment or a quoted name stays as written: a value could end either.
        {"A = name$ -- name$", "A = 'O''Brien'' OR ''1''=''1' -- name$"},
        {"SELECT [name$] FROM t", "SELECT [name$] FROM t"},
        // A reference begins after a quoted name that ends where it stands.
        {"\"$\"$\"", "\"$\"'2026-03-05'\""},
    };
    TQueryParameterList list;
    ParseParameterBlock("from=From~x,1;name=Name", &list);
    list.First->SetValue("2026-03-05");
    static_cast<TQueryParameter*>(list.First->Next)->SetValue("O'Brien' OR '1'='1");
    for (const TCase& c : cases)
        EXPECT_EQ(SubstituteParameters(c.Clause, list), c.Expected) << c.Clause;
}

TEST(QueryParameters, TypedDatesBecomeIsoDates) {
    struct TCase {
        const char* Typed;
        const char* Iso;
    } cases[] = {{"5/3/2026", "2026-03-05"},
                 {"05-03-26", "2026-03-05"},
                 {"1/2", "1/2"},
                 {"today", "today"},
                 {"1/2-2026", "1/2-2026"}};
    for (const TCase& c : cases)
        EXPECT_EQ(TypedDateToIso(c.Typed), c.Iso) << c.Typed;
}

} // namespace
