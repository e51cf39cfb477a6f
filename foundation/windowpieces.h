// The small window pieces every dialog of the program shares: the numeric edit and field-help button
// subclasses, the modeless "PROCESSING" progress dialog, the start-up splash window, the common
// control-colour rule, the font-setting callback, the open/save-file dialog record, the main window's
// status bar and the bitmap loader.  The shell registers the classes and creates the windows; the
// procedures here say how they behave.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include "windowpieces_res.h"

// Set by the shell when it registers "IntegerEdit"/"RealEdit" from EDIT and "QRNButton" from BUTTON:
// the class procedures the subclasses pass their messages on to.
extern WNDPROC EditClassProc;
extern WNDPROC ButtonClassProc;
// The splash bitmap (resource "AppBitmap") and the splash window; the window procedure clears the handle
// when the window goes.
extern HBITMAP SplashBitmap;
extern HWND SplashWindow;

// The command notification a "QRNButton" posts to its parent when it gains the focus (field help).
constexpr WORD FIELD_HELP_FOCUS = 15;
// Timer of the splash window and its period.
constexpr UINT_PTR SPLASH_TIMER = 100;
constexpr UINT SPLASH_MILLISECONDS = 2000;
// Fixed colours of the dialogs: message line, the two groups of highlighted statics, read-only background.
constexpr COLORREF MESSAGE_LINE_COLOUR = RGB(192, 0, 0);
constexpr COLORREF TITLE_TEXT_COLOUR = RGB(0, 9, 128);
constexpr COLORREF GREEN_TEXT_COLOUR = RGB(0, 128, 64);
constexpr COLORREF READ_ONLY_COLOUR = RGB(255, 255, 128);

// Window procedure of "IntegerEdit": typed or pasted characters other than digits and "-" are refused.
LRESULT CALLBACK IntegerEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedure of "RealEdit": as "IntegerEdit", and "." is let through as well.
LRESULT CALLBACK RealEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Window procedure of "QRNButton": reports the focus to the parent with FIELD_HELP_FOCUS.
LRESULT CALLBACK FieldHelpButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog procedure of the modeless "PROCESSING" dialog; the creation parameter is the title text or null.
// Cancel (the button, Escape or the close box) only hides the dialog and marks it cancelled: the owner,
// which keeps writing the status line and moving the bar, asks ProcessingCancelled between its steps and
// destroys the dialog itself.
INT_PTR CALLBACK ProcessingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
namespace korvel {
// True when the user cancelled the processing dialog, or when it is no longer a processing dialog at all.
bool ProcessingCancelled(HWND dialog);
} // namespace korvel

// Window procedure of "LoadingWindow", the splash: shows SplashBitmap centred, closes itself after 2 s.
LRESULT CALLBACK LoadingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The control-colour rule of every dialog: a brush for the controls it colours (text colour and background
// mode set on the device context), or null when the caller should use its own colours.
HBRUSH DialogCtlColor(HDC dc, HWND control);
// EnumChildWindows callback: gives the window the font (lParam) without redrawing.
BOOL CALLBACK SetFontProc(HWND window, LPARAM font);

// A new file-dialog record (free with delete).  The filter is written with "|" between the parts, such as
// "All Files(*.*)|*.*||"; the record points to a shared copy of it in the form the dialog expects, which
// stays valid until the next call; only its first 255 characters count (cut after the last whole pair).
// The dialog is told the file-name buffer's size in characters, at most 1024.  Every record carries
// OFN_NOCHANGEDIR besides the given flags: choosing a file elsewhere leaves the current folder as it was.
OPENFILENAMEA* NewOpenFileName(HWND owner, const char* filter, DWORD flags, char* fileName,
                               DWORD fileNameSize, const char* title);

// The main window's status bar: a hidden child with a size grip and two parts, the first 200 pixels wide.
HWND CreateStatusBar(HWND parent, int id);
namespace korvel {
// Shows the text in the status bar's field of that number.  The first field is 200 pixels wide, or as wide
// as its text (drawn in the bar's font) needs, up to two thirds of the bar: "Connected to:
// <server>-<database>" is read whole as long as the window leaves room for it.  The last field takes the rest
// of the bar.
void SetStatusBarPart(HWND bar, int part, const char* text);
// How wide a text is in the window's font (the system's GUI font when it has none), in pixels.
int TextWidthInWindowFont(HWND window, const char* text);
} // namespace korvel

// A bitmap by name: the program's resource, else the file (".bmp" added when the name has no "."), else
// that file in the "images" folder; null when none loads.
HBITMAP LoadBitmapByName(const char* name);

namespace korvel {
// The bold 10-point "Helv" font of the processing dialog's lines and the keypad's prompt, sized for the
// device context of the given window; null when it cannot be made.  The caller deletes it.
HFONT CreateProcessingFont(HWND measuredOn);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
