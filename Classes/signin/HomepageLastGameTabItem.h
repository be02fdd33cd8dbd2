// The home page tile of the game played last (function 24): the game's
// picture under a caption, asked anew each time the tile comes on screen;
// a click opens the game's detail page, or for an arcade game the choice
// between playing alone and in a room. Without a played game it shows its
// default picture with its caption and the words that there is none yet, and
// a click says so too. UI thread only.
#pragma once

#include <string>

#include "api/records/calls_catalogue.h"
#include "core/LivenessToken.h"
#include "signin/HomepageImageViewTabItem.h"

namespace cocos2d::ui {
class ImageView;
class Text;
}

class HomepageLastGameTabItem : public HomepageImageViewTabItem {
public:
    static constexpr int kArcadeCategory = 2;
    static constexpr const char* kDefaultFrame = "homepage_lastgame_default.png";
    static constexpr const char* kCaptionFrame = "game_menu_background.png";
    static constexpr float kCaptionHeight = 60;

    void onEnter() override;

    int getLastGameId() const { return lastGameId; }
    int getLastGameCategory() const { return lastGameCategory; }
    cocos2d::ui::ImageView* getCaptionBar() const { return captionBar; }
    cocos2d::ui::ImageView* getDefaultPicture() const { return defaultPicture; }
    // The caption and the words on the default picture, shown once the
    // played list came empty.
    cocos2d::ui::Text* getNoGameCaption() const { return noGameCaption; }
    cocos2d::ui::Text* getNoGameWords() const { return noGameWords; }

    void onPlayedList(int code, const std::string& body, ptc::get_played_list::response* response);
    void onClick();

private:
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;

    void refreshContent() override;
    void showNoGame(bool shown);

    int lastGameId = -1;
    int lastGameCategory = -1;
    cocos2d::ui::ImageView* captionBar = nullptr;
    cocos2d::ui::ImageView* defaultPicture = nullptr;
    cocos2d::ui::Text* noGameCaption = nullptr;
    cocos2d::ui::Text* noGameWords = nullptr;
    // The played-games answer reaches the tile only while it lives.
    LivenessToken living;
};
