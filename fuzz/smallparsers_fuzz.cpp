// The small readers of typed and stored texts: money, whole and decimal numbers (the production year of
// the traceability report is a typed whole number), colours, a picture's frame rectangle, and a
// parameter's text converted for its SQL type.  Byte 1 picks the reader (and, for parameters, the type),
// byte 2 a size; the rest is the text.  Aborts when a whole number read is not the text's value.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "colours.h"
#include "formoptions.h"
#include "fuzz_seams.h"
#include "numbers.h"
#include "sqlparamconvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallFuzzSeams();
    if (size < 2)
        return 0;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    const char* c = text.c_str();
    switch (data[0] % 5) {
    case 0: {
        ParseMoney(c);
        StripMoneyChars(c);
        DecimalTextToReal(c);
        double real = 0;
        TypedNumber(c, real);
        break;
    }
    case 1: {
        long whole = 0;
        double real = 0;
        if (TypedWholeNumber(c, whole) && (!TypedNumber(c, real) || std::fabs(real - whole) >= 1)) {
            std::fprintf(stderr, "whole number %ld from [%s] is not its value\n", whole, c);
            std::abort();
        }
        break;
    }
    case 2:
        ParseColour(c);
        break;
    case 3: {
        int x = 0, y = 0, cx = 0, cy = 0;
        ParsePictureRect(c, &x, &y, &cx, &cy);
        break;
    }
    default: {
        static const int types[] = {SQL_CHAR,     SQL_VARCHAR,   SQL_LONGVARCHAR, SQL_WCHAR,
                                    SQL_WVARCHAR, SQL_INTEGER,   SQL_SMALLINT,    SQL_BIGINT,
                                    SQL_DECIMAL,  SQL_NUMERIC,   SQL_REAL,        SQL_FLOAT,
                                    SQL_DOUBLE,   SQL_TYPE_DATE, SQL_TYPE_TIME,   SQL_TYPE_TIMESTAMP,
                                    SQL_BIT,      SQL_TINYINT,   SQL_BINARY,      SQL_VARBINARY};
        int type = types[(data[0] / 5) % (sizeof types / sizeof types[0])];
        TParamConversion out;
        std::u16string wide;
        if (!ConvertParamText(type, data[1] % 40, data[1] / 40, text, &out, &wide, data[0] & 0x80))
            out.Reason(text);
        break;
    }
    }
    return 0;
}
