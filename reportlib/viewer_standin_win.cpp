// Stand-in for the report viewer's class registration until the viewer exists: registers nothing and
// reports success, so the library loads.  The viewer's own RegisterViewerClasses replaces this file.
#include <windows.h>

#include "reportwin.h"

extern "C" int RegisterViewerClasses(HINSTANCE module) {
    (void)module;
    return 1;
}
