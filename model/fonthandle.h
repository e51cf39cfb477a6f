// Font handles that the entity forms keep in the model: released when the model is destroyed.
#pragma once

namespace korvel {
void ReleaseFontHandle(void* font);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
