#include "dbobject.h"

#include "asciitext.h"
#include "datamodel.h"
#include "heapstr.h"
#include "recordtx.h"
#include "sqlstatement.h"

TDBObject::TDBObject(const char* entityName)
    : entity_(nullptr), status_(0), statement_(nullptr), connection_(nullptr), lockForUpdate_(0) {
    int index = FindEntityIndex(entityName);
    if (index < 0) {
        // A record never exists without its entity.
        FatalError("Invalid entity: ", entityName);
        return;
    }
    entity_ = &DataModel.entities[index];
}

TDBObject::~TDBObject() {
    FreeCurrentStatement();
}

void TDBObject::FreeCurrentStatement() {
    // The statement first: it belongs to the connection.  A statement that runs on a record operation's
    // transaction has no connection of its own here (the transaction owns it).
    delete statement_;
    statement_ = nullptr;
    ReturnDatabaseConnection(connection_);
    connection_ = nullptr;
}

void TDBObject::Reset() {
    lockForUpdate_ = 0;
    FreeCurrentStatement();
    SetStatus(0);
}

const char* TDBObject::GetEntityName() {
    return entity_ ? entity_->name : "?";
}

TEntity* TDBObject::GetEntity() {
    return entity_;
}

int TDBObject::GetStatus() {
    return status_;
}

int TDBObject::IsOk() {
    return status_ == 0 ? 1 : 0;
}

void TDBObject::SetLockForUpdate(int lock) {
    lockForUpdate_ = lock;
}

int TDBObject::GetLockForUpdate() {
    return lockForUpdate_;
}

void TDBObject::SetStatus(int code) {
    status_ = code;
}

int TDBObject::FindEntityIndex(const char* name) {
    for (int i = 0; i < DataModel.entitycount; i++)
        if (SameNoCase(DataModel.entities[i].name, name ? name : ""))
            return i;
    return -1;
}
