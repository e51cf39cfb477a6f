// The entity form's outside commands: the Print button, the "->" field commands, the RUN buttons with
// their command lists, and the external report runner's acknowledgement.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "asciitext.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "editdlg.h"
#include "expression.h"
#include "extcommand.h"
#include "fieldvalues.h"
#include "formcommands.h"
#include "formsglobals.h"
#include "formsglobals_win.h"
#include "foundationglobals_win.h"
#include "paths.h"
#include "seams.h"
#include "sqltypenames.h"
#include <cstring>

namespace {

// A RUN button's control id is this base plus its number: id 19503 on entity "Customer" looks up
// the key "Customer:3".
constexpr int RUN_BUTTON_BASE = 19500;
// A field command's control id is this base plus the attribute's index in the entity.
constexpr int FIELD_COMMAND_BASE = 6000;
constexpr int COMMAND_LIST_LIMIT = 8191;
constexpr int PRINT_HELP_CONTEXT = 154;
constexpr DWORD RUNNER_START_WAIT_MS = 5000;

void Box(HWND owner, const std::string& text, const char* caption, UINT type) {
    AppMessageBox(owner, text.c_str(), caption, type);
}

// The format must hold exactly one "%s". Its two characters are counted in the size as well, so
// the text fits: "Cannot open the menu: %s" with "Tools" gets 24 + 5 + 1 = 30 bytes and needs 28.
std::string Formatted(const char* format, const std::string& value) {
    std::vector<char> text(value.size() + std::strlen(format) + 1);
    std::snprintf(text.data(), text.size(), format, value.c_str());
    return text.data();
}

// The report folder: [Korvel] InstallPath of the Windows profile, else the temporary folder; made when
// it does not exist (a failure to make it shows when the file is written).
std::string ReportFolder() {
    char folder[MAX_PATH] = "";
    GetProfileStringA("Korvel", "InstallPath", "", folder, sizeof folder);
    if (!folder[0])
        GetTempPathA(sizeof folder, folder);
    CreateDirectoryA(folder, nullptr);
    return folder;
}

// The menu file that holds the RUN buttons' lists: the user's own when the program runs with a login
// and the user has one, else "menu.ini"; relative names are taken in the model's folder.
std::string MenuFile() {
    const char* name =
        ODBC_LOGIN && CurrentUser.INI_File && CurrentUser.INI_File[0] ? CurrentUser.INI_File : "menu.ini";
    return AbsolutePath(name, ModelFolder);
}

// Gives an empty string when the file, section or key is missing, which callers treat as "no
// command". A value longer than COMMAND_LIST_LIMIT is cut there.
std::string ProfileText(const char* file, const char* section, const char* key) {
    std::vector<char> value(COMMAND_LIST_LIMIT + 1);
    GetPrivateProfileStringA(section, key, "", value.data(), static_cast<DWORD>(value.size()), file);
    return value.data();
}

// A block of shared memory holding the text; null when it could not be made.
HGLOBAL SharedText(const std::string& text) {
    // A movable block is known by its handle, so it has to be locked to get an address for the
    // copy. The extra byte is for the terminating zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, text.size() + 1);
    if (block) {
        auto* bytes = static_cast<char*>(GlobalLock(block));
        std::memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

// Returns as soon as the queue is empty. The handlers it dispatches to can do anything, even close
// the form, which is why RunCommandList asks Halted before the next command.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// A start result that wants the caller's box: the interpreter rule's refusal has shown its own.
bool NotStarted(intptr_t result) {
    // A result of 32 or more counts as started, the convention of WinExec and ShellExecute.
    return result < 32 && result != COMMAND_REFUSED;
}

// SendMessage waits for the runner's answer. A window that has gone yields 0 and so counts as not
// busy.
bool RunnerBusy(HWND runner) {
    return SendMessageA(runner, PRAXEL_ISBUSY, 0, 0) == 1;
}

// The command list's effects on the form's behalf.
class TFormEffects : public TCommandListEffects {
public:
    // `fieldValues` is the path of the field-values file, not its text; RunButtonCommands has
    // already written the file there once.
    TFormEffects(TEditDlg* form, HWND window, std::string fieldValues)
        : form_(form), window_(window), fieldValues_(std::move(fieldValues)) {}

    void BeforeOutsideCommand() override {
        WriteFieldValues(fieldValues_.c_str(), form_->GetRecord(), reinterpret_cast<intptr_t>(window_));
    }

    // A program that fails to start is reported, but the list goes on; the Function, Eval and
    // Shell steps do the same. Only Praxel can end the list after a failure.
    TListStep Run(const std::string& program) override {
        SetStatusText("Running: %s", program.c_str());
        if (NotStarted(StartProgramHook(program.c_str(), PraxelSettings.RunShow)))
            Box(window_, "Could not run external program", "Run", MB_ICONWARNING);
        return TListStep::Next;
    }

    TListStep Function(const std::string& name) override {
        SetStatusText("Running: %s", name.c_str());
        if (!RunCustomFunctionHook || !RunCustomFunctionHook(window_, name.c_str()))
            Box(window_, "Could not execute custom function", "Function", MB_ICONWARNING);
        return TListStep::Next;
    }

    // The expression is run for what it does to the form's record; its result is thrown away. The
    // buffer has one byte more than the 8192 passed as the length.
    TListStep Eval(const std::string& text) override {
        TExpression expression;
        if (!expression.Compile(form_->GetRecord()->GetEntityName(), text.c_str())) {
            Box(window_, text, "Could not evalute expression!", MB_ICONERROR);
            return TListStep::Next;
        }
        std::vector<char> result(8193);
        expression.Evaluate(form_->GetRecord(), result.data(), SqlTypeVarchar, 8192, 0);
        return TListStep::Next;
    }

    TListStep Shell(const std::string& target) override {
        SetStatusText("Running: %s", target.c_str());
        if (!AppShellOpen(window_, target.c_str()))
            Box(window_, "Could not open external file", "Shell", MB_ICONWARNING);
        return TListStep::Next;
    }

    TListStep Praxel(const std::string& templateName, bool more) override {
        SetStatusText("Running PRAXEL program: %s", templateName.c_str());
        // With the runner's module loaded in this process, the template goes to its window as a
        // message instead of starting a program.
        if (GetModuleHandleA("PRAXELW"))
            return PraxelInProcess(templateName);
        std::string path = ExistingFilePath(templateName.c_str(), "reports");
        if (NotStarted(StartProgramHook(PraxelCommandLine(path.c_str()).c_str(), PraxelSettings.Show))) {
            Box(window_, "PRAXEL could not be run", "Cannot run command", MB_ICONWARNING);
            return TListStep::End;
        }
        if (more) {
            // The next command waits for the runner; the user can go on working meanwhile.  A runner just
            // started may not have its window yet: it is given a while to open it, or the list would go on
            // before the template ran.
            DWORD started = GetTickCount();
            HWND runner = FindWindowA("PraxelWClass", nullptr);
            // Waits in two stages: up to five seconds for the window to appear, then without a
            // limit while the runner is busy. IsWindow ends the wait if the runner is closed. The
            // unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
            // gives 512 ms. If no window appears in time, the list goes on.
            while ((!runner && GetTickCount() - started < RUNNER_START_WAIT_MS) ||
                   (runner && IsWindow(runner) && RunnerBusy(runner))) {
                // Keeps this program's windows responding while the list waits; the short sleep
                // keeps the loop from taking a whole processor.
                PumpMessages();
                Sleep(10);
                if (!runner)
                    runner = FindWindowA("PraxelWClass", nullptr);
            }
        }
        return TListStep::Next;
    }

    // Returns Next when the menu is unknown or nothing is chosen, so the commands after MENU still
    // run; a choice replaces the whole list.
    TListStep Menu(const std::string& name, std::string* list) override {
        TPopupButton* button = nullptr;
        // There is no break, so of several buttons with the same name the last one is used.
        for (int n = 0; n < PopupButtonCount; n++)
            if (SameNoCase(PopupButtons[n].Name, name.c_str()))
                button = &PopupButtons[n];
        if (!button) {
            Box(window_, Formatted("Cannot open the menu: %s", name), "Open Menu", MB_ICONWARNING);
            return TListStep::Next;
        }
        HMENU menu = CreatePopupMenu();
        for (int n = 0; n < PopupItemCount; n++) {
            // The menu id is the item's index in the whole table plus one, which leaves 0 for
            // "nothing chosen": the item at index 4 gets id 5 and is found again as PopupItems[4].
            TPopupItem& item = PopupItems[n];
            if (item.Button != button)
                continue;
            // A text beginning with "-" makes a separator. An item without a command is
            // owner-drawn with id 0, so picking it counts as no choice and its missing command is
            // never read.
            if (item.Text[0] == '-')
                AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
            else if (item.Command && item.Command[0])
                AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(n + 1), item.Text);
            else
                AppendMenuA(menu, MF_OWNERDRAW, 0, item.Text);
        }
        RECT place{};
        // The popup opens at the top left corner of the control that has the focus, or of the form
        // when none has it.
        HWND focus = GetFocus();
        GetWindowRect(focus ? focus : window_, &place);
        int chosen = PopupMenuHook(menu, place.left, place.top);
        DestroyMenu(menu);
        // The range check must come before the lookup, as the id is used as an index into
        // PopupItems.
        if (chosen <= 0 || chosen > PopupItemCount)
            return TListStep::Next;
        *list = PopupItems[chosen - 1].Command;
        return TListStep::Restart;
    }

    void Unknown(const std::string& command) override {
        Box(window_, Formatted("Cannot run command: %s", command), "Run", MB_ICONWARNING);
    }

    // The session timed out while a command ran: the rest of the list was the absent user's.
    bool Halted() override { return !form_->Window() || form_->ClosePending(); }

private:
    // A missing or busy runner ends the list, while an error code from the runner is only reported
    // and the list goes on.
    TListStep PraxelInProcess(const std::string& templateName) {
        HWND runner = FindWindowA("PraxelWClass", nullptr);
        if (!runner) {
            Box(window_, "Unable to locate PRAXEL main window", "Run", MB_ICONWARNING);
            return TListStep::End;
        }
        HGLOBAL command = SharedText(PraxelWindowCommand(templateName.c_str()));
        HGLOBAL folder = SharedText(ModelFolder);
        TListStep step = TListStep::Next;
        if (RunnerBusy(runner)) {
            Box(window_, "PRAXEL is busy running another program", "Run cancelled", MB_ICONWARNING);
            step = TListStep::End;
        } else {
            LPARAM blocks = MAKELPARAM(LOWORD(reinterpret_cast<UINT_PTR>(command)),
                                       LOWORD(reinterpret_cast<UINT_PTR>(folder)));
            LRESULT result = SendMessageA(runner, PRAXEL_RUN, reinterpret_cast<WPARAM>(window_), blocks);
            if (result) {
                char text[96];
                std::snprintf(text, sizeof text, "Could not run PRAXEL (Error code %d returned)",
                              static_cast<int>(result));
                Box(window_, text, "Cannot run command", MB_ICONWARNING);
            }
        }
        // SendMessage has returned by now, so the runner must have copied whatever it still needs
        // from the blocks. Both were made before the busy check, so they are freed on either path.
        if (command)
            GlobalFree(command);
        if (folder)
            GlobalFree(folder);
        return step;
    }

    TEditDlg* form_;
    HWND window_;
    std::string fieldValues_;
};

} // namespace

INT_PTR TEditDlg::RunButtonCommands(HWND window, UINT, WPARAM wParam, LPARAM) {
    int n = LOWORD(wParam) - RUN_BUTTON_BASE;
    // Brings the form's entries into the record first, so that the file written next holds what
    // the user sees; if that fails, no command runs.
    if (!ReadRecord())
        return 1;
    // The path is made absolute once and handed to the effects, so each rewrite during the list
    // goes to the same file.
    std::string fieldValues = AbsolutePath(FIELD_VALUES_FILE, ReportFolder().c_str());
    if (!WriteFieldValues(fieldValues.c_str(), record_, reinterpret_cast<intptr_t>(window))) {
        Box(window, "Could not open temporary ~FLDVALS.TMP", "Run", MB_ICONWARNING);
        return 1;
    }
    char key[160];
    // The key is the entity's name and the button's number, such as "Customer:3", looked up in the
    // [Run] section of the menu file.
    std::snprintf(key, sizeof key, "%s:%d", entity_->name, n);
    std::string list = ProfileText(MenuFile().c_str(), "Run", key);
    if (list.empty()) {
        Box(window, "No command specified in .INI file", "Cannot run command", MB_ICONWARNING);
        return 1;
    }
    TFormEffects effects(this, window, fieldValues);
    RunCommandList(list, effects);
    return 1;
}

INT_PTR TEditDlg::RunFieldCommand(HWND window, UINT, WPARAM wParam, LPARAM) {
    int i = LOWORD(wParam) - FIELD_COMMAND_BASE;
    // The index is checked first, so an id outside the attributes neither reads the form nor
    // reaches the array below.
    if (i < 0 || i >= entity_->attributecount || !ReadRecord())
        return 1;
    // Here the bare name is used, so the file goes to the current directory and not to the report
    // folder that the RUN buttons use.
    if (!WriteFieldValues(FIELD_VALUES_FILE, record_, reinterpret_cast<intptr_t>(window))) {
        Box(window, "Could not open temporary ~FLDVALS.TMP", "Run", MB_ICONWARNING);
        return 1;
    }
    TAttribute& attribute = entity_->attributes[i];
    const char* label = attribute.label ? attribute.label : "";
    std::string name = FieldCommandName(attribute.picture);
    if (name.empty()) {
        Box(window, "No command specified in picture clause", label, MB_ICONWARNING);
        return 1;
    }
    // With the value "3,notepad %F" the program starts with show state 3 and the field's quoted
    // value in place of "%F".
    std::string value = ProfileText(ModelIniPath, "Exec", name.c_str());
    if (value.empty()) {
        Box(window, "No command for this button in the INI file", label, MB_ICONWARNING);
        return 1;
    }
    int show = 1;
    std::string commandLine;
    SplitShowState(value, &show, &commandLine);
    commandLine = SubstituteFieldValue(commandLine, record_->GetCalculatedValue(i));
    SetStatusText("Running: %s", commandLine.c_str());
    if (NotStarted(StartProgramHook(commandLine.c_str(), show)))
        Box(window, commandLine, "Could not run command", MB_ICONWARNING);
    return 1;
}

// Reads the record again, because the report may have changed it in the database. The order
// matters: calculated fields are worked out from the fresh values before the form shows them, and
// the relation lists and dependents follow last. These steps run even when the read fails; only
// the fromDatabase_ mark depends on it.
INT_PTR TEditDlg::OnRunnerAck(HWND window, UINT, WPARAM, LPARAM) {
    record_->Read();
    if (record_->IsOk())
        fromDatabase_ = 1; // the form now shows the stored record
    record_->Recalculate();
    ShowRecord();
    RefreshRelationLists(window);
    NotifyDependents();
    return 1;
}

INT_PTR TEditDlg::PrintScreen(HWND window, UINT, WPARAM, LPARAM) {
    if (FIELD_HELP)
        SetStatusText("%s", "");
    HelpContext = PRINT_HELP_CONTEXT;
    // The flags are assigned anew each time, so nothing the dialog left in the shared
    // PrintSettings carries over. PD_RETURNDC makes it hand back a printer device context in hDC.
    PrintSettings.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_SHOWHELP;
    PrintSettings.hwndOwner = window;
    if (!PrintDialogHook(&PrintSettings))
        return 1;
    PrintRecordPage(PrintSettings.hDC, record_);
    // The device context belongs to the caller after PD_RETURNDC. Clearing the field keeps the
    // shared settings from holding a deleted handle.
    DeleteDC(PrintSettings.hDC);
    PrintSettings.hDC = nullptr;
    return 1;
}
