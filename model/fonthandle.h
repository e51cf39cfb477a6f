// Font handles that the entity forms keep in the model: released when the model is destroyed.
#pragma once

void ReleaseFontHandle(void* font);
