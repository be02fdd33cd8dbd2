#pragma once

#include <filesystem>
#include <string>

// A fresh home for the suite: HOME, the XDG data, config and runtime folders
// and TMPDIR point into one temporary folder, so nothing touches the real
// home. Installed once per test binary as a GoogleTest environment.
namespace TempHome {

const std::filesystem::path& root();
// Makes a new empty folder below the temporary home.
std::filesystem::path makeFolder(const std::string& stem);
void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);

} // namespace TempHome
