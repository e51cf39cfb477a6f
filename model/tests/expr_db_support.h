// Expressions evaluated against records of the "orders" test model, on a real database or none.
#pragma once

// First: on Windows it brings windows.h, whose macros must rename every later use alike.
#include "model_db_fixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbrecord.h"
#include "exprvalue.h"

// What one evaluation gave: its result (1/0), the value and the expression error status afterwards.
struct TEvalOutcome {
    int ok = 0;
    TExprValue value;
    int code = 0;
    std::string message;
};

// Compiles `text` against the entity and evaluates it on the record (which may be null).
TEvalOutcome EvaluateOn(TDBRecord* record, const char* entity, const char* text);

// A record of the entity holding the given values.
std::unique_ptr<TDBRecord> MakeRecord(const char* entity,
                                      const std::vector<std::pair<const char*, const char*>>& values);

// The "orders" model loaded, the SQL layer set up as the shell does at start-up, the model's tables
// made and filled with a few customers, orders, lines and a note; the statement spy is on.
class OrdersDbTest : public ModelDbTest {
protected:
    void SetUp() override;

    // A customer, order or line read from the database by its key.
    std::unique_ptr<TDBRecord> Customer(const char* custNo);
    std::unique_ptr<TDBRecord> Order(const char* orderNo);
    std::unique_ptr<TDBRecord> Line(const char* orderNo, const char* lineNo);
};
