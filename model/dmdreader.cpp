// Reading the data-model file.  The file is read front to back: an 8-byte header with one of the magics,
// filler up to a byte of value 1, then tagged items until tag 0.  Anything the file does not carry keeps
// its start value; any damage ends the program with "Invalid DMD file format!".
#include <cstring>

#include "buffile.h"
#include "datamodel.h"
#include "dmdfile.h"
#include "dmdtags.h"
#include "heapstr.h"

namespace {

const char* const FormatError = "Invalid DMD file format!";

class TDmdReader {
public:
    TDmdReader(TBufferedFile* file, char* text) : file_(file), text_(text) {}

    bool Failed() const { return failed_; }

    bool ReadBytes(void* buffer, int count) {
        if (failed_)
            return false;
        if (BufFRead(buffer, 1, count, file_) != static_cast<size_t>(count))
            return Fail(FormatError);
        return true;
    }

    bool ReadByte(uint8_t* value) { return ReadBytes(value, 1); }

    bool ReadInt16(int32_t* value) {
        uint8_t b[2];
        if (!ReadBytes(b, 2))
            return false;
        *value = static_cast<int16_t>(static_cast<uint16_t>(b[0] << 8 | b[1]));
        return true;
    }

    bool ReadInt32(int32_t* value) {
        uint8_t b[4];
        if (failed_)
            return false;
        if (BufFRead(b, 1, 4, file_) != 4u)
            return Fail("Invalid DMD file format");
        *value =
            static_cast<int32_t>(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
        return true;
    }

    bool ReadBool(int32_t* value) {
        uint8_t b;
        if (!ReadByte(&b))
            return false;
        *value = b == 1 ? 1 : 0;
        return true;
    }

    // A text into the reader's buffer.  A negative length, or one longer than the buffer can hold, is
    // damage: nothing is ever read past the buffer.
    bool ReadText() {
        int32_t length;
        if (!ReadInt16(&length))
            return false;
        if (length < 0 || length > DmdMaxTextLength)
            return Fail(FormatError);
        if (length > 0 && !ReadBytes(text_, length))
            return false;
        text_[length] = '\0';
        return true;
    }

    // Reads the value of a field tag into `record` by the record kind's table.  Returns false when the tag
    // is not a field there (nothing is read then) or the read failed.
    bool ReadField(TDmdRecordKind kind, uint8_t tag, void* record) {
        const TDmdField* row = DmdFindField(kind, tag);
        if (!row)
            return false;
        char* base = static_cast<char*>(record);
        int32_t number;
        switch (row->type) {
        case DmdText:
            if (!ReadText())
                return false;
            // A repeated tag replaces the earlier value without losing it.
            if (row->field)
                AssignString(reinterpret_cast<char**>(base + row->offset), text_);
            return true;
        case DmdInt16:
            if (!ReadInt16(&number))
                return false;
            break;
        case DmdInt32:
            if (!ReadInt32(&number))
                return false;
            break;
        case DmdBool:
            if (!ReadBool(&number))
                return false;
            break;
        default:
            return false;
        }
        if (row->field)
            *reinterpret_cast<int32_t*>(base + row->offset) = number;
        return true;
    }

    // The items of one record up to its tag 0.  `nested` handles the record's special tags and returns
    // true when it took the tag; every other tag is a field of the record or is ignored.
    template <typename Nested> bool ReadRecord(TDmdRecordKind kind, void* record, Nested nested) {
        for (;;) {
            uint8_t tag;
            if (!ReadByte(&tag))
                return false;
            if (tag == DmdTagEnd)
                return true;
            if (nested(tag)) {
                if (failed_)
                    return false;
                continue;
            }
            ReadField(kind, tag, record);
            if (failed_)
                return false;
        }
    }

    bool ReadRecord(TDmdRecordKind kind, void* record) {
        return ReadRecord(kind, record, [](uint8_t) { return false; });
    }

    // A count tag: makes an array of that many constructed elements.  A second count of the same kind
    // is damage, as it would orphan the records already read.
    template <typename T> bool ReadCount(T*& array, int32_t& count) {
        int32_t n;
        if (!ReadInt16(&n))
            return false;
        if (array)
            return Fail(FormatError);
        if (n >= 1) {
            array = new T[n];
            count = n;
        }
        return true;
    }

    // The next unfilled element of an array, or null (and failure) when more records come than counted.
    template <typename T> T* NextElement(T* array, int32_t count, int32_t& filled) {
        if (!array || filled >= count) {
            Fail(FormatError);
            return nullptr;
        }
        return &array[filled++];
    }

    bool Fail(const char* message) {
        if (!failed_) {
            failed_ = true;
            FatalError(message, "");
        }
        return false;
    }

private:
    TBufferedFile* file_;
    char* text_;
    bool failed_ = false;
};

bool ReadCodeList(TDmdReader& in, TCodeList* list) {
    int32_t filled = 0;
    return in.ReadRecord(DmdCodeList, list, [&](uint8_t tag) {
        if (tag == DmdTagCodeListItemCount)
            in.ReadCount(list->items, list->itemcount);
        else if (tag == DmdTagCodeListItem) {
            if (TCodeListItem* item = in.NextElement(list->items, list->itemcount, filled))
                in.ReadRecord(DmdCodeListItem, item);
        } else
            return false;
        return true;
    });
}

bool ReadEntity(TDmdReader& in, TEntity* entity) {
    int32_t attributes = 0, relationships = 0;
    return in.ReadRecord(DmdEntity, entity, [&](uint8_t tag) {
        switch (tag) {
        case DmdTagAttributeCount:
            in.ReadCount(entity->attributes, entity->attributecount);
            return true;
        case DmdTagRelationshipCount:
            in.ReadCount(entity->relationships, entity->relationshipcount);
            return true;
        case DmdTagAttribute:
            if (TAttribute* attr = in.NextElement(entity->attributes, entity->attributecount, attributes))
                in.ReadRecord(DmdAttribute, attr);
            return true;
        case DmdTagRelationship:
            if (TRelationship* rel =
                    in.NextElement(entity->relationships, entity->relationshipcount, relationships))
                in.ReadRecord(DmdRelationship, rel);
            return true;
        default:
            return false;
        }
    });
}

bool ReadModel(TDmdReader& in, TDataModel* model) {
    int32_t codelists = 0, entities = 0, options = 0;
    return in.ReadRecord(DmdModel, model, [&](uint8_t tag) {
        switch (tag) {
        case DmdTagCodeListCount:
            in.ReadCount(model->codelists, model->codelistcount);
            return true;
        case DmdTagEntityCount:
            in.ReadCount(model->entities, model->entitycount);
            return true;
        case DmdTagOptionCount:
            in.ReadCount(model->options, model->optioncount);
            return true;
        case DmdTagCodeList:
            if (TCodeList* list = in.NextElement(model->codelists, model->codelistcount, codelists))
                ReadCodeList(in, list);
            return true;
        case DmdTagEntity:
            if (TEntity* entity = in.NextElement(model->entities, model->entitycount, entities))
                ReadEntity(in, entity);
            return true;
        case DmdTagOption:
            if (TModelOption* option = in.NextElement(model->options, model->optioncount, options))
                in.ReadRecord(DmdOption, option);
            return true;
        default:
            return false;
        }
    });
}

bool IsMagic(const char* header) {
    for (const char* magic : DmdMagics)
        if (std::memcmp(header, magic, DmdMagicSize) == 0)
            return true;
    return false;
}

} // namespace

// The file and the text buffer are given back on every way out, including a fatal exit that unwinds.
struct TOpenFile {
    TBufferedFile* file;
    ~TOpenFile() {
        if (file)
            BufFClose(file);
    }
};

struct TTempText {
    char* text = nullptr;
    TTempText() { TakeTempString(&text); }
    ~TTempText() { ReleaseTempString(&text); }
};

int LoadDataModel(TDataModel* model, const char* path) {
    TOpenFile open{BufFOpen(path, "rb")};
    if (!open.file)
        return 0;
    // The magic alone tells a model file; one that ends inside the rest of its header is a damaged model
    // file, which the reading below reports.
    char header[DmdHeaderSize];
    if (BufFRead(header, 1, DmdHeaderSize, open.file) < size_t(DmdMagicSize) || !IsMagic(header))
        return 0;
    bool loaded = false;
    {
        TTempText text;
        TDmdReader in(open.file, text.text);
        uint8_t byte = 0;
        while (in.ReadByte(&byte) && byte != DmdStartMarker) {
        }
        if (!in.Failed()) {
            model->Clear();
            loaded = ReadModel(in, model);
        }
    }
    BufFClose(open.file);
    open.file = nullptr;
    if (!loaded)
        return 0; // only reached when the fatal exit returned
    model->Resolve();
    return 1;
}
