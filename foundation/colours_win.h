// The one table of named colours with their solid brushes, shared by every form that paints with them.
#pragma once

#include <windows.h>

#include "colours.h"

constexpr int MAX_COLOUR_BRUSHES = 128;

struct TColourBrush {
    char* name;      // the colour text as registered; the shared empty text while the entry is free
    HBRUSH brush;    // made when the entry is filled; left to the system at program end
    COLORREF colour; // red in the low byte

    TColourBrush();
    ~TColourBrush();
    TColourBrush(const TColourBrush&) = delete;
    TColourBrush& operator=(const TColourBrush&) = delete;
};

// Used entries are the first ColourBrushCount ones, in order of registration; they are never emptied.
extern TColourBrush ColourBrushes[MAX_COLOUR_BRUSHES];
extern int ColourBrushCount;

// Enters the colour into the table unless an entry of that name (without regard to case) is there
// already or all entries are in use.
void RegisterColourBrush(const char* name);
