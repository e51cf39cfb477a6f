/*
 * Defines the data-model globals with their values before start-up and login.
 */
#include "modelglobals.h"

#include "heapstr.h"

int RecListCacheSize = 1024;

TCurrentUser CurrentUser = {EmptyString, EmptyString, EmptyString, EmptyString, EmptyString, EmptyString};

TStoredValueForm StoredValueForm = nullptr;
