// The report names of the library in the order RunReport compares them, and what each one runs.
// A report that is built sets its row: the description of a standard report, or its own entry.
#include "dispatch.h"
#include "viewdoc.h"

// Reports with an entry function of their own (names as the design gives them).
void Master_Product_RunsReport(HWND parent);
// The entries up to the namespace below are declared at global scope, and the table inside report
// finds them there by ordinary name lookup. Their definitions must therefore be global as well:
// one written inside namespace report would be a different function, and the table's reference to
// the global one would fail to link.
void MasterProductReport(HWND parent);
void MasterProductWizard(HWND parent);
void DeleteRenameRunNoWizard(HWND parent);
// A function's name and its key are two separate things: the table's string is what gets compared,
// the pointer is what gets run. Renaming a function here leaves the key as it is, and menus or
// buttons that send the old text still match. Changing the string needs the callers changed with
// it.
void ProductSizeRenamingWizard(HWND parent);
void ArchiveProductControl(HWND parent);
void MasterProductControlCopyWizard(HWND parent);
void MasterProductExpenseWizard(HWND parent);
void MasterProductStockReport(HWND parent);
// Underscores belong to the spelling of both the key and the function. The row reads
// "Fin_Prod_Trans_PalletsReport", and dropping an underscore from the string would make it another
// key.
void Fin_Prod_Trans_PalletsReport(HWND parent);
void NIRDataEntryWizard(HWND parent);
void NIR_ProdReport(HWND parent);
void MoistureReport(HWND parent);
void QCProductionWizard(HWND parent);
void NIRResultReport(HWND parent);
void LabResultReport(HWND parent);
void MasterProductEstimateWizard(HWND parent);
// An entry gets only the parent window and returns nothing, so whoever runs it through the table
// learns nothing from a return value about success or cancellation.
void Master_Order_Qty_AllocatedReport(HWND parent);
void FinishedProductStockAllocated(HWND parent);
void CustRawOrderItemReport(HWND parent);
void MasterDeliveries(HWND parent);
void MasterPallets(HWND parent);
void MasterProductType(HWND parent);
void MasterSalesByCustomer(HWND parent);
void MasterSalesByDocketNo(HWND parent);
void FinishedProductRWTReport(HWND parent);
void UpdateStockControlWizard(HWND parent);
void FinishedProductStockTakeWizard(HWND parent);
void StockLocationWizard(HWND parent);
// DeliveryDocket and DeliveryDocket2 are separate entries with a row each. The longer name's row
// stands well before the shorter one's, and since rows are compared in table order, that order
// should be kept when rows are moved.
void DeliveryDocket(HWND parent);
void DeliveryDocket2(HWND parent);
void Invoice1(HWND parent);
void ProductionReport(HWND parent);
void ChangeQtyPlannedWizard(HWND parent);
void AddMasterOrderItemProgramme(HWND parent);
void CombineProductsForMasterProgramme(HWND parent);

namespace report {

// Raw material reports (reports/rawmat_maint).
void RawMaterialTotalStocks(HWND parent);
// From here the entries belong to namespace report, so their definitions must be written inside it
// too. Moving a declaration across the namespace line without moving its definition breaks the
// link, although the table row itself would look the same.
void RawMaterialLocation(HWND parent);
void RawMaterialReceived(HWND parent);
void RawMaterialOrders(HWND parent);
void RawMaterialReorder(HWND parent);
void TotalRMSOwing(HWND parent);
void Supplier_Raw_MaterialReport(HWND parent);
void PrintPurchaseOrderWizard(HWND parent);
void RMAgainstProd(HWND parent);
void MaintenanceCheckList(HWND parent);
void MaintenanceRequest(HWND parent);
void MaintenanceSchedule(HWND parent);
void Parts_OrdersReport(HWND parent);
// The key keeps the inner capital, "ReOrderParts", unlike "RawMaterialReorder" above, so the two
// spellings should not be made uniform.
void ReOrderParts(HWND parent);
void RawMaterialStockTakeWizard(HWND parent);
void RawMaterialMaintenanceWizard(HWND parent);
// Uploads (reports/uploads).
void UploadExtruderData(HWND parent);
// This name and UploadFormatData share their first fifteen letters, "UploadFormatDat", and differ
// only after them. Each has its own row, so take care which one an edit touches.
void UploadFormatDatWizard(HWND parent);
void UploadFormatData(HWND parent);
void UploadRawSpecWizard(HWND parent);
void UploadNIRData(HWND parent);
void UploadGeniusData(HWND parent);
void AccountSoftwareImport(HWND parent);
void RawListProdWizard(HWND parent);
void DataCheckingWizard(HWND parent);
void CreateUserRights(HWND parent);
// A standard report is declared as a description object instead of a function. Its row holds
// nullptr as the entry and the object's address as the description, the reverse of the other rows.
// A const object at namespace scope is private to its source file by default, so the defining file
// must see an extern declaration of it or write extern itself. The row only takes the address and
// reads nothing, so it does not matter whether the object is initialised before the table.
extern const TReportDescription Finished_Product_Run_AdjustReport;
extern const TReportDescription Customer_ComplaintReport;
extern const TReportDescription Environment_ParameterReport;
// Functions and descriptions are mixed in this block. The kind of declaration decides which of the
// row's two pointers is filled: a function goes second, after the key, and a description goes
// third, by address.
void TestScheduleReport(HWND parent);
void RawMaterialQCWizard(HWND parent);
extern const TReportDescription Customer_CorrespondenceReport;

namespace {
// Keys as korvel's menus and RUN buttons name them.  A report that is built sets its row's entry or
// description; the order is the order of comparison.
const TReportKey Reports[] = {
    {"CreateUserRights", CreateUserRights, nullptr},
    {"Invoice1", Invoice1, nullptr},
    {"UnderConstruction", UnderConstruction, nullptr},
    {"RawMaterialReceived", RawMaterialReceived, nullptr},
    {"TotalRMSOwing", TotalRMSOwing, nullptr},
    {"RawMaterialTotalStocks", RawMaterialTotalStocks, nullptr},
    {"RMAgainstProd", RMAgainstProd, nullptr},
    {"RawMaterialLocation", RawMaterialLocation, nullptr},
    {"RawMaterialOrders", RawMaterialOrders, nullptr},
    {"RawMaterialReorder", RawMaterialReorder, nullptr},
    {"MaintenanceRequest", MaintenanceRequest, nullptr},
    {"MaintenanceSchedule", MaintenanceSchedule, nullptr},
    {"ReOrderParts", ReOrderParts, nullptr},
    {"MaintenanceCheckList", MaintenanceCheckList, nullptr},
    {"DataCheckingWizard", DataCheckingWizard, nullptr},
    {"ProductSizeRenamingWizard", ProductSizeRenamingWizard, nullptr},
    {"AddMasterOrderItemProgramme", AddMasterOrderItemProgramme, nullptr},
    {"CombineProductsForMasterProgramme", CombineProductsForMasterProgramme, nullptr},
    {"MasterProductType", MasterProductType, nullptr},
    {"MasterDeliveries", MasterDeliveries, nullptr},
    {"MasterSalesByCustomer", MasterSalesByCustomer, nullptr},
    {"MasterSalesByDocketNo", MasterSalesByDocketNo, nullptr},
    {"MasterPallets", MasterPallets, nullptr},
    {"FinishedProductRWTReport", FinishedProductRWTReport, nullptr},
    {"MasterProductEstimateWizard", MasterProductEstimateWizard, nullptr},
    {"UploadFormatData", UploadFormatData, nullptr},
    {"MasterProductStockReport", MasterProductStockReport, nullptr},
    {"ArchiveProductControl", ArchiveProductControl, nullptr},
    {"DeliveryDocket2", DeliveryDocket2, nullptr},
    {"Master_Product_RunsReport", Master_Product_RunsReport, nullptr},
    {"MasterProductControlCopyWizard", MasterProductControlCopyWizard, nullptr},
    {"Finished_Product_Run_AdjustReport", nullptr, &Finished_Product_Run_AdjustReport},
    {"FinishedProductStockAllocated", FinishedProductStockAllocated, nullptr},
    {"StockLocationWizard", StockLocationWizard, nullptr},
    {"Master_Order_Qty_AllocatedReport", Master_Order_Qty_AllocatedReport, nullptr},
    {"CustRawOrderItemReport", CustRawOrderItemReport, nullptr},
    {"NIRResultReport", NIRResultReport, nullptr},
    {"ProductionReport", ProductionReport, nullptr},
    {"UploadExtruderData", UploadExtruderData, nullptr},
    {"UploadNIRData", UploadNIRData, nullptr},
    {"MoistureReport", MoistureReport, nullptr},
    {"UploadFormatDatWizard", UploadFormatDatWizard, nullptr},
    {"UploadRawSpecWizard", UploadRawSpecWizard, nullptr},
    {"ViewDocWizard", ViewDocWizard, nullptr},
    {"NIRDataEntryWizard", NIRDataEntryWizard, nullptr},
    {"MasterProductReport", MasterProductReport, nullptr},
    {"UpdateStockControlWizard", UpdateStockControlWizard, nullptr},
    {"LabResultReport", LabResultReport, nullptr},
    {"NIR_ProdReport", NIR_ProdReport, nullptr},
    {"QCProductionWizard", QCProductionWizard, nullptr},
    {"Supplier_Raw_MaterialReport", Supplier_Raw_MaterialReport, nullptr},
    {"MasterProductExpenseWizard", MasterProductExpenseWizard, nullptr},
    {"DeliveryDocket", DeliveryDocket, nullptr},
    {"MasterProductWizard", MasterProductWizard, nullptr},
    {"RawMaterialStockTakeWizard", RawMaterialStockTakeWizard, nullptr},
    {"FinishedProductStockTakeWizard", FinishedProductStockTakeWizard, nullptr},
    {"AccountSoftwareImport", AccountSoftwareImport, nullptr},
    {"PrintPurchaseOrderWizard", PrintPurchaseOrderWizard, nullptr},
    {"TestScheduleReport", TestScheduleReport, nullptr},
    {"RawMaterialMaintenanceWizard", RawMaterialMaintenanceWizard, nullptr},
    {"Parts_OrdersReport", Parts_OrdersReport, nullptr},
    {"RawMaterialQCWizard", RawMaterialQCWizard, nullptr},
    {"UploadGeniusData", UploadGeniusData, nullptr},
    {"Environment_ParameterReport", nullptr, &Environment_ParameterReport},
    {"RawListProdWizard", RawListProdWizard, nullptr},
    {"Fin_Prod_Trans_PalletsReport", Fin_Prod_Trans_PalletsReport, nullptr},
    {"ChangeQtyPlannedWizard", ChangeQtyPlannedWizard, nullptr},
    {"DeleteRenameRunNoWizard", DeleteRenameRunNoWizard, nullptr},
    {"Customer_CorrespondenceReport", nullptr, &Customer_CorrespondenceReport},
    {"Customer_ComplaintReport", nullptr, &Customer_ComplaintReport},
};
}  // namespace

// The array sits in an unnamed namespace, so other source files reach the rows through this
// function. The span is a view and not a copy: it stays valid for the whole program because the
// array has static storage, and its const elements cannot be changed through it.
std::span<const TReportKey> ReportTable() {
    // The span takes its length from the array type, so a new row needs no count or end marker.
    // With the 70 rows above, the caller gets a span of 70.
    return Reports;
}

}  // namespace report
