// The readable text form of a data model, and its translation into the bytes of a data-model file.
//
// The text, one statement a line ("#" starts a comment line, blank lines are ignored):
//
//   name = PLANT                     a field of the record opened last (model fields come first)
//   codelist STATUS                  opens a code list; its items follow:
//   item A                           opens an item of the last code list (the value is its code)
//   entity CUSTOMER                  opens an entity; its attributes and relationships follow:
//   attribute CUST_ID                opens an attribute of the last entity
//   relationship ORDERS              opens a relationship of the last entity
//   option USE_FOR_UPDATE_CLAUSE     opens a model option (give it a "value = ...")
//
// Field names are those of the model's records (sqltype, key, defaultvalue, ...); the tag and the value
// type come from the same tables that the program reads the file with.  A value is the rest of the line
// with surrounding blanks removed, or a double-quoted text with the escapes \" \\ \n \r \t and \xHH.
// Flags are written 0/1, yes/no, true/false or y/n.  Counts are written by the tool.
//
// For files that exercise the reader:
//   magic ZKDM3.                     the file's magic (default PVDM1.)
//   filler "..."                     bytes between the header and the start marker
//   raw TAG TYPE [VALUE]             an item of any tag in the current record; TYPE is text, int16,
//                                    int32, bool or none (the tag byte alone)
#pragma once

#include <string>

// Translates a model text into the bytes of a data-model file.  On failure returns false and sets `error`
// to "<source>:<line>: <reason>".
bool ModelTextToDmd(const std::string& text, const std::string& source, std::string* bytes,
                    std::string* error);
