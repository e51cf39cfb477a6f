// The PIN keypad as a real modal dialog, driven by its digit keys, typing, OK, Cancel and Escape.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "foundationglobals.h"
#include "capture.h"
#include "dialog_driver.h"
#include "pinpad.h"
#include "seam_recorders.h"
#include "test_env.h"
#include "window_setup_win.h"

namespace {

class PinPad : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpWindowPieces();
        dir_ = MakeTestDir("pinpad");
        UsePinSetting(nullptr);
    }
    void TearDown() override { ModelIniPath[0] = '\0'; }

    // Points the model's INI file at a fresh file, with [Security] PIN= the given value when not null.
    void UsePinSetting(const char* value) {
        std::string path = dir_ + "\\model" + std::to_string(++files_) + ".INI";
        std::strcpy(ModelIniPath, path.c_str());
        if (value)
            WritePrivateProfileStringA(SECURITY_PIN_SECTION, SECURITY_PIN_KEY, value, ModelIniPath);
    }

    // Runs the keypad modally; `script` works on the open dialog and must end it.
    INT_PTR Run(const std::function<void(HWND)>& script) {
        DialogDriver driver;
        driver.Then(script);
        INT_PTR result = DialogBoxParamA(AppInstance, "ENTERPIN", nullptr, EnterPinDlgProc, 0);
        EXPECT_EQ(driver.Handled(), 1);
        return result;
    }

    std::string dir_;
    int files_ = 0;
    ScriptedMessageBoxes boxes_; // a damaged PIN setting is reported in a box
};

void PressKeys(HWND dialog, const std::string& digits) {
    for (char d : digits)
        SendMessageA(GetDlgItem(dialog, IDC_PIN_DIGIT0 + (d - '0')), BM_CLICK, 0, 0);
}

void Type(HWND dialog, const std::string& text) {
    HWND edit = GetDlgItem(dialog, IDC_PIN_EDIT);
    SetFocus(edit);
    for (char c : text)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

std::string EditText(HWND dialog) {
    char text[64] = {};
    GetDlgItemTextA(dialog, IDC_PIN_EDIT, text, sizeof(text));
    return text;
}

bool OkEnabled(HWND dialog) {
    return IsWindowEnabled(GetDlgItem(dialog, IDOK));
}

TEST_F(PinPad, OpensEmptyWithOkDisabledShowsDotsAndCancelGivesZero) {
    std::string shot = dir_ + "\\pinpad.png";
    INT_PTR result = Run([&](HWND dialog) {
        EXPECT_EQ(WindowText(dialog), "Enter Security Pin Code");
        EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PIN_PROMPT)), "Enter your security PIN code");
        EXPECT_EQ(EditText(dialog), "");
        EXPECT_FALSE(OkEnabled(dialog));
        HWND edit = GetDlgItem(dialog, IDC_PIN_EDIT);
        EXPECT_NE(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0), 0); // the digits never show
        LOGFONTA lf{};
        HFONT font = reinterpret_cast<HFONT>(SendDlgItemMessageA(dialog, IDC_PIN_PROMPT, WM_GETFONT, 0, 0));
        ASSERT_TRUE(GetObjectA(font, sizeof(lf), &lf));
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
        EXPECT_STREQ(lf.lfFaceName, "Helv");
        // The heading is as tall as its font: descenders ("y") are not cut off.
        HWND prompt = GetDlgItem(dialog, IDC_PIN_PROMPT);
        HDC dc = GetDC(prompt);
        HGDIOBJ old = SelectObject(dc, font);
        TEXTMETRICA metrics{};
        ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
        SelectObject(dc, old);
        ReleaseDC(prompt, dc);
        RECT area{};
        GetClientRect(prompt, &area);
        EXPECT_GE(area.bottom, metrics.tmHeight);
        PressKeys(dialog, "34");
        EXPECT_EQ(EditText(dialog), "34");
        DWORD from = 0, to = 0; // the entry is selected, ready to be typed over
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, 2u);
        SendMessageA(edit, EM_SETSEL, 2, 2); // the picture shows the dots, not the selection
        EXPECT_TRUE(SaveWindowPng(dialog, shot));
        DialogDriver::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_GT(std::filesystem::file_size(shot), 500u);
}

TEST_F(PinPad, OnlyTheWholePinEnablesOkWhetherByKeysOrTyped) {
    struct Row {
        const char* Setting; // null: no key in the INI file
        const char* Keys;    // digit keys pressed
        const char* Typed;   // then typed into the edit
        const char* Shown;
        bool Ok;
    } rows[] = {
        {nullptr, "3412", "", "3412", true}, // the shipped PIN
        {nullptr, "34125", "", "5", false},  // a fifth key starts a new entry
        {nullptr, "341", "", "341", false},
        {nullptr, "34", "12", "12", false}, // a key selects the entry: typing replaces it
        {nullptr, "", "3412", "3412", true},
        {nullptr, "", "34125", "34125", false}, // more than the PIN does not unlock
        {nullptr, "", "03412", "03412", false},
        {"9876", "3412", "", "3412", false}, // the setting replaces the shipped PIN
        {"9876", "9876", "", "9876", true},
        // A setting that is there but no PIN fails closed: nothing opens, the shipped PIN neither.
        {"12ab", "3412", "", "3412", false},
        {"98a6", "", "98a6", "98a6", false},
        {"", "3412", "", "3412", false},
        {"", "", "", "", false},
        {"1234567890123456", "", "1234567890123456", "1234567890123456", false},
        {"123456", "123456", "", "123456", true}, // a longer PIN fills before the keys start over
        {"123456", "1234567", "", "7", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Setting ? row.Setting : "(none)") + " keys " + row.Keys + " typed " +
                     row.Typed);
        UsePinSetting(row.Setting);
        bool ok = false;
        std::string shown;
        INT_PTR result = Run([&](HWND dialog) {
            PressKeys(dialog, row.Keys);
            Type(dialog, row.Typed);
            shown = EditText(dialog);
            ok = OkEnabled(dialog);
            DialogDriver::Click(dialog, ok ? IDOK : IDCANCEL);
        });
        EXPECT_EQ(shown, row.Shown);
        EXPECT_EQ(ok, row.Ok);
        EXPECT_EQ(result, row.Ok ? 1 : 0);
        // The damaged setting is named, where to mend it; a good one or none opens no box.
        bool damaged = row.Setting &&
                       !(std::strcmp(row.Setting, "9876") == 0 || std::strcmp(row.Setting, "123456") == 0);
        if (damaged) {
            EXPECT_NE(boxes_.LastText().find("The setting PIN in section [Security] of " +
                                             std::string(ModelIniPath)),
                      std::string::npos)
                << boxes_.LastText();
        }
    }
    size_t damagedRows = 0;
    for (const Row& row : rows)
        damagedRows +=
            row.Setting && std::strcmp(row.Setting, "9876") != 0 && std::strcmp(row.Setting, "123456") != 0;
    EXPECT_EQ(boxes_.Shown().size(), damagedRows);
}

TEST_F(PinPad, OkWithoutThePinIsIgnoredAndEscapeCancels) {
    int attempts = 0;
    INT_PTR result = Run([&](HWND dialog) {
        Type(dialog, "34129");
        // An OK that reaches the dialog anyway (Enter, a posted command) must not unlock.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        if (IsWindow(dialog))
            ++attempts;
        PostMessageA(GetDlgItem(dialog, IDC_PIN_EDIT), WM_KEYDOWN, VK_ESCAPE, 1);
    });
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(result, 0);
}

TEST(SecurityPin, ComesFromTheSettingWithTheShippedDefault) {
    std::string dir = MakeTestDir("pinsetting");
    struct Row {
        const char* Value;
        const char* Pin; // "" when the setting fails closed
    } rows[] = {{nullptr, "3412"}, {"0000", "0000"},         {"34-1", ""},
                {"", ""},          {"1234567890123456", ""}, {"123456789012345", "123456789012345"}};
    int n = 0;
    for (const Row& row : rows) {
        std::string path = dir + "\\pin" + std::to_string(++n) + ".INI";
        if (row.Value)
            WritePrivateProfileStringA(SECURITY_PIN_SECTION, SECURITY_PIN_KEY, row.Value, path.c_str());
        char pin[SECURITY_PIN_MAX + 1] = {};
        EXPECT_EQ(ReadSecurityPin(path.c_str(), pin), row.Pin[0] ? 1 : 0)
            << (row.Value ? row.Value : "(none)");
        EXPECT_STREQ(pin, row.Pin) << (row.Value ? row.Value : "(none)");
    }
    char pin[SECURITY_PIN_MAX + 1] = {};
    ReadSecurityPin("", pin); // no model INI known yet
    EXPECT_STREQ(pin, "3412");
}

} // namespace
