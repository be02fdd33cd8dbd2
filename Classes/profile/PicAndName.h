#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/records/all.h"
#include "base/ccTypes.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

namespace cocos2d {
class Label;
class LayerColor;
}  // namespace cocos2d

// A picture tile of the profile page with a name bar: a recently played
// game, one of the player's videos, the way to all his videos, or the
// empty look of a slot with nothing to show.
class PicAndName : public cocos2d::ui::Layout {
public:
    enum Type { kGame = 0, kShortVideo = 1, kNoRecentGame = 2, kNoVideo = 3, kMoreVideos = 4, kArenaVideo = 5 };

    // The owner is the player whose videos the tile leads to (-1 for game
    // tiles).
    explicit PicAndName(int ownerAccountId) : ownerAccountId(ownerAccountId) {}
    ~PicAndName() override;
    bool init() override;

    virtual int getGameId() const { return gameId; }
    virtual void setGameId(int id) { gameId = id; }
    virtual std::string getOwnerName() const { return ownerName; }
    virtual void setOwnerName(const std::string& name) { ownerName = name; }
    virtual int getOwnerAccountId() const { return ownerAccountId; }
    virtual void setOwnerAccountId(int id) { ownerAccountId = id; }

    void setType(int tileType);
    int getType() const { return type; }
    void setPicture(const std::string& address);
    void setNameText(const std::string& text);
    std::string getNameText() const;
    // The lists belong to the page; the tile reads them in place.
    void setVideoList(std::vector<ptc::short_video_entity>* list, int position);
    void setArenaVideoList(std::vector<ptc::arena_video_entity>* list, int position);
    std::vector<ptc::short_video_entity>* getVideoList() const { return videoList; }
    int getIndex() const { return index; }
    AnyImageView* getPicture() const { return picture; }
    void applySkin(const ptc::skin& skin);
    // What a click does for the tile's type.
    void open();

protected:
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void setEmptyLook(const char* file, const cocos2d::Color3B& tint);
    void showContent(bool shown);
    void openMoreVideos();

    int gameId = 0;
    std::string ownerName;
    int ownerAccountId;
    int index = -1;
    int type = kNoVideo;
    AnyImageView* picture = nullptr;
    cocos2d::ui::ImageView* selectionFrame = nullptr;
    cocos2d::ui::ImageView* moreImage = nullptr;
    cocos2d::LayerColor* moreLayer = nullptr;
    cocos2d::ui::Layout* nameBar = nullptr;
    cocos2d::Label* nameLabel = nullptr;
    std::vector<ptc::short_video_entity>* videoList = nullptr;
    // A list the more-videos tile had to make itself; freed with the tile.
    std::unique_ptr<std::vector<ptc::short_video_entity>> ownList;
    std::vector<ptc::arena_video_entity>* arenaVideoList = nullptr;
    cocos2d::Color3B noVideoColor = cocos2d::Color3B::WHITE;
    cocos2d::Color3B noRecentColor = cocos2d::Color3B::WHITE;
    cocos2d::Color3B moreVideoColor;
};
