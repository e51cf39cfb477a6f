// The few effects of expression functions that reach the window system (exprplatform_win.cpp); a build
// without windows gives them a quiet stand-in (exprplatform_host.cpp).
#pragma once

namespace korvel {
// MessageBeep with the sound type.
void ExprMessageBeep(int type);
// A field's run-time background colour changed: the colour joins the brush table (when not empty) and the
// field being edited repaints.
void ExprBackgroundColourChanged(const char* colour);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
