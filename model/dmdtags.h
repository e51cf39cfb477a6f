// The layout of the data-model file: the special tags, the value encodings and, per record kind, the table
// of tags that fill the model's fields.  The reader and the build-time model writer both use these tables,
// so the format is defined once.
#pragma once

#include <cstddef>
#include <cstdint>

enum TDmdValueType : uint8_t {
    DmdText = 0,  // 16-bit big-endian signed length, then that many bytes
    DmdInt16 = 1, // 2 bytes big-endian, signed
    DmdInt32 = 2, // 4 bytes big-endian (no field uses it)
    DmdBool = 3,  // 1 byte; 1 is true, anything else false
};

enum TDmdRecordKind : uint8_t {
    DmdModel = 0,
    DmdCodeList,
    DmdCodeListItem,
    DmdEntity,
    DmdAttribute,
    DmdRelationship,
    DmdOption,
    DmdRecordKindCount
};

// Tags with a meaning of their own (counts and nested records); every other tag is a field.
enum : uint8_t {
    DmdTagEnd = 0,
    DmdStartMarker = 1, // ends the filler after the header
    DmdTagCodeList = 2,
    DmdTagCodeListItem = 3,
    DmdTagEntity = 4,
    DmdTagAttribute = 5,
    DmdTagRelationship = 6,
    DmdTagOption = 7,
    DmdTagCodeListCount = 20,
    DmdTagEntityCount = 21,
    DmdTagOptionCount = 22,
    DmdTagCodeListItemCount = 25,
    DmdTagAttributeCount = 41,
    DmdTagRelationshipCount = 42,
};

constexpr int DmdHeaderSize = 8;
constexpr int DmdMagicSize = 6;
constexpr int DmdMaxTextLength = 8191;
// The four magics, read alike.
extern const char* const DmdMagics[4];

// One tag of a record kind: the type of its value and the field that receives it.  A row without a field
// name is read in full and discarded.  `offset` is the field's position in the record's structure.
struct TDmdField {
    uint8_t tag;
    TDmdValueType type;
    const char* field;
    size_t offset;
};

struct TDmdTable {
    const TDmdField* rows;
    int count;
};

namespace korvel {
const TDmdTable& DmdFieldTable(TDmdRecordKind kind);
// The row of a tag in a record kind's table, or null when the tag is not a field there.
const TDmdField* DmdFindField(TDmdRecordKind kind, uint8_t tag);
// The row that fills a named field (case-sensitive), or null.
const TDmdField* DmdFindFieldByName(TDmdRecordKind kind, const char* field);
// The name of a record kind as the model text calls it: "model", "codelist", "item", ...
const char* DmdRecordKindName(TDmdRecordKind kind);
} // namespace korvel

// The project's own names are in namespace korvel (see "Names" in README.md); code reads them unqualified.
using namespace korvel;
