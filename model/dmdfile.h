// The data-model file ("korvel.dmd") and its reader.
#pragma once

struct TDataModel;

// Reads the file into the model and resolves it.  1 when loaded; 0 when the file cannot be opened or does
// not begin with one of the known magics.  A damaged file or a model that does not resolve ends the program.
int LoadDataModel(TDataModel* model, const char* path);
