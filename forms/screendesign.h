// The [Screen Design] settings of the model's INI file: every number the form generator lays a form out
// with, in dialog units.  The shell reads them at start-up, before the templates are generated; a missing
// key keeps its default, and any integer the file gives, 0 included, is taken as it is.
#pragma once

#include <cstdint>

// key, default
#define SCREEN_DESIGN_SETTINGS(X)                                                                            \
    X(Init_Dlg_X, 30)                                                                                        \
    X(Init_Dlg_Y, 20)                                                                                        \
    X(Sec_Page_Cascade_X_Off, 4)                                                                             \
    X(Inter_Lbl_Ctrl_Gap, 4)                                                                                 \
    X(Inter_Ctrl_Ctrl_Gap, 4)                                                                                \
    X(Inter_Ctrl_Butt_Gap, 4)                                                                                \
    X(Inter_Page_Butt_Gap, 4)                                                                                \
    X(Inter_Ctrl_Height, 2)                                                                                  \
    X(Inter_Radio_Butt_Gap, 2)                                                                               \
    X(Inter_Radio_Butt_Height, 0)                                                                            \
    X(Thin_Group_Box_Height, 24)                                                                             \
    X(Left_Gap, 4)                                                                                           \
    X(Right_Gap, 4)                                                                                          \
    X(Top_Gap, 2)                                                                                            \
    X(Bottom_Gap, 2)                                                                                         \
    X(Def_Label_Width, 60)                                                                                   \
    X(Def_AED_Butt_Width, 32)                                                                                \
    X(First_Bool_Gap, 4)                                                                                     \
    X(Small_List_Box_Height, 60)                                                                             \
    X(Large_List_Box_Height, 112)                                                                            \
    X(Small_Inter_Butt_Height, 4)                                                                            \
    X(Large_Inter_Butt_Height, 12)                                                                           \
    X(Norm_Dlg_Width, 360)                                                                                   \
    X(Sec_Page_Dlg_Width, 60)                                                                                \
    X(Norm_Height, 12)                                                                                       \
    X(Combo_Box_Height, 60)                                                                                  \
    X(Label_Height, 8)                                                                                       \
    X(Label_Y_Off, 2)                                                                                        \
    X(View_Col1_Off, 50)                                                                                     \
    X(View_Butt_Width, 110)                                                                                  \
    X(View_Label_Width, 80)                                                                                  \
    X(Run_Col1_Off, 120)                                                                                     \
    X(Run_Butt_Width, 110)                                                                                   \
    X(Run_Label_Width, 60)                                                                                   \
    X(Expand_Butt_Width, 16)                                                                                 \
    X(Popup_Butt_Width, 12)                                                                                  \
    X(To_One_Butt_Width, 12)                                                                                 \
    X(Page_Butt_Width, 12)                                                                                   \
    X(Open_Up_Butt_Width, 16)                                                                                \
    X(Bottom_Butt_Width, 30)                                                                                 \
    X(Bottom_Butt_Height, 12)                                                                                \
    X(Msg_Y_Off, 2)                                                                                          \
    X(Before_Div_Line_Height, 4)                                                                             \
    X(After_Div_Line_Height, 3)                                                                              \
    X(Left_Div_Line_Gap, 4)                                                                                  \
    X(Right_Div_Line_Gap, 4)                                                                                 \
    X(Group_Y_Off, 0)                                                                                        \
    X(First_Radio_Butt_X_Off, 4)                                                                             \
    X(First_Radio_Butt_Y_Off, 10)                                                                            \
    X(Norm_Ch_Width, 4)                                                                                      \
    X(Radio_Butt_Ch_Extra, 4)                                                                                \
    X(Edit_Ctrl_Ch_Extra, 2)                                                                                 \
    X(Combo_Box_Ch_Extra, 4)                                                                                 \
    X(Edtbl_Combo_Box_Ch_Extra, 6)                                                                           \
    X(Check_Box_Ch_Extra, 4)                                                                                 \
    X(VCR_Butt_Width, 12)                                                                                    \
    X(VCR_Butt_Height, 12)                                                                                   \
    X(Inter_VCR_Butt_Gap, 2)

// Each entry of the settings list becomes one int32_t member whose initialiser is the entry's
// default, so the object can lay out forms before any file is read: Norm_Dlg_Width starts at 360,
// Norm_Height at 12. A new entry in the list adds both the member here and its row in
// ScreenDesignKeys; the count of 58 asserted beside that table has to be raised in the same
// change, or the build stops.
struct TScreenDesign {
// X(Left_Gap, 4) turns into "int32_t Left_Gap = 4;". The semicolon belongs to this macro because
// the list puts nothing between its entries; the table's row macro ends in a comma for the same
// reason. The name is undefined again right after use, so files that include this header don't see
// it.
#define SCREEN_DESIGN_FIELD(key, value) int32_t key = value;
    // Members come out in list order, the same order as the table rows, but the rows reach them
    // through pointers to members and not by position, so moving an entry within the list keeps
    // each key tied to its own member.
    SCREEN_DESIGN_SETTINGS(SCREEN_DESIGN_FIELD)
#undef SCREEN_DESIGN_FIELD
};

// The settings in force; start with the defaults.
extern TScreenDesign ScreenDesign;

// One row per key of section [Screen Design], in the file's documented order.
struct TScreenDesignKey {
    // The member's own name turned into text by the preprocessor, so the key in the INI file and
    // the name in the code are one spelling. Renaming an entry therefore renames the key too, and
    // a file that still has the old key gets the default. It points to a string literal, which
    // nobody frees.
    const char* Key;
    // A pointer to a member, not an address: it only gives a value together with an object, as in
    // ScreenDesign.*row.Field. This is what lets one loop fill differently named members, and it
    // would work on a second TScreenDesign just as well.
    int32_t TScreenDesign::*Field;
    // The same number as the member's initialiser, since both come from the entry's second
    // argument. The row carries it because the reader hands it to the lookup as the fallback. A
    // second read thus puts a missing key back to its default instead of leaving the earlier
    // value: Def_Label_Width read as 80 returns to 60 once the key is gone from the file.
    int32_t Default;
};
// Declared without a size, so files that include this header can't use sizeof or a range-for on it
// and must loop up to ScreenDesignKeyCount. The extern also matters to the definition: a const
// object at namespace scope is private to its file unless an earlier declaration says otherwise,
// so the defining file has to include this header.
extern const TScreenDesignKey ScreenDesignKeys[];
// Worked out from the table itself, so the valid row indexes are 0 to ScreenDesignKeyCount - 1,
// now 0 to 57. Its value is set in the defining file, so other files can use it as a loop limit
// but not as an array size.
extern const int ScreenDesignKeyCount;

// Reads every key of [Screen Design] from the INI file, each with its default when missing (Windows
// profile functions; defined for Windows builds only).
void ReadScreenDesignSettings(const char* iniPath);
