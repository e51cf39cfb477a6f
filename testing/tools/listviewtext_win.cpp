// listviewtext.exe "<window title>": prints what the list views of a program's top-level window show, for the
// scenario tests that drive korvel.exe on an X display and must read a list a clerk reads.  Each list view
// gives its column headings on one line, then one line per row; cells are separated by tabs, text in UTF-8.
// Exit 0 when the window has a list view, 1 when there is no such window or list, 2 on a wrong call.
//
// The list lives in another process: the texts are asked for through buffers placed in that process's
// memory and read back from there, as a list view fills only memory of its own process.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int TextChars = 512;

// A block of the list's process memory holding an LVITEMW or LVCOLUMNW and its text buffer after it.
struct TRemoteBlock {
    HANDLE Process = nullptr;
    char* Address = nullptr;
    explicit TRemoteBlock(HANDLE process) : Process(process) {
        Address = static_cast<char*>(
            VirtualAllocEx(process, nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    }
    ~TRemoteBlock() {
        if (Address)
            VirtualFreeEx(Process, Address, 0, MEM_RELEASE);
    }
    TRemoteBlock(const TRemoteBlock&) = delete;
    TRemoteBlock& operator=(const TRemoteBlock&) = delete;
    wchar_t* Text() const { return reinterpret_cast<wchar_t*>(Address + 1024); }
};

std::string Utf8(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ReadText(const TRemoteBlock& block) {
    std::vector<wchar_t> text(TextChars + 1, L'\0');
    SIZE_T read = 0;
    ReadProcessMemory(block.Process, block.Text(), text.data(), TextChars * sizeof(wchar_t), &read);
    return Utf8(text.data());
}

// Asks the list for a text: `asked` (an LVCOLUMNW or LVITEMW naming the block's buffer) goes into the block,
// the message fills the buffer there.
template <typename T>
std::string AskText(HWND list, const TRemoteBlock& block, UINT message, int index, T asked) {
    asked.pszText = block.Text();
    asked.cchTextMax = TextChars;
    WriteProcessMemory(block.Process, block.Address, &asked, sizeof asked, nullptr);
    wchar_t none = 0;
    WriteProcessMemory(block.Process, block.Text(), &none, sizeof none, nullptr);
    SendMessageW(list, message, index, reinterpret_cast<LPARAM>(block.Address));
    return ReadText(block);
}

std::string Heading(HWND list, const TRemoteBlock& block, int column) {
    LVCOLUMNW asked{};
    asked.mask = LVCF_TEXT;
    return AskText(list, block, LVM_GETCOLUMNW, column, asked);
}

std::string Cell(HWND list, const TRemoteBlock& block, int row, int column) {
    LVITEMW asked{};
    asked.iSubItem = column;
    return AskText(list, block, LVM_GETITEMTEXTW, row, asked);
}

void PrintList(HWND list) {
    DWORD id = 0;
    GetWindowThreadProcessId(list, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return;
    {
        TRemoteBlock block(process);
        if (block.Address) {
            HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
            int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
            if (columns < 1)
                columns = 1;
            std::string line;
            for (int column = 0; column < columns; ++column) {
                if (column)
                    line += '\t';
                line += Heading(list, block, column);
            }
            std::printf("%s\n", line.c_str());
            int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
            for (int row = 0; row < rows; ++row) {
                line.clear();
                for (int column = 0; column < columns; ++column) {
                    if (column)
                        line += '\t';
                    line += Cell(list, block, row, column);
                }
                std::printf("%s\n", line.c_str());
            }
        }
    }
    CloseHandle(process);
}

BOOL CALLBACK FindLists(HWND child, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, WC_LISTVIEWW) == 0)
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: listviewtext \"<window title>\"\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
        return 1;
    }
    std::vector<HWND> lists;
    EnumChildWindows(window, FindLists, reinterpret_cast<LPARAM>(&lists));
    for (HWND list : lists)
        PrintList(list);
    std::fflush(stdout);
    return lists.empty() ? 1 : 0;
}
