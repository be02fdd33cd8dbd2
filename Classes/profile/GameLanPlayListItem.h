#pragma once

#include <string>

#include "api/records/calls_social.h"
#include "api/records/commerce.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class LabelAtlas;
}  // namespace cocos2d

// One account of the multi-player invitation list, 1401 x 118: the round
// avatar with its head frame, the nickname with VIP, SVIP and faith marks,
// the server region the account is in and its online status. Activating the
// row slides in its pop-up (look at the profile, invite). Cells are reused:
// setData rewrites everything a previous account left.
class GameLanPlayListItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1401;
    static constexpr float kHeight = 118;
    static constexpr int kAvatarClipTag = 1;
    static constexpr int kAssistantId = 10000;

    static GameLanPlayListItem* create();

    ~GameLanPlayListItem() override;
    bool init() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    // The index is only for the caller's bookkeeping.
    void setData(int index, bool isLast, ptc::lan_game_account_entity account, std::string shortGameName,
                 int isOnline, ptc::chargepoint_entity pricePoint);
    void updateDecorations();

    const ptc::lan_game_account_entity& getAccount() const { return account; }

    struct Widgets {
        cocos2d::ui::ImageView* selection = nullptr;
        cocos2d::ui::ImageView* headBackground = nullptr;
        AnyImageView* avatar = nullptr;
        AnyImageView* headFrame = nullptr;
        cocos2d::ui::Text* nickname = nullptr;
        cocos2d::ui::ImageView* vipIcon = nullptr;
        AnyImageView* faithIcon = nullptr;
        cocos2d::LabelAtlas* faithLevel = nullptr;
        cocos2d::ui::Text* region = nullptr;
        cocos2d::ui::Text* status = nullptr;
        cocos2d::ui::ImageView* separator = nullptr;
    };
    const Widgets& widgets() const { return ui; }

private:
    friend struct CreateNodeAccess;
    GameLanPlayListItem() = default;
    void showStatus();
    void openPopup(const std::string& shortGameName, int isOnline, const ptc::chargepoint_entity& pricePoint);
    // Sizes the faith icon from the table, or waits for its picture; either
    // way the nickname ends `gap` past the icon and the level sits on it.
    void placeFaithIcon(float nicknameXWithoutIcon);
    void showFaithLevelAt(float nicknameX);

    ptc::lan_game_account_entity account;
    Widgets ui;
};
