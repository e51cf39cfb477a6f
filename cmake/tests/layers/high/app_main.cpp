// The entry point may use its own layer and everything below it.
#include "high.h"
#include "ok.h"
#include "support.h"
