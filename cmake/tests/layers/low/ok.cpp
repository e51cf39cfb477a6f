#include "ok.h"

#include <vector>
#include "generated_version.h"
