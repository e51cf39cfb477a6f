#include "settings.h"

#include <cstdlib>
#include <cstring>

#include "appglobals.h"
#include "datamodel.h"
#include "heapstr.h"

TTemplateNames TemplateNames = {"AboutDlg", "ErrorsDlg", "ViewDlg",        "Lookup0Dlg",      "Lookup3Dlg",
                                "FindDlg",  "ExpandDlg", "PreferencesDlg", "ChangeColorsDlg", "LoginDlg"};

const TScreenDesignKey ScreenDesignKeys[SCREEN_DESIGN_KEY_COUNT] = {
    {"Init_Dlg_X", 30},
    {"Init_Dlg_Y", 20},
    {"Sec_Page_Cascade_X_Off", 4},
    {"Inter_Lbl_Ctrl_Gap", 4},
    {"Inter_Ctrl_Ctrl_Gap", 4},
    {"Inter_Ctrl_Butt_Gap", 4},
    {"Inter_Page_Butt_Gap", 4},
    {"Inter_Ctrl_Height", 2},
    {"Inter_Radio_Butt_Gap", 2},
    {"Inter_Radio_Butt_Height", 0},
    {"Thin_Group_Box_Height", 24},
    {"Left_Gap", 4},
    {"Right_Gap", 4},
    {"Top_Gap", 2},
    {"Bottom_Gap", 2},
    {"Def_Label_Width", 60},
    {"Def_AED_Butt_Width", 32},
    {"First_Bool_Gap", 4},
    {"Small_List_Box_Height", 60},
    {"Large_List_Box_Height", 112},
    {"Small_Inter_Butt_Height", 4},
    {"Large_Inter_Butt_Height", 12},
    {"Norm_Dlg_Width", 360},
    {"Sec_Page_Dlg_Width", 60},
    {"Norm_Height", 12},
    {"Combo_Box_Height", 60},
    {"Label_Height", 8},
    {"Label_Y_Off", 2},
    {"View_Col1_Off", 50},
    {"View_Butt_Width", 110},
    {"View_Label_Width", 80},
    {"Run_Col1_Off", 120},
    {"Run_Butt_Width", 110},
    {"Run_Label_Width", 60},
    {"Expand_Butt_Width", 16},
    {"Popup_Butt_Width", 12},
    {"To_One_Butt_Width", 12},
    {"Page_Butt_Width", 12},
    {"Open_Up_Butt_Width", 16},
    {"Bottom_Butt_Width", 30},
    {"Bottom_Butt_Height", 12},
    {"Msg_Y_Off", 2},
    {"Before_Div_Line_Height", 4},
    {"After_Div_Line_Height", 3},
    {"Left_Div_Line_Gap", 4},
    {"Right_Div_Line_Gap", 4},
    {"Group_Y_Off", 0},
    {"First_Radio_Butt_X_Off", 4},
    {"First_Radio_Butt_Y_Off", 10},
    {"Norm_Ch_Width", 4},
    {"Radio_Butt_Ch_Extra", 4},
    {"Edit_Ctrl_Ch_Extra", 2},
    {"Combo_Box_Ch_Extra", 4},
    {"Edtbl_Combo_Box_Ch_Extra", 6},
    {"Check_Box_Ch_Extra", 4},
    {"VCR_Butt_Width", 12},
    {"VCR_Butt_Height", 12},
    {"Inter_VCR_Butt_Gap", 2},
};

TFormSettings FormSettings = {"MS Sans Serif", 8, 0, {}};

int MainWindowShowCode = 0;
int LoginTimeOut = DEFAULT_LOGIN_TIME_OUT;

namespace {

// The default pictures start as the program's own texts; a replacement is a heap copy, freed when the
// picture is replaced again.
struct TPictureSlot {
    char** Picture;
    bool Owned;
};
TPictureSlot pictureSlots[] = {
    {&DefaultDatePicture, false}, {&DefaultTimePicture, false}, {&DefaultTimestampPicture, false}};

void ScreenDesignDefaults() {
    for (int i = 0; i < SCREEN_DESIGN_KEY_COUNT; ++i)
        FormSettings.ScreenDesign[i] = ScreenDesignKeys[i].Default;
}

struct InitScreenDesign {
    InitScreenDesign() { ScreenDesignDefaults(); }
} initScreenDesign;

} // namespace

int OptionYes(const char* value) {
    return value && value[0] && std::strchr("TtYy1", value[0]) ? 1 : 0;
}

void ReplaceDefaultPicture(char** picture, const char* value) {
    for (TPictureSlot& slot : pictureSlots) {
        if (slot.Picture != picture)
            continue;
        char* copy = nullptr;
        DupString(&copy, value);
        if (slot.Owned)
            FreeString(slot.Picture);
        *slot.Picture = copy;
        slot.Owned = copy != EmptyString;
    }
}

void ApplyModelOptions() {
    int fieldHelp = 1;
    for (int i = 0; i < DataModel.optioncount; ++i) {
        const char* name = DataModel.options[i].name;
        const char* value = DataModel.options[i].value ? DataModel.options[i].value : "";
        // Option names compare exactly: "field_help" is not FIELD_HELP.
        if (!std::strcmp(name, "USE_FOR_UPDATE_CLAUSE"))
            USE_FOR_UPDATE_CLAUSE = OptionYes(value);
        else if (!std::strcmp(name, "ODBC_LOGIN"))
            ODBC_LOGIN = OptionYes(value);
        else if (!std::strcmp(name, "DISABLE_RESET_AFTER_STORE"))
            DISABLE_RESET_AFTER_STORE = OptionYes(value);
        else if (!std::strcmp(name, "RECLIST_CACHE_SIZE"))
            RecListCacheSize = std::atoi(value);
        else if (!std::strcmp(name, "DATE_FORMAT") && *value)
            ReplaceDefaultPicture(&DefaultDatePicture, value);
        else if (!std::strcmp(name, "TIME_FORMAT") && *value)
            ReplaceDefaultPicture(&DefaultTimePicture, value);
        else if (!std::strcmp(name, "TIMESTAMP_FORMAT") && *value)
            ReplaceDefaultPicture(&DefaultTimestampPicture, value);
        else if (!std::strcmp(name, "FONT_NAME"))
            CopyReturnEndN(FormSettings.FontName, value, sizeof(FormSettings.FontName));
        else if (!std::strcmp(name, "FONT_SIZE"))
            FormSettings.FontSize = std::atoi(value);
        else if (!std::strcmp(name, "FIELD_HELP") && *value)
            fieldHelp = OptionYes(value);
        // ODBC_TRUNC_SPACES, ORDER_BY_IN_MEMORY and MULTI_PART_INDEXES are known and change nothing;
        // per-entity options ("RESET:...") are the records' own.
    }
    FIELD_HELP = fieldHelp;
    FormSettings.FieldHelpButtons = fieldHelp;
    if (fieldHelp)
        TemplateNames = {"AboutDlgS", "ErrorsDlgS", "ViewDlgS",        "Lookup0DlgS",      "Lookup3DlgS",
                         "FindDlgS",  "ExpandDlgS", "PreferencesDlgS", "ChangeColorsDlgS", "LoginDlg"};
    else
        TemplateNames = {"AboutDlg", "ErrorsDlg", "ViewDlg",        "Lookup0Dlg",      "Lookup3Dlg",
                         "FindDlg",  "ExpandDlg", "PreferencesDlg", "ChangeColorsDlg", "LoginDlg"};
}
