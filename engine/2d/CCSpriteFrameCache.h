#pragma once

#include "base/CCRef.h"
#include "base/CCValue.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, filled from TexturePacker sheets (format 0 to 3).
class SpriteFrameCache : public Ref {
public:
    // What a sheet does with a frame name the cache already holds.
    enum class ExistingFrames { Replace, Keep };

    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache();
    ~SpriteFrameCache() override;

    // Reads the plist and the texture it names (beside the plist). A sheet
    // loaded once is not read again. Malformed files add nothing.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    // A sheet from elsewhere (a downloaded skin) that must not take the
    // place of frames already there passes Keep.
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName,
                                 ExistingFrames existing);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The plist text itself, with the texture it belongs to.
    bool addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Removes the frames that the sheet file added (those another sheet
    // has replaced since stay), and forgets that it was loaded.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    bool addFrames(const std::string& plistContent, Texture2D* texture, ExistingFrames existing,
                   std::vector<std::pair<std::string, SpriteFrame*>>* added);
    void loadFile(const std::string& plist, const std::string& textureFileName, ExistingFrames existing);
    // The sheet's regions its metadata lists, each a file beside the plist.
    void useRegions(const ValueMap& root, const std::string& folder, Texture2D* texture, const std::string& plist);

    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::unordered_set<std::string> loadedFiles_;
    // Per loaded sheet (full path): the frames it put in, by name.
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> framesOfFile_;
};

} // namespace cocos2d
