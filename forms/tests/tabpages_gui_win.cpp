#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "basedlg.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "dlgtemplate.h"
#include "editdlg.h"
#include "formgen.h"
#include "forms_gui_setup.h"
#include "formsglobals.h"
#include "model_fixture.h"
#include "recordfactory.h"
#include "screendesign.h"
#include "seam_recorders.h"
#include "tabpages.h"
#include "windowmanager.h"

#include "capture.h"

namespace {

// The demo plant's forms, opened through the window manager as the shell opens them.
class DemoFormWindows : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        SetUpFormsWindows();
        WindowManager.Clear();
        TLoadOutcome loaded = LoadFile(KORVEL_DEMO_MODEL);
        ASSERT_EQ(loaded.result, 1) << loaded.message;
        ReadScreenDesignSettings(KORVEL_DEMO_DIR "\\korvel.ini");
        ScriptedMessageBoxes quiet;
        ASSERT_EQ(GenerateFormTemplates(), 0);
    }
    void TearDown() override {
        for (HWND window = WindowManager.FirstWindow(); window; window = WindowManager.FirstWindow())
            DestroyWindow(window);
        WindowManager.Clear();
        FreeFormTemplates();
        ScreenDesign = TScreenDesign{};
        ModelTest::TearDown();
    }
    HWND OpenForm(const char* entity) {
        HWND window = WindowManager.OpenEntityForm(CreateEditDlg(CreateDBRecord(entity), 0), MainWindow, 0);
        PumpWaiting();
        return window;
    }
    static int VisiblePages(TTabPages* pages, HWND* shown) {
        int visible = 0;
        for (int n = 0; n < pages->pageCount; n++) {
            HWND page = pages->pageWindows[n];
            if (page && IsWindowVisible(page)) {
                visible++;
                *shown = page;
                EXPECT_TRUE(IsWindowEnabled(page)) << n;
            } else if (page) {
                EXPECT_FALSE(IsWindowEnabled(page)) << n;
            }
        }
        return visible;
    }
    static void Shoot(HWND window, const char* name) {
        std::string folder = KORVEL_SCREENSHOTS;
        CreateDirectoryA(folder.c_str(), nullptr);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        EXPECT_TRUE(SaveWindowPng(window, folder + "\\" + name)) << name;
    }
};

// "Order_Raw_Material_Name", the first attribute of page 1 of the received raw materials' form.
constexpr int PAGE1_VALUE = 3018;

} // namespace

TEST_F(DemoFormWindows, PagesAreMadeWhenFirstNeededAndOneIsShownAtATime) {
    HWND form = OpenForm("Raw_Material_Received");
    ASSERT_TRUE(form);
    TTabPages* pages = TabPagesOf(form);
    ASSERT_TRUE(pages);
    EXPECT_EQ(TabPagesOf(GetDlgItem(form, IDC_TAB_CONTROL)), pages);
    ASSERT_EQ(pages->pageCount, 2);
    EXPECT_EQ(TabCtrl_GetItemCount(pages->tabControl), 2);
    ASSERT_TRUE(pages->pageWindows[0]);
    // The form fills the controls of every page as it opens: page 1 is made then, hidden.  Let it go, to
    // see the container make a page on first use.
    ASSERT_TRUE(pages->pageWindows[1]);
    EXPECT_FALSE(IsWindowVisible(pages->pageWindows[1]));
    DestroyWindow(pages->pageWindows[1]);
    pages->pageWindows[1] = nullptr;
    HWND shown = nullptr;
    EXPECT_EQ(VisiblePages(pages, &shown), 1);
    EXPECT_EQ(shown, pages->pageWindows[0]);
    // Every page sits at the page rectangle, inside the tab control's display area.
    RECT placed;
    GetWindowRect(pages->pageWindows[0], &placed);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(placed.left, pages->pageRect.left);
    EXPECT_EQ(placed.top, pages->pageRect.top);

    // Writing into page 1 before its tab was ever chosen makes the page, hidden, and sets the text there.
    pages->SetPageControlText(1, PAGE1_VALUE, "Fish meal");
    HWND page1 = pages->pageWindows[1];
    ASSERT_TRUE(page1);
    EXPECT_FALSE(IsWindowVisible(page1));
    EXPECT_EQ(VisiblePages(pages, &shown), 1);
    char text[64];
    pages->GetPageControlText(1, PAGE1_VALUE, text, sizeof text);
    EXPECT_STREQ(text, "Fish meal");
    EXPECT_EQ(WindowManager.CountOpen(), 1); // pages never take an entry of their own

    // Choosing tab 1 shows that same window with its value; page 0 is hidden and disabled.
    TabCtrl_SetCurSel(pages->tabControl, 1);
    ShowSelectedPage(WindowManager.FindDialog(form), form, 1);
    EXPECT_EQ(pages->pageWindows[1], page1);
    EXPECT_EQ(VisiblePages(pages, &shown), 1);
    EXPECT_EQ(shown, page1);
    Shoot(form, "form_multi_page_2.png");
    // Page 1 is shorter than the tab's body: it and its labels stand on the body's own colour, with no
    // patch of another where the page ends.
    RECT page1Box;
    GetWindowRect(page1, &page1Box);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&page1Box), 2);
    ASSERT_LT(page1Box.bottom + 10, pages->pageRect.bottom) << "the body goes on below the page";
    RECT label;
    GetWindowRect(GetDlgItem(page1, IDC_ATTR_LABEL + PAGE1_VALUE - IDC_ATTR_VALUE), &label);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&label), 2);
    const std::vector<COLORREF> colours = ClientColours(form, {{page1Box.left + 10, page1Box.bottom + 10},
                                                               {page1Box.right - 3, page1Box.bottom - 3},
                                                               {label.left + 1, label.top + 1}});
    ASSERT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[1], colours[0]) << "the page on the body";
    EXPECT_EQ(colours[2], colours[0]) << "a label on the body";
    pages->SelectPage(0, 3000);
    EXPECT_EQ(TabCtrl_GetCurSel(pages->tabControl), 0);
    EXPECT_EQ(VisiblePages(pages, &shown), 1);
    EXPECT_EQ(shown, pages->pageWindows[0]);
    EXPECT_EQ(GetFocus(), GetDlgItem(pages->pageWindows[0], 3000));
    Shoot(form, "form_multi_page_1.png");

    // Controls a page lacks, and pages the form lacks, read as empty and take no writes.
    pages->GetPageControlText(0, 9999, text, sizeof text);
    EXPECT_STREQ(text, "");
    pages->SetPageControlText(7, 3000, "nowhere");
    EXPECT_FALSE(pages->GetPageControl(7, 3000));
    EXPECT_EQ(pages->IsPageButtonChecked(5, 3000), 0);

    // A dialog opened from a page belongs to the form: closing the form closes it.
    struct TPlain : TBaseDlg {
    } plain;
    HGLOBAL small = nullptr;
    uint16_t size = 0;
    CreateDlgTemplate(&small, &size, WS_POPUP | DS_SETFONT, 0, 0, 50, 20, "", "", "child", 8,
                      "MS Sans Serif");
    HWND child = WindowManager.CreateModelessIndirect(&plain, small, page1, 0);
    EXPECT_EQ(WindowManager.GetOwner(child), form);
    DestroyWindow(form);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(WindowManager.CountOpen(), 0);
    GlobalFree(small);
}

TEST_F(DemoFormWindows, PickersOnAPageAreSetAndReadThroughTheContainer) {
    HWND form = OpenForm("Raw_Material_Received");
    TTabPages* pages = TabPagesOf(form);
    ASSERT_TRUE(pages);
    // "Received_Date" (index 2) on page 0 is a date picker.
    pages->SetPickerFormat(0, 3002, "dd/MM/yyyy");
    SYSTEMTIME day{};
    day.wYear = 2026;
    day.wMonth = 3;
    day.wDay = 9;
    pages->SetPickerTime(0, 3002, GDT_VALID, &day);
    SYSTEMTIME read{};
    EXPECT_EQ(pages->GetPickerTime(0, 3002, &read), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(read.wYear, 2026);
    EXPECT_EQ(read.wMonth, 3);
    EXPECT_EQ(read.wDay, 9);
    // NOTE: wine's picker ignores GDT_NONE without a time record (Windows ignores the record): the form
    // always passes one, as it sets the current time before marking the picker empty.
    pages->SetPickerTime(0, 3002, GDT_NONE, &day);
    EXPECT_EQ(pages->GetPickerTime(0, 3002, &read), static_cast<DWORD>(GDT_NONE));
    // A control the page lacks reads as an error, not as a date.
    EXPECT_EQ(pages->GetPickerTime(1, 9999, &read), static_cast<DWORD>(GDT_ERROR));
    pages->EnablePageControl(0, 3002, 0);
    EXPECT_FALSE(IsWindowEnabled(pages->GetPageControl(0, 3002)));
}

TEST_F(DemoFormWindows, TheMessageLoopReachesOpenFormsAndFocusGoesBackOnClosing) {
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr,
                                AppInstance, nullptr);
    SetFocus(edit);
    HWND form = OpenForm("Supplier");
    ASSERT_TRUE(form);
    // Tab pressed in the form is the form's dialog navigation, offered through the table.
    SetFocus(GetDlgItem(form, 3000));
    MSG msg{GetDlgItem(form, 3000), WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_EQ(WindowManager.IsManagedDialogMessage(&msg), 1);
    MSG elsewhere{edit, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_EQ(WindowManager.IsManagedDialogMessage(&elsewhere), 0);
    // Closing the form gives the focus back to where it was when the form opened.
    WindowManager.RestoreFocus(form);
    EXPECT_EQ(GetFocus(), edit);
    WindowManager.RestoreFocus(edit); // a window the table lacks: nothing happens
    EXPECT_EQ(GetFocus(), edit);
    DestroyWindow(form);
    DestroyWindow(edit);
}

TEST_F(DemoFormWindows, APageThatFindsTheTableFullIsNotMade) {
    HWND form = OpenForm("Raw_Material_Received");
    TTabPages* pages = TabPagesOf(form);
    ASSERT_TRUE(pages);
    // A page not made yet (the form made every page as it opened).
    DestroyWindow(pages->pageWindows[1]);
    pages->pageWindows[1] = nullptr;
    // Fill the rest of the table with stand-in windows.
    std::vector<HWND> standIns;
    while (WindowManager.CountOpen() < WindowManager.Capacity()) {
        standIns.push_back(
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, AppInstance, nullptr));
        WindowManager.Reserve(MainWindow, 0, 0, nullptr);
        WindowManager.RegisterWindow(standIns.back());
    }
    ScriptedMessageBoxes boxes;
    pages->SetPageControlText(1, PAGE1_VALUE, "lost");
    EXPECT_FALSE(pages->pageWindows[1]);
    char text[16] = "x";
    pages->GetPageControlText(1, PAGE1_VALUE, text, sizeof text);
    EXPECT_STREQ(text, "");
    ASSERT_GE(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "No more dialog boxes could be opened");
    WindowManager.UnregisterWindow(standIns.back());
    pages->SetPageControlText(1, PAGE1_VALUE, "kept");
    pages->GetPageControlText(1, PAGE1_VALUE, text, sizeof text);
    EXPECT_STREQ(text, "kept");
    for (HWND standIn : standIns) {
        WindowManager.UnregisterWindow(standIn);
        DestroyWindow(standIn);
    }
}

TEST_F(DemoFormWindows, ASinglePageFormAsAClerkSeesIt) {
    HWND form = OpenForm("Supplier");
    ASSERT_TRUE(form);
    EXPECT_FALSE(TabPagesOf(form));
    char title[64];
    GetWindowTextA(form, title, sizeof title);
    EXPECT_STREQ(title, "Supplier");
    EXPECT_TRUE(GetDlgItem(form, 3000));
    EXPECT_TRUE(GetDlgItem(form, 100));
    SetDlgItemTextA(form, 3000, "Coastal Grain Co");
    SetDlgItemTextA(form, IDC_MESSAGE_LINE, "Record not found");
    Shoot(form, "form_single_page.png");
}
