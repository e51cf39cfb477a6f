// Base of the record classes: an object bound to one entity of the data model, with a status code, the
// statement and connection of the operation under way, and the lock-for-update flag.
#pragma once

#include <cstdint>

struct TEntity;
class TSQLStatement;
class TSQLConnection;

class TDBObject {
public:
    // A name that the data model lacks ends the program ("Invalid entity: " and the name).
    explicit TDBObject(const char* entityName);
    TDBObject(const TDBObject&) = delete;
    TDBObject& operator=(const TDBObject&) = delete;

    virtual ~TDBObject();
    virtual void Reset();
    virtual const char* GetEntityName();
    virtual TEntity* GetEntity();
    virtual int GetStatus();
    virtual int IsOk();
    virtual void SetLockForUpdate(int lock);
    virtual int GetLockForUpdate();
    virtual void SetStatus(int code);
    // Index of the first entity of that name (letter case ignored) in the data model, or -1.
    virtual int FindEntityIndex(const char* name);

protected:
    // Frees the current statement and its connection, if any.
    void FreeCurrentStatement();

    TEntity* entity_;
    int32_t status_;
    TSQLStatement* statement_;
    TSQLConnection* connection_;
    int32_t lockForUpdate_;
};
