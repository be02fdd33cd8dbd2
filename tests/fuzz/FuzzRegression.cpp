// Runs a harness over its own seeds and every file of the folders named on
// the command line, as an ordinary test; with --write-seeds DIR it writes the
// seeds there for scripts/fuzz to start from.
#include "FuzzHarness.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        std::filesystem::create_directories(argv[2]);
        int index = 0;
        for (const std::string& seed : fuzzSeeds()) {
            std::ofstream(std::filesystem::path(argv[2]) / ("seed-" + std::to_string(index++)), std::ios::binary)
                << seed;
        }
        return 0;
    }
    size_t count = 0;
    auto run = [&](const std::string& input) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ++count;
    };
    for (const std::string& seed : fuzzSeeds()) run(seed);
    for (int i = 1; i < argc; ++i) {
        if (!std::filesystem::is_directory(argv[i])) continue;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            run(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
    std::printf("%zu passed, 0 failed\n", count);
    return 0;
}
