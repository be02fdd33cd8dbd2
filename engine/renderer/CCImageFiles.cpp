/*
 * Reads and writes whole files for the picture code. Reads go through the engine's file search;
 * writes use the path as given. A missing, unreadable or empty file all come back as an empty
 * vector.
 */
#include "renderer/CCImageFiles.h"

#include "platform/CCFileUtils.h"

namespace cocos2d {

std::string resolveResourcePath(const std::string& name) {
    if (name.empty()) {
        return std::string();
    }
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(name);
    if (full.empty() || !files->isFileExist(full)) {
        return std::string();
    }
    return full;
}

std::vector<unsigned char> readWholeFile(const std::string& name, std::string* fullPath) {
    std::string full = resolveResourcePath(name);
    // Set before the file is opened, so the caller has the path even when reading fails.
    if (fullPath) {
        *fullPath = full;
    }
    if (full.empty()) {
        return {};
    }
    std::string bytes;
    if (FileUtils::readFile(full, &bytes) != FileUtils::Status::OK) {
        return {};
    }
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool writeWholeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    return FileUtils::writePrivateFile(path, bytes.data(), bytes.size());
}

} // namespace cocos2d
