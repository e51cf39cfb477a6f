// How the record list and report run benchmarks' plain loops read their rows, the baseline and its
// breakdowns.
#pragma once

#include "sqlstatement.h"

// From bound buffers in blocks of 256 rows (the fastest read the driver allows; one row where it cannot
// read a block's row again), texts as bytes as the list and the run bind them (a value beyond ASCII then
// read from the driver) or as UTF-16; or one driver call per value.
enum class TPlainRead { Blocks, BlocksTextAsUtf16, ValueByValue };

// Sets the executed statement to read as `read` says; false when blocks were asked for and the driver
// gave none.
inline bool StartPlainRead(TSQLStatement& statement, TPlainRead read) {
    return read == TPlainRead::ValueByValue ||
           statement.ReadRowsInBlocks(256, read == TPlainRead::Blocks) == 1;
}
