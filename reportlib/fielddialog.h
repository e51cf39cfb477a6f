// The parameter dialog of every report and wizard: a list of typed fields that becomes a modal dialog only
// inside Run, built as an in-memory template, filled from the fields (lists and combo boxes also from the
// database), and read back into the fields whenever the user acts, so that reports and their change
// handlers always see current values.  Values are read back by field name, or by control id, which is
// 100 + the field's position (a file-name field's "Select File" button is that id + 2000).
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <cstdint>
#include <string>

#include "lists.h"
#include "paramdialog.h"

namespace report {

class TFieldDialog;

// A change handler: the dialog, its window, the event kind (1 changed, 2 clicked, 3 focus lost, 0 other)
// and the notification's two message values.  For a button its result decides whether the click ends
// the dialog (non-zero ends it).
using FieldChangeHandler = int (*)(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam, LPARAM lParam);
using FieldChangeHandlerWithArg = int (*)(TFieldDialog* dialog, HWND window, int eventKind, WPARAM wParam,
                                          LPARAM lParam, void* argument);

constexpr int FIELD_FIRST_ID = 100;
constexpr int FIELD_SELECT_FILE_OFFSET = 2000;
constexpr int FIELD_ITEM_DATA_COUNT = 128;
constexpr int FIELD_TEXT_SIZE = 8192;  // read-back room of one control, terminator included
constexpr int FIELD_TYPE_COUNT = 14;

struct TDialogField : TListLink {
    TDialogField(int type, int x, int y, int cx, int cy, const char* text, const char* name, const char* extra,
                 COLORREF colour);
    ~TDialogField();
    TDialogField(const TDialogField&) = delete;
    TDialogField& operator=(const TDialogField&) = delete;

    void Init();
    void Cleanup();
    // Token n of the value (tab-separated, from 1; 0 also the first) into the token text.
    const char* GetToken(int n);
    void SetChangeHandler(FieldChangeHandler handler) { ChangeHandler = handler; }
    void SetChangeHandlerWithArg(FieldChangeHandlerWithArg handler) { ChangeHandlerWithArg = handler; }
    // One item-data word (index 0 to 127; others are ignored).
    void SetItemData(int index, int value);
    // Copies up to 128 words; returns how many were copied.
    int SetItemDataArray(const int* values, int count);

    char* Name = nullptr;
    char* Value = nullptr;  // columns separated by tab, rows ended by LF
    char* Extra = nullptr;  // list or combo source, or the file filter
    char* Token = nullptr;
    void* HandlerArgument = nullptr;
    int IntValue = 0;
    int Enabled = 1;
    int Type = 0;
    FieldChangeHandler ChangeHandler = nullptr;
    FieldChangeHandlerWithArg ChangeHandlerWithArg = nullptr;
    int X = 0, Y = 0, Cx = 0, Cy = 0;
    int ColumnCount = 0;
    int ItemData[FIELD_ITEM_DATA_COUNT];
    int SelectedIndex = -1;
    COLORREF TextColour = 0;
    int ColumnsMade = 0;
    int ControlId = 0;
    int NumberRule = NumberText;
    std::string NumberLabel; // how the refusal names the field
};

class TFieldDialog : public TParamDialog {
public:
    explicit TFieldDialog(const char* caption);
    TFieldDialog(const char* caption, const char* statusText);
    ~TFieldDialog() override;
    TFieldDialog(const TFieldDialog&) = delete;
    TFieldDialog& operator=(const TFieldDialog&) = delete;

    void Init();
    void Cleanup();
    // Releases everything and starts again as after construction (caption and status text included).
    void Reset();

    void SetSize(int width, int height) override;
    // A type outside 0 to 13 adds nothing, sets the error text and gives null.
    TDialogField* AddField(int type, int x, int y, int cx, int cy);
    TDialogField* AddField(int type, int x, int y, int cx, int cy, const char* text);
    TDialogField* AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name);
    TDialogField* AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name, int value);
    TDialogField* AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                           const char* extra);
    TDialogField* AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                           const char* extra, COLORREF colour);
    void AddField(const TParamField& field) override;

    TDialogField* FindField(const char* name);
    TDialogField* FindFieldById(int id);

    void SetText(const char* name, const char* text) override;
    void SetTextById(int id, const char* text);
    void SetCheck(const char* name, int value) override;
    void Enable(const char* name, int flag);
    void SetChangeHandler(const char* name, FieldChangeHandler handler);
    void SetChangeHandlerWithArg(const char* name, FieldChangeHandlerWithArg handler, void* argument);
    // Marks a field as a number: a press of any button but a cancel-kind one first checks every number
    // field, and a text that is not wholly a number of its rule (blanks around it allowed, an empty field
    // passes) is refused with "You must enter a number for <label>"; the field gets the focus and the
    // dialog stays open, so no report ever reads "1,500" as 1.
    void SetNumberField(const char* name, const char* label, int rule = NumberReal) override;
    // The first number field whose text breaks its rule; null when every one holds.
    TDialogField* RefusedNumberField();

    const char* GetText(const char* name) override;
    const char* GetTextById(int id);
    // A number field's value (TypedNumber / TypedWholeNumber); 0 when the text is empty or no number.
    double GetDouble(const char* name);
    double GetDoubleById(int id);
    long GetLong(const char* name);
    long GetLongById(int id);
    int GetInt(const char* name);
    int GetIntById(int id);
    int GetCheck(const char* name) override;
    int GetCheckById(int id);
    int GetSelection(const char* name) override;
    int GetSelectionById(int id);
    int GetId(const char* name) override;
    const char* GetCell(const char* name, int column) override;
    const char* GetCell(const char* name, int column, int row) override;

    // Shows the dialog modally: the id of the button that ended it, 0 when it was closed without a
    // cancel-kind button, -1 when the window could not be made.
    int Run(HWND owner) override;
    // The template Run shows (the caller frees it); gives each field its control id.  Null when it could
    // not be allocated.
    HGLOBAL BuildTemplate(uint16_t* size);
    // Fills every control from its field (again: a report or handler that changed fields refreshes them).
    void FillControls(HWND dialogWindow);
    // Copies every control into its field; 1.
    int ReadValues(HWND dialogWindow);

    char* Caption = nullptr;
    int X = 0, Y = 0;
    int Width = 300, Height = 300;
    HWND Window = nullptr;
    TDialogField* FirstField = nullptr;
    char* ErrorText = nullptr;
    int Filling = 0;
    char* StatusText = nullptr;
    int Serial = 0;  // tells dialog objects apart (tests record each object once, however often it runs)

private:
    friend class TFieldDialogWindow;
    // The field a command or notification of the control id belongs to: the first field whose id is not
    // below it (so an id below 100 selects the first field); null past the last field.
    TDialogField* FieldForCommand(int id);
    // Calls the field's handler (the plain one when it has both); 1 when it has none.
    int CallHandler(TDialogField* field, HWND window, int eventKind, WPARAM wParam, LPARAM lParam);
    void SelectFile(HWND window, TDialogField* field);
    int handlerDepth = 0;  // a handler running: the notifications its own changes raise call no handler
};

// The event kind of a command notification: 0 -> 2 (clicked); 1 and 0x300 -> 1 (changed); 4 and 0x200 ->
// 3 (focus lost); any other -> 0.
int FieldEventKind(int notificationCode);

INT_PTR CALLBACK FieldDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Tests drive the shown dialog: while a hook is set, every dialog that has filled its controls calls it
// once from inside its modal loop; posting FIELD_DIALOG_SCRIPT_MESSAGE to the window calls it again.
using FieldDialogShownHook = void (*)(TFieldDialog& dialog, HWND window);
constexpr UINT FIELD_DIALOG_SCRIPT_MESSAGE = WM_APP + 0x4B1;
FieldDialogShownHook SetFieldDialogShownHook(FieldDialogShownHook hook);

// The common print dialog record for the viewer: size, owner, flags 0x140104 (| PD_RETURNDEFAULT with
// the flag), pages 0xFFFF, one copy.
void InitPrintDialog(HWND owner, PRINTDLGA* record, int returnDefault);
// "Common Dialog Error %d has occurred! ..." when the common dialogs report an error; nothing otherwise.
void ShowCommDlgError(HWND owner);

// List operations on a TListLink list given by its head.
TListLink* ListNodeAt(TListLink** head, int index);
// Inserts after the node at index (appends when there is none); 0 for a null node or an empty list.
int ListInsertAt(TListLink** head, int index, TListLink* node);
void ListRemoveAt(TListLink** head, int index);
// Exchanges two nodes of the list, adjacent or not; 0 when either is null.
int ListSwapNodes(TListLink** head, TListLink* a, TListLink* b);
int RoundUpTo4(int size);

}  // namespace report
