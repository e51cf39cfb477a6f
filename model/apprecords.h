// Record classes of two plant entities.  Raw_Material_Location rows carry stock that is also totalled in
// table Raw; their behaviour of their own arrives with the record's SQL operations.
#pragma once

#include "dbrecord.h"

class TDBRaw_Material_Location : public TDBRecord {
public:
    TDBRaw_Material_Location();
    explicit TDBRaw_Material_Location(TDBRecord* other);
    // Deletes the location row and lowers the raw material's Total_Qty in table Raw by the quantity the
    // row held, in one transaction.
    void Delete(int cascade) override;
    virtual void InsertWithParentCheck();
    virtual void UpdateWithParentCheck(int cascade);
};

class TDBRaw_Material_Received : public TDBRecord {
public:
    TDBRaw_Material_Received();
    explicit TDBRaw_Material_Received(TDBRecord* other);
    virtual void InsertWithParentCheck();
    virtual void UpdateWithParentCheck(int cascade);
};
