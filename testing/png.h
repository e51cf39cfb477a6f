// Minimal PNG writer (stored deflate blocks): enough for screenshots that people and tests look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `rgb` holds width*height pixels, 3 bytes each (R, G, B), rows from the top.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
