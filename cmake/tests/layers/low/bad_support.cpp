// Reaches sideways into test support, which only tests may use.
#include "support.h"
