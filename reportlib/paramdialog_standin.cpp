// Stand-in for the library's parameter dialog until the dialog built from in-memory templates exists:
// it makes no dialog, so a standard report ends as if its dialog had been cancelled.  The parameter
// dialog replaces this file.
#include "paramdialog.h"

namespace report {

TParamDialog* MakeLibraryParamDialog(const char*, const char*) {
    return nullptr;
}

}  // namespace report
