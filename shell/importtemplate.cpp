#include "importtemplate.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "appglobals.h"
#include "asciitext.h"
#include "paths.h"
#include "seams.h"
#include "tokens.h"

WizardTemplate CurrentImportTemplate;

void ResetTemplate(WizardTemplate* t) {
    *t = WizardTemplate();
}

namespace {

// A text that holds a line break cannot stand on one line as it is: it is written under its key with a
// "%" after it (Value%="..."), with each CR, LF and "%" of the text as "%0D", "%0A" and "%25".  Other
// texts are written as they always were, and older files, which never have such a key, load unchanged.
constexpr char ESCAPED_KEY_MARK = '%';

bool NeedsEscape(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\r' ? "%0D" : c == '\n' ? "%0A" : c == '%' ? "%25" : std::string(1, c);
    return out;
}

// The escaped text back; a "%" that begins none of the three forms stays as it is.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string code = text[i] == '%' && i + 2 < text.size() ? text.substr(i + 1, 2) : std::string();
        char c = SameNoCase(code.c_str(), "0D")   ? '\r'
                 : SameNoCase(code.c_str(), "0A") ? '\n'
                 : code == "25"                   ? '%'
                                                  : '\0';
        if (c) {
            out += c;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// One line of the file without its end, however long it is: a template saved with a long value (a
// long path or fixed value) must load back as it was saved.  A NUL ends the line's text, as it always did.
bool ReadLine(std::FILE* f, std::string& line) {
    line.clear();
    int c;
    while ((c = std::getc(f)) != EOF && c != '\n')
        line += static_cast<char>(c);
    if (c == EOF && line.empty())
        return false;
    line.resize(std::strlen(line.c_str()));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return true;
}

// One entry of the file: an opening tag (key = its name, no value), a key=value line, or the end of a
// block or the file (false).  Like the foundation's template-line reader, except that a quoted value runs
// to the last quote of the line, so a value holding a quote reads back whole, and a line may be of any
// length.  `raw` (when given) gets the value's text exactly as the line has it after the "=".
bool ReadEntry(std::FILE* f, std::string* key, std::string* value, std::string* raw = nullptr) {
    std::string buffer;
    for (;;) {
        if (!ReadLine(f, buffer))
            return false;
        char* line = buffer.data();
        if (line[0] == '<') {
            if (line[1] == '/')
                return false;
            char* name = line + 1;
            if (char* close = std::strchr(name, '>'))
                *close = '\0';
            TrimBlanks(name);
            *key = name;
            value->clear();
            return true;
        }
        char* equals = std::strchr(line, '=');
        if (!equals)
            continue;
        *equals = '\0';
        TrimBlanks(line);
        if (!line[0])
            continue;
        *key = line;
        const bool escaped = key->size() > 1 && key->back() == ESCAPED_KEY_MARK;
        if (escaped)
            key->pop_back();
        char* text = equals + 1;
        if (raw)
            *raw = text;
        if (*text == '"') {
            ++text;
            char* last = std::strrchr(text, '"');
            *value = last ? std::string(text, last - text) : std::string(text);
        } else {
            TrimBlanks(text);
            *value = text;
        }
        if (escaped)
            *value = Unescaped(*value);
        return true;
    }
}

int Number(const std::string& text) {
    return std::atoi(text.c_str());
}

void CannotSave(const WizardTemplate* t) {
    char text[1400];
    std::snprintf(text, sizeof text,
                  "The template file %s could not be created.  Check your file permission settings and "
                  "whether an existing file is present and is Read Only",
                  t->FilePath.c_str());
    AppMessageBox(nullptr, text, "Could not save template file", AppBoxIconError);
}

} // namespace

void korvel::WriteTemplateFileEntry(std::FILE* file, const char* key, const std::string& text) {
    if (text.empty())
        return;
    if (NeedsEscape(text))
        std::fprintf(file, "%s%c=\"%s\"\n", key, ESCAPED_KEY_MARK, Escaped(text).c_str());
    else
        std::fprintf(file, "%s=\"%s\"\n", key, text.c_str());
}

bool korvel::ReadTemplateFileEntry(std::FILE* file, std::string* key, std::string* value, std::string* raw) {
    return ReadEntry(file, key, value, raw);
}

int LoadTemplate(WizardTemplate* t, const char* filePath) {
    t->FilePath = filePath;
    std::FILE* f = std::fopen(filePath, "r");
    if (!f)
        return 0;
    std::string key, value, raw;
    while (ReadEntry(f, &key, &value, &raw)) {
        const char* k = key.c_str();
        if (SameNoCase(k, "WizardField")) {
            WizardField field;
            while (ReadEntry(f, &key, &value)) {
                if (SameNoCase(key.c_str(), "Name"))
                    field.Name = value;
                else if (SameNoCase(key.c_str(), "MappedTo"))
                    field.MappedTo = value;
            }
            t->Fields.push_back(field);
        } else if (SameNoCase(k, "WizardFieldValue")) {
            WizardFieldValue fixed;
            while (ReadEntry(f, &key, &value)) {
                if (SameNoCase(key.c_str(), "Name"))
                    fixed.Name = value;
                else if (SameNoCase(key.c_str(), "Value"))
                    fixed.Value = value;
            }
            t->FixedValues.push_back(fixed);
        } else if (SameNoCase(k, "Name")) {
            t->Name = value;
        } else if (SameNoCase(k, "InputFilename")) {
            t->InputFileName = value;
        } else if (SameNoCase(k, "OutputTable")) {
            t->OutputTable = value;
        } else if (SameNoCase(k, "FieldSeperator")) {
            // A lone double quote is how a quote separator was once written: it is no quoted empty text.
            t->Separator = raw == "\"" ? '"' : value.empty() ? '\0' : value[0];
        } else if (SameNoCase(k, "FieldNames")) {
            t->FieldNamesInFirstRow = Number(value);
        } else if (SameNoCase(k, "SkipRows")) {
            t->SkipRows = Number(value);
        } else if (SameNoCase(k, "ValidateRelatedRecords")) {
            t->ValidateRelatedRecords = Number(value);
        } else if (SameNoCase(k, "RemoveQuotes")) {
            t->RemoveQuotes = Number(value);
        }
    }
    std::fclose(f);
    return 1;
}

int SaveTemplate(const WizardTemplate* t) {
    // Written whole beside the template and then put in its place: a write that fails part way (a full
    // disk, a share gone) leaves the template as it was, never cut short.
    const std::string partial = t->FilePath + ".part";
    // A template that could not be written over (read-only, or held by another program) is not replaced
    // either: the new file would take the place of one its owner kept from changes.
    std::FILE* old = std::fopen(t->FilePath.c_str(), "r+");
    if (old) {
        std::fclose(old);
    } else if (errno != ENOENT) {
        CannotSave(t);
        return 0;
    }
    std::FILE* f = std::fopen(partial.c_str(), "w");
    if (!f) {
        CannotSave(t);
        return 0;
    }
    std::fprintf(f, "<WizardTemplate>\n");
    WriteTemplateFileEntry(f, "Name", t->Name);
    WriteTemplateFileEntry(f, "InputFilename", t->InputFileName);
    WriteTemplateFileEntry(f, "OutputTable", t->OutputTable);
    // A blank would be trimmed away unquoted, a double quote alone would open a quoted text, and a CR
    // (which a quoted value in a file can hold) would be taken for the line's end: these are written in
    // quotes. A TAB or any other character is written as it is.
    if (t->Separator == ' ' || t->Separator == '"' || t->Separator == '\r')
        std::fprintf(f, "FieldSeperator=\"%c\"\n", t->Separator);
    else if (t->Separator == '\n')
        WriteTemplateFileEntry(f, "FieldSeperator", "\n");
    else if (t->Separator == '\0')
        std::fprintf(f, "FieldSeperator=\n");
    else
        std::fprintf(f, "FieldSeperator=%c\n", t->Separator);
    std::fprintf(f, "FieldNames=%d\n", t->FieldNamesInFirstRow);
    std::fprintf(f, "ValidateRelatedRecords=%d\n", t->ValidateRelatedRecords);
    std::fprintf(f, "SkipRows=%d\n", t->SkipRows);
    std::fprintf(f, "RemoveQuotes=%d\n", t->RemoveQuotes);
    for (const WizardField& field : t->Fields) {
        std::fprintf(f, "<WizardField>\n");
        WriteTemplateFileEntry(f, "Name", field.Name);
        WriteTemplateFileEntry(f, "MappedTo", field.MappedTo);
        std::fprintf(f, "</WF>\n");
    }
    for (const WizardFieldValue& fixed : t->FixedValues) {
        if (fixed.Value.empty())
            continue;
        std::fprintf(f, "<WizardFieldValue>\n");
        WriteTemplateFileEntry(f, "Name", fixed.Name);
        WriteTemplateFileEntry(f, "Value", fixed.Value);
        std::fprintf(f, "</WFV>\n");
    }
    std::fprintf(f, "</WT>\n");
    bool written = !std::ferror(f);
    written = std::fclose(f) == 0 && written;
    std::error_code error;
    if (written)
        std::filesystem::rename(partial, t->FilePath, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        CannotSave(t);
        return 0;
    }
    return 1;
}

std::string korvel::TemplateFileName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    for (char& c : base)
        if (c == ' ' || std::strchr("\\/:*?\"<>|", c) || static_cast<unsigned char>(c) < 32)
            c = '_';
    return base.empty() ? std::string() : base + ".tpl";
}

std::string korvel::TemplatePath(const std::string& name) {
    std::string file = TemplateFileName(name);
    return file.empty() ? std::string() : std::string(AbsolutePath(file.c_str(), ModelFolder));
}
