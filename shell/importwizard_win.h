// The import wizard: a six-page property sheet that fills the current import template (choose or
// create a template, the input file and table, how the file is read, the mapping of its columns to
// attributes, fixed values for further attributes, a summary).  Finish saves the template and starts the
// modeless processing dialog that runs the import.
#pragma once

#include <windows.h>

struct TEntity;

// Runs the wizard modally for the entity (which only preselects the destination table; may be none);
// the processing dialog's window after Finish, 0 after Cancel.
HWND RunImportWizard(HWND owner, TEntity* entity);

INT_PTR CALLBACK TemplatePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SourcePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SeparatorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MappingPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FixedValuesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SummaryPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

namespace korvel {
// The same sheet made modeless (for driving it page by page); its window.  After Finish the caller
// starts the processing dialog itself with CreateImportProcessDialog.
HWND CreateImportWizardSheet(HWND owner, TEntity* entity);
} // namespace korvel

using namespace korvel;
