// The import template: one import of a delimited text file into one table (input file, destination
// table, separator and reading options, input columns mapped to attributes, fixed values for further
// attributes), kept in a small text file "<name>.tpl" in the model folder so the same import can be
// chosen again by name.  The import wizard fills the current template; the import run reads it.
//
// The file: "<WizardTemplate>", key="value" lines (Name, InputFilename, OutputTable), FieldSeperator=,
// FieldNames=, ValidateRelatedRecords=, SkipRows=, RemoveQuotes=, a "<WizardField>" block (Name, MappedTo)
// per mapping ending in "</WF>", a "<WizardFieldValue>" block (Name, Value) per fixed value ending in
// "</WFV>", and "</WT>".  Lines end in CR LF.  A template saved and loaded again is the same template: a
// quoted value runs to the last quote of its line, a text holding a line break is written under its key
// with a "%" (Value%="a%0D%0Ab", "%" itself as "%25"), a blank separator is written in quotes, and the
// remove-quotes choice is kept (files without it read as on).  The file is written anew beside the old
// one and then takes its place, so a failed save leaves the old template whole.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr const char* MAPPED_TO_NONE = "<none>";

struct WizardField {
    std::string Name;                      // the input column's name ("Field 0", "Field 1" ... without names)
    std::string MappedTo = MAPPED_TO_NONE; // the attribute's label, or "<none>": not imported
    int Row = -1;                          // its row in the wizard's mapping list

    bool operator==(const WizardField&) const = default;
};

struct WizardFieldValue {
    std::string Name; // the attribute's label
    std::string Value;

    bool operator==(const WizardFieldValue&) const = default;
};

struct WizardTemplate {
    std::string Name;
    std::string FilePath; // the template file, in the model folder
    std::string InputFileName;
    std::string OutputTable; // the destination entity's caption
    char Separator = ',';
    int FieldNamesInFirstRow = 1;
    int RemoveQuotes = 1;
    int ValidateRelatedRecords = 1;
    int SkipRows = 0;
    std::vector<WizardField> Fields;
    std::vector<WizardFieldValue> FixedValues;
    int NewTemplate = 0; // the wizard's first page made a new template rather than loading one

    bool operator==(const WizardTemplate&) const = default;
};

// The program's current template: the wizard's pages write it, the import run reads it.
extern WizardTemplate CurrentImportTemplate;

void ResetTemplate(WizardTemplate* t);
// Stores `filePath` in the template, then reads the file into it (the caller resets it first, so keys the
// file does not name keep their defaults).  1 when read, 0 when the file cannot be opened.
int LoadTemplate(WizardTemplate* t, const char* filePath);
// Writes the template to its file path, replacing the file once the new one is written whole; 1 when
// written.  A file that cannot be created or written (the old file is then kept as it was) is reported in
// a box "Could not save template file".
int SaveTemplate(const WizardTemplate* t);

namespace korvel {
// The template file's name for a template name: the name up to its first ".", with blanks and every
// character that names a folder or a drive ("\\", "/", ":") or that Windows refuses in a file name made
// "_", and ".tpl" appended ("My Template" gives "My_Template.tpl").  "" when nothing is left of the name.
std::string TemplateFileName(const std::string& name);
// The template file's path in the model folder.
std::string TemplatePath(const std::string& name);
// One entry of a template file as LoadTemplate reads it: an opening tag (`key` its name, `value` empty) or a
// key=value line (a quoted value runs to the last quote of its line; `raw`, when given, gets the text after
// the "=" as it stands); false at a closing tag or the end of the file.  Lines of any length.
bool ReadTemplateFileEntry(std::FILE* file, std::string* key, std::string* value, std::string* raw);
// One key="text" line as SaveTemplate writes it (a text holding a line break under the key with "%",
// escaped); nothing for an empty text.
void WriteTemplateFileEntry(std::FILE* file, const char* key, const std::string& text);
} // namespace korvel

using namespace korvel;
