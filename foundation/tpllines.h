// The line layer of the import wizard's template files: key="value" lines between tag lines such as
// "<WizardTemplate>" and "</WT>", read and written on a C text stream.
#pragma once

#include <cstddef>
#include <cstdio>

// Writes key="value" and a newline when both are present and not empty; otherwise nothing.
void WriteTemplateValue(std::FILE* file, const char* key, const char* value);

// Reads the next entry: an opening tag "<NAME>" (key NAME, empty value) or a KEY=VALUE line, skipping
// lines that are neither.  Returns 1 when an entry was read, 0 at a closing tag "</..." or at the end of
// the file.  `key` and `value` hold `keySize` and `valueSize` characters with the terminator; longer
// texts are cut.  The section name is not used.
int ReadTemplateEntry(std::FILE* file, const char* sectionName, char* key, size_t keySize, char* value,
                      size_t valueSize);
