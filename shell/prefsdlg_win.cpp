/*
 * Runs two modal dialogs: one edits the preference variables, the other, opened from it, edits
 * three of the colours. Values pass through copies: opening the preferences copies the colours
 * into block_, the colours dialog copies three of them into colours_, and its OK writes them back
 * to the block only. The global variables change in Apply, which OK and Save call, so leaving by
 * Cancel at either level loses just that level's copies. The window procedures pick out the
 * commands of their own buttons and lists and pass everything else to the shared dialog host.
 */
#include "prefsdlg_win.h"

#include <commdlg.h>

#include <cstdio>
#include <string>

#include "appglobals_win.h"
#include "datamodel.h"
#include "dialoghost_win.h"
#include "dialognames.h"
#include "errorsdlg_win.h"
#include "preferences.h"
#include "seams.h"
#include "sessiondialogs_res.h"
#include "windowmanager.h"
#include "windowpieces.h"
#include "workarea_win.h"

namespace {

// The aliases are second ids for OK and Cancel; SharedCommand answers them, and the help texts
// treat them like IDOK and IDCANCEL.
constexpr int IDC_OK_ALIAS = 139;
constexpr int IDC_CANCEL_ALIAS = 138;
constexpr int IDC_CASCADE_DELETES = 179;
constexpr int IDM_HELP_TOPIC = 32651;
constexpr unsigned BOX_YES_NO_QUESTION = MB_YESNO | MB_ICONQUESTION;

bool Checked(HWND window, int id) {
    return IsDlgButtonChecked(window, id) == BST_CHECKED;
}

// Checks the radio button of a value; a value outside the group leaves every button of it clear.
void CheckRadio(HWND window, int first, int last, int value) {
    // The ids of a group must be consecutive and in the order of the values, since the button is
    // found by adding: with a first id of 169, value 2 checks 171. The range test keeps a bad
    // value from an INI file or a table row from reaching another control's id.
    if (value >= 0 && first + value <= last)
        CheckRadioButton(window, first, last, first + value);
}

struct TCheckBox {
    int Id;
    int* Value;
};
// OnInitDialog and Apply both walk this table, so a check box added here is shown and stored
// without further code. It holds pointers to the variables, which are read only when the dialog
// opens.
const TCheckBox CHECK_BOXES[] = {
    {IDC_PREF_AUTO_FIND, &Auto_Find},
    {IDC_PREF_AUTO_RECALC, &Auto_Recalc},
    {IDC_PREF_CASCADE_UPDATES, &Allow_Cascaded_Updates},
    {IDC_PREF_PROMPT_UPDATE, &Prompt_Before_Update},
    {IDC_PREF_PROMPT_DELETE, &Prompt_Before_Delete},
    {IDC_PREF_SKIP_FIND, &Skip_List_Box_If_Single_Find},
    {IDC_PREF_SKIP_VIEW, &Skip_List_Box_If_Single_View},
};

// Ids without a text give an empty string, never null, so the result can go straight to a "%s".
const char* PreferencesHelpText(int id) {
    switch (id) {
    case IDOK:
    case IDC_OK_ALIAS:
        return "Use these Preferences settings for now";
    case IDCANCEL:
    case IDC_CANCEL_ALIAS:
        return "Close the window without changing the Preference settings";
    case 161:
        return "Don't close an 'Edit' window automatically after a record is entered";
    case 162:
        return "Only close an 'Edit' window automatically if the form was opened from a list box";
    case 163:
        return "Always an 'Edit' window automatically after a record is entered";
    case 165:
        return "Don't prompt if pressing the Find button could start a long search";
    case 166:
        return "Warn if there are no indexed fields filled out or all records will be found (blank form)";
    case 169:
        return "Always insert as a new record if the user has changed the keys before pressing Store";
    case 170:
        return "Always modify the existing record (including the keys) if the user has changed the keys";
    case 171:
        return "Always give user the choice with a message box (making Insert the default)";
    case 172:
        return "Always give user the choice with a message box (making Update the default)";
    case 173:
        return "Automatically bring up the record details (if the record) exists after the keys are filled "
               "out";
    case 174:
        return "Automatically recalculate calculation fields as necessary as you move between fields";
    case 178:
        return "Allow the cascading of a database update operation (if needed)";
    case IDC_CASCADE_DELETES:
        return "Allow the cascading of a database delete operation (if needed)";
    case 180:
        return "Prompt before updating a record (NOTE: cascading operations are always prompted)";
    case 181:
        return "Prompt before deleting a record (NOTE: cascading operations are always prompted)";
    case 182:
        return "Bring up dialog box where you can change the colouring of all the dialog boxes";
    case 183:
        return "Skip intermediate 'Found' window if there is only one record found";
    case 184:
        return "Skip intermediate 'View' window if there is only one (or zero) record(s) to view";
    case IDM_HELP_TOPIC:
    case IDC_DIALOG_HELP:
        return "Bring up the help topic for this window";
    }
    return "";
}

const char* ColoursHelpText(int id) {
    switch (id) {
    case IDOK:
    case IDC_OK_ALIAS:
        return "Use the colour settings which have been made";
    case IDCANCEL:
    case IDC_CANCEL_ALIAS:
        return "Close this window without changing any settings";
    case IDC_COLOURS_CHANGE:
        return "Bring up a standard Windows Colours dialog box where you can alter a specific colour";
    case IDM_HELP_TOPIC:
    case IDC_DIALOG_HELP:
        return "Bring up the help topic for this window";
    }
    return "";
}

// Works as the default behind PickColour. The colour passed in is the one preselected, through
// CC_RGBINIT, and it is left alone when ChooseColorA returns false, as it does on Cancel.
bool CommonColourDialog(HWND owner, COLORREF* colour) {
    static COLORREF custom[16];
    // The sixteen custom colours are reset to white at every call, so none carries over from an
    // earlier one; the button that would define new ones is disabled by CC_PREVENTFULLOPEN.
    for (COLORREF& c : custom)
        c = RGB(0xFF, 0xFF, 0xFF);
    CHOOSECOLORA choice{};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.rgbResult = *colour;
    choice.lpCustColors = custom;
    choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_SHOWHELP;
    if (!ChooseColorA(&choice))
        return false;
    *colour = choice.rgbResult;
    return true;
}

// The commands both dialogs answer alike: the second OK and Cancel ids, and the help topic (the Help
// button reaches it as well).
bool SharedCommand(TBaseDlg* dialog, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case IDC_OK_ALIAS:
        dialog->OnOK(window, message, wParam, lParam);
        return true;
    case IDC_CANCEL_ALIAS:
        // Ends with 0 and applies nothing, which is how callers tell Cancel from OK.
        EndDialog(window, 0);
        return true;
    case IDM_HELP_TOPIC:
    case IDC_DIALOG_HELP:
        dialog->ShowHtmlHelp(window, message, wParam, lParam);
        return true;
    }
    return false;
}

} // namespace

// ChangeColour calls through this pointer, so a replacement can supply a colour without showing a
// window.
PickColourFn PickColour = CommonColourDialog;

TPreferencesDlg::TPreferencesDlg() {
    kind_ = DLG_KIND_PREFERENCES;
    dialogProc_ = PreferencesDlgProc;
}

INT_PTR TPreferencesDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    // Its template centres it on the screen, which is not where the main window is when that is smaller.
    CentreOnOwner(window, GetWindow(window, GW_OWNER));
    // The braces follow the order of the fields in TColourBlock; a field moved there must be moved
    // here too. From now on the colours dialog works on this copy, not on the variables.
    block_ = {Window_Background, Mandatory_Fields_Coloring, Special_Fields_Color, Error_Messages_Color,
              Info_Messages_Color};
    CheckRadio(window, IDC_PREF_CLOSE_NEVER, IDC_PREF_CLOSE_ALWAYS, Auto_Close);
    CheckRadio(window, IDC_PREF_WARN_NEVER, IDC_PREF_WARN_BLANK, Warn_On_Find);
    CheckRadio(window, IDC_PREF_KEYS_INSERT, IDC_PREF_KEYS_ASK_UPDATE, If_Keys_Are_Changed);
    for (const TCheckBox& box : CHECK_BOXES)
        CheckDlgButton(window, box.Id, *box.Value ? BST_CHECKED : BST_UNCHECKED);
    return 1;
}

INT_PTR TPreferencesDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != WA_INACTIVE)
        HelpContext = 105;
    return 1;
}

// Copies the state of the controls and the block into the preference variables. It reads the
// buttons from the window, so it must run before EndDialog.
void TPreferencesDlg::Apply(HWND window) {
    // The buttons 161, 162 and 163 stand for 0, 1 and 2; the last is not asked for but taken when
    // neither of the others is checked.
    Auto_Close = Checked(window, 161) ? 0 : Checked(window, 162) ? 1 : 2;
    // With neither button checked, as after a value outside the group, the variable keeps what it
    // had.
    if (Checked(window, IDC_PREF_WARN_NEVER))
        Warn_On_Find = 0;
    else if (Checked(window, IDC_PREF_WARN_BLANK))
        Warn_On_Find = 1;
    // The same scheme with four buttons: 170 checked gives 1, 171 gives 2, and 3 is what remains.
    If_Keys_Are_Changed = Checked(window, 169) ? 0 : Checked(window, 170) ? 1 : Checked(window, 171) ? 2 : 3;
    for (const TCheckBox& box : CHECK_BOXES)
        *box.Value = Checked(window, box.Id) ? 1 : 0;
    // Two of these five have no control in either dialog, so they are written back as they were
    // when the dialog opened.
    Window_Background = block_.WindowBackground;
    Mandatory_Fields_Coloring = block_.MandatoryColoring;
    Special_Fields_Color = block_.Special;
    Error_Messages_Color = block_.Error;
    Info_Messages_Color = block_.Info;
}

INT_PTR TPreferencesDlg::OnOK(HWND window, UINT, WPARAM, LPARAM) {
    Apply(window);
    EndDialog(window, 1);
    return 1;
}

// The colours dialog gets a pointer to block_, which outlives it because DoModal runs it to its
// end here. The result is not needed: on OK the block is already changed, on Cancel it is
// untouched.
void TPreferencesDlg::ChangeColours(HWND window) {
    TChangeColorsDlg colours(&block_);
    WindowManager.DoModal(&colours, DialogTemplateName(TTwoNameDialog::ChangeColors), window, -1, 0);
}

void TPreferencesDlg::Save(HWND window) {
    // Any answer but Yes returns with the dialog still open and nothing applied.
    if (AppMessageBox(window, "Are you sure you wish to save these Preferences settings permanently?",
                      "Save Preferences", BOX_YES_NO_QUESTION) != IDYES)
        return;
    // Must come before SavePreferences, which takes its values from the global variables and not
    // from the dialog.
    Apply(window);
    std::string error;
    if (!SavePreferences(&error)) {
        std::string text = "The Preferences settings could not be saved; they apply until you log out or "
                           "leave the program.\n\n" +
                           error;
        AppMessageBox(window, text.c_str(), "Save Preferences", AppBoxIconWarning);
    }
    // Reached after a failed store as well: the settings have been applied by then, so the dialog
    // closes with 2 either way.
    EndDialog(window, 2);
}

INT_PTR TPreferencesDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    int id = LOWORD(wParam);
    if (id == IDC_PREF_SAVE)
        SetStatusText("Save the Preferences settings permanently (in the '%s.INI' file)",
                      DataModel.name ? DataModel.name : "");
    else
        SetStatusText("%s", PreferencesHelpText(id));
    return 1;
}

// Takes its own copy of the three editable colours; the order special, error, information is the
// index order that the list box, SelectedColour and OnOK rely on.
TChangeColorsDlg::TChangeColorsDlg(TColourBlock* block)
    : block_(block), colours_{block->Special, block->Error, block->Info} {
    kind_ = DLG_KIND_COLOURS;
    dialogProc_ = ChangeColorsDlgProc;
}

INT_PTR TChangeColorsDlg::OnInitDialog(HWND window, UINT, WPARAM, LPARAM) {
    CentreOnOwner(window, GetWindow(window, GW_OWNER)); // over the preferences that opened it
    HWND list = GetDlgItem(window, IDC_COLOURS_LIST);
    // The position of an item is its index in colours_, so the texts must be added in that order
    // and the list must not sort them: sorted, "Error/warning messages" would come first and edit
    // the colour of the mandatory fields.
    for (const char* item : {"Mandatory fields", "Error/warning messages", "Information messages"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    sample_ = CreateSolidBrush(colours_[0]);
    return 1;
}

INT_PTR TChangeColorsDlg::OnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog owns the brush it hands to Windows for painting, and Windows does not delete it,
    // so the last one is released here. Clearing the handle keeps it from being deleted twice.
    if (sample_)
        DeleteObject(sample_);
    sample_ = nullptr;
    return TBaseDlg::OnDestroy(window, message, wParam, lParam);
}

INT_PTR TChangeColorsDlg::OnActivate(HWND, UINT, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) != WA_INACTIVE)
        HelpContext = 153;
    return 1;
}

COLORREF TChangeColorsDlg::SelectedColour(HWND window) const {
    LRESULT selected = SendDlgItemMessageA(window, IDC_COLOURS_LIST, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected; the range test turns that
    // into white instead of reading outside the array.
    return selected >= 0 && selected < 3 ? colours_[selected] : RGB(0xFF, 0xFF, 0xFF);
}

INT_PTR TChangeColorsDlg::OnCtlColorStatic(HWND window, UINT, WPARAM wParam, LPARAM lParam) {
    // Returning 0 leaves the other statics to the default painting.
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) != IDC_COLOURS_SAMPLE)
        return 0;
    COLORREF colour = SelectedColour(window);
    HDC dc = reinterpret_cast<HDC>(wParam);
    // Text and background get the same colour, so any caption of the sample control disappears
    // into a plain patch.
    SetTextColor(dc, colour);
    SetBkColor(dc, colour);
    // Each repaint makes a new brush, so the previous one goes first; otherwise every change of
    // selection would leave a GDI object behind.
    if (sample_)
        DeleteObject(sample_);
    sample_ = CreateSolidBrush(colour);
    return reinterpret_cast<INT_PTR>(sample_);
}

void TChangeColorsDlg::ChangeColour(HWND window) {
    // The help context is that of the colour choice while it is open; OnActivate puts 153 back
    // when this dialog is activated again.
    HelpContext = 155;
    if (FIELD_HELP)
        SetStatusText("%s", "");
    LRESULT selected = SendDlgItemMessageA(window, IDC_COLOURS_LIST, LB_GETCURSEL, 0, 0);
    if (selected >= 0 && selected < 3) {
        // The choice is made on a local copy and taken over only when PickColour returns true, so
        // a cancelled choice leaves the item's colour as it was.
        COLORREF colour = colours_[selected];
        if (PickColour(MainWindow, &colour))
            colours_[selected] = colour;
    }
    // Repainting the sample makes Windows send the static colour message again, and
    // OnCtlColorStatic then picks up the new colour.
    InvalidateRect(GetDlgItem(window, IDC_COLOURS_SAMPLE), nullptr, TRUE);
}

INT_PTR TChangeColorsDlg::OnOK(HWND window, UINT, WPARAM, LPARAM) {
    // Only the three colours: the background and the colouring switch are not offered here and stay as
    // they are.
    block_->Special = colours_[0];
    block_->Error = colours_[1];
    block_->Info = colours_[2];
    EndDialog(window, 1);
    return 1;
}

INT_PTR TChangeColorsDlg::OnButtonHelpOn(HWND, UINT, WPARAM wParam, LPARAM) {
    if (!FIELD_HELP)
        return 0;
    SetStatusText("%s", ColoursHelpText(LOWORD(wParam)));
    return 1;
}

INT_PTR CALLBACK PreferencesDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Field help reports also arrive as WM_COMMAND, so they are sorted out first and left to the
    // host; otherwise a report bearing the id of the Save button would start a save.
    if (message == WM_COMMAND && !IsFieldHelpReport(wParam)) {
        // As may give null, and the message then goes to the host like any other.
        if (auto* dialog = korvel::TDialogHost::As<TPreferencesDlg>(window)) {
            switch (LOWORD(wParam)) {
            case IDC_PREF_COLOURS:
                dialog->ChangeColours(window);
                return TRUE;
            case IDC_PREF_SAVE:
                dialog->Save(window);
                return TRUE;
            }
            if (SharedCommand(dialog, window, message, wParam, lParam))
                return TRUE;
        }
    }
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}

// Handles the list and the change button itself, then the commands shared with the preferences
// dialog. The sample is never painted from here, only marked for repainting.
INT_PTR CALLBACK ChangeColorsDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && !IsFieldHelpReport(wParam)) {
        if (auto* dialog = korvel::TDialogHost::As<TChangeColorsDlg>(window)) {
            int id = LOWORD(wParam), code = HIWORD(wParam);
            if (id == IDC_COLOURS_LIST) {
                // Losing the selection matters as much as changing it, since the sample must then
                // turn white.
                if (code == LBN_SELCHANGE || code == LBN_SELCANCEL)
                    InvalidateRect(GetDlgItem(window, IDC_COLOURS_SAMPLE), nullptr, TRUE);
                else if (code == LBN_DBLCLK)
                    dialog->ChangeColour(window);
                else if (code == LBN_SETFOCUS && FIELD_HELP)
                    SetStatusText("%s", "This list contains the sort of items in the windows which can be "
                                        "specially coloured.");
                // Notifications of the list end here, including those without an action above, so
                // neither SharedCommand nor the host sees them.
                return TRUE;
            }
            switch (id) {
            case IDC_COLOURS_CHANGE:
                dialog->ChangeColour(window);
                return TRUE;
            }
            if (SharedCommand(dialog, window, message, wParam, lParam))
                return TRUE;
        }
    }
    return korvel::TDialogHost::Proc(window, message, wParam, lParam);
}

// The dialog object lives on the stack for the length of the modal run; the value given to
// EndDialog comes back as the result.
int EditPreferencesDialog(HWND owner) {
    TPreferencesDlg dialog;
    return static_cast<int>(
        WindowManager.DoModal(&dialog, DialogTemplateName(TTwoNameDialog::Preferences), owner, -1, 0));
}
