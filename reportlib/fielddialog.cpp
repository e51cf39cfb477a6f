// The parameter dialog's field list: adding, finding, setting and reading fields, and the small list
// operations the field list and some reports use.  The window side is fielddialog_win.cpp.
#include "fielddialog.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "asciitext.h"
#include "heapstr.h"
#include "numbers.h"

namespace report {

namespace {

constexpr char UNKNOWN_FIELD_TYPE[] = "Unknown field type specified!";

// A text member takes a copy of `text`, which may be the member's own text or part of it.
void Assign(char** target, const char* text) {
    // The copy is made before the old text is freed, so that `text` stays readable when it points
    // into it.
    char* copy = nullptr;
    DupString(&copy, text ? text : "");
    FreeString(target);
    *target = copy;
}

// Copies the part of `text` between the index-th and the next separator (index from 0) into `out`, which
// holds `room` characters; stops at `end` (a line's end) too.
void CopyPart(char* out, size_t room, const char* text, char separator, int index, char end) {
    const char* p = text ? text : "";
    // Each pass moves `p` past one separator. In "a\tb" index 1 gives "b"; index 3 gives "b" too,
    // because the walk breaks off at the last part.
    for (int i = 0; i < index; ++i) {
        const char* next = p;
        while (*next && *next != separator && *next != end)
            ++next;
        if (*next != separator)
            break;  // fewer parts: callers choose the part they mean before asking
        p = next + 1;
    }
    size_t n = 0;
    // `n + 1 < room` keeps one place for the terminator, so a longer part is cut to room - 1
    // characters.
    while (p[n] && p[n] != separator && p[n] != end && n + 1 < room)
        ++n;
    std::memcpy(out, p, n);
    out[n] = '\0';
}

// A field's text as a number: 0 when it is empty or not wholly a number ("1,500", "12abc").
double FieldReal(TDialogField* field) {
    double value = 0;
    // A missing field reads as 0 like an empty one, which lets the getters pass FindField's result
    // on unchecked.
    return field && TypedNumber(field->GetToken(1), value) ? value : 0.0;
}

// As a whole number: the number's whole part (12 for "12.5"), 0 beyond an integer's range.
long FieldWhole(TDialogField* field) {
    double value = FieldReal(field);
    // The bounds lie outside the range because the cast drops the fraction: 2147483647.9 still
    // gives 2147483647. Testing before the cast matters, since converting a value that does not
    // fit is undefined.
    return value > -2147483649.0 && value < 2147483648.0 ? static_cast<long>(value) : 0;
}

// One buffer serves the GetCell calls of all dialogs.
char cellBuffer[FIELD_TEXT_SIZE];
// Returned for a name or id that no field has, so callers get an empty string instead of null.
char emptyText[1] = "";
int lastSerial = 0;

}  // namespace

// --- TDialogField -----------------------------------------------------------------------------------------

TDialogField::TDialogField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                           const char* extra, COLORREF colour) {
    // Must come first: Assign frees what a member held, so the pointers need a defined value
    // before it runs.
    Init();
    X = x;
    Y = y;
    Cx = cx;
    Cy = cy;
    Assign(&Name, name);
    Assign(&Value, text);
    Assign(&Extra, extra);
    Type = type;
    TextColour = colour;
}

// Frees the texts but leaves the list links alone; a field still in a list must be unlinked before
// it is deleted, as TFieldDialog::Cleanup does.
TDialogField::~TDialogField() {
    Cleanup();
}

// Overwrites the pointers without freeing them, so it is meant for a field that owns no texts yet.
void TDialogField::Init() {
    Next = Prev = nullptr;
    Name = Value = Extra = Token = EmptyString;
    HandlerArgument = nullptr;
    IntValue = 0;
    Enabled = 1;
    Type = 0;
    ChangeHandler = nullptr;
    ChangeHandlerWithArg = nullptr;
    X = Y = Cx = Cy = 0;
    ColumnCount = 0;
    for (int& word : ItemData)
        word = -1;
    SelectedIndex = -1;
    TextColour = 0;
    ColumnsMade = 0;
    ControlId = 0;
    NumberRule = NumberText;
    NumberLabel.clear();
}

// Frees the four texts the field owns. HandlerArgument is only borrowed and stays with whoever set
// it.
void TDialogField::Cleanup() {
    FreeString(&Name);
    FreeString(&Value);
    FreeString(&Extra);
    FreeString(&Token);
}

// Counts tab-separated parts from 1: for "12\tabc", 2 gives "abc", and 0 or less gives "12". The
// result is the field's own Token, which the next GetToken on the same field replaces, so a caller
// that needs two parts at once must copy the first.
const char* TDialogField::GetToken(int n) {
    char* token = nullptr;
    TakeTempString(&token);
    CopyPart(token, TEMP_STRING_SIZE, Value, '\t', n > 0 ? n - 1 : 0, '\0');
    Assign(&Token, token);
    ReleaseTempString(&token);
    return Token;
}

// An index outside the array is ignored.
void TDialogField::SetItemData(int index, int value) {
    if (index >= 0 && index < FIELD_ITEM_DATA_COUNT)
        ItemData[index] = value;
}

// Returns how many values were stored. Values beyond the array's size are dropped, and entries
// after the last one stored keep what they held.
int TDialogField::SetItemDataArray(const int* values, int count) {
    if (!values || count <= 0)
        return 0;
    int n = count < FIELD_ITEM_DATA_COUNT ? count : FIELD_ITEM_DATA_COUNT;
    for (int i = 0; i < n; ++i)
        ItemData[i] = values[i];
    return n;
}

// --- TFieldDialog: construction and fields ----------------------------------------------------------------

TFieldDialog::TFieldDialog(const char* caption) {
    Init();
    // Serials start at 1. Init does not touch Serial, so a dialog keeps its number through Reset.
    Serial = ++lastSerial;
    Assign(&Caption, caption);
}

TFieldDialog::TFieldDialog(const char* caption, const char* statusText) : TFieldDialog(caption) {
    Assign(&StatusText, statusText);
}

TFieldDialog::~TFieldDialog() {
    Cleanup();
}

void TFieldDialog::Init() {
    Caption = ErrorText = StatusText = EmptyString;
    X = Y = 0;
    Width = Height = 300;
    Window = nullptr;
    FirstField = nullptr;
    Filling = 0;
    handlerDepth = 0;
}

// Deletes the fields along with the texts, so pointers obtained from AddField or FindField are
// invalid afterwards.
void TFieldDialog::Cleanup() {
    FreeString(&Caption);
    FreeString(&StatusText);
    FreeString(&ErrorText);
    while (FirstField) {
        TDialogField* field = FirstField;
        // The list functions take the address of a TListLink pointer, which FirstField is not; a
        // local head is passed, and its new value is written back.
        TListLink* head = FirstField;
        ListUnlink(&head, field);
        FirstField = static_cast<TDialogField*>(head);
        delete field;
    }
}

// Init must follow Cleanup, as it drops the pointers without freeing them. The caption and size
// are reset too, not just the fields.
void TFieldDialog::Reset() {
    Cleanup();
    Init();
}

void TFieldDialog::SetSize(int width, int height) {
    Width = width;
    Height = height;
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                                     const char* extra, COLORREF colour) {
    // An unknown type is refused before anything is allocated: the caller gets null and the reason
    // goes to ErrorText, which a later successful call does not clear.
    if (type < 0 || type >= FIELD_TYPE_COUNT) {
        Assign(&ErrorText, UNKNOWN_FIELD_TYPE);
        return nullptr;
    }
    // The dialog owns the field from here on and deletes it in Cleanup; callers only borrow the
    // pointer.
    TDialogField* field = new TDialogField(type, x, y, cx, cy, text, name, extra, colour);
    TListLink* head = FirstField;
    ListAppend(&head, field);
    FirstField = static_cast<TDialogField*>(head);
    return field;
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                                     const char* extra) {
    return AddField(type, x, y, cx, cy, text, name, extra, GetSysColor(COLOR_WINDOWTEXT));
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name,
                                     int value) {
    TDialogField* field = AddField(type, x, y, cx, cy, text, name, "");
    // The number goes into IntValue, the member SetCheck and GetCheck use; a refused type leaves
    // no field to set.
    if (field)
        field->IntValue = value;
    return field;
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy, const char* text, const char* name) {
    return AddField(type, x, y, cx, cy, text, name, "");
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy, const char* text) {
    return AddField(type, x, y, cx, cy, text, "", "");
}

TDialogField* TFieldDialog::AddField(int type, int x, int y, int cx, int cy) {
    return AddField(type, x, y, cx, cy, "", "", "");
}

// Returns nothing, so a row with an unknown type shows only in ErrorText.
void TFieldDialog::AddField(const TParamField& field) {
    AddField(field.Type, field.X, field.Y, field.Cx, field.Cy, field.Text, field.Name, field.Extra);
}

// Names match in any letter case, and the first in list order wins: a second field of the same
// name cannot be reached by name.
TDialogField* TFieldDialog::FindField(const char* name) {
    if (!name)
        return nullptr;
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next))
        if (SameNoCase(field->Name, name))
            return field;
    return nullptr;
}

TDialogField* TFieldDialog::FindFieldById(int id) {
    // Id 0 is what Init gives a field, so it must not match; otherwise the first field without an
    // id would be returned.
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next))
        if (field->ControlId == id && id != 0)
            return field;
    return nullptr;
}

// Goes by place in the list, not by ControlId: FIELD_FIRST_ID + 2 gives the third field. An id
// below FIELD_FIRST_ID gives the first field, one past the end gives null.
TDialogField* TFieldDialog::FieldForCommand(int id) {
    int counter = FIELD_FIRST_ID;
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next), ++counter)
        if (counter >= id)
            return field;
    return nullptr;
}

// --- Setting values ---------------------------------------------------------------------------------------

void TFieldDialog::SetText(const char* name, const char* text) {
    // A name that no field has is ignored, here and in the other setters. Only the stored value
    // changes in this call.
    if (TDialogField* field = FindField(name))
        Assign(&field->Value, text);
}

void TFieldDialog::SetTextById(int id, const char* text) {
    if (TDialogField* field = FindFieldById(id))
        Assign(&field->Value, text);
}

void TFieldDialog::SetCheck(const char* name, int value) {
    if (TDialogField* field = FindField(name))
        field->IntValue = value;
}

void TFieldDialog::SetChangeHandler(const char* name, FieldChangeHandler handler) {
    if (TDialogField* field = FindField(name))
        field->ChangeHandler = handler;
}

void TFieldDialog::SetChangeHandlerWithArg(const char* name, FieldChangeHandlerWithArg handler, void* argument) {
    if (TDialogField* field = FindField(name)) {
        field->ChangeHandlerWithArg = handler;
        // Only the pointer is kept, so the argument must live as long as the handler can be
        // called.
        field->HandlerArgument = argument;
    }
}

void TFieldDialog::SetNumberField(const char* name, const char* label, int rule) {
    if (TDialogField* field = FindField(name)) {
        field->NumberRule = rule;
        // Without a label the field's name stands in for it.
        field->NumberLabel = label && *label ? label : name;
    }
}

// Returns the first field, in list order, whose text breaks its number rule, or null when none
// does. Plain text fields, disabled fields and blank ones are passed over; an empty field
// therefore passes and later reads as 0.
TDialogField* TFieldDialog::RefusedNumberField() {
    for (TDialogField* field = FirstField; field; field = static_cast<TDialogField*>(field->Next)) {
        if (field->NumberRule == NumberText || !field->Enabled)
            continue;
        const char* text = field->GetToken(1);
        const char* p = text;
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            continue;
        double real = 0;
        long whole = 0;
        // NumberWhole asks for a whole number; every other rule that gets here accepts what
        // TypedNumber accepts, the same test FieldReal uses when the value is read.
        if (field->NumberRule == NumberWhole ? !TypedWholeNumber(text, whole) : !TypedNumber(text, real))
            return field;
    }
    return nullptr;
}

// --- Reading values ---------------------------------------------------------------------------------------

const char* TFieldDialog::GetText(const char* name) {
    TDialogField* field = FindField(name);
    return field ? field->GetToken(1) : emptyText;
}

const char* TFieldDialog::GetTextById(int id) {
    TDialogField* field = FindFieldById(id);
    return field ? field->GetToken(1) : emptyText;
}

double TFieldDialog::GetDouble(const char* name) {
    return FieldReal(FindField(name));
}

double TFieldDialog::GetDoubleById(int id) {
    return FieldReal(FindFieldById(id));
}

long TFieldDialog::GetLong(const char* name) {
    return FieldWhole(FindField(name));
}

long TFieldDialog::GetLongById(int id) {
    return FieldWhole(FindFieldById(id));
}

int TFieldDialog::GetInt(const char* name) {
    // FieldWhole has already limited the value to the 32-bit range, so the cast loses nothing.
    return static_cast<int>(FieldWhole(FindField(name)));
}

int TFieldDialog::GetIntById(int id) {
    return static_cast<int>(FieldWhole(FindFieldById(id)));
}

int TFieldDialog::GetCheck(const char* name) {
    TDialogField* field = FindField(name);
    // A missing field cannot be told from one whose value is 0.
    return field ? field->IntValue : 0;
}

int TFieldDialog::GetCheckById(int id) {
    TDialogField* field = FindFieldById(id);
    return field ? field->IntValue : 0;
}

int TFieldDialog::GetSelection(const char* name) {
    TDialogField* field = FindField(name);
    // -1 stands for a missing field as well as for one with no selection, the value Init sets.
    return field ? field->SelectedIndex : -1;
}

int TFieldDialog::GetSelectionById(int id) {
    TDialogField* field = FindFieldById(id);
    return field ? field->SelectedIndex : -1;
}

int TFieldDialog::GetId(const char* name) {
    TDialogField* field = FindField(name);
    return field ? field->ControlId : 0;
}

const char* TFieldDialog::GetCell(const char* name, int column) {
    return GetCell(name, column, 0);
}

// Value holds rows separated by line feeds and cells separated by tabs. With "a\tb\nc\td" and two
// columns, column 1 of row 1 first copies out "c\td" and then "d". A row past the end gives the
// last row. The result lies in the shared cellBuffer and lasts until the next GetCell on any
// dialog.
const char* TFieldDialog::GetCell(const char* name, int column, int row) {
    cellBuffer[0] = '\0';
    TDialogField* field = FindField(name);
    if (!field)
        return emptyText;
    char* line = nullptr;
    TakeTempString(&line);
    CopyPart(line, TEMP_STRING_SIZE, field->Value, '\n', row < 0 ? 0 : row, '\0');
    // A column past the list's columns is its last column; without a known column count, the first.
    int last = field->ColumnCount > 0 ? field->ColumnCount - 1 : 0;
    // With ColumnCount 3, column 7 becomes 2 and column -1 becomes 0.
    int index = column < 0 ? 0 : (column > last ? last : column);
    CopyPart(cellBuffer, sizeof cellBuffer, line, '\t', index, '\0');
    ReleaseTempString(&line);
    return cellBuffer;
}

int FieldEventKind(int notificationCode) {
    switch (notificationCode) {
    case 0:
        return 2;
    case 1:
    case 0x300:
        return 1;
    case 4:
    case 0x200:
        return 3;
    // Codes without a case of their own have kind 0.
    default:
        return 0;
    }
}

// --- List operations --------------------------------------------------------------------------------------

TListLink* ListNodeAt(TListLink** head, int index) {
    // The index counts from 0; a negative one, or one past the end, gives null.
    if (!head || index < 0)
        return nullptr;
    TListLink* node = *head;
    for (int i = 0; node && i < index; ++i)
        node = node->Next;
    return node;
}

int ListInsertAt(TListLink** head, int index, TListLink* node) {
    // An empty list is refused with 0, so the first node has to be added another way, such as
    // ListAppend.
    if (!head || !node || !*head)
        return 0;
    // The node goes behind the one at `index`: X at 1 in A, B, C gives A, B, X, C, and no index
    // puts it first. A negative index or one past the end appends.
    TListLink* after = ListNodeAt(head, index);
    if (!after)
        return ListAppend(head, node);
    return ListInsertAfter(head, after, node);
}

// Only unlinks; the node is not deleted and remains the caller's to free.
void ListRemoveAt(TListLink** head, int index) {
    if (TListLink* node = ListNodeAt(head, index))
        ListUnlink(head, node);
}

int ListSwapNodes(TListLink** head, TListLink* a, TListLink* b) {
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    if (b->Next == a)
        std::swap(a, b);  // a directly before b from here on, when they are neighbours
    TListLink* wasFirst = head ? *head : nullptr;
    // Neighbours need their own case: exchanging the links of a and b as below would leave each
    // pointing to itself. Here P, a, b, S becomes P, b, a, S.
    if (a->Next == b) {
        TListLink* before = a->Prev;
        TListLink* after = b->Next;
        b->Prev = before;
        b->Next = a;
        a->Prev = b;
        a->Next = after;
        if (before)
            before->Next = b;
        if (after)
            after->Prev = a;
    } else {
        std::swap(a->Next, b->Next);
        std::swap(a->Prev, b->Prev);
        // The two nodes now hold each other's links, but the nodes around them still point to the
        // old places and are turned to the new ones here.
        for (TListLink* node : {a, b}) {
            if (node->Prev)
                node->Prev->Next = node;
            if (node->Next)
                node->Next->Prev = node;
        }
    }
    // The head is compared with the node that was first before the swap, since the links no longer
    // tell. A null head is allowed and leaves only the links changed.
    if (head && wasFirst == a)
        *head = b;
    else if (head && wasFirst == b)
        *head = a;
    return 1;
}

int RoundUpTo4(int size) {
    // Adding 3 and clearing the two low bits rounds upwards: 5 becomes 8, while 8 and 0 stay. The
    // size must be at least 3 below the largest int, or the sum overflows.
    return (size + 3) & ~3;
}

}  // namespace report
