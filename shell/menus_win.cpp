/*
 * Turns the numbered lines of the menu file into tables of titles, items and buttons, and builds
 * the menu bar and the button windows from them. Each of the three loaders frees its old tables,
 * reads its sections into vectors and allocates arrays sized from them. Items hold pointers into
 * the title or popup-button array, so that array is filled and counted first and not moved
 * afterwards. BuildMenuBar needs the loaded tables. Freeing a table does not destroy its windows,
 * so DestroyMenuButtonWindows has to run before a reload, while the handles are still there.
 */
#include "menus.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "appglobals_win.h"
#include "asciitext.h"
#include "datamodel.h"
#include "heapstr.h"

const TBuiltInCommand BuiltInCommands[9] = {{"EXIT", 100},       {"ABOUT", 101},    {"ERRORS", 102},
                                            {"TEST", 103},       {"SQLSPY", 104},   {"PREFERENCES", 105},
                                            {"PRINTSETUP", 106}, {"CONTENTS", 107}, {"LOGOUT", 108}};

namespace {

constexpr DWORD VALUE_SIZE = 8192; // values are read up to 8191 characters
const char UNKNOWN_TITLE[] = "Unknown menu title in .INI file: ";

// The values of <prefix>0, <prefix>1, ... up to the first empty one.
std::vector<std::string> ReadNumbered(const char* file, const char* section, const char* prefix) {
    std::vector<std::string> values;
    std::vector<char> value(VALUE_SIZE);
    for (int i = 0;; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "%s%d", prefix, i);
        // The empty default makes a missing key, section or file read as an empty value, which
        // ends the list. With Menu0, Menu1 and Menu3 in the file, Menu2 reads as empty and Menu3
        // is not reached.
        GetPrivateProfileStringA(section, key, "", value.data(), VALUE_SIZE, file);
        if (!value[0])
            return values;
        values.emplace_back(value.data());
    }
}

// "a,b,rest": the text up to the next comma (or the end) from `at`; `at` moves past the comma, or to
// npos when there was none.
std::string NextField(const std::string& value, size_t* at) {
    if (*at == std::string::npos)
        return std::string();
    // "&File,E&xit,EXIT" gives "&File" with `at` 6, then "E&xit" with `at` 12, and Rest then
    // returns "EXIT". After a trailing comma `at` is the length, not npos, so one more, empty
    // field follows.
    size_t comma = value.find(',', *at);
    std::string field = value.substr(*at, comma == std::string::npos ? std::string::npos : comma - *at);
    *at = comma == std::string::npos ? std::string::npos : comma + 1;
    return field;
}

std::string Rest(const std::string& value, size_t at) {
    return at == std::string::npos ? std::string() : value.substr(at);
}

char* Dup(const std::string& text) {
    char* copy = nullptr;
    DupString(&copy, text.c_str());
    return copy;
}

// Compares without case and returns the first match, so the items of two titles with the same name
// all go to the first.
TMenuTitle* FindTitle(const std::string& title) {
    for (int i = 0; i < MenuTitleCount; ++i)
        if (SameNoCase(MenuTitles[i].title, title.c_str()))
            return &MenuTitles[i];
    return nullptr;
}

TPopupButton* FindPopupButton(const std::string& name) {
    for (int i = 0; i < PopupButtonCount; ++i)
        if (SameNoCase(PopupButtons[i].Name, name.c_str()))
            return &PopupButtons[i];
    return nullptr;
}

// A menu file written by a user may name a title or button it does not define: the entry is left out
// and the user told, rather than the whole program (with its open forms) ending.
void ReportUnknownTitle(const std::string& title) {
    ShowWarning(UNKNOWN_TITLE, title.c_str());
}

void AddTitle(int* n, const char* title) {
    MenuTitles[*n].title = Dup(title);
    MenuTitles[*n].menu = nullptr;
    ++*n;
}

// The caller must have sized MenuItems for every item; `n` is the next free slot. A null title
// gives an item that belongs to no drop-down. The id is drawn here, so the order of the calls
// decides the ids.
void AddItem(int* n, const char* title, const std::string& text, const std::string& command,
             TMenuIdCounters* counters) {
    TMenuItem& item = MenuItems[*n];
    item.text = Dup(text);
    item.command = Dup(command);
    item.title = title ? FindTitle(title) : nullptr;
    item.id = MenuCommandId(command.c_str(), counters);
    ++*n;
}

void AddSeparator(int* n, const char* title) {
    TMenuItem& item = MenuItems[*n];
    item.text = Dup("---SEPARATOR---");
    item.command = EmptyString;
    item.title = FindTitle(title);
    item.id = -1;
    ++*n;
}

// Tool and popup-menu buttons share their fields and their placement: an x or y of 0 or more sets the
// running position, a negative one continues from it; each button moves it by its size and an eighth.
struct TButtonPlace {
    int x = 0, y = 0;
};

struct TButtonFields {
    std::string caption, bitmap, command;
    int x = 0, y = 0, width = 32, height = 32;
};

// Fields the value does not reach keep their defaults: "Orders,5,7" sets x 5 and y 7 and stays 32
// by 32 without a bitmap. A field that is there but empty goes through atoi and becomes 0, not the
// default.
TButtonFields ReadButtonFields(const std::string& value, bool withCommand) {
    TButtonFields f;
    size_t at = 0;
    f.caption = NextField(value, &at);
    int* numbers[] = {&f.x, &f.y, &f.width, &f.height};
    for (int* number : numbers)
        if (at != std::string::npos)
            *number = std::atoi(NextField(value, &at).c_str());
    if (at != std::string::npos)
        f.bitmap = NextField(value, &at);
    if (withCommand)
        f.command = Rest(value, at);
    return f;
}

// With the numbers 10,5,32,32 the button stands at 10,5 and the place moves to 46,41 (32 + 32 / 8
// = 36 each way). A next button with x -1 and y 5 lands at 46,5, so a row needs a negative x and a
// fixed y.
HWND CreateButton(const TButtonFields& f, TButtonPlace* place, int id) {
    if (f.x >= 0)
        place->x = f.x;
    if (f.y >= 0)
        place->y = f.y;
    DWORD style = WS_CHILD | WS_VISIBLE | (f.bitmap.empty() ? BS_PUSHBUTTON : BS_OWNERDRAW);
    // A child window takes its control id in the menu argument. It also needs a parent, so
    // MainWindow must exist before the menu file is loaded.
    HWND window =
        CreateWindowExA(0, "Button", f.caption.c_str(), style, place->x, place->y, f.width, f.height + 1,
                        MainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), AppInstance, nullptr);
    place->x += f.width + f.width / 8;
    place->y += f.height + f.height / 8;
    return window;
}

void LoadTitlesAndItems(const char* file) {
    FreeMenuTitlesAndItems();
    std::vector<std::string> titles = ReadNumbered(file, "Menus", "Menu");
    std::vector<std::string> items = ReadNumbered(file, "Menu Items", "Item");
    bool ownExit = false;
    // An item that ends in ",EXIT", in any case, turns off the built-in File and Help entries
    // unless the defaults are used. The size test keeps the pointer inside the string.
    for (const std::string& v : items)
        if (v.size() > 5 && SameNoCase(v.c_str() + v.size() - 5, ",EXIT"))
            ownExit = true;
    // If either section is empty, the other one is not used either.
    bool defaults = titles.empty() || items.empty();
    bool builtIn = defaults || !ownExit;
    int menuEntities = 0;
    for (int i = 0; i < DataModel.entitycount; ++i)
        if (!DataModel.entities[i].nomenu)
            ++menuEntities;

    // Upper bounds for the arrays. The 8 built-in items are 5 under File and 3 under Help; the
    // defaults add an Edit and a View item per entity, so 3 entities give 14. Items left out later
    // only leave unused slots at the end.
    size_t titleCount = defaults ? 4 : titles.size() + (builtIn ? 2 : 0);
    size_t itemCount = defaults ? 2 * menuEntities + 8 : items.size() + (builtIn ? 8 : 0);
    MenuTitles = new TMenuTitle[titleCount]();
    MenuItems = new TMenuItem[itemCount]();

    int t = 0;
    if (builtIn)
        AddTitle(&t, "&File");
    if (defaults) {
        AddTitle(&t, "&Edit");
        AddTitle(&t, "&View");
    } else {
        for (const std::string& title : titles)
            AddTitle(&t, title.c_str());
    }
    if (builtIn)
        AddTitle(&t, "&Help");
    // Has to be set before the first AddItem, because FindTitle searches only the counted titles.
    MenuTitleCount = t;

    TMenuIdCounters counters;
    int n = 0;
    if (builtIn) {
        AddItem(&n, "&File", "&Preferences...", "PREFERENCES", &counters);
        AddItem(&n, "&File", "P&rint Setup...", "PRINTSETUP", &counters);
        AddSeparator(&n, "&File");
        AddItem(&n, "&File", "&Logout", "LOGOUT", &counters);
        AddItem(&n, "&File", "E&xit", "EXIT", &counters);
    }
    if (defaults) {
        const char* kinds[2][3] = {{"&Edit", "EDIT ", ""}, {"&View", "VIEW ", ""}};
        for (auto& kind : kinds) {
            for (int i = 0; i < DataModel.entitycount; ++i) {
                TEntity& e = DataModel.entities[i];
                if (e.nomenu)
                    continue;
                const char* caption = kind[1][0] == 'E' ? e.caption : e.listcaption;
                AddItem(&n, kind[0], std::string(caption) + "...", kind[1] + std::string(e.name), &counters);
            }
        }
    } else {
        for (const std::string& v : items) {
            size_t at = 0;
            std::string title = NextField(v, &at);
            if (at == std::string::npos) {
                // No comma: an item under no title, which the menu bar leaves out.
                AddItem(&n, nullptr, v, std::string(), &counters);
                continue;
            }
            // Tested before AddItem, which would otherwise store the item without a title and draw
            // an id for it.
            if (!FindTitle(title)) {
                ReportUnknownTitle(title);
                continue;
            }
            std::string text = NextField(v, &at);
            AddItem(&n, title.c_str(), text, Rest(v, at), &counters);
        }
    }
    if (builtIn) {
        AddItem(&n, "&Help", "&Contents...", "CONTENTS", &counters);
        AddSeparator(&n, "&Help");
        AddItem(&n, "&Help", "&About...", "ABOUT", &counters);
    }
    MenuItemCount = n;
}

void LoadToolButtons(const char* file) {
    FreeToolButtons();
    std::vector<std::string> values = ReadNumbered(file, "Toolbar", "Item");
    if (values.empty())
        return;
    ToolButtons = new TToolButton[values.size()]();
    TButtonPlace place;
    for (size_t i = 0; i < values.size(); ++i) {
        TButtonFields f = ReadButtonFields(values[i], true);
        TToolButton& b = ToolButtons[i];
        b.caption = Dup(f.caption);
        b.bitmap = Dup(f.bitmap);
        b.command = Dup(f.command);
        // The table keeps x and y as read, so a negative value stays negative here; the position
        // worked out by CreateButton goes only into the window.
        b.x = f.x;
        b.y = f.y;
        b.width = f.width;
        b.height = f.height;
        b.window = CreateButton(f, &place, TOOL_BUTTON_ID + static_cast<int>(i));
    }
    ToolButtonCount = static_cast<int>(values.size());
}

void LoadPopupButtons(const char* file) {
    FreePopupButtonsAndItems();
    std::vector<std::string> buttons = ReadNumbered(file, "Popup Menu", "Item");
    std::vector<std::string> items = ReadNumbered(file, "Popup Item", "Item");
    if (!buttons.empty())
        PopupButtons = new TPopupButton[buttons.size()]();
    TButtonPlace place;
    for (size_t i = 0; i < buttons.size(); ++i) {
        TButtonFields f = ReadButtonFields(buttons[i], false);
        TPopupButton& b = PopupButtons[i];
        b.Name = Dup(f.caption);
        b.BitmapName = Dup(f.bitmap);
        b.X = f.x;
        b.Y = f.y;
        b.Width = f.width;
        b.Height = f.height;
        b.Window = CreateButton(f, &place, POPUP_BUTTON_ID + static_cast<int>(i));
    }
    // FindPopupButton searches up to this count, so it must be set before the items are read.
    PopupButtonCount = static_cast<int>(buttons.size());
    if (!items.empty())
        PopupItems = new TPopupItem[items.size()]();
    int n = 0;
    for (const std::string& v : items) {
        size_t at = 0;
        std::string name = NextField(v, &at);
        // An item with an unknown button leaves `n` as it is, so the next item takes the same slot
        // and the table has no gaps.
        TPopupItem& item = PopupItems[n];
        if (at == std::string::npos) {
            item = {Dup(v), EmptyString, nullptr};
        } else {
            TPopupButton* button = FindPopupButton(name);
            if (!button) {
                ReportUnknownTitle(name);
                continue;
            }
            std::string text = NextField(v, &at);
            item = {Dup(text), Dup(Rest(v, at)), button};
        }
        ++n;
    }
    PopupItemCount = n;
}

} // namespace

// The prefixes include the space, so "EDIT" alone or "EDITOR" falls through to the range from 900.
// With fresh counters "EDIT A", "VIEW A" and "EDIT B" get 200, 400 and 201.
int MenuCommandId(const char* command, TMenuIdCounters* counters) {
    for (const TBuiltInCommand& c : BuiltInCommands)
        if (SameNoCase(command, c.Name))
            return c.Id;
    if (StartsWithNoCase(command, "EDIT "))
        return counters->Edit++;
    if (StartsWithNoCase(command, "VIEW "))
        return counters->View++;
    if (StartsWithNoCase(command, "PRAXEL "))
        return counters->Praxel++;
    if (StartsWithNoCase(command, "RUN "))
        return counters->Run++;
    return counters->Other++;
}

void LoadMenusFromIni(const char* menuFile) {
    LoadTitlesAndItems(menuFile);
    LoadToolButtons(menuFile);
    LoadPopupButtons(menuFile);
}

namespace {

// Logout does nothing in a program without a login: its item is greyed, so that a clerk who leaves a shared
// desk sees that the session stays open instead of taking a click for a logout.
UINT ItemState(const TMenuItem& item) {
    return item.id == LOGOUT_COMMAND && !ODBC_LOGIN ? MF_GRAYED : MF_ENABLED;
}

} // namespace

HMENU BuildMenuBar() {
    HMENU bar = CreateMenu();
    for (int t = 0; t < MenuTitleCount; ++t) {
        HMENU dropDown = CreatePopupMenu();
        MenuTitles[t].menu = dropDown;
        // Items are matched by the address of their title, so one without a title matches no
        // drop-down. A title without items still gets an empty drop-down.
        for (int i = 0; i < MenuItemCount; ++i) {
            const TMenuItem& item = MenuItems[i];
            if (item.title != &MenuTitles[t])
                continue;
            // The empty command decides, not the id -1, because a separator from the file has an
            // ordinary id from 900 on.
            if (!item.command[0])
                AppendMenuA(dropDown, MF_SEPARATOR, static_cast<UINT_PTR>(-1), nullptr);
            else
                AppendMenuA(dropDown, MF_STRING | ItemState(item), static_cast<UINT_PTR>(item.id), item.text);
        }
    }
    for (int t = 0; t < MenuTitleCount; ++t)
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(MenuTitles[t].menu), MenuTitles[t].title);
    return bar;
}

void DestroyMenuButtonWindows() {
    // IsWindow skips handles whose window is already gone, for example because its parent was
    // destroyed.
    for (int i = 0; i < PopupButtonCount; ++i)
        if (PopupButtons[i].Window && IsWindow(PopupButtons[i].Window))
            DestroyWindow(PopupButtons[i].Window);
    for (int i = 0; i < ToolButtonCount; ++i)
        if (ToolButtons[i].window && IsWindow(static_cast<HWND>(ToolButtons[i].window)))
            DestroyWindow(static_cast<HWND>(ToolButtons[i].window));
}

TMenuItem* FindMenuItem(int id) {
    for (int i = 0; i < MenuItemCount; ++i)
        if (MenuItems[i].id == id)
            return &MenuItems[i];
    return nullptr;
}
