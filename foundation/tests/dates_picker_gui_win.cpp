// The SYSTEMTIME forms of the date operations, and the picker formats in a real date-time picker control.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "dates_win.h"

namespace {

TEST(SystemTimeRecord, ConvertsToAndFromIsoTexts) {
    SYSTEMTIME st;
    IsoToSystemTime("2011-12-23 14:05:09.250", &st);
    EXPECT_EQ(st.wYear, 2011);
    EXPECT_EQ(st.wDay, 23);
    EXPECT_EQ(st.wMilliseconds, 250);
    EXPECT_STREQ(SystemTimeToIso(&st, IsoTimestampParts), "2011-12-23 14:05:09");
    EXPECT_STREQ(FormatSystemTime(&st, "DD MON YYYY HH12:MI AM"), "23 DEC 2011 02:05 PM");

    st.wDayOfWeek = 5;
    EXPECT_EQ(ParseDateToSystemTime("01/02/03", "DD/MM/YY", &st), 1);
    EXPECT_STREQ(SystemTimeToIso(&st, IsoDatePart), "2003-02-01");
    EXPECT_EQ(st.wDayOfWeek, 5);
    EXPECT_EQ(st.wMilliseconds, 250);
}

// Shows 23 December 2011 14:05:09 in a picker with the format made from the picture; returns its text.
std::string PickerText(const char* picture) {
    // Loaded at run time: a test program that imports comctl32 makes wine start its desktop while the test
    // list is being read, which holds the test runner's pipe open.
    static HMODULE comctl = LoadLibraryA("comctl32.dll");
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = comctl ? reinterpret_cast<InitFn>(
                             reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")))
                       : nullptr;
    if (!init)
        return "(no comctl32)";
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    init(&icc);
    HWND picker = CreateWindowExA(0, DATETIMEPICK_CLASSA, "", WS_POPUP | DTS_SHOWNONE, 0, 0, 300, 24, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!picker)
        return "(no picker)";
    SYSTEMTIME st;
    IsoToSystemTime("2011-12-23 14:05:09", &st);
    SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(DatePictureToPickerFormat(picture)));
    char text[128] = {};
    GetWindowTextA(picker, text, sizeof text);
    DestroyWindow(picker);
    return text;
}

TEST(PickerFormat, ThePickerShowsWhatThePictureShows) {
    SYSTEMTIME st;
    IsoToSystemTime("2011-12-23 14:05:09", &st);
    // (Wine's picker prints the short month name "MMM" wrongly, so the table leaves it out.)
    const char* pictures[] = {"DD/MM/YYYY",        "HH24:MI:SS",          "HH12:MI",   "DD/MM/YY:HH24:MI:SS",
                              "\"on \"DD.MM.YYYY", "FMDay DD Month YYYY", "FMDD/MM/YY"};
    for (const char* picture : pictures) {
        std::string expected = FormatSystemTime(&st, picture);
        EXPECT_EQ(PickerText(picture), expected) << picture << " as " << DatePictureToPickerFormat(picture);
    }
}

} // namespace
