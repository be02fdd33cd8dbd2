#pragma once

#include "api/records/calls_media.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

class AnyImageView;
class ArenaUserInfo;

// The first page of an arena hall: who the signed-in user is (head picture
// in its membership frame, title picture, membership mark, nickname, faith
// badge, account id), six figures of his record in this arena and the button
// to his fight history there. The identity is taken at creation; each fill
// replaces the figures and the arena the history opens.
class ArenaUserSelftInfoLayout : public cocos2d::ui::Layout {
public:
    static constexpr int kCardCount = 6;
    static constexpr const char* kNoValue = "-";

    static ArenaUserSelftInfoLayout* create(cocos2d::ui::Widget* rightFocusWidget);

    bool init() override;

    void setArenaInfo(ptc::fight_myrecord_entity record, ptc::game_entity game);
    void onFaithIconLoaded();
    void openHistory();

    // The card of the tag (0 to 5).
    ArenaUserInfo* getCard(int tag) const;
    cocos2d::ui::Button* getHistoryButton() const { return historyButton; }
    cocos2d::ui::ImageView* getHeadFrame() const { return headFrame; }
    cocos2d::ui::ImageView* getVipIcon() const { return vipIcon; }
    cocos2d::ui::Text* getNickname() const { return nickname; }
    AnyImageView* getFaithIcon() const { return faithIcon; }
    cocos2d::LabelAtlas* getFaithLevelLabel() const { return faithLevelLabel; }
    const ptc::game_entity& getGame() const { return game; }

private:
    friend struct CreateNodeAccess;
    explicit ArenaUserSelftInfoLayout(cocos2d::ui::Widget* right) : rightFocusWidget(right) {}
    void placeDigitsAndName();

    cocos2d::ui::Widget* rightFocusWidget;
    ptc::game_entity game;
    cocos2d::ui::Button* historyButton = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithLevelLabel = nullptr;
    cocos2d::ui::ImageView* headFrame = nullptr;
    cocos2d::ui::ImageView* vipIcon = nullptr;
    cocos2d::ui::Text* nickname = nullptr;
};
