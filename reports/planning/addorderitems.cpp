// The working master programme filled from the open customer order items: every item whose ordered
// quantity its dockets have not delivered and that has no programme date, unless the programme holds it
// already.
#include <windows.h>

#include <string>

#include "fielddialog.h"
#include "planning/plansql.h"
#include "rawmat_maint/rawpage.h"
#include "reportctx.h"
#include "rptutil.h"
#include "seams.h"
#include "sqlstatement.h"
#include "standardrun.h"
#include "statementpair.h"

namespace report {

namespace {

// An order item's docket sums: the dockets of the same nine values.
const char* const DeliveredSum =
    "(select isnull(sum(Qty_Delivered),0) from Delivery_Docket as d where moi.Cust_no=d.Cust_no and "
    "moi.Order_No=d.Order_No and moi.Order_Date=d.Order_Date and moi.Seq_Number=d.Seq_Number and "
    "moi.Family_Name=d.Family_Name and moi.Family_Type=d.Family_Type and moi.Product_Size=d.Product_Size and "
    "moi.Package_Size=d.Package_Size and moi.Recipe_No=d.Recipe_No)";

// One open order item, copied out of its row. The fields other than Name and QtyOrdered are its
// identity: the nine values looked up in the programme.
struct TOrderItem {
    std::string CustNo, OrderNo, Name, OrderDate, FamilyName, FamilyType, ProductSize;
    long SeqNumber = 0, PackageSize = 0, RecipeNo = 0;
    double QtyOrdered = 0;
};

// A Windows long has 32 bits, which a double holds exactly, so the cast loses no digit of a key.
std::string Whole(long value) {
    return SqlNumber(static_cast<double>(value));
}

} // namespace

} // namespace report

// Counts the open items, then walks them and inserts those the programme lacks. Items copied by an
// earlier run are found by the check and skipped, so the wizard can be repeated.
void AddMasterOrderItemProgramme(HWND parent) {
    using namespace report;
    TFieldDialog dialog("Add Production Programme Wizard", "version no: 3.02 20/12/2004");
    dialog.SetSize(200, 120);
    dialog.AddField(FieldStatic, 20, 10, 160, 10,
                    "This Wizard will export Finished Product Order Items based ");
    dialog.AddField(FieldStatic, 20, 20, 160, 10, "on a Total Delivered = 0 to the Master Product");
    dialog.AddField(FieldStatic, 20, 30, 160, 10, "Programme to form the Master Production");
    dialog.AddField(FieldStatic, 20, 40, 160, 10, "Programme.");
    dialog.AddField(FieldDefaultButton, 20, 90, 70, 14, "&OK", "OK");
    dialog.AddField(FieldCancelButton, 110, 90, 70, 14, "&Cancel", "Cancel");
    int pressed = dialog.Run(parent);
    // Cancel, or a result of 0 or below, ends here before the statements exist.
    if (pressed == dialog.GetId("Cancel") || pressed <= 0)
        return;

    TStatementPair pairA, pairB;
    // Two statements are needed: a keeps the item cursor open while b runs the check and the
    // insert for the current row.
    TSQLStatement& a = *pairA.Statement;
    TSQLStatement& b = *pairB.Statement;
    // The alias moi is required by DeliveredSum, whose subquery refers to it. The test is
    // inequality: of 100 ordered, a delivered sum of 40 or 120 selects the item and 100 does not.
    // An item without dockets has a sum of 0.
    std::string sql =
        std::string("SELECT count(*) FROM MASTER_ORDER_ITEMS as moi WHERE QTY_ORDERED <> isnull(") +
        DeliveredSum + ",0 ) AND PROGRAMME_DATE IS NULL";
    // Stays 0 unless a row is fetched, so without a successful count nothing is inserted.
    long count = 0;
    if (RunLogged(parent, a, sql.c_str()) && IsFetchedRow(a.Fetch()))
        count = a.GetLong(0);
    a.CloseCursor();
    if (count < 1) {
        AppMessageBox(parent, "No records found for selection criteria", "Information Message",
                      AppBoxIconInformation);
        return;
    }
    // This condition has to select the same items as the count above, or the count would no longer
    // tell whether the loop has work.
    sql =
        std::string("SELECT cust_no, order_no, name, order_date, seq_number, family_name,  family_type, "
                    "product_size, package_size, recipe_no,Qty_Ordered FROM MASTER_ORDER_ITEMS as moi WHERE "
                    "QTY_ORDERED <>  ") +
        DeliveredSum + " AND PROGRAMME_DATE IS NULL";
    bool inserted = false;
    bool ran = RunLogged(parent, a, sql.c_str());
    while (ran && a.Succeeded() && IsFetchedRow(a.Fetch())) {
        TOrderItem item;
        item.CustNo = ColumnString(a, "cust_no");
        item.OrderNo = ColumnString(a, "order_no");
        item.Name = ColumnString(a, "name");
        item.OrderDate = ColumnString(a, "order_date");
        item.SeqNumber = a.GetLongByName("seq_number");
        item.FamilyName = ColumnString(a, "family_name");
        item.FamilyType = ColumnString(a, "family_type");
        item.ProductSize = ColumnString(a, "product_size");
        item.PackageSize = a.GetLongByName("package_size");
        item.RecipeNo = a.GetLongByName("recipe_no");
        item.QtyOrdered = a.GetDoubleByName("Qty_Ordered");

        // Name is not compared, so an item renamed since it was copied still counts as present.
        // Texts and dates pass through SqlText and SqlDate here as in the insert, so both
        // statements write a value the same way.
        std::string check =
            "select count(*) from Master_Product_Programme where Cust_no=" + SqlText(item.CustNo) +
            " and Order_No=" + SqlText(item.OrderNo) + " and Order_Date=" + SqlDate(item.OrderDate) +
            " and Seq_Number=" + Whole(item.SeqNumber) + " and Family_Name=" + SqlText(item.FamilyName) +
            " and Family_Type=" + SqlText(item.FamilyType) +
            " and Product_Size=" + SqlText(item.ProductSize) +
            " and Package_Size=" + Whole(item.PackageSize) + " and Recipe_No=" + Whole(item.RecipeNo);
        // An item whose check fails counts as present: it is never copied twice.
        long present = 1;
        if (RunLogged(parent, b, check.c_str()) && IsFetchedRow(b.Fetch()))
            present = b.GetLong(0);
        // Closed on each pass, also after a failed check, because b runs again for the insert or
        // for the next item.
        b.CloseCursor();
        if (present != 0)
            continue;
        // Values match the column list by position, so a new column needs its value at the same
        // place. qty_to_produce takes the whole ordered quantity: with 100 ordered and 40
        // delivered, 100 is inserted.
        std::string insert =
            "INSERT INTO Master_Product_Programme (cust_no, order_no, name, order_date, seq_number, "
            "family_name, "
            "family_type, product_size, package_size, recipe_no,qty_to_produce,archive) values(" +
            SqlText(item.CustNo) + ", " + SqlText(item.OrderNo) + ", " + SqlText(item.Name) + ", " +
            SqlDate(item.OrderDate) + ", " + Whole(item.SeqNumber) + ", " + SqlText(item.FamilyName) + ", " +
            SqlText(item.FamilyType) + ", " + SqlText(item.ProductSize) + ", " + Whole(item.PackageSize) +
            ", " + Whole(item.RecipeNo) + ", " + std::string(SqlNumber(item.QtyOrdered, 2)) + ",'No')";
        // A failed insert does not end the loop. The flag records that at least one succeeded; if
        // none did, the closing message is left out.
        if (RunLogged(parent, b, insert.c_str()))
            inserted = true;
    }
    a.CloseCursor();
    if (inserted)
        AppMessageBox(parent, "Records have been found and inserted into the Working Master Programme",
                      "Information Message", AppBoxIconInformation);
}
