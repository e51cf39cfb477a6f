/*
 * Holds the start-up settings and applies the data model's options to them. ApplyModelOptions
 * walks the options in order and writes each known one to its global, so a later duplicate wins.
 * Date and time pictures go through ReplaceDefaultPicture, which tracks in pictureSlots whether
 * the current text may be freed. ReadIniSettings uses the same function, so both sources share
 * that ownership record.
 */
#include "settings.h"

#include <cstdlib>
#include <cstring>

#include "appglobals.h"
#include "datamodel.h"
#include "heapstr.h"

TFormSettings FormSettings = {"MS Sans Serif", 8};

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

} // namespace

int OptionYes(const char* value) {
    // The test of value[0] is needed because strchr also finds the terminating null, which would
    // make an empty value a yes. "yes" and "10" give 1, "on" gives 0.
    return value && value[0] && std::strchr("TtYy1", value[0]) ? 1 : 0;
}

void ReplaceDefaultPicture(char** picture, const char* value) {
    for (TPictureSlot& slot : pictureSlots) {
        // A pointer that is not one of the three pictures matches no slot, and nothing changes.
        if (slot.Picture != picture)
            continue;
        char* copy = nullptr;
        DupString(&copy, value);
        if (slot.Owned)
            FreeString(slot.Picture);
        *slot.Picture = copy;
        // A copy that came back as the shared EmptyString is not marked as owned, so the next
        // replacement will not free it.
        slot.Owned = copy != EmptyString;
    }
}

void ApplyModelOptions() {
    // Field help is on unless an option with a non-empty value turns it off. The result is kept
    // local until the loop ends, because the button classes must change only for the final answer.
    int fieldHelp = 1;
    for (int i = 0; i < DataModel.optioncount; ++i) {
        const char* name = DataModel.options[i].name;
        // A null value is read as empty: the yes/no switches then become 0, whereas the pictures
        // and FIELD_HELP keep what they had.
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
    if (fieldHelp)
        UseFieldHelpButtonClass();
}
