// libFuzzer builds only: ZERVA_FUZZ_SEEDS=DIR makes the harness write its
// own seeds there and stop, so scripts/fuzz can start from them.
#include "FuzzHarness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* folder = std::getenv("ZERVA_FUZZ_SEEDS");
    if (!folder || !*folder) return 0;
    std::filesystem::create_directories(folder);
    int index = 0;
    for (const std::string& seed : fuzzSeeds()) {
        std::ofstream(std::filesystem::path(folder) / ("seed-" + std::to_string(index++)), std::ios::binary) << seed;
    }
    std::exit(0);
}
