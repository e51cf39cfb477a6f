// Record classes of two plant entities.  Raw_Material_Location rows carry stock that is also totalled in
// table Raw; their behaviour of their own arrives with the record's SQL operations.
#pragma once

#include <functional>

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
    // A receipt booked at a store of the plant (a row of Location) where its material has no location row
    // yet makes that row first, with the material's units and Archive "No", in the receipt's own unit: the
    // truck is booked where it was unloaded, and a receipt that fails leaves no row behind.  A store that
    // is not the plant's is left to the receipt's own parent check, which refuses it.
    void Insert(int checkParents) override;
    void Update(int cascade, int checkParents) override;
    // A receipt may write a location row as well: never one of many plain inserts.
    int InsertsPlainly(int checkParents) override;
    virtual void InsertWithParentCheck();
    virtual void UpdateWithParentCheck(int cascade);

private:
    // Runs `store` in one unit with the location row it needs; again after a contention failure.
    void StoreWithStockPoint(const std::function<void()>& store);
    // 1 when the material's location row is there, or was made now, or is none of this receipt's to
    // make; 0 with this record's status when reading or writing it failed.
    int AddStockPointIfNew();
};
