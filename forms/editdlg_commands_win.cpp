// The entity form's print, run and report-runner buttons.  Until the form's commands and the field-values
// file are built, each button leaves the form as it is.
#include "editdlg.h"

INT_PTR TEditDlg::PrintScreen(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
INT_PTR TEditDlg::RunFieldCommand(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
INT_PTR TEditDlg::RunButtonCommands(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
INT_PTR TEditDlg::OnRunnerAck(HWND, UINT, WPARAM, LPARAM) {
    return 1;
}
