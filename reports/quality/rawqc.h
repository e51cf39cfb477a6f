// The raw material QC data entry wizard (rawqcwizard.cpp) and its entry of a sample's QC items
// (rawqcitems.cpp): what the wizard hands the item entry, and how the entry ended.
#pragma once

#include <windows.h>

#include <string>

class TSQLStatement;

namespace report {

// One sample of a received raw material: its NIR_Result row (record number, Sample_Id 1, the date), the
// pallet its results are stored under, and the marks the item entry keeps while it judges the results.
struct TRawQcSample {
    long RecordId = 0;
    std::string Date, Pallet, Material;
    int Items = 0;        // QC items of the material's specification
    bool Settled = false; // a Yes or No answer has given the sample FROC or FAILED
    bool ReEnter = false; // a Cancel answer asks for the list again
};

enum class TRawQcItemsEnd {
    ListDone,      // the list of up to 15 items was entered
    ListCancelled, // the list was cancelled: the wizard ends
    ItemsDone,     // item by item (more than 15 items), finished or stopped
};

// Takes a result per QC item of the sample's material, judges each against its range (a result outside
// it is asked about: Yes stores FROC, No FAILED, Cancel enters it again), stores the results in QC_Results
// and keeps the sample's status in NIR_Result.QC_Status.  `items` lists the items, `work` runs the
// statements made meanwhile.
TRawQcItemsEnd EnterRawQcItems(HWND parent, TRawQcSample& sample, TSQLStatement& items, TSQLStatement& work);

// The sample's status in its NIR_Result row.
void SetRawQcSampleStatus(HWND parent, TSQLStatement& work, const TRawQcSample& sample, const char* status);

} // namespace report
