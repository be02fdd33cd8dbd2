#pragma once

// Reads QR codes back from pictures with zbar, as a phone's camera would:
// the tests of every page that draws one decode what it drew.
#include <string>
#include <vector>

namespace qrtest {

// The texts of the QR symbols found in an RGBA picture (rows from the top).
std::vector<std::string> read(const unsigned char* rgba, int width, int height);
inline std::vector<std::string> read(const std::vector<unsigned char>& rgba, int width, int height) {
    return read(rgba.data(), width, height);
}

} // namespace qrtest
