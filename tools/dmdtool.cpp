// dmdtool: writes a data-model file ("korvel.dmd") from a readable text description of the model.
//
//   dmdtool <model.txt> <korvel.dmd>
//
// The text form is described in modeltext.h.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "modeltext.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: dmdtool <model.txt> <korvel.dmd>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string bytes, error;
    if (!ModelTextToDmd(text.str(), argv[1], &bytes, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << argv[2] << ": cannot write\n";
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
