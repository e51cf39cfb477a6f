// Putting finished production into stock: every production run still marked 'Not Transferred' gets its
// finished-product run row and one transfer of its produced quantity into the default warehouse.  The
// two finished-product stock reports and the stock take post before they read any stock.
#pragma once

#include <windows.h>

#include "reportctx.h"

// Posts the waiting production runs.  Each statement stands by itself (autocommit); a run that cannot be
// posted whole now (a failed count, a transfer number that cannot be drawn, the warehouse prompt
// cancelled) stays waiting and is completed by a later call, which the existence counts keep from
// posting twice.  True when it stopped, after a warning box, at a run with expenses but no quantity;
// false when it went through every run (also when there was none or the production query failed).
// The warehouse prompt is captioned with the context's heading.
bool TransferProductionToStock(HWND parent, report::TReportContext& context);
