// The tables of the orders model (models/records.txt): the record layer's tests and the load benchmark
// build the same database, so its derived totals, counters and cascades are the ones both rely on.
#pragma once

#include <span>

extern const std::span<const char* const> RecordsTables;
