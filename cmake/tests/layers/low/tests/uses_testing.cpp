#include "ok.h"
#include "support.h"
