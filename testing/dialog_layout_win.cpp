#include "dialog_layout.h"

#include <filesystem>

#include "capture.h"
#include "test_env.h"

namespace {

INT_PTR CALLBACK Inert(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    auto* list = reinterpret_cast<std::vector<std::string>*>(names);
    if (IS_INTRESOURCE(name))
        list->push_back(std::string(1, '#').append(std::to_string(reinterpret_cast<ULONG_PTR>(name))));
    else
        list->push_back(name);
    return TRUE;
}

struct TControl {
    HWND Window;
    RECT Place; // in the dialog's client coordinates
    std::string Name;
    bool Frame; // a group box or a frame drawn around others
};

std::string Describe(HWND control) {
    char cls[64] = "", text[80] = "";
    GetClassNameA(control, cls, sizeof cls);
    GetWindowTextA(control, text, sizeof text);
    return std::string(cls) + " " + std::to_string(GetDlgCtrlID(control)) + " \"" + text + "\"";
}

bool IsFrame(HWND control) {
    char cls[64] = "";
    GetClassNameA(control, cls, sizeof cls);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX)
        return true;
    if (lstrcmpiA(cls, "Static") == 0) {
        LONG kind = style & SS_TYPEMASK;
        return kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME ||
               kind == SS_ETCHEDFRAME || kind == SS_BLACKRECT || kind == SS_GRAYRECT || kind == SS_WHITERECT;
    }
    return false;
}

} // namespace

std::vector<std::string> DialogLayoutFaults(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    std::vector<TControl> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE))
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
        controls.push_back({child, place, Describe(child), IsFrame(child)});
    }
    std::vector<std::string> faults;
    for (const TControl& c : controls)
        if (c.Place.left < 0 || c.Place.top < 0 || c.Place.right > client.right ||
            c.Place.bottom > client.bottom)
            faults.push_back(c.Name + " reaches outside the dialog");
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].Frame || controls[j].Frame)
                continue;
            RECT common;
            if (IntersectRect(&common, &controls[i].Place, &controls[j].Place))
                faults.push_back(controls[i].Name + " and " + controls[j].Name + " overlap");
        }
    return faults;
}

std::string CheckDialogResources(HMODULE module, const std::string& picturePrefix, int* checked) {
    std::vector<std::string> names;
    EnumResourceNamesA(module, reinterpret_cast<LPCSTR>(RT_DIALOG), CollectName,
                       reinterpret_cast<LONG_PTR>(&names));
    std::string build = EnvValue("KORVEL_BUILD_DIR");
    std::string folder = build.empty() ? TestTmpWindows() : UnixToWindowsPath(build + "/../screenshots");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::string faults;
    *checked = 0;
    for (const std::string& name : names) {
        LPCSTR id = name[0] == '#' ? MAKEINTRESOURCEA(std::stoi(name.substr(1))) : name.c_str();
        HWND dialog = CreateDialogParamA(module, id, nullptr, Inert, 0);
        HWND holder = nullptr;
        if (!dialog && GetLastError() == ERROR_TLW_WITH_WSCHILD) {
            // A page of a wizard or a tab: made inside a window that stands for its sheet.
            holder = CreateWindowExA(0, "STATIC", name.c_str(), WS_POPUP | WS_CAPTION, 0, 0, 1000, 800,
                                     nullptr, nullptr, nullptr, nullptr);
            dialog = CreateDialogParamA(module, id, holder, Inert, 0);
        }
        if (!dialog) {
            if (holder)
                DestroyWindow(holder);
            faults += name + ": cannot be made (error " + std::to_string(GetLastError()) + ")\n";
            continue;
        }
        ++*checked;
        for (const std::string& fault : DialogLayoutFaults(dialog))
            faults += name + ": " + fault + "\n";
        ShowWindow(dialog, SW_SHOWNA);
        SaveWindowPng(dialog, folder + "\\" + picturePrefix + name + ".png");
        DestroyWindow(dialog);
        if (holder)
            DestroyWindow(holder);
    }
    return faults;
}
