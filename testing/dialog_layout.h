// The layout of a dialog as the user sees it: no control lies outside the dialog and no two visible
// controls cover each other (group boxes and frames, drawn around others, excepted), so no text is
// clipped or hidden.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What is wrong with the made dialog's layout, one line per fault ("<control> and <control> overlap").
std::vector<std::string> DialogLayoutFaults(HWND dialog);
// The text of a static control as it draws it in its rectangle with its font: the whole text when it fits
// (wrapped onto as many lines as the control is high), the shortened text when the control's style asks
// for an ellipsis.  `fits` says whether what is drawn lies inside the rectangle (a text cut off at the
// side or below does not).
std::string StaticTextAsShown(HWND control, bool* fits);
// The caption of a button control (push button, check box, radio button, group box) and whether it shows
// whole: it is drawn on one line in its control's font, beside the box of a check box or radio button,
// inside the edges of a push button and between the frame's corners of a group box.
std::string ButtonTextAsShown(HWND control, bool* fits);
// The visible texts of the dialog that do not show whole, static texts and button captions alike, one
// line each ("the text \"...\" of <control> does not show whole").
std::vector<std::string> CutTextFaults(HWND dialog);
// Makes each dialog resource of the module with an inert procedure, checks its layout and saves its
// picture as <prefix><name>.png in the screenshots folder; the faults, one line each, named by dialog.
std::string CheckDialogResources(HMODULE module, const std::string& picturePrefix, int* checked);
