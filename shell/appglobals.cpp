#include "appglobals.h"

char ConnectPassword[32];

int DISABLE_RESET_AFTER_STORE = 0;
