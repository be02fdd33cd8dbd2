// The head panel of one player of a battle over the game picture: avatar,
// membership badge, nickname, faith badge, battle score and the column of
// the ninja token and the lead ninja's stars, placed where the game's
// battle position record says. The panel builds each part once the seat's
// information it shows is in, and shows or animates them by the battle's
// phase (0 to 5).
#pragma once

#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class GameSceneParam;
class GameUserHeaderImage;
struct GamePlayerSlot;
namespace cocos2d {
class Label;
class LabelAtlas;
class Sprite;
}  // namespace cocos2d

class GameBattleHeadInfo : public cocos2d::ui::Layout {
public:
    // Where the avatar starts its fly-in, by the side the texts grow to.
    static constexpr float kFlyInLeftX = 732.5f;
    static constexpr float kFlyInRightX = 1292.5f;
    static constexpr float kFlyInY = 675.0f;
    static constexpr float kFlyInSeconds = 1.0f;

    static GameBattleHeadInfo* create(int position, GameSceneParam* param);
    ~GameBattleHeadInfo() override;

    bool init() override;
    // Once a second: follows the seat and completes its information.
    void update(float dt) override;
    // Redraws only when the phase changes.
    void setState(int phase);
    void refresh();

    int getState() const { return state; }
    bool isPresent() const { return present; }
    bool isSelfPanel() const { return isSelf; }
    cocos2d::ui::ImageView* getDefaultHeader() const { return defaultHeader; }
    GameUserHeaderImage* getAvatar() const { return avatar; }
    cocos2d::Sprite* getVipIcon() const { return vipIcon; }
    cocos2d::Label* getNameLabel() const { return nameLabel; }
    cocos2d::Sprite* getScoreIcon() const { return scoreIcon; }
    cocos2d::Label* getScoreLabel() const { return scoreLabel; }
    cocos2d::ui::Layout* getStarsBox() const { return starsBox; }
    AnyImageView* getFaithImage() const { return faithImage; }
    cocos2d::LabelAtlas* getFaithLevelLabel() const { return faithLevelLabel; }

private:
    friend struct ::CreateNodeAccess;
    GameBattleHeadInfo(int position, GameSceneParam* param) : position(position), param(param) {}

    // The x and y of the position entry's list; false when the entry or
    // the list's two ints are missing.
    bool portraitPlace(cocos2d::Vec2& out) const;
    bool namePlace(cocos2d::Vec2& out) const;
    bool scorePlace(cocos2d::Vec2& out) const;
    // Builds every part whose information has come and shows it as the
    // phase has it.
    void fillIn(const GamePlayerSlot& slot);
    // One request for missing information at a time.
    void askForTheRest();
    bool buildAvatar(const GamePlayerSlot& slot, const cocos2d::Vec2& portrait);
    void buildName(const GamePlayerSlot& slot, const cocos2d::Vec2& portrait, const cocos2d::Vec2& name);
    // At the nickname's start; the nickname moves past it.
    void buildFaith(const GamePlayerSlot& slot);
    // The faith badge has a size: the level at its centre, the nickname
    // moved past it.
    void placeFaithBadge(const cocos2d::Size& badge);
    void buildScore(const GamePlayerSlot& slot, const cocos2d::Vec2& score);
    void buildStars(const GamePlayerSlot& slot);
    void showOwnParts(bool withStars);
    void hideOwnParts();
    void showPortrait();
    // The fly-in, the fight and its result (phases 2 to 5).
    bool fightIsOn() const { return state >= 2 && state <= 5; }
    void placeAvatarAtRest();
    void flyIn();

    int position;
    GameSceneParam* param;
    int state = 0;
    bool isSelf = false;
    bool present = false;
    // Set once the seat's first player is known.
    bool seated = false;
    cocos2d::ui::ImageView* defaultHeader = nullptr;
    GameUserHeaderImage* avatar = nullptr;
    cocos2d::Sprite* vipIcon = nullptr;
    cocos2d::Label* nameLabel = nullptr;
    cocos2d::Sprite* scoreIcon = nullptr;
    cocos2d::Label* scoreLabel = nullptr;
    cocos2d::ui::Layout* starsBox = nullptr;
    AnyImageView* faithImage = nullptr;
    cocos2d::LabelAtlas* faithLevelLabel = nullptr;
    // Where the nickname starts before a faith badge moves it, and the side
    // the texts grow to.
    float nameStartX = 0;
    bool textsLeftward = false;
    float portraitX = 0;
    // Ticks left before another request for missing player information.
    int requestTicks = 0;
    LivenessToken alive;
};
