// The raw material maintenance wizard's combine, which tests also run on its own: every row of the
// dependent tables that names the material to delete moves to the kept material (where the kept material
// has a specification, price, schedule or history row of the same key, that row stays and the deleted
// material's goes), its location quantities are added to the kept material's, and its master and
// location rows go.
#pragma once

#include <windows.h>

namespace report {

// The tables whose Raw_Material_Name a combine changes, in the order it changes them.
extern const char* const CombinedTables[18];

// Combines `deleted` into `kept` in one transaction: true when it was committed; on a failure the
// database is as it was and the failure has been reported.
bool CombineRawMaterials(HWND parent, const char* kept, const char* deleted);

} // namespace report
