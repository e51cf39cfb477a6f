// Cell contents are measured and drawn with the document's in-body flag off: the table alone decides
// where a sheet ends (it moves whole rows), so a long text inside a cell never starts a sheet itself.
#pragma once

#include "document.h"

class TNoPageBreaks {
public:
    explicit TNoPageBreaks(TReportDocument& doc) : doc_(doc), saved_(doc.inBody) { doc.inBody = 0; }
    TNoPageBreaks(const TNoPageBreaks&) = delete;
    TNoPageBreaks& operator=(const TNoPageBreaks&) = delete;
    ~TNoPageBreaks() { doc_.inBody = saved_; }

private:
    TReportDocument& doc_;
    int saved_;
};
