/*
 * Lays out a docket as lines of fixed-width text and sends them to a line sink, which for real
 * printing is a print job. A style holds the measures of one kind of docket, and the layout keeps
 * a line counter to decide on page breaks, padding and the signature block. Begin has to come
 * first, since it sets the counter and keeps the header; then come the items, the shipping details
 * and any total price, and Finish closes the docket. The item line functions build the text that
 * Item prints.
 */
#include "docketlayout.h"

#include <cstdio>
#include <cstring>

#include "dates.h"
#include "printmodule.h"
#include "rptutil.h"
#include "seams.h"

namespace report {

// The values are matched to the members of TDocketStyle by position, so the two must change
// together. The heading text is spaced by hand to sit over the columns of DeliveryItemLine.
const TDocketStyle DeliveryDocketStyle = {
    "Printing Delivery Docket Details",
    0,
    false,
    " Product               Type         Additive      Size     Run No        Units    Pack   Total ",
    15,
    44,
    true,
    41,
    29,
    false,
    41,
    1};
const TDocketStyle OrderDocketStyle = {
    "Printing Delivery Docket Details",
    8,
    true,
    "       Product                      Size   Run No    Units    Pack   Total ",
    17,
    57,
    true,
    54,
    42,
    true,
    54,
    16};
const TDocketStyle RawDocketStyle = {"Printing Delivery Docket Raw Details",
                                     0,
                                     false,
                                     " Raw Material Name              Total ",
                                     15,
                                     44,
                                     false,
                                     0,
                                     0,
                                     false,
                                     41,
                                     1};

namespace {

// The text in exactly `width` columns: filled with blanks, or cut.
std::string Padded(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

// The text filled with blanks to at least `width` columns.
std::string AtLeast(const std::string& text, size_t width) {
    // The size is tested first because the difference is unsigned and would wrap to a huge count
    // for a longer text.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string RightNumber4(int value) {
    char text[24];
    std::snprintf(text, sizeof text, "%4d", value);
    return text;
}

// Right-aligned in eight columns with two decimals: 12.5 becomes three blanks and "12.50". A
// larger number is not cut but widens the line.
std::string Quantity(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%8.2f", value);
    return text;
}

// A negative count gives an empty text; passed on as it is, it would turn into an enormous
// unsigned length.
std::string Blanks(int count) {
    return std::string(count > 0 ? count : 0, ' ');
}

} // namespace

void DocketHeaderLines(TDocketLineSink& sink, const TDocketHeader& h, bool indented) {
    char iso[16], time[16];
    FormatToday(iso, "yyyy-mm-dd");
    NowTime(time);
    std::string date = IsoToDisplayDate(iso);
    // A delivery location, when there is one, takes the place of the customer's own address.
    const std::string& address = h.DeliveryLocation.empty() ? h.Address : h.DeliveryLocation;
    const std::string lead = indented ? "       " : " ";
    const size_t width = indented ? 46 : 70;
    auto figure = [indented](int value) { return indented ? std::to_string(value) : RightNumber4(value); };
    sink.Line(lead + "Cust No  : " + Padded(h.CustomerNo, 6) + "  Date : " + date + " Time : " + time);
    sink.Line(" ");
    sink.Line(lead + "Customer :  " + h.CustomerName);
    sink.Line(lead + "Address  :  " + Padded(address, width) + "Pallets In    : " + figure(h.PalletsIn));
    sink.Line(lead + "Order No :  " + Padded(h.OrderNo, width) + "Pallets Out   : " + figure(h.PalletsOut));
    // The blanks bring this figure under the two above it: a lead of 1, a label of 12 and a width
    // of 70 make 83, and when indented 7, 12 and 46 make 65. Changing a width means changing these
    // too.
    sink.Line(Blanks(indented ? 65 : 83) + "Pallets Owing : " + figure(h.PalletsOwing));
}

void TDocketLayout::Blank() {
    sink_.Line(" ");
}

void TDocketLayout::Begin(const TDocketHeader& header, bool returnFlag) {
    header_ = header;
    for (int i = 0; i < style_.BlankLinesBeforeHeader; ++i)
        Blank();
    DocketHeaderLines(sink_, header_, style_.Indented);
    // One line is written in either case, so the items start at the same height with or without
    // the return notice.
    if (returnFlag)
        sink_.Line("                    RETURN FOR CREDIT");
    else
        Blank();
    sink_.Line(style_.ItemHeading);
    Blank();
    // The lines written so far are not counted one by one; the style gives the counter its value
    // at this point.
    counter_ = style_.CounterAfterHeading;
}

// The break comes after the line that passes the limit. Starting at 15 with a limit of 44, the
// 30th item makes 45 and turns the page; the counter then stands at 23, so later pages take 22
// items.
void TDocketLayout::Item(const std::string& line) {
    sink_.Line(line);
    if (++counter_ > style_.PageBreakAbove) {
        sink_.NewPage();
        for (int i = 0; i < 22; ++i)
            Blank();
        counter_ = 23;
    }
}

void TDocketLayout::Shipping(const TShippingDetails& d) {
    if (!style_.Shipping)
        return;
    // The block below is nine lines long. With a ShippingPage of 41, a counter of 31 leaves 10 and
    // the block stays on this page, while 32 leaves 9 and sends it to a new one under a repeated
    // header.
    if (style_.ShippingPage - counter_ <= 9) {
        sink_.NewPage();
        for (int i = 0; i < 16; ++i)
            Blank();
        DocketHeaderLines(sink_, header_, style_.Indented);
        Blank();
        sink_.Line("       Order Contents                                                Price");
    } else {
        // Blank lines bring the block down to a fixed height however few items there were.
        while (counter_ < style_.ShippingPadTo) {
            Blank();
            ++counter_;
        }
    }
    const std::string lead = style_.Indented ? "       " : " ";
    const std::string lines[] = {" ",
                                 lead + "SHIPPING DETAILS.....",
                                 lead + std::string(75, '-'),
                                 lead + "SHIPPING CARRIER   : " + d.Carrier,
                                 lead + "VESSEL NAME        : " + d.Vessel,
                                 lead + "PORT OF DISCHARGE  : " + d.Port,
                                 lead + "E.T.A              : " + d.Eta,
                                 lead + "CONTAINER NO       : " + d.Container,
                                 lead + "SEAL NO            : " + d.Seal};
    for (const std::string& line : lines) {
        sink_.Line(line);
        ++counter_;
    }
}

// Prints nothing for a total of zero or less. The cast drops the cents without rounding: 149.90 is
// printed as 149.
void TDocketLayout::TotalPrice(double total) {
    if (!style_.TotalPrice || !(total > 0))
        return;
    sink_.Line(Blanks(55) + "Total Price $" + std::to_string(static_cast<long long>(total)));
    ++counter_;
}

void TDocketLayout::Finish() {
    Blank();
    Blank();
    counter_ += 2;
    // With a SignatureBelow of 41, a counter of 30 becomes 32 and eight blanks follow before the
    // three signature lines; a counter of 39 becomes 41 and the block is left out.
    if (counter_ >= style_.SignatureBelow)
        return;
    for (int i = counter_; i < style_.SignatureBelow - 1; ++i)
        Blank();
    const std::string lead = Blanks(style_.SignatureIndent);
    sink_.Line(lead + "Pallets in and out have been checked and are correct");
    sink_.Line(lead + "All bags checked, none torn");
    sink_.Line(lead + "Received in Good Order " + std::string(32, '.'));
}

// Names, sizes and the run number are cut to their columns, while units, package and quantities
// may run wider rather than lose digits. Package and quantity appear only for an amount above
// zero, and a return is printed as a negative; a line with both gets both pairs.
std::string DeliveryItemLine(const std::string& familyName, const std::string& familyType,
                             const std::string& productSize, const std::string& runNo,
                             const std::string& units, const std::string& packageText, double delivered,
                             double returned) {
    std::string line(1, ' ');
    line.append(Padded(familyName, 21)).append(1, ' ').append(Padded(familyType, 12)).append(1, ' ');
    // The thirteen blanks hold the place of the additive column in the heading.
    line.append(Padded("", 13)).append(1, ' ').append(Padded(productSize, 7)).append(1, ' ');
    line.append(Padded(runNo, 14)).append(1, ' ').append(AtLeast(units, 8));
    if (delivered > 0)
        line.append(1, ' ').append(AtLeast(packageText, 9)).append(1, ' ').append(Quantity(delivered));
    if (returned > 0)
        line.append(1, ' ').append(AtLeast(packageText, 9)).append(1, ' ').append(Quantity(-returned));
    return line;
}

// The seven leading blanks match the indented header. The package text is neither padded nor cut
// here, so its length shifts the quantity after it.
std::string OrderItemLine(const std::string& productName, const std::string& productSize,
                          const std::string& runNos, const std::string& units, const std::string& packageText,
                          double delivered, double returned) {
    std::string line(7, ' ');
    line.append(Padded(productName, 28)).append(1, ' ').append(Padded(productSize, 5)).append(1, ' ');
    line.append(Padded(runNos, 10)).append(1, ' ').append(AtLeast(units, 8));
    if (delivered > 0)
        line.append(1, ' ').append(packageText).append(1, ' ').append(Quantity(delivered));
    if (returned > 0)
        line.append(1, ' ').append(packageText).append(1, ' ').append(Quantity(-returned));
    return line;
}

std::string RawItemLine(const std::string& rawMaterial, double delivered, double returned) {
    std::string line(1, ' ');
    line.append(Padded(rawMaterial, 31)).append(1, ' ');
    if (delivered > 0)
        line.append(1, ' ').append(Quantity(delivered));
    if (returned > 0)
        line.append(1, ' ').append(Quantity(-returned));
    return line;
}

// With the flag set, 0.5 units or fewer, negatives included, count as zero; 0.6 is kept as it is.
std::string DocketUnits(double units, bool halfOrLessIsZero) {
    if (halfOrLessIsZero && units <= 0.5)
        units = 0;
    return FormatNumber(units, "");
}

void TPrintJobSink::Line(const std::string& text) {
    PrintText(owner_, text.c_str(), 1);
}

void TPrintJobSink::NewPage() {
    PrintNewPage(owner_);
}

// Here -1 is the answer that means the job is open; anything else is reported to the user and
// makes the caller stop.
bool OpenDocketPrintJob(HWND owner, const TDocketStyle& style) {
    if (OpenPrintJob(owner, style.DocumentName, 0, 0) != -1) {
        AppMessageBox(owner, "Error trying to start printing", "Print Error", AppBoxIconError);
        return false;
    }
    // The columns are made by counting characters, so they line up only in a fixed-width font such
    // as this one.
    PrintSetFontName(owner, "Courier New");
    PrintSetFontSize(owner, 16);
    return true;
}

} // namespace report

// Prints the header alone for callers that have plain C strings. The pointers become std::string
// values, so none may be null; an empty location prints the customer's address.
void PrintDocketHeader(HWND owner, const char* customerNo, const char* customerName,
                       const char* deliveryLocation, const char* customerAddress, const char* orderNo,
                       int palletsOwing, int palletsIn, int palletsOut, int indented) {
    report::TPrintJobSink sink(owner);
    report::TDocketHeader header{customerNo, customerName, deliveryLocation, customerAddress,
                                 orderNo,    palletsOwing, palletsIn,        palletsOut};
    report::DocketHeaderLines(sink, header, indented != 0);
}
