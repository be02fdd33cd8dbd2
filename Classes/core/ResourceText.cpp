#include "core/ResourceText.h"

#include "platform/CCFileUtils.h"

namespace ResourceText {

bool read(const std::string& relativePath, std::string& text) {
    auto* files = cocos2d::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(relativePath);
    if (fullPath.empty()) {
        return false;
    }
    return files->getContents(fullPath, &text) == cocos2d::FileUtils::Status::OK;
}

} // namespace ResourceText
