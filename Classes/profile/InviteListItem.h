#pragma once

#include <string>

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class LabelFadeout;
namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

// One invited user on the invitation page: avatar with title frame, VIP
// marks, faith badge, nickname, the four reward steps in their states and a
// summary (friend, rewards to collect, or look at the rewards). The page
// installs the click; the row keeps no copy of the user.
class InviteListItem : public cocos2d::ui::Layout {
public:
    static InviteListItem* create();

    bool init() override;
    void setData(ptc::invite_user_entity user);

    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

    struct Widgets {
        cocos2d::ui::ImageView* normalBackground = nullptr;
        cocos2d::ui::ImageView* pressedBackground = nullptr;
        cocos2d::ui::ImageView* focusFrame = nullptr;
        cocos2d::ui::ImageView* headBackground = nullptr;
        AnyImageView* avatar = nullptr;
        AnyImageView* titlePicture = nullptr;
        cocos2d::ui::ImageView* vipIcon = nullptr;
        AnyImageView* faithBadge = nullptr;
        cocos2d::LabelAtlas* faithLevel = nullptr;
        LabelFadeout* nickname = nullptr;
        cocos2d::ui::Text* status = nullptr;
        cocos2d::ui::ImageView* steps[4] = {};
        cocos2d::ui::ImageView* arrow = nullptr;
    };
    const Widgets& widgets() const { return ui; }

private:
    void placeFaithBadge(const std::string& icon, float badgeX, float nicknameX, bool followsBadge);
    void showFaithBadgeSized(float nicknameX);
    // The status words between the last step and the arrow, smaller when
    // they are wider than that room.
    void fitStatus();

    Widgets ui;
};
