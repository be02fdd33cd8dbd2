#pragma once
// One harness per parser of outside input. Each file defines both functions;
// FuzzRegression.cpp runs them as an ordinary test over the harness's
// regression inputs, scripts/fuzz links the same file with libFuzzer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Feeds one input to the parser. Every input must come back: a crash, an
// exception that escapes or a sanitizer report is a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Inputs the harness builds itself: valid examples to start from, and the
// hostile ones that binary formats would need a committed file for.
std::vector<std::string> fuzzSeeds();

inline std::string fuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
