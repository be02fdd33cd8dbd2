#pragma once
// The queue page's left panel: the name of the region whose queue the user
// waits in and up to six members of that queue, asked of the lobby again
// every three seconds. A row opens its member's profile; while the strip
// scrolls to its right page the rows fade and their avatars fly right into
// one column.

#include <array>

#include "core/CreateNode.h"
#include "core/GTimer.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class ClippingNode;
class Label;
class LabelAtlas;
class Sprite;
}  // namespace cocos2d

class AnyImageView;
class LabelFadeout;

class GameQueueListItem : public cocos2d::ui::Layout {
public:
    static constexpr int kCoverTag = 10;
    static constexpr int kRoomIconTag = 1;
    static constexpr int kHeadFrameTag = 11;
    static constexpr int kAvatarTag = 12;
    static constexpr int kAvatarPictureTag = 1212;
    static constexpr int kDecorationTag = 1213;
    static constexpr int kLevelIconTag = 13;
    static constexpr int kNicknameTag = 14;
    static constexpr int kCaptionTag = 15;

    static GameQueueListItem* create(int index);
    bool init() override;
    void setMember(const Tarnix::GlsQueueMember& member);
    // Where the row's avatar pieces stand and how they look at the strip's
    // progress p (0: left page, 1: right page).
    void animate(float progress);

    AnyImageView* getFaithIcon() const { return faithIcon; }
    cocos2d::LabelAtlas* getFaithDigits() const { return faithDigits; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct ::CreateNodeAccess;
    explicit GameQueueListItem(int rowIndex) : index(rowIndex) {}
    // The pieces that init builds.
    void addHead();
    void addBadges();
    void layoutFaithBadge();
    void placeNickname(float badgeShare);

    int index;
    int accountId = -1;
    AnyImageView* cover = nullptr;
    cocos2d::ui::ImageView* headFrame = nullptr;
    cocos2d::ClippingNode* avatar = nullptr;
    cocos2d::Sprite* avatarMask = nullptr;
    AnyImageView* avatarPicture = nullptr;
    AnyImageView* decoration = nullptr;
    cocos2d::ui::ImageView* levelIcon = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithDigits = nullptr;
    LabelFadeout* nickname = nullptr;
    LabelFadeout* caption = nullptr;
};

class GameQueueList : public cocos2d::ui::Layout {
public:
    static constexpr int kRows = 6;
    static constexpr int kRegionNameTag = 101;
    static constexpr int kTipsTag = 102;
    // How often the region's queue is asked again.
    static constexpr double kRefreshSeconds = 3.0;

    static GameQueueList* create();
    bool init() override;
    void onEnter() override;

    GameQueueListItem* row(int i) const { return rows[static_cast<size_t>(i)]; }

private:
    friend struct ::CreateNodeAccess;
    GameQueueList() = default;
    // The first region the user's join names, -1 when none.
    static int joinedRegion();
    void showRegionName(const std::string& name);
    void showDetail(const Tarnix::GlsRegionDetail& detail);
    void followQueue(const Tarnix::GlsQueueState& state);
    // Asks for the region again once the refresh's wall-clock time is up,
    // and otherwise sets a timer for what is left of it.
    void refreshWhenDue();

    GTimer refresh;
    // The queue's figures the members were last asked for.
    int shownRegion = -1;
    int shownPosition = -1;
    int shownTotal = -1;
    std::array<GameQueueListItem*, kRows> rows{};
    cocos2d::Sprite* serverIcon = nullptr;
    cocos2d::Label* regionName = nullptr;
    cocos2d::Label* tips = nullptr;
};
