// Lookups that turn a key into what the user interface needs: the logged-in user's store and delete
// rights on a table (table URIGHTS), the text of an error number (table ErrorMessage), and the caption
// of an entity form's page (the model's "PAGE:" options).
#pragma once

#include <cstdint>
#include <cstdio>

#include "asciitext.h"

constexpr int USER_MAY_STORE = 1; // insert and update
constexpr int USER_MAY_DELETE = 2;

// The rights of `userId` on `tableName`.  No user, no row, or any failure gives 0 (rights fail closed);
// with `warn` set a missing row or failure is also shown in a "Security Warning" box owned by `owner`.
int GetUserRights(void* owner, const char* tableName, const char* userId, int warn);

// The function that gives the address of the current error number.
using TErrorNumberSource = int32_t* (*)();

// The text of the error number from table ErrorMessage (at most 255 characters), else
// "Error <n>: No description available!".  With `show` set the text is shown in a box captioned
// "Error Message" and the result is "0"; otherwise the result is the text.  Shared static result.
const char* ShowErrorMessageText(void* owner, TErrorNumberSource source, int show);
// The same for an error number given as such.
const char* ShowErrorMessageText(void* owner, int32_t errorNumber, int show);

namespace korvel {
// The caption of page `page` of an entity form: the value of the first model option named
// "PAGE:<entity>:<page>" (compared without regard to case) with every "&" removed, else "Details".
// Works on the data model's record (fields `optioncount`, `options[i].name` and `options[i].value`).
// Shared static result.
const char* PageCaptionFromOption(const char* optionValue);
template <class TModel> const char* PageCaptionOf(const TModel& model, const char* entityName, int page) {
    char name[300];
    std::snprintf(name, sizeof name, "PAGE:%s:%d", entityName ? entityName : "", page);
    for (int i = 0; i < model.optioncount; ++i)
        if (SameNoCase(model.options[i].name, name))
            return PageCaptionFromOption(model.options[i].value);
    return PageCaptionFromOption(nullptr);
}
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
