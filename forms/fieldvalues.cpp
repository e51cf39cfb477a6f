#include "fieldvalues.h"

#include <cinttypes>
#include <cstdio>

#include "buffile.h"
#include "datamodel.h"
#include "dbrecord.h"
#include "reclistcolumns.h"

namespace {
// The value with each of its line breaks as a line end and the continuation mark.
void AppendValue(std::string& text, const char* value) {
    for (const char* p = value ? value : ""; *p; ++p) {
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n')
                ++p;
            text += "\n*";
        } else {
            text += *p;
        }
    }
}
} // namespace

std::string korvel::FieldValuesText(TDBRecord* record, int64_t window) {
    TEntity* entity = record->GetEntity();
    std::string text = std::string("TABLE ") + entity->name + "\n";
    for (int i = 0; i < entity->attributecount; i++) {
        const TAttribute& attribute = entity->attributes[i];
        if (attribute.shadow)
            continue;
        text += attribute.name;
        text += '=';
        // The file stays in the report folder after the command, readable by whoever opens it: a password
        // goes masked, as on the printed page.  The mask has no line break, so the field keeps its one line.
        AppendValue(text, MaskedIfPassword(attribute, record->GetValue(i)).c_str());
        text += '\n';
    }
    char last[48];
    std::snprintf(last, sizeof last, "ENDREC\nHWINDOW %" PRId64 "\n", window);
    return text + last;
}

bool korvel::WriteFieldValues(const char* path, TDBRecord* record, int64_t window) {
    TBufferedFile* file = BufFOpen(path, "w");
    if (!file)
        return false;
    std::string text = FieldValuesText(record, window);
    bool written = BufFPutS(text.c_str(), file) == 0;
    return BufFClose(file) == 0 && written;
}
