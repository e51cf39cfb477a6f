// The upload formats of reports/uploads/ as their wizards read them: the file's lines as the shared line
// reader gives them (split at CR LF, LF or CR; datalines_fuzz holds the reader to that, and a file is
// not written here for every input), a line holding a NUL refused whole as the wizards refuse it, and
// each line through the format's reader.  The low four bits of byte 1 pick the format: 0 customers, 1
// purchase orders (the accounting import), 2 the extruder log, 3 the formulation dat file, 4 the diet file, 5
// the Genius export, 6 the NIR export, 7 the raw material list for production, 8 the raw material
// specifications; 9 to 15 take each line through the field splitters into a buffer of 1 to 16 bytes (the high
// four bits plus one) and through the number readers.  Aborts when a refused or skipped line has no reason, a
// passed or read line has one, or the fields of a line do not come to an end.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_seams.h"
#include "uploadformats.h"

using namespace report;

namespace {

void Fail(const char* what, const std::string& line) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, line.c_str());
    std::abort();
}

void CheckVerdict(const TLineVerdict& verdict, const std::string& line) {
    const bool listed = verdict.Outcome == TLineOutcome::Refused || verdict.Outcome == TLineOutcome::Skipped;
    if (listed == verdict.Why.empty())
        Fail(listed ? "a line is listed without a reason" : "a line read or passed has a reason", line);
}

// Taking fields one after another comes to the end of the line: a line of n bytes has at most n + 1.
void CheckFieldsEnd(const std::string& line) {
    TCsvFields fields(line);
    for (size_t taken = 0; !fields.AtEnd(); ++taken) {
        if (taken > line.size() + 1)
            Fail("the fields of a line do not end", line);
        fields.NextText();
    }
}

// The splitters into a buffer of exactly `capacity` bytes, field after field as the readers take them,
// and from before the line and past its end: the sanitizer sees a byte written outside the buffer.
void SplitEverywhere(const std::string& line, int capacity) {
    std::unique_ptr<char[]> field(new char[capacity]);
    const int length = static_cast<int>(line.size());
    for (int (*split)(char*, const char*, int, int) : {SplitCsvField, SplitAtPoint}) {
        for (int start : {-1, length, length + 1})
            if (split(field.get(), line.c_str(), start, capacity) != length || field[0] != '\0')
                Fail("a field outside its line is not empty", line);
        for (int start = 0; start <= length;) {
            int stop = split(field.get(), line.c_str(), start, capacity);
            if (stop < start || stop > length)
                Fail("a field stops outside its line", line);
            TrimTextField(field.get());
            start = stop + 1;
        }
    }
    double number = 0;
    long whole = 0;
    FileNumber(line, number);
    FileWholeNumber(line, whole);
    FileDisplayedNumber(line, number);
}

// The database's REPLACE of the letter F, as the Genius upload asks it, and its cut to 127 characters.
std::string WithoutLetterF(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != 'F')
            result += c;
    return result.substr(0, 127);
}

TLineVerdict ReadLine(int format, const std::string& line, long& previousRun) {
    switch (format) {
    case 0: {
        TCustomerLine customer;
        return ReadCustomerLine(line, customer);
    }
    case 1: {
        TPoLine po;
        return ReadPoLine(line, po);
    }
    case 2: {
        TExtruderReading reading;
        return ReadExtruderLine(line, reading);
    }
    case 3:
        switch (DatLineKind(line)) {
        case 2: {
            TDatProduct product;
            return ReadDatProductLine(line, product);
        }
        case 3: {
            TDatBatch batch;
            return ReadDatBatchLine(line, batch);
        }
        case 4: {
            TDatIngredient ingredient;
            return ReadDatRecipeLine(line, ingredient);
        }
        case 5: {
            TDatSpec spec;
            return ReadDatSpecLine(line, spec);
        }
        default:
            return TLineVerdict::Pass();
        }
    case 4: {
        TDietLine diet;
        return ReadDietLine(line, diet);
    }
    case 5: {
        if (IsGeniusHeading(line))
            return TLineVerdict::Pass();
        TGeniusLine genius;
        TLineVerdict verdict = ReadGeniusLine(line, previousRun, WithoutLetterF, genius);
        if (genius.RunRead && genius.Run > 0)
            previousRun = genius.Run;
        return verdict;
    }
    case 6: {
        TNirLine nir;
        return ReadNirLine(line, nir);
    }
    case 7: {
        TRawListLine item;
        return ReadRawListLine(line, item);
    }
    default: {
        TRawSpecLine spec;
        return ReadRawSpecLine(line, spec);
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 1)
        return 0;
    const int format = data[0] & 15;
    const int capacity = (data[0] >> 4) + 1;
    const char* at = reinterpret_cast<const char*>(data + 1);
    const char* const end = reinterpret_cast<const char*>(data + size);
    long previousRun = 0;
    while (at < end) {
        const char* stop = at;
        while (stop < end && *stop != '\r' && *stop != '\n')
            ++stop;
        std::string line(at, stop);
        at = stop < end && *stop == '\r' && stop + 1 < end && stop[1] == '\n' ? stop + 2 : stop + 1;
        if (line.find('\0') != std::string::npos)
            continue;
        // The wizards hand every line on with an LF, whatever ended it in the file.
        line += '\n';
        CheckFieldsEnd(line);
        if (format >= 9)
            SplitEverywhere(line, capacity);
        else
            CheckVerdict(ReadLine(format, line, previousRun), line);
    }
    return 0;
}
