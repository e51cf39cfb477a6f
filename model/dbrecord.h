// One record of an entity, held in memory as text: one value cell per attribute, in the entity's
// attribute order.  Records are made by entity name through CreateDBRecord (recordfactory.h).
#pragma once

#include <cstdint>

#include "dbobject.h"
#include "dbvalue.h"
#include "errstatus.h"

struct TAttribute;

// Designates an attribute of a record's entity either by its index (a number) or by its name (compared
// without regard to letter case).  An index at or above the entity's attribute count counts as absent.
struct TAttrRef {
    TAttrRef(int index) : index(index), name(nullptr) {}
    TAttrRef(const char* name) : index(-1), name(name) {}
    int index;
    const char* name;  // null when the attribute is designated by index
};

// The record error messages, codes 101 to 116.
extern const TErrorTableEntry RecordErrorTable[];

// The one 8192-character buffer that record evaluations write into; taken from the temporary-buffer pool
// on the first evaluation and kept for the rest of the run.  Each evaluation overwrites it.
extern char* ExpressionResultBuffer;
// ExpressionResultBuffer, taken on first use.
char* TakeExpressionResultBuffer();

class TDBRecord : public TDBObject {
public:
    explicit TDBRecord(const char* entityName);
    // A record of the other record's entity holding copies of its values.
    explicit TDBRecord(TDBRecord* other);

    // The record's SQL operations (insert, delete, read, store, cascades ...) take their places between
    // these in the order of the record's operations as they are added.
    ~TDBRecord() override;
    void Reset() override;
    void SetStatus(int code) override;
    // Status 0, then every cell that is not an alias receives the cell of the same index of `source`, which
    // must be a record of the same entity.
    virtual void CopyValues(TDBRecord* source);
    virtual void SetValue(TAttrRef attr, const char* text);
    virtual const char* GetValue(TAttrRef attr);
    virtual void SetOldValue(TAttrRef attr, const char* text);
    virtual const char* GetOldValue(TAttrRef attr);
    virtual int IsValueChanged(TAttrRef attr);
    // The current value; for a calculated attribute computed from its default expression on first use.
    virtual const char* GetCalculatedValue(TAttrRef attr);
    virtual void SetStatusWithName(int code, const char* detail);
    // The index of the attribute in `entity`, or -1.
    virtual int FindAttribute(TEntity* entity, TAttrRef attr);
    // As FindAttribute, but a calculated attribute counts as absent.
    virtual int FindStoredAttribute(TEntity* entity, TAttrRef attr);

protected:
    // Status 101 with the attribute's name, or its index in decimal, as the detail.
    void SetUnknownAttribute(TAttrRef attr);

    int32_t valueCount_;
    TDBValue* values_;  // one cell per attribute of the entity
};

// A calculated attribute is a shadow without a real attribute: its value comes from its default expression
// and is never read from or written to the database.
bool IsCalculatedAttribute(const TAttribute& attr);
