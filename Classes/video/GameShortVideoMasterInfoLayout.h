#pragma once

#include "api/records/media.h"
#include "ui/VideoWidgets.h"

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The panel over a short video that has played to its end: its author
// (avatar, nickname, membership and faith badges, level, motto, one contact
// way), the video's thumbs, plays and upload date, and buttons to the
// game's page and the author's profile. It fills itself and slides down into
// place the first time it enters; later entries change nothing.
class GameShortVideoMasterInfoLayout : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1440;
    static constexpr float kHeight = 840;
    static constexpr float kSlideSeconds = 0.4f;

    // The record is copied: the player's list may grow (and move) while the
    // panel is up. Null gives a panel of an empty record.
    static GameShortVideoMasterInfoLayout* create(const ptc::short_video_entity* video);

    bool init() override;
    void onEnter() override;

    video_widgets::RoundAvatar getAvatar() const { return avatar; }
    cocos2d::ui::Text* getNickname() const { return nickname; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    video_widgets::FaithBadge getFaith() const { return faith; }
    cocos2d::ui::Text* getLevel() const { return level; }
    cocos2d::ui::Text* getMotto() const { return motto; }
    cocos2d::ui::Text* getThumbs() const { return thumbs; }
    cocos2d::ui::Text* getPlays() const { return plays; }
    cocos2d::ui::Text* getUploadDate() const { return uploadDate; }
    AnyImageView* getContactIcon() const { return contactIcon; }
    cocos2d::ui::Text* getContact() const { return contact; }
    cocos2d::ui::Button* getGameButton() const { return gameButton; }
    cocos2d::ui::Button* getProfileButton() const { return profileButton; }

protected:
    friend struct CreateNodeAccess;
    explicit GameShortVideoMasterInfoLayout(ptc::short_video_entity video) : video(std::move(video)) {}

private:
    void fill();
    void placeNickname();

    bool needsFill = true;
    ptc::short_video_entity video;
    cocos2d::ui::ImageView* background = nullptr;
    video_widgets::RoundAvatar avatar;
    cocos2d::ui::Text* nickname = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::Text* level = nullptr;
    cocos2d::ui::Text* motto = nullptr;
    cocos2d::ui::Text* thumbs = nullptr;
    cocos2d::ui::Text* plays = nullptr;
    cocos2d::ui::Text* uploadDate = nullptr;
    AnyImageView* contactIcon = nullptr;
    cocos2d::ui::Text* contact = nullptr;
    cocos2d::ui::Button* gameButton = nullptr;
    cocos2d::ui::Button* profileButton = nullptr;
};
