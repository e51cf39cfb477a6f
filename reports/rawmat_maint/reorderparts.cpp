// Re-order parts: each maintenance spare part with its re-order level, its minimum and maximum order and
// the quantity ordered so far (every order item of the part, whatever the order's state).
#include <string>

#include "rawpage.h"
#include "rptutil.h"
#include "sqlstatement.h"

namespace report {

namespace {

// Lists the spare parts, or the one chosen in the dialog, with their stored order levels and the
// total quantity ordered. One cursor walks the parts while a second statement sums the order items
// of the current part. Rows are not counted, so the headings are written once and no page break is
// asked for.
const char* const Title = "Re-Order Parts Report";

const TParamField Fields[] = {
    {FieldStatic, 20, 10, 160, 10, "Select a Part (leave blank for all):", "", ""},
    {FieldCombo, 20, 20, 160, 100, "", "Part", "select name from part order by name"},
    {FieldCheck, 20, 50, 160, 12, "Sample Report Only", "Sample", ""},
    {FieldDefaultButton, 20, 70, 70, 14, "&View", "View", ""},
    {FieldCancelButton, 110, 70, 70, 14, "&Cancel", "Cancel", ""},
};

// The row loop writes its cells in this order, so a change here needs the same change there.
const char* const Headings[] = {"Part", "Re-Order Level", "Min Order", "Max Order", "Qty Ordered"};

} // namespace

void ReOrderParts(HWND parent) {
    TRawPage page(parent, Title, Title);
    if (!page.Open("RORDPRTS", 'B'))
        return;
    LoadReportingCompany(page.Context, parent);
    if (!page.Ask(nullptr, 200, 100, Fields))
        return;

    std::string part = page.Text("Part");
    TTextBuffer cell1;
    AppendSummary(cell1, "<b>Part:</b><br>", part.c_str());
    page.Context.WriteHtmlHead(0, cell1.GetText(), "", "", "<b> Version No :</b><br> 3.05 23/12/2004");
    page.Html("<TABLE WIDTH='100%'>\n<TR class='heading'>\n");
    page.HeadingCells(Headings);
    page.Html("</TR>\n");
    page.CsvLineEnd();
    // The heading row is already written by now, so a sample adds only the notice and skips the
    // parts query.
    if (page.Check("Sample")) {
        page.Html("<p align=center><font size=4 color=red><b>SAMPLE REPORT "
                  "COLUMNS</b></font></p>\n</body>\n</html>\n");
        page.Finish();
        return;
    }

    TTextBuffer sql("select name, reorder, min_order, max_order, part_no from part");
    if (!part.empty()) {
        sql += " where name=";
        AppendSqlLiteral(sql, part.c_str());
    }
    // Several parts may share a name; they then follow each other by re-order level, each on a row
    // of its own.
    sql += " order by name, reorder";
    {
        // Both pairs live only in this block, so they are destroyed before Finish closes the files
        // and opens the page. The quantity needs its own statement because the parts cursor is
        // still open when it is read.
        TStatementPair partPair, quantityPair;
        TSQLStatement& parts = *partPair.Statement;
        RunLogged(parent, parts, sql.GetText());
        TReportContext& out = page.Context;
        while (parts.Succeeded() && IsFetchedRow(parts.Fetch())) {
            std::string name = ColumnString(parts, "name");
            // Holds one value for each column named in the loop below; a further column needs a
            // larger array and another heading.
            double levels[3];
            int at = 0;
            for (const char* column : {"reorder", "min_order", "max_order"})
                levels[at++] = parts.GetLong(parts.ColumnIndex(column));
            std::string partNo = ColumnString(parts, "part_no");
            // An order item's name and number are typed by hand: they are the part's in whatever letters.
            TTextBuffer ordered("select isnull(sum(qty_ordered),0) from Parts_Order_Items where");
            AppendSameAnyCase(ordered, "Part_Name", name.c_str());
            // This call supplies its own "and", while the one before it directly follows "where",
            // so the two cannot change places. Name and number must both match, which keeps parts
            // of the same name apart.
            AppendMatchAnyCase(ordered, "Part_No", partNo.c_str());
            // Two items of 4 and 6 give 10. A part never ordered gives 0 through isnull, and so
            // does a failed query, through QueryFigure.
            double quantity = QueryFigure(parent, *quantityPair.Statement, ordered.GetText());
            page.Html("<tr>\n");
            out.WriteFirstCell(name.c_str(), "left");
            for (double level : levels)
                out.WriteNextCell(FormatNumber(level, "0"), "right");
            out.WriteNextCell(FormatNumber(quantity, "0"), "right");
            page.Html("</tr>\n");
            page.CsvLineEnd();
        }
        parts.CloseCursor();
    }
    page.Html("</table>\n</body>\n</html>\n");
    page.Finish();
}

} // namespace report
