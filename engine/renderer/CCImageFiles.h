#pragma once

#include <string>
#include <vector>

namespace cocos2d {

// File access of the picture code: names are resolved through the engine's
// file search (search paths, resolution folders) before they are opened.
std::vector<unsigned char> readWholeFile(const std::string& name, std::string* fullPath = nullptr);
bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// The full path FileUtils finds for a name, or "" when there is none.
std::string resolveResourcePath(const std::string& name);

} // namespace cocos2d
