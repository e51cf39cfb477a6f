#include "high.h"
#include "ok.h"
