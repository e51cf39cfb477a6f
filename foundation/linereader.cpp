#include "linereader.h"

#include <algorithm>
#include <atomic>

namespace {

// Large enough that a load of a big dump reads in few calls.
constexpr size_t READ_BUFFER = 1 << 18;

// Where an armed fault makes reading fail, in bytes from the start of a file; -1 when disarmed.
std::atomic<long long> faultAt{-1};

} // namespace

void korvel::LineReaderFaultArm(long long bytes) {
    faultAt = bytes < 0 ? -1 : bytes;
}

korvel::TLineReader::TLineReader() = default;

korvel::TLineReader::~TLineReader() {
    Close();
}

bool korvel::TLineReader::Open(const char* path) {
    Close();
    file_ = path ? std::fopen(path, "rb") : nullptr;
    if (!file_)
        return false;
    if (!buffer_)
        buffer_.reset(new char[READ_BUFFER]);
    at_ = end_ = 0;
    skipLf_ = failed_ = false;
    number_ = 0;
    filled_ = 0;
    return true;
}

void korvel::TLineReader::Close() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

bool korvel::TLineReader::Fill() {
    at_ = end_ = 0;
    if (!file_ || failed_)
        return false;
    size_t wanted = READ_BUFFER;
    const long long fault = faultAt.load(std::memory_order_relaxed);
    if (fault >= 0) {
        if (filled_ >= fault) {
            failed_ = true;
            return false;
        }
        wanted = static_cast<size_t>(std::min<long long>(fault - filled_, static_cast<long long>(wanted)));
    }
    end_ = std::fread(buffer_.get(), 1, wanted, file_);
    filled_ += static_cast<long long>(end_);
    if (end_ == 0 && std::ferror(file_))
        failed_ = true;
    return end_ > 0;
}

korvel::TLineKind korvel::TLineReader::Next(std::string& line) {
    line.clear();
    bool any = false, nul = false, tooLong = false;
    for (;;) {
        if (at_ == end_ && !Fill()) {
            if (failed_)
                return TLineKind::Failed;
            if (!any)
                return TLineKind::End;
            break; // the last line, without an end
        }
        if (skipLf_) {
            skipLf_ = false;
            if (buffer_[at_] == '\n' && ++at_ == end_)
                continue;
        }
        const char* start = buffer_.get() + at_;
        const char* stop = buffer_.get() + end_;
        const char* p = start;
        while (p < stop && *p != '\n' && *p != '\r' && *p != '\0')
            ++p;
        any = true;
        const size_t n = static_cast<size_t>(p - start) + (p < stop && *p == '\0');
        // A line that would pass the limit is given up before its text grows past it; its memory goes back
        // now, not when the caller's text goes.
        if (!tooLong && limit_ && line.size() + n > limit_) {
            tooLong = true;
            std::string().swap(line);
        }
        if (!tooLong)
            line.append(start, n);
        at_ = static_cast<size_t>(p - buffer_.get());
        if (p == stop)
            continue;
        ++at_;
        if (*p == '\0') {
            nul = true;
            continue;
        }
        if (*p == '\r') {
            if (at_ < end_) {
                if (buffer_[at_] == '\n')
                    ++at_;
            } else {
                skipLf_ = true;
            }
        }
        break;
    }
    // A file saved as UTF-8 by Notepad or a spreadsheet begins with a byte-order mark: it is no part of
    // the first line's text, and kept it would change the first key, heading or statement.
    if (number_ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    ++number_;
    if (tooLong)
        return TLineKind::TooLong;
    return nul ? TLineKind::NulLine : TLineKind::Line;
}

std::string korvel::NulLineText(long number) {
    return "line " + std::to_string(number) + " holds a NUL byte";
}
