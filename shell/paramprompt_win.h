// The parameter prompt "Enter Parameters" of VIEW commands: one label and edit per text or date
// parameter, made at run time on the resource "GetParameters".
#pragma once

#include <windows.h>

#include <string>

#include "basedlg.h"
#include "queryparams.h"

class TGetParametersDlg : public TBaseDlg {
public:
    TGetParametersDlg();
    ~TGetParametersDlg() override;

protected:
    // lParam: the TQueryParameterList.
    INT_PTR OnInitDialog(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Reads every edit into its parameter (dates as yyyy-mm-dd) and ends the dialog with 1.
    INT_PTR OnOK(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Ends the dialog with 0 (no list is shown).
    INT_PTR OnCancel(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TQueryParameterList* list_ = nullptr;
};

INT_PTR CALLBACK GetParametersDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// VIEW's prompt: parses the block, asks for the values modally (owned by the window) when it declares
// any, and writes the where text with the values in place into `result`.  0 when the user cancelled.
int PromptViewParameters(void* window, const char* block, const char* where, std::string* result);
} // namespace korvel

using namespace korvel;
