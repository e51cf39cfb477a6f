/*
 * Runs the connection dialog and stores its answers in NetworkSettings, ConnectUser and
 * ConnectPassword, where the next connection attempt can read them. The procedure fills the fields
 * on WM_INITDIALOG, lets the trusted box switch the login fields on and off, and copies the fields
 * out only on Connect.
 */
#include "connectdlg_win.h"

#include "appglobals_win.h"
#include "connection.h"
#include "programicon_win.h"
#include "shelldialogs_res.h"
#include "windowpieces.h"

namespace {

// With the terminating null this makes 32, the exact size of ConnectUser and ConnectPassword;
// raising it means enlarging those buffers too.
constexpr int CONNECT_TEXT = 31; // characters of each setting

void EnableLogin(HWND dialog, bool enable) {
    EnableWindow(GetDlgItem(dialog, IDC_CONNECT_USER), enable);
    EnableWindow(GetDlgItem(dialog, IDC_CONNECT_PASSWORD), enable);
}

// The Windows 98 family has no trusted connections; every NT-family system has.
void OfferTrustedConnection(HWND dialog) {
    OSVERSIONINFOA version{};
    // GetVersionExA fails unless the structure's size is filled in first.
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    BOOL known = GetVersionExA(&version);
#pragma GCC diagnostic pop
    if (!known)
        return;
    // Windows 98 reports 4.10 and Me 4.90, while NT 4.0 reports 4.0 and Windows 2000 5.0, so major
    // 4 with a nonzero minor picks out the 98 family.
    if (version.dwMajorVersion == 4 && version.dwMinorVersion != 0) {
        CheckDlgButton(dialog, IDC_CONNECT_TRUSTED, BST_UNCHECKED);
        EnableWindow(GetDlgItem(dialog, IDC_CONNECT_TRUSTED), FALSE);
        EnableLogin(dialog, true);
    } else {
        CheckDlgButton(dialog, IDC_CONNECT_TRUSTED, BST_CHECKED);
    }
}

void OnInit(HWND dialog) {
    // "(local)", not the server that failed; the password is never shown: the user types it.
    SetDlgItemTextA(dialog, IDC_CONNECT_SERVER, "(local)");
    SetDlgItemTextA(dialog, IDC_CONNECT_USER, ConnectUser);
    for (int id : {IDC_CONNECT_SERVER, IDC_CONNECT_USER, IDC_CONNECT_PASSWORD})
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, CONNECT_TEXT, 0);
    SendDlgItemMessageA(dialog, IDC_CONNECT_SERVER, EM_SETSEL, 0, -1);
    // Has to precede OfferTrustedConnection, which enables the fields again where no trusted
    // connection exists. CheckDlgButton sends no click, so the WM_COMMAND case does not do this at
    // start.
    EnableLogin(dialog, false);
    OfferTrustedConnection(dialog);
}

void OnConnect(HWND dialog) {
    GetDlgItemTextA(dialog, IDC_CONNECT_SERVER, NetworkSettings.ServerName, CONNECT_TEXT + 1);
    // A server field left empty means the local machine.
    if (!NetworkSettings.ServerName[0])
        lstrcpynA(NetworkSettings.ServerName, "(local)", sizeof(NetworkSettings.ServerName));
    GetDlgItemTextA(dialog, IDC_CONNECT_USER, ConnectUser, CONNECT_TEXT + 1);
    GetDlgItemTextA(dialog, IDC_CONNECT_PASSWORD, ConnectPassword, CONNECT_TEXT + 1);
    NetworkSettings.Trusted = IsDlgButtonChecked(dialog, IDC_CONNECT_TRUSTED) == BST_CHECKED;
    EndDialog(dialog, 1);
}

} // namespace

INT_PTR CALLBACK DatabaseConnectionDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        GiveProgramIcon(dialog);
        OnInit(dialog);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CONNECT_TRUSTED:
            EnableLogin(dialog, IsDlgButtonChecked(dialog, IDC_CONNECT_TRUSTED) != BST_CHECKED);
            return TRUE;
        case IDOK:
            OnConnect(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CTLCOLORSTATIC:
        // For colour messages a dialog procedure returns the brush itself, not TRUE.
        return reinterpret_cast<INT_PTR>(
            DialogCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
    }
    return FALSE;
}

int AskConnectionDialog() {
    // DialogBoxParamA gives -1 when the dialog cannot be created; comparing with 1 makes that
    // count as Cancel.
    return DialogBoxParamA(AppInstance, "DATABASECONNECTION", nullptr, DatabaseConnectionDlgProc, 0) == 1 ? 1
                                                                                                          : 0;
}
