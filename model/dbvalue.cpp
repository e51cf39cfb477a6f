#include "dbvalue.h"

#include <cstdlib>
#include <cstring>

#include "asciitext.h"
#include "heapstr.h"

namespace {

// Replaces a heap text by a copy of `text`; safe when `text` is the old value itself.
void Replace(char** target, const char* text) {
    char* copy;
    DupString(&copy, text);
    FreeString(target);
    *target = copy;
}

// Old-text buffers come in steps of 16 bytes, so that a cell filled again with a text of about the same
// length (the next row of a list) keeps its buffer.
size_t RoomFor(size_t length) {
    return (length + 1 + 15) & ~static_cast<size_t>(15);
}

} // namespace

TDBValue::TDBValue() : flags_(0), oldRoom_(0), old_(EmptyString), new_(EmptyString), real_(nullptr) {}

TDBValue::TDBValue(const TDBValue& source) : oldRoom_(0), old_(EmptyString), real_(nullptr) {
    const TDBValue* from = source.Real();
    flags_ = from->flags_;
    PutOld(from->old_, std::strlen(from->old_));
    DupString(&new_, from->new_);
}

TDBValue::~TDBValue() {
    if (IsAlias())
        return;
    FreeOld();
    FreeString(&new_);
}

// The old text is the shared empty text or a non-empty heap text whose buffer holds oldRoom_ bytes, so
// that FreeString and this cell agree on what is owned.
void TDBValue::FreeOld() {
    if (oldRoom_)
        std::free(old_);
    old_ = EmptyString;
    oldRoom_ = 0;
}

void TDBValue::PutOld(const char* text, size_t length) {
    if (length == 0) {
        FreeOld();
        return;
    }
    if (oldRoom_ >= length + 1) {
        std::memmove(old_, text, length); // the text may be part of the old text itself
        old_[length] = '\0';
        return;
    }
    size_t room = RoomFor(length);
    char* copy = static_cast<char*>(std::malloc(room));
    if (!copy) {
        FatalError("Out of memory", "");
        std::abort(); // only reached when a test's fatal-exit replacement returns
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    FreeOld();
    old_ = copy;
    oldRoom_ = static_cast<uint32_t>(room);
}

void TDBValue::Assign(const TDBValue& source) {
    TDBValue* to = Real();
    const TDBValue* from = source.Real();
    if (to == from)
        return;
    to->flags_ = from->flags_;
    to->PutOld(from->old_, std::strlen(from->old_));
    Replace(&to->new_, from->new_);
}

void TDBValue::Clear() {
    if (IsAlias())
        return;
    flags_ = 0;
    FreeOld();
    Replace(&new_, EmptyString);
}

void TDBValue::MakeAlias(TDBValue* real) {
    if (!IsAlias()) {
        FreeOld();
        FreeString(&new_);
    }
    old_ = new_ = EmptyString;
    oldRoom_ = 0;
    flags_ = Alias;
    real_ = real;
}

int32_t TDBValue::GetFlags() const {
    return Real()->flags_;
}

void TDBValue::SetOld(const char* text) {
    SetOld(text, text ? std::strlen(text) : 0);
}

void TDBValue::SetNew(const char* text) {
    TDBValue* cell = Real();
    Replace(&cell->new_, text);
    cell->flags_ |= NewSet;
}

const char* TDBValue::GetOld() const {
    return Real()->old_;
}

const char* TDBValue::GetNew() const {
    return Real()->new_;
}

int TDBValue::IsChanged(bool exactCase) const {
    const TDBValue* cell = Real();
    if ((cell->flags_ & (OldSet | NewSet)) != (OldSet | NewSet))
        return 0;
    if (exactCase)
        return std::strcmp(cell->old_, cell->new_) != 0 ? 1 : 0;
    return SameNoCase(cell->old_, cell->new_) ? 0 : 1;
}

void TDBValue::Commit() {
    TDBValue* cell = Real();
    if (!(cell->flags_ & NewSet))
        return;
    cell->FreeOld();
    if (*cell->new_) {
        cell->old_ = cell->new_;
        cell->oldRoom_ = static_cast<uint32_t>(std::strlen(cell->new_) + 1);
    }
    cell->new_ = EmptyString;
    cell->flags_ = OldSet;
}
