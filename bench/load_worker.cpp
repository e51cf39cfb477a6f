// One desk of the load test (load_bench.cpp starts many): for a fixed time it runs a seeded random mix of
// record operations through the record layer on the orders model, and writes what it did and what it
// expects the database to hold for the rows it owns.
//
// Arguments: <model file> <connection string> <worker number> <seed> <seconds> <lock switch 0|1>
//            <start event name> <output file>
//
// A worker owns the orders it creates (customer "W<number>"): only it adds lines and deliveries to them,
// changes their keys and deletes them, so it can say exactly what the database must hold for them.  All
// workers also add lines to a few shared orders and all lines point at a few shared products, so parent
// counters, derived totals and the sequence are drawn by every desk at once.
//
// The output file, one item a line:
//   op <kind> <ok 0|1> <microseconds> <failure kind> <statements> <connects>
//                                                      every operation, in order, with what it sent
//   retries <number>                                   operations the record layer ran again after they
//                                                      lost to another desk (a deadlock ...)
//   fail <kind> <status> <message>                     the first messages of each failure kind
//   seq <number>                                       every number the sequence handed out
//   counter <order identity> <number>                  every parent counter drawn
//   order <key> <customer>                             the expected rows of the worker's own orders,
//   line <order key> <line> <product> <amount>         and its own lines (also in shared orders)
//   delivery <order key> <line> <date> <qty>           with their deliveries
//   end                                                written last: the file is whole
#include <windows.h>
// windows.h names a function GetMessage, which would rename the error status's getter.
#undef GetMessage

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench_time_limit.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dmdfile.h"
#include "errstatus.h"
#include "modelglobals.h"
#include "parentcounter.h"
#include "reclist.h"
#include "recordtx.h"
#include "seqnum.h"
#include "sqlconnection.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const SharedOrders[] = {"S1", "S2", "S3", "S4"};
const char* const Products[] = {"P1", "P2", "P3", "P4", "P5"};

struct TLine {
    std::string product;
    int amount = 0;
    std::map<std::string, int> deliveries; // date -> quantity
    int nextDay = 1;
};

struct TOrder {
    std::string identity; // the sequence number it was created with: its counters' owner across key changes
    std::map<int, TLine> lines;
};

// A key or a customer: a letter (O a new order, R a renamed one, W a worker) and a number.
std::string OrderKey(char letter, int number) {
    char key[16];
    std::snprintf(key, sizeof key, "%c%d", letter, number);
    return key;
}

// The kind of a failure, from the record layer's status and the database's message.
std::string FailureKind(int status, const char* message) {
    std::string text = message ? message : "";
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (status == 111)
        return "changed-by-another-user";
    if (text.find("deadlock") != std::string::npos)
        return "deadlock";
    if (text.find("could not serialize") != std::string::npos || text.find("40001") != std::string::npos)
        return "serialization";
    if (text.find("lock timeout") != std::string::npos || text.find("lock_timeout") != std::string::npos ||
        text.find("55p03") != std::string::npos)
        return "lock-timeout";
    return "other";
}

class TWorker {
public:
    TWorker(int number, unsigned seed, int lock, FILE* out)
        : lock_(lock), random_(seed), out_(out), customer_(OrderKey('W', number)) {}

    void RunUntil(Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            int pick = Pick(100);
            if (pick < 10 || orders_.empty())
                Timed("new-order", [this] { return NewOrder(); });
            else if (pick < 40)
                Timed("new-line", [this] { return NewLine(); });
            else if (pick < 58)
                Timed("change-amount", [this] { return ChangeAmount(); });
            else if (pick < 68)
                Timed("new-delivery", [this] { return NewDelivery(); });
            else if (pick < 75)
                Timed("key-change", [this] { return ChangeKey(); });
            else if (pick < 81)
                Timed("delete-order", [this] { return DeleteOrder(); });
            else if (pick < 93)
                Timed("find", [this] { return Find(); });
            else
                Timed("list", [this] { return List(); });
        }
    }

    void WriteExpected() {
        for (auto& [key, order] : orders_)
            std::fprintf(out_, "order %s %s\n", key.c_str(), customer_.c_str());
        auto lines = [this](const std::string& key, const std::map<int, TLine>& lines) {
            for (auto& [number, line] : lines) {
                std::fprintf(out_, "line %s %d %s %d\n", key.c_str(), number, line.product.c_str(),
                             line.amount);
                for (auto& [date, qty] : line.deliveries)
                    std::fprintf(out_, "delivery %s %d %s %d\n", key.c_str(), number, date.c_str(), qty);
            }
        };
        for (auto& [key, order] : orders_)
            lines(key, order.lines);
        for (auto& [key, shared] : sharedLines_)
            lines(key, shared);
        std::fprintf(out_, "retries %lu\n", ContentionRetries());
        std::fprintf(out_, "end\n");
    }

private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // Runs one operation: 1 done, 0 failed (the record layer's status and message say why), -1 nothing
    // to do (no row of the kind the operation needs).
    template <typename F> void Timed(const char* kind, F operation) {
        auto start = Clock::now();
        unsigned long statements = SqlStatementsSent(), connects = SqlConnectsMade();
        RecordErrorStatus.Clear();
        int outcome = operation();
        if (outcome < 0)
            return;
        long long micros =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
        std::string failure = "-";
        if (outcome == 0) {
            failure = FailureKind(lastStatus_, RecordErrorStatus.GetMessage());
            if (++failuresShown_[failure] <= 3) {
                std::string message = RecordErrorStatus.GetMessage() ? RecordErrorStatus.GetMessage() : "";
                for (char& c : message)
                    if (c == '\n' || c == '\r')
                        c = ' ';
                std::fprintf(out_, "fail %s %d %s: %s\n", failure.c_str(), lastStatus_, kind,
                             message.c_str());
            }
        }
        std::fprintf(out_, "op %s %d %lld %s %lu %lu\n", kind, outcome, micros, failure.c_str(),
                     SqlStatementsSent() - statements, SqlConnectsMade() - connects);
    }

    int Failed(TDBObject& record) {
        lastStatus_ = record.GetStatus();
        return 0;
    }

    int NextNumber() {
        int number = NextSequenceNumber("Orders");
        if (number > 0)
            std::fprintf(out_, "seq %d\n", number);
        return number;
    }

    int NewOrder() {
        int number = NextNumber();
        if (number <= 0) {
            lastStatus_ = -1;
            return 0;
        }
        std::string key = OrderKey('O', number);
        TDBRecord order("ORDERS");
        order.SetValue("ORDER_NO", key.c_str());
        order.SetValue("CUSTOMER", customer_.c_str());
        order.SetValue("LINE_COUNT", "0");
        order.Insert(1);
        if (!order.IsOk())
            return Failed(order);
        orders_[key].identity = std::to_string(number);
        return 1;
    }

    // An order of this worker's own (or a shared one, a third of the time) and its expected lines.
    std::map<int, TLine>* ChooseLines(std::string* key, std::string* identity, bool allowShared) {
        if (allowShared && (orders_.empty() || Pick(3) == 0)) {
            *key = SharedOrders[Pick(4)];
            *identity = *key;
            return &sharedLines_[*key];
        }
        if (orders_.empty())
            return nullptr;
        auto it = orders_.begin();
        std::advance(it, Pick(static_cast<int>(orders_.size())));
        *key = it->first;
        *identity = it->second.identity;
        return &it->second.lines;
    }

    int NewLine() {
        std::string key, identity;
        std::map<int, TLine>* lines = ChooseLines(&key, &identity, true);
        if (!lines)
            return -1;
        TDBRecord line("ORDER_LINE");
        line.SetValue("ORDER_NO", key.c_str());
        int number = NextParentCounter(&line, "ORDERS", "LINE_COUNT");
        if (number <= 0) {
            lastStatus_ = -2;
            return 0;
        }
        std::fprintf(out_, "counter %s %d\n", identity.c_str(), number);
        TLine expected;
        expected.product = Products[Pick(5)];
        expected.amount = 1 + Pick(100);
        std::string lineNo = std::to_string(number), amount = std::to_string(expected.amount);
        line.SetValue("LINE_NO", lineNo.c_str());
        line.SetValue("PRODUCT", expected.product.c_str());
        line.SetValue("AMOUNT", amount.c_str());
        line.Insert(1);
        if (!line.IsOk())
            return Failed(line);
        (*lines)[number] = expected;
        return 1;
    }

    // One of this worker's lines, anywhere.
    bool ChooseLine(std::string* key, int* number, TLine** line) {
        std::string identity;
        std::map<int, TLine>* lines = ChooseLines(key, &identity, true);
        if (!lines || lines->empty())
            return false;
        auto it = lines->begin();
        std::advance(it, Pick(static_cast<int>(lines->size())));
        *number = it->first;
        *line = &it->second;
        return true;
    }

    int ChangeAmount() {
        std::string key;
        int number = 0;
        TLine* expected = nullptr;
        if (!ChooseLine(&key, &number, &expected))
            return -1;
        TDBRecord line("ORDER_LINE");
        std::string lineNo = std::to_string(number);
        line.SetValue("ORDER_NO", key.c_str());
        line.SetValue("LINE_NO", lineNo.c_str());
        line.SetLockForUpdate(lock_);
        line.Read();
        if (!line.IsOk())
            return Failed(line);
        int amount = 1 + Pick(100);
        std::string text = std::to_string(amount);
        line.SetValue("AMOUNT", text.c_str());
        line.Update(0, 1);
        if (!line.IsOk())
            return Failed(line);
        expected->amount = amount;
        return 1;
    }

    int NewDelivery() {
        std::string key;
        int number = 0;
        TLine* expected = nullptr;
        if (!ChooseLine(&key, &number, &expected))
            return -1;
        char date[16];
        int day = expected->nextDay;
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2026 + (day - 1) / 336, 1 + ((day - 1) / 28) % 12,
                      1 + (day - 1) % 28);
        int qty = 1 + Pick(50);
        TDBRecord delivery("DELIVERY");
        std::string lineNo = std::to_string(number), quantity = std::to_string(qty);
        delivery.SetValue("ORDER_NO", key.c_str());
        delivery.SetValue("LINE_NO", lineNo.c_str());
        delivery.SetValue("DELIVERY_DATE", date);
        delivery.SetValue("QTY", quantity.c_str());
        delivery.Insert(1);
        // The day is used up either way: a failed insert may not be retried with the same key by mistake.
        expected->nextDay++;
        if (!delivery.IsOk())
            return Failed(delivery);
        expected->deliveries[date] = qty;
        return 1;
    }

    int ChangeKey() {
        if (orders_.empty())
            return -1;
        auto it = orders_.begin();
        std::advance(it, Pick(static_cast<int>(orders_.size())));
        int number = NextNumber();
        if (number <= 0) {
            lastStatus_ = -1;
            return 0;
        }
        std::string newKey = OrderKey('R', number);
        TDBRecord order("ORDERS");
        order.SetValue("ORDER_NO", it->first.c_str());
        order.SetLockForUpdate(lock_);
        order.Read();
        if (!order.IsOk())
            return Failed(order);
        order.SetValue("ORDER_NO", newKey.c_str());
        order.Update(1, 1);
        if (!order.IsOk())
            return Failed(order);
        TOrder moved = std::move(it->second);
        orders_.erase(it);
        orders_[newKey] = std::move(moved);
        return 1;
    }

    int DeleteOrder() {
        if (orders_.empty())
            return -1;
        auto it = orders_.begin();
        std::advance(it, Pick(static_cast<int>(orders_.size())));
        TDBRecord order("ORDERS");
        order.SetValue("ORDER_NO", it->first.c_str());
        order.SetLockForUpdate(lock_);
        order.Read();
        if (!order.IsOk())
            return Failed(order);
        order.Delete(1);
        if (!order.IsOk())
            return Failed(order);
        orders_.erase(it);
        return 1;
    }

    // Reads an order (own or shared) by its key: it must be there.
    int Find() {
        std::string key, identity;
        if (!ChooseLines(&key, &identity, true))
            return -1;
        TDBRecord order("ORDERS");
        order.SetValue("ORDER_NO", key.c_str());
        order.Read();
        if (!order.IsOk())
            return Failed(order);
        return 1;
    }

    // Reads the lines of a shared order, as a form's relationship list does.
    int List() {
        TDBRecord order("ORDERS");
        order.SetValue("ORDER_NO", SharedOrders[Pick(4)]);
        TDBRecList lines("ORDER_LINE");
        lines.SelectRelated("LINES", &order);
        lines.FetchAll();
        if (!lines.IsOk())
            return Failed(lines);
        return 1;
    }

    int lock_; // the lock switch: records read to be changed are read FOR UPDATE
    std::mt19937 random_;
    FILE* out_;
    std::string customer_;
    std::map<std::string, TOrder> orders_;
    std::map<std::string, std::map<int, TLine>> sharedLines_;
    std::map<std::string, int> failuresShown_;
    int lastStatus_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    StartBenchTimeLimit("load_worker", 600 + (argc > 5 ? std::atol(argv[5]) : 0));
    if (argc != 9) {
        std::fprintf(stderr, "usage: load_worker <model> <connection> <worker> <seed> <seconds> <lock 0|1> "
                             "<start event> <output>\n");
        return 2;
    }
    if (LoadDataModel(&DataModel, argv[1]) != 1)
        return 3;
    TSQLEnvironment environment;
    TSQLConnection start(&environment);
    if (start.DriverConnect(argv[2], 1) < 0) {
        std::fprintf(stderr, "%s\n", start.GetErrorMessage());
        return 4;
    }
    SqlEnvironment = &environment;
    DatabaseName[0] = '\0';
    USE_FOR_UPDATE_CLAUSE = std::atoi(argv[6]) ? 1 : 0;
    FILE* out = std::fopen(argv[8], "w");
    if (!out)
        return 5;
    int worker = std::atoi(argv[3]);
    TWorker desk(worker, static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) * 7919u + worker,
                 USE_FOR_UPDATE_CLAUSE, out);

    // Every desk starts at the same moment, once all have loaded the model and connected.
    if (HANDLE ready =
            OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (std::string(argv[7]) + "-ready").c_str())) {
        ReleaseSemaphore(ready, 1, nullptr);
        CloseHandle(ready);
    }
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, argv[7]);
    if (go) {
        WaitForSingleObject(go, 120000);
        CloseHandle(go);
    }
    desk.RunUntil(Clock::now() + std::chrono::seconds(std::atoi(argv[5])));
    desk.WriteExpected();
    std::fclose(out);
    SqlEnvironment = nullptr;
    return 0;
}
