// The value cell of a record attribute: the text read from the database ("old") and the text typed or
// computed since ("new").  A shadow attribute's cell is an alias that stands for its real attribute's cell.
#pragma once

#include <cstddef>
#include <cstdint>

#include "heapstr.h"

class TDBValue {
public:
    enum : int32_t {
        OldSet = 1,   // an old value has been set
        NewSet = 2,   // a new value has been set
        Alias = 0x10, // the cell stands for another cell
    };

    TDBValue();
    // Takes the flags of the source's real cell and copies of its two texts.
    TDBValue(const TDBValue& source);
    ~TDBValue();
    TDBValue& operator=(const TDBValue&) = delete;

    void Assign(const TDBValue& source);
    void Clear();
    void MakeAlias(TDBValue* real);
    int32_t GetFlags() const;
    void SetOld(const char* text);
    // SetOld with a text of `length` characters that need not end there.
    void SetOld(const char* text, size_t length) {
        TDBValue* cell = Real();
        if (length > 0 && length <= 32 && cell->oldRoom_ > length) { // a short text into the buffer it has
            MoveShortBytes(cell->old_, text, length);
            cell->old_[length] = '\0';
        } else {
            cell->PutOld(text, length);
        }
        cell->flags_ |= OldSet;
    }
    void SetNew(const char* text);
    const char* GetOld() const;
    const char* GetNew() const;
    // Inline, as SetOld above: a record list reads and fills cells row after row.
    const char* GetCurrent() const {
        const TDBValue* cell = Real();
        return (cell->flags_ & NewSet) ? cell->new_ : cell->old_;
    }
    // 1 when an old and a new text are both set and differ, letter case ignored unless `exactCase`
    // (a key's letters are its identity on a database that compares them exactly).
    int IsChanged(bool exactCase = false) const;
    void Commit();
    bool IsAlias() const { return (flags_ & Alias) != 0; }
    // Flags 0 and no new text, as a cleared cell, but the old text's buffer stays for the next SetOld,
    // which must follow before the old text is read again.  For a record that is filled again row after
    // row, so that a row's values do not cost an allocation each.  Inline: a list's row loader clears
    // every cell of the record it fills again, row after row.
    void ClearKeepingRoom() {
        if (IsAlias())
            return;
        flags_ = 0;
        FreeString(&new_);
        new_ = EmptyString;
    }

private:
    TDBValue* Real() { return (flags_ & Alias) ? real_ : this; }
    const TDBValue* Real() const { return (flags_ & Alias) ? real_ : this; }

    // Puts a copy of the text into the old text, in its buffer when the text fits.
    void PutOld(const char* text, size_t length);
    void FreeOld();

    int32_t flags_;
    uint32_t oldRoom_; // bytes of the old text's heap buffer; 0 while the old text is the shared empty text
    char* old_;
    char* new_;
    TDBValue* real_; // the real cell of an alias, else null
};
