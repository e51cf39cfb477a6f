// The report library's text value: a zero-terminated 8-bit text in a heap block whose size the value
// knows.  Reports use it as a scratch buffer that Windows calls write into (GetBuffer with Capacity) and
// as a value that is appended to, assigned and compared.  Every operation is virtual and the order of
// the declarations below is the order of the virtual table, which stays fixed.
#pragma once

namespace report {

class TTextBuffer {
public:
    TTextBuffer();                       // "" in a heap block of its own, capacity 1
    TTextBuffer(const char* text);       // a heap copy, capacity length + 1
    explicit TTextBuffer(int capacity);  // an empty text in a block of `capacity` bytes (at least 1)
    TTextBuffer(const TTextBuffer& other);  // a deep copy sized to the text, not to the other's capacity

    virtual ~TTextBuffer();
    virtual const char* GetText() const;
    virtual char* GetBuffer();
    // The += forms change this value and return a separate copy of it.
    virtual TTextBuffer operator+=(long value);
    virtual TTextBuffer operator+=(int value);
    virtual TTextBuffer operator+=(double value);
    virtual TTextBuffer operator+=(const char* text);
    virtual TTextBuffer operator+=(const TTextBuffer& other);
    // The + forms leave this value as it is.
    virtual TTextBuffer operator+(long value) const;
    virtual TTextBuffer operator+(int value) const;
    virtual TTextBuffer operator+(double value) const;
    virtual TTextBuffer operator+(const char* text) const;
    virtual TTextBuffer operator+(const TTextBuffer& other) const;
    virtual void operator=(const char* text);
    virtual void operator=(const TTextBuffer& other);
    // Byte comparisons, as strcmp.
    virtual int operator==(const char* text) const;
    virtual int operator==(const TTextBuffer& other) const;
    virtual int operator!=(const char* text) const;
    virtual int operator!=(const TTextBuffer& other) const;
    virtual bool operator<(const char* text) const;
    virtual bool operator<(const TTextBuffer& other) const;
    virtual bool operator>(const char* text) const;
    virtual bool operator>(const TTextBuffer& other) const;
    virtual bool operator<=(const char* text) const;
    virtual bool operator<=(const TTextBuffer& other) const;
    virtual bool operator>=(const char* text) const;
    virtual bool operator>=(const TTextBuffer& other) const;
    // ASCII letters folded to one case; negative, 0 or positive.
    virtual int CompareNoCase(const TTextBuffer& other) const;
    // Ends the text at `index` when 0 < index < capacity; otherwise nothing.
    virtual void Truncate(int index);
    // Removes the first `count` characters when 0 < count < capacity; a count beyond the text's length
    // leaves the empty text.
    virtual void DropLeft(int count);
    virtual int Length() const;
    virtual int Capacity() const;
    // Index of the first occurrence, -1 when the character does not occur (the terminator never does).
    virtual int Find(char c) const;
    // Grows the block to `size` bytes, keeping the text; a smaller size changes nothing.
    virtual void Reserve(int size);
    virtual TTextBuffer FromDouble(double value) const;  // "%f"
    virtual TTextBuffer FromLong(long value) const;      // "%ld"
    // Grows exactly to what must fit.  The text may be this value's own (a value appended to itself).
    virtual void Append(const char* text);
    virtual void Assign(const char* text);
    virtual TTextBuffer Concat(const char* text) const;
    // A null or empty text gives the shared empty text; otherwise a heap copy.
    virtual void AllocCopy(char*& buffer, const char* text);
    // Releases a heap block and nulls the pointer; the shared empty text and null stay as they are.
    virtual void FreeBuffer(char*& buffer);
    virtual void InitRepeat(int count, const char* text);
    virtual void Init(const char* text, int size);
    virtual void InitText(const char* text);
    // Releases the block; the value then holds the shared empty text with capacity 1.
    virtual void Clear();

private:
    int capacity = 1;
    char* buffer = nullptr;
};

}  // namespace report
