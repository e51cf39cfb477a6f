// The tag tables of the data-model file, in the order of the program's own tables.
#include "dmdtags.h"

#include <cstring>

#include "datamodel.h"

// Describes, for each kind of record in the data-model file, which tag fills which member of the
// model's structures. The rows sit in one array per record kind, gathered in a table indexed by
// the kind. The reader looks a tag up with DmdFindField, decodes the value by the row's type and
// stores it at the row's offset, so type and offset must both agree with the structure. The same
// rows can be searched by field name. All of it is constant data, and the returned pointers and
// references stay valid while the program runs. IsMagic compares DmdMagicSize bytes, so each magic
// needs at least six characters.
const char* const DmdMagics[4] = {"PVDM1.", "PVDM2.", "ZKDM3.", "WBDM1."};

namespace {

// The member's own spelling becomes the field name, so renaming a member in the structure also
// changes what DmdFindFieldByName matches. The offset drops the member's type: ReadField writes
// through it as a char* for DmdText and as an int32_t for the other types. The compiler does not
// check that the row's type fits the member.
#define FIELD(T, tag, type, member)                                                                          \
    { tag, type, #member, offsetof(T, member) }
// The type matters even though nothing is stored, because it decides how many bytes are consumed.
// A dropped text with length bytes 0 and 3 takes five bytes, a dropped bool one. Without the row
// the reader would skip only the tag and take the value's bytes for further tags.
#define DROP(tag, type)                                                                                      \
    { tag, type, nullptr, 0 }

// The order of rows has no effect on reading, as rows are found by tag. ReadModel takes the count
// and nested-record tags 20 to 22, 2, 4 and 7 before this table is asked, so a row with one of
// those numbers would never be reached.
const TDmdField ModelFields[] = {
    FIELD(TDataModel, 10, DmdText, name),
    FIELD(TDataModel, 11, DmdText, title),
    FIELD(TDataModel, 17, DmdText, text17),
    FIELD(TDataModel, 13, DmdText, database),
    FIELD(TDataModel, 18, DmdInt16, number18),
    FIELD(TDataModel, 12, DmdBool, flag12),
    FIELD(TDataModel, 14, DmdBool, transactions),
    FIELD(TDataModel, 15, DmdText, dbuser),
    FIELD(TDataModel, 16, DmdText, dbpassword),
    FIELD(TDataModel, 99, DmdText, text99),
    FIELD(TDataModel, 100, DmdText, text100),
    DROP(19, DmdText),
    DROP(93, DmdText),
    DROP(94, DmdText),
    DROP(95, DmdText),
    DROP(96, DmdText),
    DROP(97, DmdText),
    DROP(98, DmdBool),
    DROP(189, DmdText),
    DROP(190, DmdText),
    DROP(191, DmdText),
    DROP(192, DmdText),
    DROP(193, DmdBool),
    DROP(194, DmdText),
    DROP(195, DmdText),
    DROP(196, DmdText),
    DROP(197, DmdText),
    DROP(198, DmdBool),
};

// The items and their count, tags 3 and 25, are handled by ReadCodeList and need no row here.
const TDmdField CodeListFields[] = {
    FIELD(TCodeList, 24, DmdText, name),
    DROP(101, DmdText),
    DROP(102, DmdText),
    DROP(103, DmdText),
    DROP(104, DmdBool),
    DROP(147, DmdText),
    DROP(148, DmdText),
    DROP(149, DmdBool),
    DROP(150, DmdText),
    DROP(151, DmdText),
    DROP(152, DmdBool),
};

// An item holds no nested records, so each tag but the closing 0 is looked up here.
const TDmdField CodeListItemFields[] = {
    FIELD(TCodeListItem, 26, DmdText, code),
    FIELD(TCodeListItem, 27, DmdText, text),
    FIELD(TCodeListItem, 28, DmdText, help),
    DROP(105, DmdText),
    DROP(106, DmdText),
    DROP(107, DmdText),
    DROP(108, DmdBool),
    DROP(141, DmdText),
    DROP(142, DmdText),
    DROP(143, DmdBool),
    DROP(144, DmdText),
    DROP(145, DmdText),
    DROP(146, DmdBool),
};

// The gap after tag 40 is taken by 41 and 42, the attribute and relationship counts, which
// ReadEntity handles together with the nested tags 5 and 6.
const TDmdField EntityFields[] = {
    FIELD(TEntity, 29, DmdText, name),
    FIELD(TEntity, 30, DmdText, caption),
    FIELD(TEntity, 31, DmdText, listcaption),
    FIELD(TEntity, 32, DmdText, text32),
    FIELD(TEntity, 33, DmdText, filename),
    DROP(109, DmdText),
    FIELD(TEntity, 34, DmdBool, nomenu),
    FIELD(TEntity, 35, DmdBool, flag35),
    FIELD(TEntity, 37, DmdBool, flag37),
    FIELD(TEntity, 36, DmdInt16, number36),
    FIELD(TEntity, 140, DmdText, findcolumns),
    FIELD(TEntity, 139, DmdInt16, number139),
    FIELD(TEntity, 38, DmdInt16, number38),
    FIELD(TEntity, 39, DmdInt16, number39),
    FIELD(TEntity, 118, DmdBool, flag118),
    FIELD(TEntity, 115, DmdText, text115),
    FIELD(TEntity, 119, DmdBool, flag119),
    FIELD(TEntity, 116, DmdText, text116),
    FIELD(TEntity, 120, DmdBool, flag120),
    FIELD(TEntity, 117, DmdText, ownform),
    DROP(40, DmdText),
    DROP(110, DmdText),
    DROP(111, DmdText),
    DROP(112, DmdText),
    DROP(113, DmdText),
    FIELD(TEntity, 114, DmdBool, pinprotected),
    FIELD(TEntity, 173, DmdText, bkcolour),
    FIELD(TEntity, 174, DmdText, findorder),
    DROP(175, DmdText),
    DROP(176, DmdText),
    DROP(177, DmdBool),
    DROP(178, DmdText),
    DROP(179, DmdText),
    DROP(180, DmdText),
    DROP(181, DmdText),
    DROP(182, DmdBool),
};

// A DmdInt16 value is sign-extended into its int32_t member: bytes 0xFF 0xFE store -2. A DmdBool
// stores 1 only for byte 1, so byte 2 gives 0. The font size is a text here, not a number.
const TDmdField AttributeFields[] = {
    FIELD(TAttribute, 43, DmdText, name),
    FIELD(TAttribute, 44, DmdText, label),
    FIELD(TAttribute, 45, DmdText, sqltype),
    FIELD(TAttribute, 46, DmdInt16, length),
    FIELD(TAttribute, 48, DmdText, help),
    FIELD(TAttribute, 49, DmdText, text49),
    FIELD(TAttribute, 47, DmdText, picture),
    FIELD(TAttribute, 50, DmdText, codelistname),
    FIELD(TAttribute, 60, DmdText, foreignrelname),
    FIELD(TAttribute, 62, DmdText, primattrname),
    FIELD(TAttribute, 51, DmdInt16, x),
    FIELD(TAttribute, 52, DmdInt16, y),
    FIELD(TAttribute, 63, DmdInt16, width),
    FIELD(TAttribute, 64, DmdInt16, labelx),
    FIELD(TAttribute, 65, DmdInt16, labely),
    FIELD(TAttribute, 66, DmdInt16, labelwidth),
    FIELD(TAttribute, 67, DmdBool, keeponreset),
    FIELD(TAttribute, 53, DmdInt16, page),
    FIELD(TAttribute, 54, DmdInt16, height),
    FIELD(TAttribute, 55, DmdBool, mandatory),
    FIELD(TAttribute, 56, DmdBool, key),
    FIELD(TAttribute, 57, DmdBool, indexed),
    FIELD(TAttribute, 58, DmdBool, hidden),
    FIELD(TAttribute, 59, DmdBool, flag59),
    FIELD(TAttribute, 70, DmdBool, derived),
    FIELD(TAttribute, 71, DmdBool, flag71),
    FIELD(TAttribute, 138, DmdBool, shadow),
    FIELD(TAttribute, 61, DmdText, validation),
    FIELD(TAttribute, 68, DmdText, defaultvalue),
    FIELD(TAttribute, 69, DmdText, defaultatstore),
    FIELD(TAttribute, 72, DmdText, text72),
    DROP(121, DmdText),
    FIELD(TAttribute, 73, DmdInt16, number73),
    FIELD(TAttribute, 74, DmdInt16, number74),
    DROP(75, DmdText),
    FIELD(TAttribute, 122, DmdText, fontname),
    FIELD(TAttribute, 123, DmdText, fontsize),
    FIELD(TAttribute, 124, DmdText, valuecolour),
    FIELD(TAttribute, 125, DmdText, labelcolour),
    DROP(126, DmdBool),
    FIELD(TAttribute, 153, DmdText, valuestyle),
    FIELD(TAttribute, 154, DmdText, valuebkcolour),
    FIELD(TAttribute, 155, DmdText, labelbkcolour),
    FIELD(TAttribute, 156, DmdText, labelstyle),
    DROP(157, DmdBool),
    DROP(158, DmdText),
    DROP(159, DmdText),
    DROP(160, DmdText),
    DROP(161, DmdText),
    DROP(162, DmdBool),
};

// The list height is carried as text, while lookuptype is a 16-bit number; changing either type
// would shift the reading of everything after it.
const TDmdField RelationshipFields[] = {
    FIELD(TRelationship, 76, DmdText, name),
    FIELD(TRelationship, 77, DmdText, withent),
    FIELD(TRelationship, 78, DmdText, caption),
    FIELD(TRelationship, 79, DmdText, text79),
    FIELD(TRelationship, 80, DmdText, text80),
    FIELD(TRelationship, 81, DmdText, revname),
    FIELD(TRelationship, 82, DmdText, primaryentname),
    FIELD(TRelationship, 83, DmdText, foreignentname),
    FIELD(TRelationship, 84, DmdBool, tomany),
    FIELD(TRelationship, 85, DmdBool, required),
    FIELD(TRelationship, 86, DmdBool, nocascade),
    FIELD(TRelationship, 87, DmdInt16, lookuptype),
    FIELD(TRelationship, 137, DmdText, listcolumns),
    FIELD(TRelationship, 88, DmdText, orderby),
    FIELD(TRelationship, 89, DmdInt16, number89),
    DROP(90, DmdText),
    DROP(127, DmdText),
    FIELD(TRelationship, 128, DmdText, whereclause),
    FIELD(TRelationship, 129, DmdText, listheight),
    DROP(130, DmdText),
    DROP(131, DmdText),
    DROP(132, DmdBool),
    DROP(163, DmdText),
    DROP(164, DmdText),
    DROP(165, DmdText),
    DROP(166, DmdText),
    DROP(167, DmdBool),
    DROP(168, DmdText),
    DROP(169, DmdText),
    DROP(170, DmdText),
    DROP(171, DmdText),
    DROP(172, DmdBool),
};

// Each option is a name and value pair, both kept as text.
const TDmdField OptionFields[] = {
    FIELD(TModelOption, 91, DmdText, name),
    FIELD(TModelOption, 92, DmdText, value),
    DROP(133, DmdText),
    DROP(134, DmdText),
    DROP(135, DmdText),
    DROP(136, DmdBool),
    DROP(183, DmdText),
    DROP(184, DmdText),
    DROP(185, DmdBool),
    DROP(186, DmdText),
    DROP(187, DmdText),
    DROP(188, DmdBool),
};

#undef FIELD
#undef DROP

// The row count is deduced from the array's type, so adding a row needs no change elsewhere.
template <size_t N> constexpr TDmdTable Table(const TDmdField (&rows)[N]) {
    return {rows, static_cast<int>(N)};
}

// Indexed by TDmdRecordKind, so the entries must stand in the enum's order. With two swapped, the
// reader would write through offsets that belong to another structure. A new kind without an entry
// here would get null rows and a count of 0, and none of its tags would be found.
const TDmdTable Tables[DmdRecordKindCount] = {
    Table(ModelFields),     Table(CodeListFields),     Table(CodeListItemFields), Table(EntityFields),
    Table(AttributeFields), Table(RelationshipFields), Table(OptionFields),
};

// Follows the same enum order as Tables.
const char* const KindNames[DmdRecordKindCount] = {"model",     "codelist",     "item",  "entity",
                                                   "attribute", "relationship", "option"};

} // namespace

const TDmdTable& korvel::DmdFieldTable(TDmdRecordKind kind) {
    // The index is not checked: the kind must be below DmdRecordKindCount.
    return Tables[kind];
}

const TDmdField* korvel::DmdFindField(TDmdRecordKind kind, uint8_t tag) {
    const TDmdTable& table = Tables[kind];
    // A linear search in which the first match wins, so a tag should occur once per table. For
    // DmdOption and tag 92 the second row matches and gives the offset of value.
    for (int i = 0; i < table.count; i++)
        if (table.rows[i].tag == tag)
            return &table.rows[i];
    // Special tags end up here too, such as 41 for an entity. ReadField then consumes nothing.
    return nullptr;
}

const TDmdField* korvel::DmdFindFieldByName(TDmdRecordKind kind, const char* field) {
    const TDmdTable& table = Tables[kind];
    // Dropped rows have a null name, which must be tested before strcmp; they can be found by tag
    // only.
    for (int i = 0; i < table.count; i++)
        if (table.rows[i].field && std::strcmp(table.rows[i].field, field) == 0)
            return &table.rows[i];
    return nullptr;
}

const char* korvel::DmdRecordKindName(TDmdRecordKind kind) {
    return KindNames[kind];
}
