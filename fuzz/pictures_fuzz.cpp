// Date and time pictures and the date texts around them.  The input is a picture and a text on two lines,
// the first byte choosing a buffer size: every parse, format and conversion that takes outside text runs on
// them, and a buffer of exactly the stated size catches a write past its end.
#include <cstring>
#include <string>
#include <vector>

#include "dates.h"
#include "fuzz_seams.h"
#include "pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    size_t bufferSize = 1 + data[0] % 64;
    std::string input = FuzzText(data + 1, size - 1);
    size_t newline = input.find('\n');
    std::string picture = input.substr(0, newline);
    std::string text = newline == std::string::npos ? "" : input.substr(newline + 1);
    const char* p = picture.c_str();
    const char* t = text.c_str();

    int year, month, day, hour, minute, second;
    int parsed = ParseDateByPicture(t, p, year, month, day, hour, minute, second);
    std::vector<char> buffer(bufferSize);
    if (parsed)
        FormatDateByPicture(buffer.data(), buffer.size(), p, year, month, day, hour, minute, second);
    FormatDateByPicture(buffer.data(), buffer.size(), p, 2024, 2, 29, 23, 59, 58);

    TSystemTime record{};
    ParseDateToSystemTime(t, p, &record);
    IsoToSystemTime(t, &record);
    SystemTimeToIso(&record, IsoTimestampParts);
    FormatSystemTime(&record, p);

    FormatIsoDate(t, p);
    FormatIsoTime(t, p);
    FormatIsoTimestamp(t, p);
    (void)UserDateToIso(t, p);
    (void)UserTimeToIso(t, p);
    (void)UserTimestampToIso(t, p);

    DisplayDateToIso(t);
    IsoToDisplayDate(t);
    AddToIsoDate(t, static_cast<int8_t>(data[0]), data[0] % 13, data[0] % 3);
    if (size >= 13) {
        // Any amounts, as an expression's ADDTODATE may pass: the input's last twelve bytes.
        int32_t amounts[3];
        std::memcpy(amounts, data + size - 12, sizeof amounts);
        AddToIsoDate(t, amounts[0], amounts[1], amounts[2]);
    }
    DatePictureToPickerFormat(p);
    FormatToday(buffer.data(), buffer.size(), p);
    return 0;
}
