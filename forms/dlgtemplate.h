// In-memory dialog templates for the generated entity forms, and the picture-flag test that chooses the
// styles of their controls.
#pragma once

#include "pictures.h"  // HasPictureFlag
