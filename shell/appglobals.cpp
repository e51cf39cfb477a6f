#include "appglobals.h"

char ConnectPassword[32];

