/*
 * Keeps a zero-terminated text in a malloc block together with the block's size in bytes. The
 * constructors allocate through Init, even for an empty text, while Clear falls back to one static
 * empty text that no value owns. The += operators run through Append and the = operators through
 * Assign; both reuse the block when the text fits and replace it otherwise, and + works on a copy
 * made by Concat. Buffer and capacity must change together, because the bounds checks rely on
 * capacity.
 */
#include "textbuffer.h"

#include "asciitext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace report {

namespace {
// The one shared empty text; never written into and never released.
char sharedEmpty[1] = "";

// Null compares as the empty text, so an empty value equals a null pointer and strcmp is not
// handed null.
int Compare(const char* a, const char* b) {
    return std::strcmp(a ? a : "", b ? b : "");
}
}  // namespace

TTextBuffer::TTextBuffer() {
    InitText("");
}

TTextBuffer::TTextBuffer(const char* text) {
    InitText(text ? text : "");
}

TTextBuffer::TTextBuffer(int capacity) {
    // Here capacity is the parameter, which hides the field; Init sets the field. A request of 0
    // or -5 becomes 1.
    Init("", capacity < 1 ? 1 : capacity);
}

TTextBuffer::TTextBuffer(const TTextBuffer& other) {
    InitText(other.GetText());
}

TTextBuffer::~TTextBuffer() {
    Clear();
}

const char* TTextBuffer::GetText() const {
    return buffer;
}

char* TTextBuffer::GetBuffer() {
    // The caller may write at most Capacity() bytes, terminator included. The pointer goes stale
    // once Append, Assign, Reserve or Clear replaces the block; after Clear it is the shared text,
    // so Reserve a larger block before writing.
    return buffer;
}

TTextBuffer TTextBuffer::operator+=(long value) {
    Append(FromLong(value).GetText());
    // Because a copy is returned, in (a += "x") += "y" the second text reaches only the temporary,
    // not a.
    return *this;
}

TTextBuffer TTextBuffer::operator+=(int value) {
    Append(FromLong(value).GetText());
    return *this;
}

TTextBuffer TTextBuffer::operator+=(double value) {
    Append(FromDouble(value).GetText());
    return *this;
}

TTextBuffer TTextBuffer::operator+=(const char* text) {
    Append(text);
    return *this;
}

TTextBuffer TTextBuffer::operator+=(const TTextBuffer& other) {
    Append(other.GetText());
    return *this;
}

TTextBuffer TTextBuffer::operator+(long value) const {
    return Concat(FromLong(value).GetText());
}

TTextBuffer TTextBuffer::operator+(int value) const {
    return Concat(FromLong(value).GetText());
}

TTextBuffer TTextBuffer::operator+(double value) const {
    return Concat(FromDouble(value).GetText());
}

TTextBuffer TTextBuffer::operator+(const char* text) const {
    return Concat(text);
}

TTextBuffer TTextBuffer::operator+(const TTextBuffer& other) const {
    return Concat(other.GetText());
}

void TTextBuffer::operator=(const char* text) {
    Assign(text);
}

void TTextBuffer::operator=(const TTextBuffer& other) {
    Assign(other.GetText());
}

int TTextBuffer::operator==(const char* text) const {
    return Compare(buffer, text) == 0 ? 1 : 0;
}

int TTextBuffer::operator==(const TTextBuffer& other) const {
    return *this == other.GetText();
}

int TTextBuffer::operator!=(const char* text) const {
    return Compare(buffer, text) != 0 ? 1 : 0;
}

int TTextBuffer::operator!=(const TTextBuffer& other) const {
    return *this != other.GetText();
}

bool TTextBuffer::operator<(const char* text) const {
    return Compare(buffer, text) < 0;
}

bool TTextBuffer::operator<(const TTextBuffer& other) const {
    return *this < other.GetText();
}

bool TTextBuffer::operator>(const char* text) const {
    return Compare(buffer, text) > 0;
}

bool TTextBuffer::operator>(const TTextBuffer& other) const {
    return *this > other.GetText();
}

bool TTextBuffer::operator<=(const char* text) const {
    return Compare(buffer, text) <= 0;
}

bool TTextBuffer::operator<=(const TTextBuffer& other) const {
    return *this <= other.GetText();
}

bool TTextBuffer::operator>=(const char* text) const {
    return Compare(buffer, text) >= 0;
}

bool TTextBuffer::operator>=(const TTextBuffer& other) const {
    return *this >= other.GetText();
}

int TTextBuffer::CompareNoCase(const TTextBuffer& other) const {
    return korvel::CompareNoCase(GetText(), other.GetText());
}

void TTextBuffer::Truncate(int index) {
    // Index 0 is refused, so this cannot empty a text. With "hello" in 10 bytes, index 2 leaves
    // "he" and index 8 only writes behind the terminator.
    if (index > 0 && index < capacity && buffer != sharedEmpty)
        buffer[index] = '\0';
}

void TTextBuffer::DropLeft(int count) {
    // The upper bound is the block, not the text: "abc" in 4 bytes is emptied by a count of 3 but
    // left alone by a count of 4.
    if (count <= 0 || count >= capacity || buffer == sharedEmpty)
        return;
    int length = Length();
    // A count past the text would move bytes beyond the terminator: the text becomes empty instead.
    if (count >= length) {
        buffer[0] = '\0';
        return;
    }
    // The ranges overlap, hence memmove. For "abcdef" and a count of 2, 4 characters and the
    // terminator move, leaving "cdef".
    std::memmove(buffer, buffer + count, static_cast<size_t>(length - count) + 1);
}

int TTextBuffer::Length() const {
    return static_cast<int>(std::strlen(buffer));
}

int TTextBuffer::Capacity() const {
    return capacity;
}

int TTextBuffer::Find(char c) const {
    // strchr would find the terminator and give the length as an index.
    if (c == '\0')
        return -1;
    const char* at = std::strchr(buffer, c);
    return at ? static_cast<int>(at - buffer) : -1;
}

void TTextBuffer::Reserve(int size) {
    if (size <= capacity)
        return;
    char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    std::strcpy(grown, buffer);
    FreeBuffer(buffer);
    buffer = grown;
    capacity = size;
}

TTextBuffer TTextBuffer::FromDouble(double value) const {
    // "%f" of a large magnitude runs to hundreds of digits; std::string takes whatever it needs.
    int n = std::snprintf(nullptr, 0, "%f", value);
    // The first call only measured, without the terminator: 1.5 prints as "1.500000", so n is 8.
    // The second call gets 9 bytes and puts its zero on the string's own terminator. A negative n
    // yields the empty text.
    std::string text(static_cast<size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return TTextBuffer(text.c_str());
}

TTextBuffer TTextBuffer::FromLong(long value) const {
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return TTextBuffer(text);
}

void TTextBuffer::Append(const char* text) {
    if (!text)
        return;
    size_t length = std::strlen(buffer);
    size_t added = std::strlen(text);
    int need = static_cast<int>(length + added + 1);
    // The shared text is replaced even when need is 1, because the move below would write into it.
    // Growth is exact: "abc" plus "de" takes 3 + 2 + 1 = 6 bytes, so Reserve first when many
    // appends follow.
    if (capacity < need || buffer == sharedEmpty) {
        char* grown = static_cast<char*>(std::malloc(static_cast<size_t>(need)));
        std::memcpy(grown, buffer, length + 1);
        // The text may lie inside the old block (a value appended to itself): copy before releasing.
        std::memcpy(grown + length, text, added + 1);
        FreeBuffer(buffer);
        buffer = grown;
        capacity = need;
        return;
    }
    // Appending "ab" to itself in a block of 5 moves bytes 0 to 2 onto 2 to 4; byte 2 lies in both
    // ranges, which memcpy does not allow.
    std::memmove(buffer + length, text, added + 1);
}

void TTextBuffer::Assign(const char* text) {
    if (!text)
        text = "";
    if (text == buffer)
        return;
    int need = static_cast<int>(std::strlen(text)) + 1;
    if (capacity < need || buffer == sharedEmpty) {
        char* copy = nullptr;
        AllocCopy(copy, text);
        FreeBuffer(buffer);
        buffer = copy;
        capacity = need;
        return;
    }
    // A text from inside this value's own block may overlap.
    std::memmove(buffer, text, static_cast<size_t>(need));
}

TTextBuffer TTextBuffer::Concat(const char* text) const {
    TTextBuffer result(GetText());
    result += text;
    return result;
}

void TTextBuffer::AllocCopy(char*& target, const char* text) {
    if (!text || !*text) {
        target = sharedEmpty;
        return;
    }
    size_t size = std::strlen(text) + 1;
    target = static_cast<char*>(std::malloc(size));
    std::memcpy(target, text, size);
}

// The shared text is told apart by address, not content, so an empty text in its own heap block is
// freed. As null is left behind, the caller must store a new pointer before the text is read
// again.
void TTextBuffer::FreeBuffer(char*& target) {
    if (!target || target == sharedEmpty)
        return;
    std::free(target);
    target = nullptr;
}

void TTextBuffer::InitRepeat(int count, const char* text) {
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    if (count < 0)
        count = 0;
    // Three times "ab" needs 3 * 2 + 1 = 7 bytes; a count of 0 still leaves 1 for the terminator.
    capacity = static_cast<int>(static_cast<size_t>(count) * length + 1);
    buffer = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    char* out = buffer;
    for (int i = 0; i < count; ++i, out += length)
        std::memcpy(out, text, length);
    *out = '\0';
}

void TTextBuffer::Init(const char* text, int size) {
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    if (size < static_cast<int>(length) + 1)
        size = static_cast<int>(length) + 1;
    // The old pointer is overwritten, not released, so Init and InitRepeat are for a value that
    // owns no heap block: one under construction or just cleared.
    buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    std::memcpy(buffer, text, length + 1);
    capacity = size;
}

void TTextBuffer::InitText(const char* text) {
    Init(text, static_cast<int>(std::strlen(text ? text : "")) + 1);
}

void TTextBuffer::Clear() {
    FreeBuffer(buffer);
    capacity = 1;
    buffer = sharedEmpty;
}

}  // namespace report
