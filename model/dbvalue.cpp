#include "dbvalue.h"

#include <strings.h>

#include "heapstr.h"

namespace {

// Replaces a heap text by a copy of `text`; safe when `text` is the old value itself.
void Replace(char** target, const char* text) {
    char* copy;
    DupString(&copy, text);
    FreeString(target);
    *target = copy;
}

} // namespace

TDBValue::TDBValue() : flags_(0), old_(EmptyString), new_(EmptyString), real_(nullptr) {}

TDBValue::TDBValue(const TDBValue& source) : real_(nullptr) {
    const TDBValue* from = source.Real();
    flags_ = from->flags_;
    DupString(&old_, from->old_);
    DupString(&new_, from->new_);
}

TDBValue::~TDBValue() {
    if (IsAlias())
        return;
    FreeString(&old_);
    FreeString(&new_);
}

void TDBValue::Assign(const TDBValue& source) {
    TDBValue* to = Real();
    const TDBValue* from = source.Real();
    if (to == from)
        return;
    to->flags_ = from->flags_;
    Replace(&to->old_, from->old_);
    Replace(&to->new_, from->new_);
}

void TDBValue::Clear() {
    if (IsAlias())
        return;
    flags_ = 0;
    Replace(&old_, EmptyString);
    Replace(&new_, EmptyString);
}

void TDBValue::MakeAlias(TDBValue* real) {
    if (!IsAlias()) {
        FreeString(&old_);
        FreeString(&new_);
    }
    old_ = new_ = EmptyString;
    flags_ = Alias;
    real_ = real;
}

int32_t TDBValue::GetFlags() const {
    return Real()->flags_;
}

void TDBValue::SetOld(const char* text) {
    TDBValue* cell = Real();
    Replace(&cell->old_, text);
    cell->flags_ |= OldSet;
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

const char* TDBValue::GetCurrent() const {
    const TDBValue* cell = Real();
    return (cell->flags_ & NewSet) ? cell->new_ : cell->old_;
}

int TDBValue::IsChanged() const {
    const TDBValue* cell = Real();
    if ((cell->flags_ & (OldSet | NewSet)) != (OldSet | NewSet))
        return 0;
    return strcasecmp(cell->old_, cell->new_) != 0 ? 1 : 0;
}

void TDBValue::Commit() {
    TDBValue* cell = Real();
    if (!(cell->flags_ & NewSet))
        return;
    FreeString(&cell->old_);
    cell->old_ = cell->new_;
    cell->new_ = EmptyString;
    cell->flags_ = OldSet;
}
