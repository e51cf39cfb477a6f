// Reads an in-memory dialog template back into plain values, so that tests compare layouts as tables.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct TDecodedItem {
    DWORD Style;
    int X, Y, Cx, Cy, Id; // id as stored: 16 bits, unsigned
    std::string Class;    // a predefined class as "#128".."#133", else the name
    std::string Text;
    size_t Offset; // where the item starts in the block
    size_t Length; // its bytes, padding included
};

struct TDecodedTemplate {
    DWORD Style = 0, ExStyle = 0;
    int Count = 0, X = 0, Y = 0, Cx = 0, Cy = 0;
    std::string Menu, Class, Title, Face;
    int PointSize = 0;
    size_t HeaderLength = 0;
    std::vector<TDecodedItem> Items;

    // The item with that id (16-bit, so the divider is 0xFFFF), or null.
    const TDecodedItem* Find(int id) const {
        for (const TDecodedItem& item : Items)
            if (item.Id == (id & 0xFFFF))
                return &item;
        return nullptr;
    }
    int CountId(int id) const {
        int n = 0;
        for (const TDecodedItem& item : Items)
            n += item.Id == (id & 0xFFFF);
        return n;
    }
};

namespace template_decoder {
inline WORD Word(const BYTE* at) {
    WORD w;
    std::memcpy(&w, at, 2);
    return w;
}
inline DWORD Dword(const BYTE* at) {
    DWORD d;
    std::memcpy(&d, at, 4);
    return d;
}
// A zero-terminated UTF-16 text, converted to the ANSI code page; moves `at` past it.
inline std::string Text(const BYTE*& at) {
    std::wstring wide;
    for (WORD c; (c = Word(at)) != 0; at += 2)
        wide += static_cast<wchar_t>(c);
    at += 2;
    char out[2048] = {};
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, out, sizeof out, nullptr, nullptr);
    return out;
}
// A class or menu field: 0xFFFF and an ordinal, or a text.
inline std::string NameOrOrdinal(const BYTE*& at) {
    if (Word(at) == 0xFFFF) {
        std::string ordinal = "#" + std::to_string(Word(at + 2));
        at += 4;
        return ordinal;
    }
    return Text(at);
}
} // namespace template_decoder

inline TDecodedTemplate DecodeTemplate(HGLOBAL handle) {
    using namespace template_decoder;
    TDecodedTemplate t;
    if (!handle)
        return t;
    const BYTE* base = static_cast<const BYTE*>(GlobalLock(handle));
    const BYTE* at = base;
    t.Style = Dword(at);
    t.ExStyle = Dword(at + 4);
    t.Count = Word(at + 8);
    t.X = static_cast<short>(Word(at + 10));
    t.Y = static_cast<short>(Word(at + 12));
    t.Cx = static_cast<short>(Word(at + 14));
    t.Cy = static_cast<short>(Word(at + 16));
    at += 18;
    t.Menu = NameOrOrdinal(at);
    t.Class = NameOrOrdinal(at);
    t.Title = Text(at);
    if (t.Style & DS_SETFONT) {
        t.PointSize = Word(at);
        at += 2;
        t.Face = Text(at);
    }
    t.HeaderLength = static_cast<size_t>(at - base);
    for (int n = 0; n < t.Count; n++) {
        at = base + ((at - base + 3) & ~static_cast<ptrdiff_t>(3));
        TDecodedItem item{};
        item.Offset = static_cast<size_t>(at - base);
        item.Style = Dword(at);
        item.X = static_cast<short>(Word(at + 8));
        item.Y = static_cast<short>(Word(at + 10));
        item.Cx = static_cast<short>(Word(at + 12));
        item.Cy = static_cast<short>(Word(at + 14));
        item.Id = Word(at + 16);
        at += 18;
        item.Class = NameOrOrdinal(at);
        item.Text = Text(at);
        at += 2 + Word(at); // creation data
        item.Length = ((static_cast<size_t>(at - base) + 3) & ~size_t{3}) - item.Offset;
        t.Items.push_back(item);
    }
    GlobalUnlock(handle);
    return t;
}
