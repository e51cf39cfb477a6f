// The PIN keypad shown and clicked: the digits count up to the PIN's length, Ok compares, Cancel and the
// close box cancel, and the PIN comes from the setting korvel reads too.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "library.h"
#include "pinkeypad.h"
#include "report_fixture.h"
#include "seam_recorders.h"

using namespace report;

namespace {

// The presses of one check: each digit button ends the keypad and shows it again.
std::vector<TDialogScript> Presses(const std::vector<std::string>& buttons) {
    std::vector<TDialogScript> scripts;
    for (const std::string& button : buttons) {
        TDialogScript press;
        press.Press = button == "<close>" ? "" : button;
        scripts.push_back(press);
    }
    return scripts;
}

TEST(PinKeypad, DigitsOkCancelAndTheCloseBox) {
    const struct {
        const char* Expected;
        std::vector<std::string> Buttons;
        int Result;
    } cases[] = {
        {"3412", {"3", "4", "1", "2", "Ok"}, 1},
        {"3412", {"3", "4", "1", "2", "1", "Ok"}, 1},  // a fifth digit only beeps
        {"3412", {"3", "4", "1", "Ok"}, 0},
        {"3412", {"Ok"}, 0},
        {"3412", {"1", "4", "1", "2", "Ok"}, 0},
        {"3412", {"3", "4", "Cancel"}, 2},
        {"3412", {"3", "<close>"}, 2},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs(Presses(c.Buttons));
        EXPECT_EQ(CheckSecurityPin(nullptr, c.Expected), c.Result) << c.Buttons.size() << " presses";
        ASSERT_EQ(dialogs.Shown().size(), 1u);
        EXPECT_EQ(dialogs.Shown()[0].Runs, static_cast<int>(c.Buttons.size()));
    }
}

TEST(PinKeypad, KeypadLooksAsDesignedAndNeverShowsTheDigits) {
    std::vector<TDialogScript> scripts = Presses({"3", "Cancel"});
    scripts[1].Screenshot = "pin-keypad.png";
    ScriptedDialogs dialogs(scripts);
    EXPECT_EQ(CheckSecurityPin(nullptr, "3412"), 2);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    const ScriptedDialogs::TShown& shown = dialogs.Shown()[0];
    EXPECT_EQ(shown.Caption, "Security Check");
    std::vector<std::string> texts;
    for (const TParamField& field : shown.Fields)
        texts.push_back(field.Text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "Ok", "Cancel", "Enter your PIN Code"}));
}

TEST(PinKeypad, AnEmptyPinOpensNothing) {
    ScriptedDialogs dialogs(Presses({"Ok"}));
    EXPECT_EQ(CheckSecurityPin(nullptr, ""), 0);
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST(PinKeypad, ThePinIsTheSecuritySettingOfTheIniFile) {
    std::string ini = MakeTestDir("pin") + "\\korvel.ini";
    const struct {
        const char* Content;  // "" for no file
        std::vector<std::string> Buttons;
        int Result;
        size_t Boxes;
    } cases[] = {
        {"", {"3", "4", "1", "2", "Ok"}, 1, 0},                      // no setting: the shipped PIN
        {"[Security]\r\nPIN=2143\r\n", {"3", "4", "1", "2", "Ok", "Cancel"}, 2, 0},  // wrong: asked again
        {"[Security]\r\nPIN=2143\r\n", {"3", "Ok", "2", "1", "4", "3", "Ok"}, 1, 0},
        {"[Security]\r\nPIN=2143\r\n", {"2", "1", "4", "3", "Ok"}, 1, 0},
        {"[Security]\r\nPIN=21x3\r\n", {"2", "1", "4", "3", "Ok"}, 0, 1},  // damaged: no keypad, a word why
    };
    for (const auto& c : cases) {
        DeleteFileA(ini.c_str());
        if (*c.Content)
            WriteFileBytes(ini, c.Content);
        SetLibraryIniPath(ini.c_str());
        ScriptedMessageBoxes boxes;
        ScriptedDialogs dialogs(Presses(c.Buttons));
        EXPECT_EQ(CheckLibrarySecurityPin(nullptr), c.Result) << c.Content;
        ASSERT_EQ(boxes.Shown().size(), c.Boxes) << c.Content;
        if (c.Boxes) {
            EXPECT_NE(boxes.Shown()[0].Text.find("PIN in section [Security]"), std::string::npos);
        }
    }
    SetLibraryIniPath("");
}

}  // namespace
