// The dialog host: the object lives as long as its window (or its maker), the GDI objects it owns go with
// the window, and messages reach the typed handlers with their results going back the way Windows expects.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "dialog_driver.h"
#include "dialoghost_win.h"
#include "foundationglobals_win.h"
#include "window_setup_win.h"

namespace {

int probesAlive = 0;

class TProbe;
// What command 4343 does inside its handler (as a box's loop would run the time-out there), and what the
// handler saw when it came back.
std::function<void(TProbe*)> during;
struct TAfter {
    HWND window = nullptr;
    int alive = 0;
    bool busy = false;
} after;

// Records what reaches it.  Runs on the program's "PROCESSING" template, whose look does not matter here.
class TProbe : public TDialogHost {
public:
    TProbe() { ++probesAlive; }
    ~TProbe() override { --probesAlive; }

    LPARAM InitParam = -1;
    HBRUSH Brush = nullptr;
    int Destroyed = 0;
    int LastId = 0, LastCode = 0;

protected:
    INT_PTR OnInitDialog(LPARAM param) override {
        InitParam = param;
        Brush = Own(CreateSolidBrush(RGB(1, 2, 3)));
        return TRUE;
    }
    bool OnCommand(int id, int code, HWND) override {
        LastId = id;
        LastCode = code;
        if (id == IDOK)
            EndDialog(Window(), 7);
        if (id == 4343 && during) {
            during(this);
            after = {Window(), probesAlive, Busy()};
        }
        return id == IDOK || id == 4242;
    }
    bool OnNotify(int id, NMHDR* header, LRESULT& result) override {
        if (header->code != 1234)
            return false;
        result = id * 10;
        return true;
    }
    void OnDestroy() override {
        // Still usable here: the owned objects go only after the children.
        EXPECT_NE(GetObjectType(Brush), 0u);
        ++Destroyed;
    }
};

class TOtherKind : public TDialogHost {};

INT_PTR CALLBACK ProbeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return HostedDialogProc<TProbe>(dialog, message, wParam, lParam);
}

class DialogHost : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpWindowPieces();
        probesAlive = 0;
    }
};

TEST_F(DialogHost, AHostedDialogsObjectAndItsGdiObjectsGoWithTheWindow) {
    HWND dialog = CreateDialogParamA(AppInstance, "PROCESSING", nullptr, ProbeDlgProc, 42);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(probesAlive, 1);
    TProbe* probe = TDialogHost::As<TProbe>(dialog);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Window(), dialog);
    EXPECT_EQ(probe->InitParam, 42); // the creation parameter reaches OnInitDialog
    EXPECT_EQ(TDialogHost::As<TOtherKind>(dialog), nullptr);
    EXPECT_EQ(TDialogHost::Of(GetDlgItem(dialog, IDC_PROCESSING_TITLE)), nullptr); // not a hosted window
    HBRUSH brush = probe->Brush;
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));

    // Commands arrive decoded.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(4242, EN_CHANGE), 0);
    EXPECT_EQ(probe->LastId, 4242);
    EXPECT_EQ(probe->LastCode, EN_CHANGE);

    // A notification's result goes back to its sender; an unhandled one leaves the default.
    NMHDR header{nullptr, 5, 1234};
    EXPECT_EQ(SendMessageA(dialog, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 50);
    header.code = 1;
    EXPECT_EQ(SendMessageA(dialog, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 0);

    EXPECT_EQ(probe->Destroyed, 0);
    DestroyWindow(dialog);
    EXPECT_EQ(probesAlive, 0);           // deleted with the window, OnDestroy ran first (checked inside)
    EXPECT_EQ(GetObjectType(brush), 0u); // the owned brush is gone
    EXPECT_EQ(TDialogHost::Of(dialog), nullptr);
}

TEST_F(DialogHost, ACallersModalDialogReturnsItsResultAndTheObjectOutlivesTheWindow) {
    HBRUSH brush = nullptr;
    {
        TProbe probe;
        DialogDriver driver;
        driver.Then([&](HWND dialog) {
            EXPECT_EQ(TDialogHost::Of(dialog), &probe);
            brush = probe.Brush;
            EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
            DialogDriver::Click(dialog, IDOK);
        });
        EXPECT_EQ(probe.RunModal(nullptr, "PROCESSING"), 7);
        EXPECT_EQ(driver.Handled(), 1);
        EXPECT_EQ(probe.InitParam, 0); // the caller's own object needs no creation parameter
        EXPECT_EQ(probe.Destroyed, 1);
        EXPECT_EQ(probe.Window(), nullptr);
        EXPECT_EQ(GetObjectType(brush), 0u);
        EXPECT_EQ(probesAlive, 1); // still the caller's
    }
    EXPECT_EQ(probesAlive, 0);
}

TEST_F(DialogHost, AnObjectGoneBeforeItsModelessWindowLeavesTheWindowAlone) {
    HWND dialog = nullptr;
    {
        TProbe probe;
        dialog = probe.Create(nullptr, "PROCESSING");
        ASSERT_NE(dialog, nullptr);
    }
    EXPECT_EQ(TDialogHost::Of(dialog), nullptr);
    // Messages to the window, its end included, no longer reach the deleted object.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(4242, 0), 0);
    EXPECT_TRUE(DestroyWindow(dialog));
}

// A window destroyed while a handler of its waits further down the stack (a box's loop the time-out came
// through) keeps its object until that handler returns, which then finds no window; a close asked for
// meanwhile waits for the handler, keeping the window until then.
TEST_F(DialogHost, AWindowClosedUnderAWaitingHandlerGoesWhenTheHandlerReturns) {
    struct Case {
        const char* name;
        void (*close)(TProbe*);
        bool windowAfter; // what the handler found when it came back
    } cases[] = {
        {"destroyed under it", [](TProbe* probe) { DestroyWindow(probe->Window()); }, false},
        {"closed when free",
         [](TProbe* probe) {
             probe->CloseWhenFree();
             EXPECT_TRUE(probe->ClosePending());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = CreateDialogParamA(AppInstance, "PROCESSING", nullptr, ProbeDlgProc, 0);
        ASSERT_NE(dialog, nullptr);
        TProbe* probe = TDialogHost::As<TProbe>(dialog);
        EXPECT_FALSE(probe->Busy());
        during = c.close;
        after = {};
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(4343, 0), 0);
        during = nullptr;
        EXPECT_EQ(after.window != nullptr, c.windowAfter);
        EXPECT_EQ(after.alive, 1) << "the object outlived the window's end while its handler ran";
        EXPECT_TRUE(after.busy);
        EXPECT_FALSE(IsWindow(dialog));
        EXPECT_EQ(probesAlive, 0);
    }
    // Not busy: the close comes at once.
    HWND dialog = CreateDialogParamA(AppInstance, "PROCESSING", nullptr, ProbeDlgProc, 0);
    ASSERT_NE(dialog, nullptr);
    TDialogHost::Of(dialog)->CloseWhenFree();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(probesAlive, 0);
}

} // namespace
