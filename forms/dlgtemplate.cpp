#include "dlgtemplate.h"
