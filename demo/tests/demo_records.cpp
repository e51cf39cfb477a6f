/*
 * Resets the global data model, loads the demo plant's model into it, and then passes rows through
 * the record layer. Each Add or Shown call makes its own row object, fills it by attribute name
 * and turns a nonzero status into the shared RecordErrorStatus message, so the model must have
 * loaded first.
 */
#include "demo_records.h"

#include <memory>
#include <new>

#include "datamodel.h"
#include "dbrecord.h"
#include "demo_fixture.h"
#include "dmdfile.h"
#include "errstatus.h"
#include "reclist.h"
#include "recordfactory.h"

namespace {

// The program's one data model made new and empty.
void ForgetDataModel() {
    // Destroying and rebuilding in place keeps the object's address, so pointers to DataModel held
    // elsewhere still reach a live object.
    DataModel.~TDataModel();
    new (&DataModel) TDataModel();
}

} // namespace

TDemoRecords::TDemoRecords() {
    // A loader's box goes to the test's own recorder of boxes, which lives around this object.
    ForgetDataModel();
    if (LoadDataModel(&DataModel, DemoModelPath().c_str()) != 1)
        loadError_ = "the model " + DemoModelPath() + " did not load";
    else
        AllocateRecListCache();
}

TDemoRecords::~TDemoRecords() {
    ForgetDataModel();
}

std::string TDemoRecords::Add(const char* entity, const TDemoValues& values) {
    std::unique_ptr<TDBRecord> row(CreateDBRecord(entity));
    for (const auto& [name, value] : values)
        row->SetValue(name.c_str(), value.c_str());
    row->Insert(1);
    return row->GetStatus() == 0 ? std::string() : std::string(RecordErrorStatus.GetMessage());
}

std::string TDemoRecords::Shown(const char* entity, const TDemoValues& keys, const char* attribute) {
    std::unique_ptr<TDBRecord> row(CreateDBRecord(entity));
    for (const auto& [name, value] : keys)
        row->SetValue(name.c_str(), value.c_str());
    row->Read();
    if (row->GetStatus() != 0)
        return "(" + std::string(RecordErrorStatus.GetMessage()) + ")";
    row->Recalculate();
    return row->GetCalculatedValue(attribute);
}
