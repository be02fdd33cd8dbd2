#pragma once
// The writable folder of a harness that keeps a database: in memory where
// the machine has a folder of it (the database's syncs to a disk would make
// the harness a few inputs a second), made once per process and removed
// when it ends.

#include "platform/CCFileUtils.h"

#include <filesystem>
#include <string>

#include <unistd.h>

inline void useFuzzScratchFolder(const std::string& prefix) {
    std::error_code none;
    const auto base = std::filesystem::is_directory("/dev/shm", none) ? std::filesystem::path("/dev/shm")
                                                                      : std::filesystem::temp_directory_path();
    const auto folder = base / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    cocos2d::FileUtils::getInstance()->setWritablePath(folder.string() + "/");
    static const struct Gone {
        std::filesystem::path folder;
        std::string prefix;
        ~Gone() {
            std::error_code ignored;
            if (!prefix.empty() && folder.filename().string().rfind(prefix, 0) == 0) {
                std::filesystem::remove_all(folder, ignored);
            }
        }
    } gone{folder, prefix};
}
