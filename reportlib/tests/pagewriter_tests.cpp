// The page writer: cells and their flags, CSV fields, escaping of every outside text, and the page head
// with the company block and the links.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "heapstr.h"
#include "report_fixture.h"
#include "reportctx.h"
#include "reportwin.h"
#include "seam_recorders.h"

using namespace report;

namespace {
// A context whose page and CSV file are open in a folder of the test's own; Close() gives their bytes.
struct OpenPage {
    explicit OpenPage(const std::string& folder, const char* title = "Stock & <Sales>")
        : context(title, title) {
        TakeTempString(&path);
        context.SetOutputName(path, "PAGE");
        context.HtmlFile = BufFOpen(path, "w");
        context.CsvFile = BufFOpen((folder + "\\PAGE.csv").c_str(), "w");
        this->folder = folder;
    }
    ~OpenPage() { ReleaseTempString(&path); }
    void Close() {
        BufFClose(context.HtmlFile);
        BufFClose(context.CsvFile);
        context.HtmlFile = context.CsvFile = nullptr;
        html = ReadFileBytes(folder + "\\PAGE.htm");
        csv = ReadFileBytes(folder + "\\PAGE.csv");
    }
    TReportContext context;
    char* path = nullptr;
    std::string folder, html, csv;
};

class PageWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = MakeTestDir("page");
        UseReportFolder(folder_);
    }
    void TearDown() override { UseReportFolder(""); }
    std::string folder_;
};
}  // namespace

TEST_F(PageWriterTest, CellsCarryTheirFlagsAndEscapeTheirText) {
    struct Case {
        const char* text;
        const char* align;
        int flags;
        const char* attributes;  // null: the form without attributes
        const char* cell;
    } cases[] = {
        {"Family Name", "center", 0xABC, nullptr, "<td align='center' class='heading'><b>Family Name</b></td>\n"},
        {"", "left", 0, nullptr, "<td align='left'></td>\n"},
        {"", "left", 0, "colspan=2", "<td align='left' colspan=2>&nbsp;</td>\n"},
        {"5", "right", 0x2400, nullptr, "<td align='right' nowrap class='balance'>5</td>\n"},
        {"x", "left", 0x1 | 0x2 | 0x40 | 0x100 | 0x4000000, nullptr, "<td align='left'>x</td>\n"},
        {"x", "left", 0x3FFFC00, nullptr,
         "<td align='left' nowrap class='heading' class='headingv' class='red' class='yellowrow' class='blank' "
         "class='balance' class='balanceLarge' class='subheading' class='bgselection' class='leftborder' "
         "class='green' class='bluerow' class='orange' class='white' class='pink'>x</td>\n"},
        {"O'Brien & <Sons>", "left", 0, nullptr, "<td align='left'>O&#39;Brien &amp; &lt;Sons&gt;</td>\n"},
        {"x", "left'><script>", 0, nullptr, "<td align='left&#39;&gt;&lt;script&gt;'>x</td>\n"},
    };
    for (const Case& c : cases) {
        OpenPage page(folder_);
        if (c.attributes)
            page.context.WriteCell(c.text, c.align, c.flags, c.attributes);
        else
            page.context.WriteCell(c.text, c.align, c.flags);
        page.Close();
        EXPECT_EQ(page.html, std::string(c.cell).replace(std::string(c.cell).size() - 1, 1, "\r\n")) << c.text;
    }
    OpenPage page(folder_);
    page.context.WriteCell(THtml("Min: 1<br>Max: 2"), "left", 0);
    page.context.WriteIntCell(-3, 0x800);
    page.context.WriteDoubleCell(1.5);
    page.Close();
    EXPECT_EQ(page.html,
              "<td align='left'>Min: 1<br>Max: 2</td>\r\n<td align='left' class='heading'>-3</td>\r\n"
              "<td align='left'>1.500000</td>\r\n");
}

TEST_F(PageWriterTest, RowCellsGoToBothFilesAsQuotedFields) {
    OpenPage page(folder_);
    page.context.WriteFirstCell("Smith, John");
    page.context.WriteNextCell("12\" pipe", "right");
    page.context.WriteNextCell("=1+1", 0x2000);
    page.context.WriteNextCell("+61 3 9555 1234", "left");
    page.context.WriteNextCell("(1,234.50)", "right");
    page.context.WriteNextCell("-3.00", "right");
    page.context.WriteCsvNext("@SUM(A1)");
    BufFPutS("\n", page.context.CsvFile);
    page.Close();
    // What a spreadsheet would compute is marked as text in the CSV file (each way a cell is written);
    // numbers are not, and the page shows every value as it is.
    EXPECT_EQ(page.csv, "\"Smith, John\",\"12\"\" pipe\",\"'=1+1\",\"'+61 3 9555 1234\",\"(1,234.50)\","
                        "\"-3.00\",\"'@SUM(A1)\"\r\n");
    EXPECT_NE(page.html.find(">=1+1</td>"), std::string::npos);
    EXPECT_NE(page.html.find("<td align='left'>+61 3 9555 1234</td>"), std::string::npos);
    EXPECT_NE(page.html.find("<td align='right'>12&quot; pipe</td>"), std::string::npos);
}

// A row cell writes its CSV field and its HTML cell in one pass: the bytes of both files are those of the
// field and the cell written apart, for every character that either file treats apart, in every form, and
// for texts longer than the files' buffers (which then fill and empty while both pieces are open).  Files
// with a buffer of their own (as a report's page has) take the common cells straight into it; rows of
// them cross the buffer's end at every offset, and a long text runs out of room in the middle of a cell.
TEST_F(PageWriterTest, RowCellsWriteTheBytesOfTheirFieldAndCellApart) {
    std::string everyKind = "Smith, \"Jack\" O'Brien & <Sons>\nline two \xE9\xFC ~";
    std::string longText;
    while (longText.size() < 30000)
        longText += everyKind;
    const char* texts[] = {"", "plain", everyKind.c_str(), longText.c_str(), nullptr};
    auto writeRow = [](TReportContext& context, const char* text, bool together) {
        auto cell = [&](bool first, const char* align, int flags, const char* attributes) {
            if (together) {
                if (attributes)
                    first ? context.WriteFirstCell(text, align, flags, attributes)
                          : context.WriteNextCell(text, align, flags, attributes);
                else
                    first ? context.WriteFirstCell(text, align, flags)
                          : context.WriteNextCell(text, align, flags);
                return;
            }
            first ? context.WriteCsvFirst(text) : context.WriteCsvNext(text);
            if (attributes)
                context.WriteCell(text, align, flags, attributes);
            else
                context.WriteCell(text, align, flags);
        };
        cell(true, "center", 0, nullptr);
        cell(false, "right", CellHeading, nullptr);
        cell(false, "left", 0x2400, "colspan=2");
        cell(false, "justify", 0, nullptr);
        cell(false, "left", 0, nullptr);
        cell(false, "right", 0, "colspan=10");
        cell(false, "center", 0, "title='a\nb'");
        cell(false, "left", 0, std::string(70, 'w').c_str()); // attributes longer than a short run of them
        cell(false, nullptr, 0, nullptr);
    };
    for (size_t buffer : {0, 512, 4096, 65536}) {
        for (const char* text : texts) {
            const bool isLong = text == longText.c_str();
            SCOPED_TRACE(testing::Message() << "buffer " << buffer << ", text "
                                            << std::string(text ? text : "(null)").substr(0, 20));
            const int rows = isLong ? 2 : 60;
            OpenPage apart(folder_);
            for (int row = 0; row < rows; ++row) {
                writeRow(apart.context, text, false);
                BufFPutS("\n", apart.context.CsvFile);
            }
            apart.Close();
            OpenPage together(folder_);
            if (buffer) {
                BufFSetBuffer(together.context.HtmlFile, buffer);
                BufFSetBuffer(together.context.CsvFile, buffer);
            }
            for (int row = 0; row < rows; ++row) {
                writeRow(together.context, text, true);
                BufFPutS("\n", together.context.CsvFile);
            }
            together.Close();
            EXPECT_EQ(together.csv, apart.csv);
            EXPECT_EQ(together.html, apart.html);
            if (text == everyKind.c_str()) {
                EXPECT_EQ(together.csv.substr(0, 44), "\"Smith, \"\"Jack\"\" O'Brien & <Sons>\r\nline two ");
                EXPECT_EQ(together.html.substr(0, 75),
                          "<td align='center'>Smith, &quot;Jack&quot; O&#39;Brien &amp; &lt;Sons&gt;\r\n");
            }
        }
    }
    // The bytes of the common cells, pinned: a report's page holds them by the million.
    OpenPage page(folder_);
    BufFSetBuffer(page.context.HtmlFile, 65536);
    BufFSetBuffer(page.context.CsvFile, 65536);
    page.context.WriteFirstCell("118", "center");
    page.context.WriteNextCell("36.00", "right");
    page.context.WriteNextCell("K TAYLOR");
    page.context.WriteNextCell("Bags & \"more\"", "left", 0, "colspan=10");
    page.Close();
    EXPECT_EQ(page.csv, "\"118\",\"36.00\",\"K TAYLOR\",\"Bags & \"\"more\"\"\"");
    EXPECT_EQ(
        page.html,
        "<td align='center'>118</td>\r\n<td align='right'>36.00</td>\r\n<td align='left'>K TAYLOR</td>\r\n"
        "<td align='left' colspan=10>Bags &amp; &quot;more&quot;</td>\r\n");
}

// Row cells look at the plain stretches of a text many characters at a time: a character that needs care
// at any offset of such a stretch, and texts that end on the last byte before memory the program may not
// read, are written as the field and cell written apart write them (and the writer reads nothing past a
// text's end there).
TEST_F(PageWriterTest, RowCellsKeepEveryCharacterWhereverItFallsInAStretch) {
    const char* const specials[] = {"&", "<", ">", "\"", "'", "\n", "\xE9"};
    std::vector<std::string> texts;
    for (size_t length : {1, 15, 16, 17, 31, 33, 64, 65, 130})
        for (size_t at = 0; at < length; at += 5)
            for (const char* special : specials) {
                std::string text(length, 'x');
                text.replace(at, 1, special);
                texts.push_back(text);
            }
    const size_t pageSize = 4096;
    char* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * pageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD was = 0;
    ASSERT_TRUE(VirtualProtect(pages + pageSize, pageSize, PAGE_NOACCESS, &was));
    // Each text twice: where a string keeps it, and at the edge.
    auto writeAll = [&](bool together, OpenPage& page) {
        for (const std::string& text : texts) {
            char* edge = pages + pageSize - text.size() - 1; // its zero on the last readable byte
            std::memcpy(edge, text.c_str(), text.size() + 1);
            for (const char* cell : {text.c_str(), static_cast<const char*>(edge)}) {
                if (together) {
                    page.context.WriteNextCell(cell, "left");
                } else {
                    page.context.WriteCsvNext(cell);
                    page.context.WriteCell(cell, "left", 0);
                }
            }
        }
        page.Close();
    };
    OpenPage apart(folder_);
    writeAll(false, apart);
    OpenPage together(folder_);
    BufFSetBuffer(together.context.HtmlFile, 65536);
    BufFSetBuffer(together.context.CsvFile, 65536);
    writeAll(true, together);
    VirtualFree(pages, 0, MEM_RELEASE);
    EXPECT_EQ(together.csv, apart.csv);
    EXPECT_EQ(together.html, apart.html);
    EXPECT_NE(together.html.find("<td align='left'>xxxxx&lt;xxxxx"), std::string::npos);
}

// A long text of entities, quotes and line feeds: every character is escaped, quoted and given its CR LF
// however the text falls across the writer's blocks, and a cell of several lines stays one field.
TEST_F(PageWriterTest, LongTextsWithLineFeedsKeepEveryCharacter) {
    std::string text, cell, field;
    for (int i = 0; i < 100; ++i) {
        text += "a&\n\"";
        cell += "a&amp;\r\n&quot;";
        field += "a&\r\n\"\"";
    }
    OpenPage page(folder_);
    page.context.WriteFirstCell(text.c_str(), "left", 0, "colspan=2");
    page.Close();
    EXPECT_EQ(page.html, "<td align='left' colspan=2>" + cell + "</td>\r\n");
    EXPECT_EQ(page.csv, "\"" + field + "\"");
}

// A cell far longer than the file's buffer is written whole; when the disk fills up in the middle of it,
// the page keeps what the disk took and the writer runs past no buffer.
TEST_F(PageWriterTest, CellsLongerThanTheBufferAndADiskThatFillsUp) {
    std::string text, cell;
    for (int i = 0; i < 3000; ++i) {
        text += "a&\n\"";
        cell += "a&amp;\r\n&quot;";
    }
    const std::string whole = "<td align='left'>" + cell + "</td>\r\n";
    {
        OpenPage page(folder_);
        page.context.WriteCell(text.c_str(), "left", 0);
        page.Close();
        EXPECT_EQ(page.html, whole);
    }
    static int room;
    static TBufFileOsCalls real;
    real = DefaultBufFileOsCalls();
    TBufFileOsCalls full = real;
    full.Write = [](int handle, const void* data, unsigned n) {
        unsigned take = n < static_cast<unsigned>(room) ? n : static_cast<unsigned>(room);
        int written = take ? real.Write(handle, data, take) : -1;
        room -= written > 0 ? written : 0;
        return written;
    };
    room = 10000;
    OpenPage page(folder_);
    SetBufFileOsCalls(full);
    page.context.WriteCell(text.c_str(), "left", 0);
    page.context.WriteCell("after", "left", 0);
    EXPECT_EQ(BufFClose(page.context.HtmlFile), -1);
    SetBufFileOsCalls(real);
    BufFClose(page.context.CsvFile);
    page.context.HtmlFile = page.context.CsvFile = nullptr;
    std::string kept = ReadFileBytes(folder_ + "\\PAGE.htm");
    EXPECT_EQ(kept.size(), 10000u);
    EXPECT_EQ(kept, whole.substr(0, kept.size()));
}

class PageHeadTest : public ReportDbTest {
protected:
    std::string Head(int noScript = 0, int csvLink = 1) {
        OpenPage page(Folder());
        LoadReportingCompany(page.context, nullptr);
        page.context.WriteHtmlHead(noScript, "<b>Customer:</b><br>All", "", "", "<b> Version No :</b><br> 1.0",
                                   csvLink);
        page.Close();
        return page.html;
    }
    static bool Has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }
};

TEST_P(PageHeadTest, CompanyBlockScriptAndLinks) {
    ScriptedMessageBoxes boxes;
    FixedClock clock(2007, 3, 5, 14, 7);
    AddCompany({{"NAME", "Feed & Co <Pty>"},
                {"ADDRESS", "1 Mill Rd"},
                {"PHONE", "555"},
                {"WEB_SITE", "www.feed.example/a b'c"}});
    snprintf(HelpEnquiryAddress, sizeof HelpEnquiryAddress, "help@norvane.example");
    SetOptions("Yes", "YES", "No");
    std::string page = Head();
    HelpEnquiryAddress[0] = '\0';
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(Has(page, "<meta http-equiv='Content-Type' content='text/html; charset=windows-1252'>\r\n"));
    EXPECT_TRUE(Has(page, "<title>Stock &amp; &lt;Sales&gt;</title>\r\n"));
    EXPECT_TRUE(Has(page, "    address.style.display='none';\r\n    phone.style.display='none';\r\n"
                          "    website.style.display='none';\r\n    hr1.style.display='none';\r\n"));
    EXPECT_FALSE(Has(page, "fax.style"));
    EXPECT_FALSE(Has(page, "id=email"));
    EXPECT_TRUE(Has(page, "    csv.style.display='none';\r\n"));
    EXPECT_TRUE(Has(page, ".heading{background-color:#A6CAF0;border: thin; border-width: 1px; border-style: solid; "
                          "border-color: #778899;}\r\n"));
    EXPECT_TRUE(Has(page, " <A id=sitad HREF='http://www.feed.example/a%20b%27c'>"));
    EXPECT_TRUE(Has(page, "  <p><B>Licensed to :Feed &amp; Co &lt;Pty&gt;</B></p>\r\n"));
    EXPECT_TRUE(Has(page, " <TR id=address class='blank'><TD class='blank'>\r\n  <p><B>Address: 1 Mill Rd</B></p>\r\n"));
    EXPECT_TRUE(Has(page, "<p>\r\n<p><b>Customer:</b><br>All</p>\r\n") || Has(page, "<p><b>Customer:</b><br>All</p>"));
    EXPECT_TRUE(Has(page, "Report Date&nbsp; Time</b></br>05/03/2007 14:07</p>"));
    EXPECT_TRUE(Has(page, "<A id=csv HREF='PAGE.csv'>Download CSV File</a>\r\n"));
    EXPECT_TRUE(Has(page, "<A id=help href='mailto:help@norvane.example?Subject=Tarrow%20Enquiry%20from%20Feed%20%26%20"
                          "Co%20%3CPty%3E%20:%20using%20Report%20:%20Stock%20%26%20%3CSales%3E'>"));
    EXPECT_TRUE(Has(page, "<INPUT id=hide TYPE=button onclick='hrh()' VALUE='Hide Report Heading'>\r\n"));
    EXPECT_TRUE(Has(page, "<p align=center><b><font size=2>Stock &amp; &lt;Sales&gt;</font></b></p>\r\n"));

    // "Y" is not "Yes": no company block, no hide button, no second heading.
    SetOptions("Y", "Y", "No");
    page = Head(0, 0);
    EXPECT_FALSE(Has(page, "id=sitad"));
    EXPECT_FALSE(Has(page, "id=hide"));
    EXPECT_FALSE(Has(page, "csv.style"));
    EXPECT_FALSE(Has(page, "id=csv"));
    EXPECT_TRUE(Has(page, "&nbsp;&nbsp;\r\n<br><br>\r\n"));
    EXPECT_FALSE(Has(page, "<font size=2>"));

    page = Head(1);
    EXPECT_EQ(page.substr(page.size() - 18), "</head>\r\n <body>\r\n");
    EXPECT_FALSE(Has(page, "<SCRIPT>"));
}

TEST_P(PageHeadTest, MissingCompanyWarnsAndPageStaysWhole) {
    ScriptedMessageBoxes boxes;
    ASSERT_TRUE(Exec("DROP TABLE report_options"));
    std::string page = Head();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "No Default for Reporting by Company has been set up.");
    EXPECT_EQ(boxes.Shown()[0].Caption, "Warning Message");
    EXPECT_TRUE(Has(page, "<br><br>\r\n"));
    EXPECT_TRUE(Has(page, "Email Help Enquiry to Norvane </a>\r\n"));
}

TEST_P(PageHeadTest, CompanyHeaderOnADeviceContextMovesDownALinePerDetail) {
    AddCompany({{"NAME", "Norvane Feeds"}, {"ADDRESS", "1 Mill Rd"}, {"PHONE", "555"}, {"EMAIL", "a@b.example"}});
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 1200, 400);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HFONT font = CreateFontA(-(GetDeviceCaps(dc, LOGPIXELSY) * 8 / 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0,
                             "Verdana");
    HGDIOBJ oldFont = SelectObject(dc, font);
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    POINT position{10, 20};
    PrintCompanyHeader(dc, &position);
    // One line before the first, then name, address, phone with fax, e-mail; no web site line.
    EXPECT_EQ(position.y, 20 + 5 * metrics.tmHeight);
    EXPECT_EQ(position.x, 10);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(Db, PageHeadTest, KorvelDatabases(), KorvelDatabaseName);
