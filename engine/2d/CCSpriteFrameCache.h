#pragma once

#include "base/CCRef.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, filled from TexturePacker sheets (format 0 to 3).
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache();
    ~SpriteFrameCache() override;

    // Reads the plist and the texture it names (beside the plist). A sheet
    // loaded once is not read again. Malformed files add nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The plist text itself, with the texture it belongs to.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_set<std::string> loadedFiles_;
};

} // namespace cocos2d
