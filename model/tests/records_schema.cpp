/*
 * Holds the SQL that builds the orders database, one CREATE TABLE statement to an entry, which
 * callers reach through a span over the array. No table declares a foreign key, so the entries may
 * run in any order and the database itself accepts a row without its parent.
 */
#include "records_schema.h"

namespace {

// Adjacent literals join into one statement and only a comma ends it; a comma lost between two
// tables would silently merge them into one entry.
const char* const Tables[] = {
    "CREATE TABLE ORDERS (ORDER_NO VARCHAR(10) NOT NULL PRIMARY KEY, CUSTOMER VARCHAR(20), "
    "TOTAL NUMERIC(12,2), LINE_COUNT INTEGER, NOTE VARCHAR(20))",
    "CREATE TABLE ORDER_LINE (ORDER_NO VARCHAR(10) NOT NULL, LINE_NO INTEGER NOT NULL, PRODUCT VARCHAR(20), "
    "AMOUNT NUMERIC(12,2), PRIMARY KEY (ORDER_NO, LINE_NO))",
    // An order number "BAD" is refused here only, so a key cascade can fail at its last level.
    "CREATE TABLE DELIVERY (ORDER_NO VARCHAR(10) NOT NULL, LINE_NO INTEGER NOT NULL, DELIVERY_DATE DATE NOT "
    "NULL, "
    "QTY INTEGER, PRIMARY KEY (ORDER_NO, LINE_NO, DELIVERY_DATE), CHECK (ORDER_NO <> 'BAD'))",
    "CREATE TABLE PRODUCT (CODE VARCHAR(20) NOT NULL PRIMARY KEY, NAME VARCHAR(30), GRADE CHAR(1) DEFAULT "
    "'A', "
    "ORDERED NUMERIC(12,2), PARTS INTEGER, "
    "PARENT_CODE VARCHAR(20))",
    "CREATE TABLE RAW (Raw_Material_Name VARCHAR(60) NOT NULL PRIMARY KEY, Total_Qty NUMERIC(12,2))",
    "CREATE TABLE Raw_Material_Location (Raw_Material_Name VARCHAR(60) NOT NULL, Location VARCHAR(10) NOT "
    "NULL, "
    "Qty_On_Hand NUMERIC(12,2), PRIMARY KEY (Raw_Material_Name, Location))",
    "CREATE TABLE STORE (Location VARCHAR(10) NOT NULL PRIMARY KEY)",
    "CREATE TABLE Raw_Material_Received (Raw_Material_Name VARCHAR(60) NOT NULL, Receive_Number VARCHAR(20) "
    "NOT NULL, Qty_Received NUMERIC(12,2), PRIMARY KEY (Raw_Material_Name, Receive_Number))",
};

} // namespace

// The span takes its length from the array, so a new entry needs no count changed. The header's
// extern gives this const external linkage.
const std::span<const char* const> RecordsTables(Tables);
