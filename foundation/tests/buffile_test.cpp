// The buffered files: sharing of the common buffer, text and binary modes, read-ahead and pending
// writes, push-back, and what happens when the disk or the OS says no.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "buffile.h"
#include "seam_recorders.h"
#include "test_env.h"

namespace {

class BufFileTest : public testing::Test {
protected:
    void SetUp() override { dir_ = MakeTestDir("buffile"); }
    void TearDown() override {
        BufFCloseAll();
        EXPECT_EQ(FilePool.OpenCount, 0);
    }
    std::string Path(const char* name) const { return (std::filesystem::path(dir_) / name).string(); }
    void WriteRaw(const char* name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string ReadRaw(const char* name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
};

TEST_F(BufFileTest, OpenFilesShareTheCommonBuffer) {
    struct {
        int Open;
        uint32_t Share;
    } table[] = {{1, 8192}, {2, 4096}, {3, 2048}, {4, 2048}, {5, 1024}, {8, 1024}, {9, 512}, {16, 512}};
    std::vector<TBufferedFile*> files;
    int row = 0;
    for (int i = 1; i <= 16; ++i) {
        std::string name = "f";
        name += std::to_string(i);
        TBufferedFile* f = BufFOpen(Path(name.c_str()).c_str(), "w");
        ASSERT_NE(f, nullptr) << i;
        files.push_back(f);
        EXPECT_EQ(FilePool.OpenCount, i);
        if (table[row].Open != i)
            continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(FilePool.ShareSize, table[row].Share);
        for (int k = 0; k < i; ++k)
            EXPECT_EQ(files[k]->ShareOffset, k * table[row].Share);
        ++row;
    }
    EXPECT_EQ(BufFOpen(Path("f17").c_str(), "w"), nullptr);
    EXPECT_EQ(BufFClose(files[0]), 0);
    EXPECT_EQ(FilePool.OpenCount, 15);
    EXPECT_EQ(files[1]->ShareOffset, 0u); // divided anew in slot order
    EXPECT_EQ(BufFCloseAll(), 15);
}

TEST_F(BufFileTest, OpenModes) {
    WriteRaw("old.txt", "old\r\n");
    EXPECT_EQ(BufFOpen(Path("missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(BufFOpen(Path("missing.txt").c_str(), "r+"), nullptr);
    EXPECT_EQ(BufFOpen(Path("old.txt").c_str(), "x"), nullptr);
    EXPECT_EQ(FilePool.OpenCount, 0);

    TBufferedFile* f = BufFOpen(Path("old.txt").c_str(), "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BufFPutS("new\n", f), 0);
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("old.txt"), "old\r\nnew\r\n");

    f = BufFOpen(Path("created.txt").c_str(), "A+b"); // appends, creating it; binary
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BufFPutS("x\n", f), 0);
    EXPECT_EQ(BufFSeek(f, 0, 0), 0);
    EXPECT_EQ(BufFGetC(f), 'x');
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("created.txt"), "x\n");

    f = BufFOpen(Path("old.txt").c_str(), "W+"); // empties
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BufFGetC(f), -1);
    EXPECT_EQ(BufFPrintf(f, "%s=%d\n", "n", 42), 5);
    EXPECT_EQ(BufFSeek(f, 0, 0), 0);
    char line[32];
    EXPECT_STREQ(BufFGetS(line, sizeof line, f), "n=42\n");
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("old.txt"), "n=42\r\n");

    f = BufFOpen(Path("old.txt").c_str(), "rb"); // binary keeps the CR
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(BufFGetS(line, sizeof line, f), "n=42\r\n");
}

TEST_F(BufFileTest, TextLinesOnDiskAndBack) {
    TBufferedFile* f = BufFOpen(Path("t.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(BufFPutS("a\nb\n", f), 0);
    EXPECT_EQ(BufFPutC('\n', f), '\n');
    EXPECT_EQ(BufFWrite("c\n", 1, 2, f), 2u); // no CR added
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("t.txt"), "a\r\nb\r\n\r\nc\n");

    f = BufFOpen(Path("t.txt").c_str(), "r");
    char line[64];
    const char* expected[] = {"a\n", "b\n", "\n", "c\n"};
    for (const char* e : expected)
        EXPECT_STREQ(BufFGetS(line, sizeof line, f), e);
    EXPECT_EQ(BufFGetS(line, sizeof line, f), nullptr);
    EXPECT_EQ(f->PushedChar, -1);
}

TEST_F(BufFileTest, LinesLongerThanTheBufferContinue) {
    WriteRaw("l.txt", "abcdef\r\n");
    TBufferedFile* f = BufFOpen(Path("l.txt").c_str(), "r");
    char line[8];
    EXPECT_STREQ(BufFGetS(line, 5, f), "abc"); // n - 2 characters
    EXPECT_EQ(f->PushedChar, 'c');
    EXPECT_STREQ(BufFGetS(line, 5, f), "def");
    EXPECT_STREQ(BufFGetS(line, 5, f), "\n");
    EXPECT_STREQ(BufFGetS(line, 1, f), "");
}

TEST_F(BufFileTest, ReadCountsBytesAndReadAheadBlocksWriting) {
    WriteRaw("d.bin", std::string(100, 'x'));
    TBufferedFile* f = BufFOpen(Path("d.bin").c_str(), "r+b");
    char buffer[200];
    EXPECT_EQ(BufFRead(buffer, 4, 3, f), 12u);
    EXPECT_EQ(BufFRead(buffer, 1, 200, f), 88u);

    EXPECT_EQ(BufFSeek(f, 1, 0), 0);
    EXPECT_EQ(BufFGetC(f), 'x');
    EXPECT_EQ(f->Unread, 98u);
    EXPECT_EQ(BufFWrite("y", 1, 1, f), 0u);
    EXPECT_EQ(BufFPutC('y', f), -1);
    EXPECT_EQ(BufFSeek(f, 0, 1), 0); // relative to what was read: position 2
    EXPECT_EQ(BufFPutC('y', f), 'y');
    EXPECT_EQ(BufFTell(f), 3);
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("d.bin"), "xxy" + std::string(97, 'x'));
}

TEST_F(BufFileTest, EndOfFileTestKeepsTheCharacter) {
    WriteRaw("empty.txt", "");
    WriteRaw("one.txt", "q");
    TBufferedFile* empty = BufFOpen(Path("empty.txt").c_str(), "r");
    TBufferedFile* one = BufFOpen(Path("one.txt").c_str(), "r");
    EXPECT_EQ(BufFEof(empty), 1);
    EXPECT_EQ(BufFEof(one), 0);
    EXPECT_EQ(BufFGetC(one), 'q');
    EXPECT_EQ(BufFEof(one), 1);
}

TEST_F(BufFileTest, PushedBackCharacterIsNeverLostOrStale) {
    WriteRaw("p.bin", "ab\ncd\n");
    TBufferedFile* f = BufFOpen(Path("p.bin").c_str(), "rb");
    EXPECT_EQ(BufFGetC(f), 'a');
    EXPECT_EQ(BufFTell(f), 1);
    EXPECT_EQ(BufUngetC('a', f), 'a');
    EXPECT_EQ(BufFTell(f), 0); // counts as not yet read
    // Opening another file flushes and re-divides every share: the pushed character stays.
    TBufferedFile* other = BufFOpen(Path("other.txt").c_str(), "w");
    ASSERT_NE(other, nullptr);
    char two[2];
    EXPECT_EQ(BufFRead(two, 1, 2, f), 2u); // read delivers it first
    EXPECT_EQ(std::string(two, 2), "ab");

    // A seek makes a pushed character stale: the file's own bytes follow the new position.
    EXPECT_EQ(BufUngetC('Z', f), 'Z');
    EXPECT_EQ(BufFSeek(f, 4, 0), 0);
    EXPECT_EQ(BufFGetC(f), 'd');
    // Relative to where the caller stands, which is before the pushed character.
    EXPECT_EQ(BufUngetC('d', f), 'd');
    EXPECT_EQ(BufFSeek(f, 0, 1), 0);
    EXPECT_EQ(BufFGetC(f), 'd');

    // A line end given back still ends its line: the next line is not run into it.
    EXPECT_EQ(BufFGetC(f), '\n');
    EXPECT_EQ(BufFSeek(f, 2, 0), 0);
    EXPECT_EQ(BufFGetC(f), '\n');
    BufUngetC('\n', f);
    char line[16];
    EXPECT_STREQ(BufFGetS(line, sizeof line, f), "\n");
    EXPECT_STREQ(BufFGetS(line, sizeof line, f), "cd\n");
}

TEST_F(BufFileTest, PushedBackCarriageReturnIsKeptInTextMode) {
    WriteRaw("cr.txt", "ab\r\n");
    TBufferedFile* f = BufFOpen(Path("cr.txt").c_str(), "r");
    BufUngetC('\r', f);
    char line[16];
    EXPECT_STREQ(BufFGetS(line, sizeof line, f), "\rab\n");
}

TEST_F(BufFileTest, TellInTextModeCountsAPushedCharacterAsUnread) {
    WriteRaw("t.txt", "a\r\nb");
    TBufferedFile* f = BufFOpen(Path("t.txt").c_str(), "r");
    EXPECT_EQ(BufFGetC(f), 'a');
    EXPECT_EQ(BufFGetC(f), '\n');
    BufUngetC('\n', f);
    long position = BufFTell(f);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(BufFSeek(f, position, 0), 0);
    EXPECT_EQ(BufFGetC(f), '\n');
    EXPECT_EQ(BufFGetC(f), 'b');
}

TEST_F(BufFileTest, LargeTransfersGoAroundTheShare) {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += static_cast<char>('a' + i % 26);
    TBufferedFile* small = BufFOpen(Path("small.bin").c_str(), "wb");
    TBufferedFile* f = BufFOpen(Path("big.bin").c_str(), "w+b"); // shares of 4096
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(BufFWrite(big.data() + i * 4000, 1, 4000, f), 4000u); // below the share: buffered
        EXPECT_EQ(BufFPutC('0' + i, small), '0' + i);
    }
    EXPECT_EQ(BufFSeek(f, 0, 0), 0);
    std::string back(20000, '\0');
    EXPECT_EQ(BufFRead(back.data(), 1, 10, f), 10u);
    EXPECT_EQ(BufFRead(back.data() + 10, 1, 19990, f), 19990u); // above the share: direct
    EXPECT_EQ(back, big);
    EXPECT_EQ(BufFCloseAll(), 2);
    EXPECT_EQ(ReadRaw("small.bin"), "01234");
    EXPECT_EQ(ReadRaw("big.bin"), big);
}

TEST_F(BufFileTest, PrintfOutputIsNotCutAtTheSharedBuffer) {
    TBufferedFile* f = BufFOpen(Path("p.txt").c_str(), "w");
    std::string text(20000, 'p');
    EXPECT_EQ(BufFPrintf(f, "%s\n", text.c_str()), 20001);
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("p.txt"), text + "\r\n");
}

TEST_F(BufFileTest, FailedCloseStillFreesTheSlotAndTheCount) {
    TBufferedFile* a = BufFOpen(Path("a.txt").c_str(), "w");
    TBufferedFile* b = BufFOpen(Path("b.txt").c_str(), "w");
    int osHandle = BufFileNo(b);
    DefaultBufFileOsCalls().Close(osHandle); // closed behind the layer's back
    EXPECT_EQ(BufFClose(b), -1);
    EXPECT_EQ(FilePool.OpenCount, 1);
    EXPECT_EQ(FilePool.ShareSize, 8192u);
    EXPECT_EQ(b->Mode, 0);
    EXPECT_EQ(BufFClose(b), -1); // a freed slot is no longer a file
    EXPECT_EQ(FilePool.OpenCount, 1);
    EXPECT_EQ(BufFClose(a), 0);
    EXPECT_EQ(FilePool.OpenCount, 0);
}

// A disk that takes at most `Room` more bytes, then refuses; it counts the write calls.
struct TLimitedDisk {
    static inline int Room = 0;
    static inline int Calls = 0;
    static inline TBufFileOsCalls Real{};
    static int Write(int handle, const void* data, unsigned n) {
        ++Calls;
        unsigned take = n < static_cast<unsigned>(Room) ? n : static_cast<unsigned>(Room);
        if (take == 0)
            return -1;
        int written = Real.Write(handle, data, take);
        Room -= written;
        return written;
    }
    TLimitedDisk(int room) {
        Room = room;
        Calls = 0;
        Real = DefaultBufFileOsCalls();
        TBufFileOsCalls calls = Real;
        calls.Write = Write;
        SetBufFileOsCalls(calls);
    }
    ~TLimitedDisk() { SetBufFileOsCalls(Real); }
};

TEST_F(BufFileTest, ShortWritesReportWhatWasTakenAndLoseNothing) {
    std::string data(3000, 'd');
    TBufferedFile* keep = BufFOpen(Path("keep.bin").c_str(), "wb");
    TBufferedFile* f = BufFOpen(Path("s.bin").c_str(), "wb"); // shares of 4096
    {
        TLimitedDisk disk(1000);
        EXPECT_EQ(BufFWrite(data.data(), 1, 3000, f), 3000u); // buffered
        // 1096 fill the share; the disk takes 1000 of the 4096, which makes room for 1000 more.
        EXPECT_EQ(BufFWrite(data.data(), 1, 3000, f), 2096u);
        EXPECT_EQ(f->Pending, 4096u);
        EXPECT_EQ(BufFPutS("more", f), -1);
        EXPECT_EQ(BufFSeek(f, 0, 1), 1);
        EXPECT_EQ(BufFTell(f), -1);
        EXPECT_EQ(BufFOpen(Path("third.bin").c_str(), "wb"), nullptr); // cannot flush
        EXPECT_EQ(FilePool.OpenCount, 2);
        // The other file closes, but the full share keeps its place while it cannot be written.
        EXPECT_EQ(BufFClose(keep), 0);
        EXPECT_EQ(FilePool.OpenCount, 1);
        EXPECT_EQ(f->Pending, 4096u);
    }
    // Room again: everything accepted reaches the disk.
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("s.bin").size(), 5096u);
}

TEST_F(BufFileTest, DataLeftUnwrittenAtCloseIsReported) {
    TBufferedFile* f = BufFOpen(Path("u.bin").c_str(), "wb");
    EXPECT_EQ(BufFPutS("abc", f), 0);
    {
        TLimitedDisk disk(0);
        EXPECT_EQ(BufFClose(f), -1);
    }
    EXPECT_EQ(FilePool.OpenCount, 0);
}

TEST_F(BufFileTest, DamagedGuardWordsAreReported) {
    TBufferedFile* f = BufFOpen(Path("g.txt").c_str(), "w");
    ScriptedMessageBoxes boxes;
    EXPECT_EQ(BufFPutC('x', f), 'x');
    EXPECT_TRUE(boxes.Shown().empty());
    FilePool.CommonBuffer[4 + BUF_FILE_POOL_SIZE] = '!';
    EXPECT_EQ(BufFPutC('y', f), 'y'); // the result stands
    FilePool.CommonBuffer[4 + BUF_FILE_POOL_SIZE] = 'W';
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].Text, "QRN File buffer overflow");
    EXPECT_EQ(boxes.Shown()[0].Caption, "MEMORY ERROR");
    EXPECT_EQ(boxes.Shown()[0].Type, 0x1010u);
}

// A file with a buffer of its own holds the same bytes as one on its share, written in fewer calls,
// whatever mix of writers fills it and however the shares of the others move meanwhile.
TEST_F(BufFileTest, OwnBufferWritesTheSameBytesInFewerCalls) {
    int calls[2] = {};
    for (int own = 0; own < 2; ++own) {
        SCOPED_TRACE(own);
        const char* name = own ? "own.txt" : "share.txt";
        TBufferedFile* other = BufFOpen(Path("other.txt").c_str(), "w");
        TBufferedFile* f = BufFOpen(Path(name).c_str(), "w");
        if (own) {
            ASSERT_EQ(BufFPutS("head\n", f), 0); // pending bytes go first
            ASSERT_EQ(BufFSetBuffer(f, 65536), 0);
        } else {
            ASSERT_EQ(BufFPutS("head\n", f), 0);
        }
        TLimitedDisk counted(1 << 30);
        for (int row = 0; row < 4000; ++row) {
            ASSERT_EQ(BufFPutS("<tr>\n", f), 0);
            ASSERT_EQ(BufFPrintf(f, "<td>%d</td>\n", row), 11 + (row > 9) + (row > 99) + (row > 999));
            size_t room = 0;
            char* out = BufFWriteRoom(f, 8, &room);
            ASSERT_NE(out, nullptr);
            ASSERT_GE(room, 8u);
            std::memcpy(out, "<td/>\r\n", 7);
            BufFCommit(f, 7);
            ASSERT_EQ(BufFPutC('\n', f), '\n');
            ASSERT_EQ(BufFWrite("</tr>", 1, 5, f), 5u);
            if (row % 1000 == 500) { // the shares are divided anew
                ASSERT_EQ(BufFClose(other), 0);
                other = BufFOpen(Path("other.txt").c_str(), "a");
            }
        }
        EXPECT_EQ(BufFClose(f), 0);
        calls[own] = TLimitedDisk::Calls;
        BufFClose(other);
    }
    EXPECT_EQ(ReadRaw("own.txt"), ReadRaw("share.txt"));
    EXPECT_GT(ReadRaw("own.txt").size(), 100000u);
    EXPECT_LT(calls[1] * 5, calls[0]);
}

// A literal put straight into the buffer is BufFPutS to the byte and the return code: in text and binary
// mode, on a share and in a buffer of its own, and when the disk fills up part way.
TEST_F(BufFileTest, FixedTextsWriteWhatBufFPutSWrites) {
    for (const char* mode : {"w", "wb"}) {
        for (size_t own : {size_t(0), size_t(512)}) {
            for (int room : {1 << 30, 3000}) {
                SCOPED_TRACE(testing::Message() << mode << " own " << own << " disk " << room);
                std::vector<int> results[2];
                for (int fixed = 0; fixed < 2; ++fixed) {
                    TBufferedFile* f = BufFOpen(Path(fixed ? "fixed" : "puts").c_str(), mode);
                    ASSERT_EQ(BufFSetBuffer(f, own), 0);
                    TLimitedDisk disk(room);
                    for (int row = 0; row < 400; ++row) {
                        results[fixed].push_back(fixed ? BufFPutFixed("<tr>\n", f) : BufFPutS("<tr>\n", f));
                        results[fixed].push_back(fixed ? BufFPutFixed("\n", f) : BufFPutS("\n", f));
                        results[fixed].push_back(fixed ? BufFPutFixed("<tr bgcolor='#EEEEEE'>\n", f)
                                                       : BufFPutS("<tr bgcolor='#EEEEEE'>\n", f));
                        results[fixed].push_back(fixed ? BufFPutFixed("</td>", f) : BufFPutS("</td>", f));
                    }
                    results[fixed].push_back(BufFClose(f));
                }
                EXPECT_EQ(results[1], results[0]);
                EXPECT_EQ(ReadRaw("fixed"), ReadRaw("puts"));
                EXPECT_EQ(ReadRaw("fixed").size(), room == 3000 ? 3000u : (mode[1] ? 13600u : 14800u));
            }
        }
    }
    EXPECT_EQ(BufFPutFixed("x", nullptr), -1);
}

TEST_F(BufFileTest, WriteRoomOnlyWhereItCanBeMade) {
    TBufferedFile* f = BufFOpen(Path("r.bin").c_str(), "w+b");
    size_t room = 0;
    EXPECT_EQ(BufFSetBuffer(f, 100), -1); // too small to be a buffer
    EXPECT_EQ(BufFSetBuffer(nullptr, 4096), -1);
    ASSERT_EQ(BufFSetBuffer(f, 1000), 0);
    EXPECT_EQ(BufFWriteRoom(f, 1001, &room), nullptr); // more than the buffer holds
    ASSERT_NE(BufFWriteRoom(f, 1000, &room), nullptr);
    EXPECT_EQ(room, 1000u);
    std::string data(1000, 'x');
    ASSERT_EQ(BufFWrite(data.data(), 1, 900, f), 900u);
    {
        TLimitedDisk disk(0);
        EXPECT_EQ(BufFWriteRoom(f, 101, &room), nullptr); // the pending bytes cannot be written
        ASSERT_NE(BufFWriteRoom(f, 100, &room), nullptr);
        EXPECT_EQ(room, 100u);
        EXPECT_EQ(BufFSetBuffer(f, 0), -1); // nor can the file go back to its share
        EXPECT_EQ(f->Pending, 900u);
    }
    EXPECT_EQ(BufFSeek(f, 0, 0), 0);
    char back[10];
    EXPECT_EQ(BufFRead(back, 1, 10, f), 10u);
    EXPECT_EQ(BufFWriteRoom(f, 1, &room), nullptr); // read-ahead is waiting
    EXPECT_EQ(BufFSetBuffer(f, 0), 0);
    EXPECT_EQ(BufFClose(f), 0);
    EXPECT_EQ(ReadRaw("r.bin"), std::string(900, 'x'));
    EXPECT_EQ(BufFWriteRoom(f, 1, &room), nullptr); // closed
}

// Random reads, writes, seeks and push-backs on three files, with a fourth file opened and closed now
// and then so that the shares move and the third file now and then on a buffer of its own, checked
// against plain strings.
TEST_F(BufFileTest, MixedOperationsAgreeWithAPlainModel) {
    std::mt19937 random(20111223);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    struct TModel {
        TBufferedFile* File = nullptr;
        std::string Content;
        size_t Position = 0;
        bool Reading = false; // the last operation was a read: another may follow without a seek
    };
    TModel models[3];
    const char* names[3] = {"m0.bin", "m1.bin", "m2.bin"};
    for (int i = 0; i < 3; ++i) {
        models[i].File = BufFOpen(Path(names[i]).c_str(), "w+b");
        ASSERT_NE(models[i].File, nullptr);
    }
    TBufferedFile* extra = nullptr;
    std::string chunk;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        TModel& m = models[below(3)];
        size_t size = below(10) == 0 ? 1 + below(9000) : 1 + below(300);
        switch (below(6)) {
        case 0: { // write somewhere within the file
            size_t at = below(m.Content.size() + 1);
            ASSERT_EQ(BufFSeek(m.File, static_cast<long>(at), 0), 0);
            chunk.assign(size, '\0');
            for (char& c : chunk)
                c = static_cast<char>(random());
            ASSERT_EQ(BufFWrite(chunk.data(), 1, size, m.File), size);
            m.Content.replace(at, std::min(size, m.Content.size() - at), chunk);
            m.Position = at + size;
            m.Reading = false;
            break;
        }
        case 1:
        case 2: { // read, continuing a read or from a new place
            if (!m.Reading || below(2) == 0) {
                m.Position = below(m.Content.size() + 1);
                ASSERT_EQ(BufFSeek(m.File, static_cast<long>(m.Position), 0), 0);
            }
            chunk.assign(size, '\0');
            size_t expected = std::min(size, m.Content.size() - m.Position);
            ASSERT_EQ(BufFRead(chunk.data(), 1, size, m.File), expected);
            ASSERT_EQ(chunk.substr(0, expected), m.Content.substr(m.Position, expected));
            m.Position += expected;
            m.Reading = true;
            break;
        }
        case 3: { // one character, given back and read again
            if (!m.Reading) {
                ASSERT_EQ(BufFSeek(m.File, static_cast<long>(m.Position), 0), 0);
            }
            m.Reading = true;
            int c = BufFGetC(m.File);
            if (m.Position == m.Content.size()) {
                ASSERT_EQ(c, -1);
                break;
            }
            ASSERT_EQ(c, static_cast<unsigned char>(m.Content[m.Position]));
            BufUngetC(c, m.File);
            ASSERT_EQ(BufFTell(m.File), static_cast<long>(m.Position));
            if (below(2) == 0) {
                ASSERT_EQ(BufFGetC(m.File), c);
            } else {
                ASSERT_EQ(BufFSeek(m.File, 1, 1), 0); // from before the given-back character
            }
            ++m.Position;
            m.Reading = false;
            break;
        }
        case 4:
            ASSERT_EQ(BufFTell(m.File), static_cast<long>(m.Position));
            m.Reading = false;
            break;
        case 5: // the shares move, and the third file changes between its share and a buffer of its own
            ASSERT_EQ(BufFSetBuffer(models[2].File, models[2].File->OwnBuffer ? 0 : 700), 0);
            if (extra) {
                ASSERT_EQ(BufFClose(extra), 0);
                extra = nullptr;
            } else {
                extra = BufFOpen(Path("extra.bin").c_str(), "ab");
                ASSERT_NE(extra, nullptr);
                ASSERT_EQ(BufFPutC('e', extra), 'e');
            }
            break;
        }
    }
    BufFCloseAll();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ReadRaw(names[i]) == models[i].Content) << names[i];
}

} // namespace
