// Reaches up: low may not use high.
#include "high.h"
