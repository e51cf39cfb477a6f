// The headless start answers its own start-up question and no other: a box that asks to delete, overwrite
// or go on gets the answer that changes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include "headlessboxes_win.h"

namespace {

TEST(HeadlessBoxes, OnlyTheStartUpQuestionIsAnsweredYes) {
    const struct {
        const char* Caption;
        unsigned Type;
        int Answer;
    } boxes[] = {
        {"No database found", MB_YESNO | MB_ICONWARNING, IDYES},
        {"Delete Record", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"no database found", MB_YESNO, IDNO},
        {"", MB_YESNO, IDNO},
        {nullptr, MB_YESNO, IDNO},
        {"No database found", MB_YESNOCANCEL, IDCANCEL},
        {"Save changes", MB_YESNOCANCEL, IDCANCEL},
        {"Replace file", MB_OKCANCEL, IDCANCEL},
        {"Printer", MB_RETRYCANCEL, IDCANCEL},
        {"Load", MB_ABORTRETRYIGNORE, IDABORT},
        {"Unable to load DMD file", MB_OK | MB_ICONERROR, IDOK},
    };
    for (const auto& box : boxes)
        EXPECT_EQ(HeadlessBoxAnswer(box.Caption, box.Type), box.Answer)
            << (box.Caption ? box.Caption : "(none)");
}

} // namespace
