#pragma once

// How the build-time painters write what they make: through a temporary name
// and a rename, so a build that stops half way never leaves a truncated
// picture behind.

#include <filesystem>
#include <fstream>
#include <vector>

namespace buildtools {

inline bool writeAtomically(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

} // namespace buildtools
