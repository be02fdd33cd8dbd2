#pragma once

#include <string>
#include <vector>

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "extension/CCTableView.h"
#include "profile/InviteParts.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class AnyImageView;
class InviteListItem;
namespace cocos2d {
class EventListenerCustom;
class LabelAtlas;
}  // namespace cocos2d

// The user's own invitation page: his invite code, the coins received and
// still to come for the users he invited, his spendable invite points, his
// nickname row, and the list of invited users. Every entry (and every
// "exchange_success_action" the reward and exchange dialogs send) asks the
// centre again behind a waiting dialog; until the first answer the buttons
// do nothing. A row whose rewards are all collected opens that user's
// profile, any other the reward dialog.
class InviteScene : public ZervaScene, public cocos2d::extension::TableViewDataSource {
public:
    static constexpr const char* kExchangeSuccessEvent = invite_parts::kExchangeSuccessEvent;

    static InviteScene* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Size tableCellSizeForIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;

    void requestInviteInfo();

    // The widgets, for the suites.
    struct Widgets {
        cocos2d::ui::Layout* accountPanel = nullptr;
        cocos2d::ui::Text* pointNumber = nullptr;
        cocos2d::ui::Text* pointLine = nullptr;
        cocos2d::ui::Layout* nicknameRow = nullptr;
        cocos2d::ui::ImageView* vipBadge = nullptr;
        AnyImageView* faithIcon = nullptr;
        cocos2d::LabelAtlas* faithLevel = nullptr;
        cocos2d::ui::Text* nickname = nullptr;
        cocos2d::ui::Button* exchangeButton = nullptr;
        cocos2d::ui::Button* rulesButton = nullptr;
        cocos2d::ui::Button* inviteButton = nullptr;
        cocos2d::ui::Layout* gotRow = nullptr;
        cocos2d::ui::Text* gotText = nullptr;
        cocos2d::ui::ImageView* gotIcon = nullptr;
        cocos2d::ui::Layout* notGotRow = nullptr;
        cocos2d::ui::Text* notGotText = nullptr;
        cocos2d::ui::ImageView* notGotIcon = nullptr;
        cocos2d::ui::Text* codeLine = nullptr;
        cocos2d::ui::ImageView* emptyPicture = nullptr;
        cocos2d::extension::TableView* list = nullptr;
    };
    const Widgets& widgets() const { return ui; }
    const ptc::invite_info_entity& accountInfo() const { return info.account_info(); }
    const std::vector<ptc::invite_user_entity>& users() const { return invitedUsers; }
    bool hasAnswer() const { return answered; }

protected:
    friend struct CreateNodeAccess;
    InviteScene() = default;
    ~InviteScene() override;

private:
    void buildAccountPanel();
    void buildNicknameRow(cocos2d::ui::Layout* panel);
    void layOutNicknameRow();
    cocos2d::ui::Layout* coinRow(float y, cocos2d::ui::Text** text, cocos2d::ui::ImageView** icon);
    void onInviteInfo(int code, const ptc::GetInviteInfo::response* response);
    void onRowClicked(const ptc::invite_user_entity& user);
    void keepVisible(InviteListItem* item);
    void showInviteQr();

    Widgets ui;
    bool answered = false;
    ptc::invite_center_entity info;
    ptc::invite_reward_set_entity rewardRules;
    std::vector<ptc::invite_user_entity> invitedUsers;
    cocos2d::EventListenerCustom* exchangeListener = nullptr;
};
