#include "colours_win.h"

#include <cstring>

#include "asciitext.h"
#include "heapstr.h"

TColourBrush ColourBrushes[MAX_COLOUR_BRUSHES];
int ColourBrushCount = 0;

TColourBrush::TColourBrush() : name(EmptyString), brush(nullptr), colour(0) {}

TColourBrush::~TColourBrush() {
    FreeString(&name);
}

void RegisterColourBrush(const char* name) {
    // The empty name is the one every free entry holds: it would raise the count without using an entry.
    if (!name || !*name)
        return;
    for (TColourBrush& entry : ColourBrushes) {
        bool free = !entry.name || !*entry.name;
        if (!free && !SameNoCase(entry.name, name))
            continue;
        if (free) {
            DupString(&entry.name, name);
            entry.colour = ParseColour(name);
            entry.brush = CreateSolidBrush(entry.colour);
            ++ColourBrushCount;
        }
        return;
    }
}
