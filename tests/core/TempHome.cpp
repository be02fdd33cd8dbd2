/*
 * Creates a temporary folder tree before the first test, points the process environment at it and
 * deletes it after the last. The path lives in one static slot that the environment fills and the
 * helpers read, so root() and makeFolder() are of use only once SetUp has run.
 */
#include "TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so it does not depend on the order of static
// initialization.
fs::path& rootSlot() {
    static fs::path root;
    return root;
}

class TempHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zerva-core-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string.
        rootSlot() = ::mkdtemp(pattern.data());
        const fs::path& root = rootSlot();
        for (const char* sub : {"data", "config", "run", "tmp"}) {
            fs::create_directories(root / sub);
        }
        // The XDG runtime folder must be accessible to its owner alone.
        fs::permissions(root / "run", fs::perms::owner_all);
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    }
    void TearDown() override {
        // Taking an error code keeps a failed removal from throwing.
        std::error_code ignored;
        fs::remove_all(rootSlot(), ignored);
    }
};

// GoogleTest takes ownership of the environment and deletes it.
const auto* installed = ::testing::AddGlobalTestEnvironment(new TempHomeEnvironment);

} // namespace

namespace TempHome {

const fs::path& root() { return rootSlot(); }

fs::path makeFolder(const std::string& stem) {
    std::string pattern = (root() / (stem + "-XXXXXX")).string();
    return fs::path(::mkdtemp(pattern.data()));
}

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace TempHome
