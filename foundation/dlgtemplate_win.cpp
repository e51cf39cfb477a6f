// Dialog templates in global memory, byte for byte the system's DLGTEMPLATE / DLGITEMTEMPLATE layout.
#include "dlgtemplate.h"

#include <cstring>

#include "seams.h"

namespace {

// Texts are UTF-16 from the ANSI code page, precomposed, with their terminator.
int WideLength(const char* text) {
    // A length of -1 makes the count include the terminator: "OK" gives 3, an empty or null text
    // 1.
    int n = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text ? text : "", -1, nullptr, 0);
    return n > 0 ? n : 1;
}

// `length` must be what WideLength gave for the same text: the block was sized with it, and the
// returned position moves on by it whatever the conversion wrote.
BYTE* PutWide(BYTE* at, const char* text, int length) {
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text ? text : "", -1, reinterpret_cast<WCHAR*>(at), length);
    return at + 2 * length;
}

// Copied as bytes, so `at` needs no particular alignment; the fields after a text can start at any
// even offset.
BYTE* PutWord(BYTE* at, WORD value) {
    std::memcpy(at, &value, 2);
    return at + 2;
}

BYTE* PutDword(BYTE* at, DWORD value) {
    std::memcpy(at, &value, 4);
    return at + 4;
}

// Must be asked before the pointer is read as text, since an atom is a small number and not an
// address. The highest DLG_CLASS_* value, 0x85, is 133.
bool IsAtom(const char* classAtomOrName) {
    return reinterpret_cast<ULONG_PTR>(classAtomOrName) < 134;
}

// For example 42 becomes 44, while 44 stays 44.
uint32_t RoundUp4(uint32_t n) {
    return (n + 3) & ~3u;
}

} // namespace

int CreateDlgTemplate(HGLOBAL* handle, uint16_t* size, DWORD style, int x, int y, int cx, int cy,
                      const char* menuName, const char* className, const char* title, int pointSize,
                      const char* typeface) {
    bool font = (style & DS_SETFONT) != 0;
    // An empty menu name is the single zero word that stands for "no menu"; so is an empty text.
    int menuLength = WideLength(menuName), classLength = WideLength(className),
        titleLength = WideLength(title);
    int faceLength = font ? WideLength(typeface) : 0;
    // The fixed part is two DWORDs and five WORDs, 18 bytes. With no menu, no class and the title
    // "Hi" that makes 18 + 2 * (1 + 1 + 3) = 28; the typeface "Arial" adds 2 + 12, giving 42,
    // padded to 44.
    uint32_t bytes = 18 + 2 * (menuLength + classLength + titleLength) + (font ? 2 + 2 * faceLength : 0);
    bytes = RoundUp4(bytes);
    *size = static_cast<uint16_t>(bytes);
    *handle = nullptr;
    if (bytes > DLG_TEMPLATE_MAX_SIZE)
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return 0;
    BYTE* at = static_cast<BYTE*>(GlobalLock(block));
    at = PutDword(at, style);
    at = PutDword(at, 0);
    // The item count, at offset 8 after the two DWORDs; AddDlgTemplateItem raises it there.
    at = PutWord(at, 0);
    at = PutWord(at, static_cast<WORD>(x));
    at = PutWord(at, static_cast<WORD>(y));
    at = PutWord(at, static_cast<WORD>(cx));
    at = PutWord(at, static_cast<WORD>(cy));
    at = PutWide(at, menuName, menuLength);
    at = PutWide(at, className, classLength);
    at = PutWide(at, title, titleLength);
    if (font) {
        at = PutWord(at, static_cast<WORD>(pointSize));
        PutWide(at, typeface, faceLength);
    }
    GlobalUnlock(block);
    *handle = block;
    return 1;
}

int AddDlgTemplateItem(HGLOBAL handle, uint16_t* size, const char* classAtomOrName, const char* text, int id,
                       int x, int y, int cx, int cy, DWORD style) {
    if (!handle)
        return 0;
    bool atom = IsAtom(classAtomOrName);
    int classLength = atom ? 0 : WideLength(classAtomOrName);
    int textLength = WideLength(text);
    // The fixed 18 bytes are two DWORDs, four WORDs of position and size, and the id; the last 2
    // are the creation data count. A button "OK" takes 18 + 4 + 6 + 2 = 30, padded to 32, which
    // keeps the next control aligned.
    uint32_t length = RoundUp4(18 + (atom ? 4 : 2 * classLength) + 2 * textLength + 2);
    uint32_t old = *size;
    // Added in 32 bits, so the sum is compared before it could wrap in the 16-bit `*size`.
    if (old + length > DLG_TEMPLATE_MAX_SIZE)
        return 0;
    HGLOBAL grown = GlobalReAlloc(handle, old + length, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // A moveable block grows in place as far as its handle goes: the handle the caller holds stays valid.
    if (!grown || grown != handle)
        return 0;
    BYTE* base = static_cast<BYTE*>(GlobalLock(handle));
    WORD count;
    std::memcpy(&count, base + 8, 2);
    PutWord(base + 8, static_cast<WORD>(count + 1));
    BYTE* at = base + old;
    at = PutDword(at, style | WS_CHILD | WS_VISIBLE);
    at = PutDword(at, 0);
    at = PutWord(at, static_cast<WORD>(x));
    at = PutWord(at, static_cast<WORD>(y));
    at = PutWord(at, static_cast<WORD>(cx));
    at = PutWord(at, static_cast<WORD>(cy));
    at = PutWord(at, static_cast<WORD>(id));
    if (atom) {
        // The word 0xFFFF tells the system that an atom follows instead of a class name.
        at = PutWord(at, 0xFFFF);
        at = PutWord(at, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(classAtomOrName)));
    } else {
        at = PutWide(at, classAtomOrName, classLength);
    }
    at = PutWide(at, text, textLength);
    PutWord(at, 0); // no creation data
    GlobalUnlock(handle);
    *size = static_cast<uint16_t>(old + length);
    return 1;
}

void SetDlgTemplateXYWH(HGLOBAL handle, int x, int y, int cx, int cy) {
    // The sizes are tested before the handle, so a zero size shows its box even for a null handle.
    if (cx == 0) {
        AppMessageBox(nullptr, "dx = 0", "SetDlgTemplateXYWH", AppBoxOk);
        return;
    }
    if (cy == 0) {
        AppMessageBox(nullptr, "dy = 0", "SetDlgTemplateXYWH", AppBoxOk);
        return;
    }
    if (!handle)
        return;
    BYTE* base = static_cast<BYTE*>(GlobalLock(handle));
    // Position and size follow the item count, as four words at offsets 10 to 16.
    PutWord(base + 10, static_cast<WORD>(x));
    PutWord(base + 12, static_cast<WORD>(y));
    PutWord(base + 14, static_cast<WORD>(cx));
    PutWord(base + 16, static_cast<WORD>(cy));
    GlobalUnlock(handle);
}
