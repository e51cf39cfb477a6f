// The NIR and lab QC result report: the results of NIR_Result chosen by sample,
// production run, product, constituent, goods-received number or raw material,
// each judged against its specification, with the QC item grids of finished
// products, the scratch rows of those grids, the average, the run's packing
// list, the notes and the optional graph.  The entry and the result table live
// in nirresult.cpp, the grids and closing sections in nirresultgrid.cpp.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "fielddialog.h"
#include "rawmat_maint/rawpage.h"
#include "rptutil.h"
#include "statementpair.h"
#include "textbuffer.h"

namespace report {

// The values of one result row of NIR_Result (texts as read, numbers as
// doubles).
struct TNirRow {
    double SampleId = 0, Recipe = 0, Result = 0, RResult = 0;
    std::string SampleDate, SupplierName, SupplierCode, RawMaterial, RunNo, FamilyName, Constituent, Reason,
        Person, PalletNo, Location, GrnNo, ProductSize, MpConstituent, Comment, RecordId;
    double RawMaterialNo = 0;
};

class TNirResultReport {
public:
    explicit TNirResultReport(HWND parent);
    void Run();

private:
    // The dialog until it is cancelled (false) or its values pass the checks.
    bool Ask();
    bool Acceptable();
    void WriteSamplePage();
    void WriteHeadingRow();
    void Rows();
    void Row(TSQLStatement& rows);
    void RawMaterialCells(TNirRow& row);
    void QcResultsCells(const TNirRow& row);
    void QcResultsRows(const TNirRow& row, int leading);
    void RawMaterialCheck(const TNirRow& row);
    void ProductCheck(const TNirRow& row);
    void BreakIfFull();

    // The QC item grid of a row that starts a product group, its scratch rows,
    // the closing sections.
    void ClearScratchRows();
    void QcItemGrid(const TNirRow& row);
    void GridPalletRow(const TNirRow& row, const std::string& pallet, const std::string& recordId);
    void KeepScratchValue(const std::string& item, double value);
    void ClosingSections();
    void Average();
    void PackingList();
    void Notes();
    void Graph();

    // " and qcr.Item_Name='..'" when a QC item was chosen and it is not "QC
    // RESULTS".
    void AppendItemPiece(TTextBuffer& sql) const;
    // The chosen selections of the row query and the graph's query, from the
    // sample id to the GRN.
    void AppendSelections(TTextBuffer& sql) const;
    void AppendDates(TTextBuffer& sql) const;
    bool RunLoggedSql(TSQLStatement& statement, const TTextBuffer& sql);
    bool NextRow(TSQLStatement& statement);
    double Figure(TSQLStatement& statement, const TTextBuffer& sql);
    TSQLStatement& Statement(int n) { return *pairs_[n - 1]->Statement; }

    TRawPage page_;
    std::unique_ptr<TFieldDialog> dialog_;
    std::unique_ptr<TStatementPair> pairs_[5];
    TSystemTime runTime_{};
    // The dialog's values.
    std::string sampleId_, runNo_, family_, mpConstituent_, grn_, rawMaterial_, constituent_, from_, to_;
    bool allRaw_ = false, graph_ = false, line_ = false;
    double sampleNumber_ = 0;
    std::string summary_, dateSummary_;
    bool rawMode_ = false, productMode_ = false;
    // The previous row, and what the run remembers across rows.
    TNirRow previous_;
    bool firstRow_ = true;
    int pageCounter_ = 0;
    long valueCounter_ = 0;
    std::string lastItemComment_;
};

} // namespace report
