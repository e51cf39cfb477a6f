// The files every report page links to from its own folder: the plant's picture beside the company block
// ("sitad.jpg") and the calculator the heading opens ("calculator.htm").  They ship inside the library
// (drawn by res/make_page_files.py) and are put into the report folder when a run finds them missing, so
// a page never shows a broken picture or a dead link; a file the plant put there itself is kept.
#pragma once

#include <cstddef>

namespace korvel {

extern const unsigned char SITAD_JPG[];
extern const size_t SITAD_JPG_SIZE;
extern const unsigned char CALCULATOR_HTM[];
extern const size_t CALCULATOR_HTM_SIZE;

// Writes each missing file into the folder (a path without a trailing separator or with one).  A file
// that cannot be written is left out: the page still opens, only without it.
void EnsurePageFiles(const char* folder);

} // namespace korvel
using namespace korvel;
