// The combining wizard's two lists of programme items: the current orders and the products scheduled to
// be made, each headed by a title item whose texts are the column headings.  Moving items between and
// within the lists and the texts the list fields show are plain operations on these lists.
#pragma once

#include <string>

#include "lists.h"

namespace report {

// One item of the working master programme.
struct TProgrammeItem : TListLink {
    // Cust_no, Order_No, Order_Date, Seq_Number, Family_Name, Family_Type, Product_Size, Package_Size,
    // Recipe_No as fetched.
    std::string Texts[9];
    double QtyToProduce = 0;
    long BagsRequired = 0, PalletsRequired = 0, BatchesRequired = 0;
};

enum TProgrammeText {
    CustNo,
    OrderNo,
    OrderDate,
    SeqNumber,
    FamilyName,
    FamilyType,
    ProductSize,
    PackageSize,
    RecipeNo
};

// The wizard's state: both lists (each from its title item), their texts and the selected row.
class TProgrammeLists {
public:
    TProgrammeLists();
    virtual ~TProgrammeLists();
    TProgrammeLists(const TProgrammeLists&) = delete;
    TProgrammeLists& operator=(const TProgrammeLists&) = delete;

    long SelectedIndex = -1;
    std::string CurrentText, ScheduledText;
    TListLink* Current = nullptr;
    TListLink* Scheduled = nullptr;

    // Appends an item to the current orders (the lists own their items).
    void AddOrder(TProgrammeItem* item);
    // The item of data row `index` of a list (0 the first item after the title), or null.
    static TProgrammeItem* ItemAt(TListLink** list, long index);
    // The list buttons; each answers whether it changed anything and rebuilds the texts it changed.
    bool AddProduct(long index);
    bool MoveUp(long index);
    bool MoveDown(long index);
    bool Remove(long index);
    void RebuildTexts();
};

// A list's text for its list field: every item from the title on, its nine texts joined by tabs, the
// items joined by ";".
std::string ProgrammeListText(TListLink* list);

} // namespace report
