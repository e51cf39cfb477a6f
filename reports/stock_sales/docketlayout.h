// What the three delivery-docket wizards have in common on paper: fixed-pitch lines on pre-numbered
// stationery (the number is recorded, never printed), a header in one of two layouts, the item heading,
// a line counter with its page breaks, the shipping block, the total-price line and the signature block.
// The layout writes into a line sink; the wizards' sink is the print module's job of their window.
#pragma once

#include <windows.h>

#include <string>

namespace report {

// Where the lines of a docket go.
class TDocketLineSink {
public:
    virtual ~TDocketLineSink() = default;
    virtual void Line(const std::string& text) = 0;
    virtual void NewPage() = 0;
};

// The figures that differ between the wizards.
struct TDocketStyle {
    const char* DocumentName;
    int BlankLinesBeforeHeader;
    bool Indented; // the header's indented layout
    const char* ItemHeading;
    int CounterAfterHeading; // the line counter after the page-1 heading
    int PageBreakAbove;      // a new page when an item line takes the counter above this
    bool Shipping;           // the shipping-details block
    int ShippingPage;        // the block starts a new page when fewer than 10 lines are left below this
    int ShippingPadTo;       // blank lines until the counter reaches this
    bool TotalPrice;         // the total-price line when the total is above 0
    int SignatureBelow;      // the signature block when the counter is below this
    int SignatureIndent;     // blanks in front of each signature line
};
extern const TDocketStyle DeliveryDocketStyle; // the delivery docket printing wizard
extern const TDocketStyle OrderDocketStyle;    // the wizard on the older order tables
extern const TDocketStyle RawDocketStyle;      // the raw material sale docket

struct TDocketHeader {
    std::string CustomerNo, CustomerName, DeliveryLocation, Address, OrderNo;
    int PalletsOwing = 0, PalletsIn = 0, PalletsOut = 0;
};

struct TShippingDetails {
    std::string Carrier, Vessel, Port, Eta, Container, Seal;
};

// The header's six lines in the standard or indented layout, dated now (the clock seam).
void DocketHeaderLines(TDocketLineSink& sink, const TDocketHeader& header, bool indented);

// One docket laid out line by line.
class TDocketLayout {
public:
    TDocketLayout(TDocketLineSink& sink, const TDocketStyle& style) : sink_(sink), style_(style) {}
    // Page 1: the blank lines, the header, the return line and the item heading.
    void Begin(const TDocketHeader& header, bool returnFlag);
    // One item line, with the page break that may follow it.
    void Item(const std::string& line);
    // The shipping block (only for a style that has one).
    void Shipping(const TShippingDetails& details);
    // The total-price line (only for a style that has one, and a total above 0).
    void TotalPrice(double total);
    // Two blank lines and the signature block when it fits.
    void Finish();
    int Counter() const { return counter_; }

private:
    void Blank();
    TDocketLineSink& sink_;
    const TDocketStyle& style_;
    TDocketHeader header_;
    int counter_ = 0;
};

// The item lines of the three wizards.  `units` is the units figure as printed; a quantity column pair
// is printed only for a delivered (or returned) quantity above 0.
std::string DeliveryItemLine(const std::string& familyName, const std::string& familyType,
                             const std::string& productSize, const std::string& runNo,
                             const std::string& units, const std::string& packageText, double delivered,
                             double returned);
std::string OrderItemLine(const std::string& productName, const std::string& productSize,
                          const std::string& runNos, const std::string& units, const std::string& packageText,
                          double delivered, double returned);
std::string RawItemLine(const std::string& rawMaterial, double delivered, double returned);
// The units figure: a whole number by the report number format with an empty picture, 0.5 or less as 0
// where the wizard says so.
std::string DocketUnits(double units, bool halfOrLessIsZero);

// The print module's job of a window as a sink.
class TPrintJobSink : public TDocketLineSink {
public:
    explicit TPrintJobSink(HWND owner) : owner_(owner) {}
    void Line(const std::string& text) override;
    void NewPage() override;

private:
    HWND owner_;
};

// Opens the print job of a docket (default printer, no dialog, Courier New 16); false after the box
// "Error trying to start printing".
bool OpenDocketPrintJob(HWND owner, const TDocketStyle& style);

} // namespace report

// The header printed on the job of `owner`, in the standard layout or, with a non-zero `indented`, the
// indented one.
void PrintDocketHeader(HWND owner, const char* customerNo, const char* customerName,
                       const char* deliveryLocation, const char* customerAddress, const char* orderNo,
                       int palletsOwing, int palletsIn, int palletsOut, int indented = 0);
