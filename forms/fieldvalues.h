// The field-values file "~FLDVALS.TMP": the record an entity form shows, written before the form runs a
// field command or a RUN-button list, so that external programs, the external report runner and the
// report library learn the record the user is looking at and the window to notify.
//
//   TABLE <entity>
//   <attribute>=<value>        one line per attribute in model order, shadows left out
//   ENDREC
//   HWINDOW <form window as a signed decimal number>
//
// Every line ends CR LF (the buffered files' text mode).  A value's line breaks, whatever their kind
// (CR LF, a lone LF or a lone CR), each become a line end followed by "*", so every continuation line of a
// value begins with "*": a reader can never take part of a value for a field or for "ENDREC".  A password
// field (picture "@PASSWORD") is written as one "*" a character of its value, on its one line.
#pragma once

#include <cstdint>
#include <string>

class TDBRecord;

namespace korvel {
// The file's name.
constexpr const char* FIELD_VALUES_FILE = "~FLDVALS.TMP";
// The file's text, with "\n" for each line end (text mode writes CR LF).
std::string FieldValuesText(TDBRecord* record, int64_t window);
// Writes the file (created anew); false when it cannot be created or written.
bool WriteFieldValues(const char* path, TDBRecord* record, int64_t window);
} // namespace korvel

using namespace korvel;
