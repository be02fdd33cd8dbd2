/*
 * Shows what one invited user's steps pay and lets the rewards be collected. The dialog pairs each
 * step index with its rule and hands both, with a copy of the user, to a row that lays itself out
 * and works out its state once, while being built. Whether anything is collectable is also decided
 * at that time, and it settles which buttons appear and which gets the focus. Collecting sends one
 * request for the user, and success is announced without changing the rows here.
 */
#include "profile/InviteGetAwardUserDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "profile/InviteParts.h"
#include "profile/InviteSteps.h"
#include "profile/UserProfileScene.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Text;
using cocos2d::ui::Widget;

namespace {

// Half of the row height of 106; children are anchored at their vertical middle.
constexpr float kRowMiddle = 53;
// Half of the reward group's height of 72. The group's children use its own coordinates, not the
// row's.
constexpr float kGroupMiddle = 36;

Text* rowText(const std::string& value, const Vec2& anchor, const Vec2& position) {
    return invite_parts::text(value, 30, anchor, position);
}

}  // namespace

InviteGetAwardUserDialogItem* InviteGetAwardUserDialogItem::create(int stepIndex, ptc::invite_user_entity user,
                                                                   ptc::invite_reward_entity rule) {
    return createNode<InviteGetAwardUserDialogItem>(stepIndex, std::move(user), std::move(rule));
}

// The state starts as a grey default and is replaced only for a step within range, so an unknown
// step still gives a complete row.
bool InviteGetAwardUserDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(930, 106));
    const bool known = step >= 0 && step < invite_steps::kCount;

    // State 0 is just the starting picture; the real state's picture is loaded at the end. The
    // range test keeps an unknown step out of the picture lookup.
    ui.picture = ImageView::create(known ? invite_steps::pictureOf(step, 0) : "", Widget::TextureResType::PLIST);
    ui.picture->setAnchorPoint(Vec2(0, 0.5f));
    ui.picture->setPosition(Vec2(0, kRowMiddle));
    addChild(ui.picture);
    ui.description = rowText(rule.desc(), Vec2(0, 0.5f), Vec2(86, kRowMiddle));
    addChild(ui.description);

    ui.reward = Layout::create();
    ui.reward->setAnchorPoint(Vec2(0.5f, 0.5f));
    ui.reward->setPosition(Vec2(600, kRowMiddle));
    addChild(ui.reward);
    ui.coin = rowText(Utils::format("%d", rule.coin()), Vec2(0, 0.5f), Vec2(0, kGroupMiddle));
    ui.reward->addChild(ui.coin);
    ui.coinPicture = ImageView::create("zerva_yuncoin.png", Widget::TextureResType::PLIST);
    ui.coinPicture->setAnchorPoint(Vec2(0, 0.5f));
    // Measured after the text is set, since the coin amount decides where everything to its right
    // begins.
    const float coinWidth = ui.coin->getContentSize().width;
    ui.coinPicture->setPosition(Vec2(coinWidth + 2, kGroupMiddle));
    ui.reward->addChild(ui.coinPicture);
    // Coin, picture and points stand in a line with gaps of 2. A coin text 40 wide and a picture
    // 36 wide put the picture at 42 and the points at 80.
    ui.point = rowText(Utils::formatLocalized("invite_and_point_lab", rule.point()), Vec2(0, 0.5f),
                       Vec2(coinWidth + 2 + ui.coinPicture->getContentSize().width + 2, kGroupMiddle));
    ui.reward->addChild(ui.point);
    // A rule without coins shows the points alone, moved to the group's left edge. The group is
    // centred on x 600, so its width must cover just the visible parts or they would sit off
    // centre. With coins, widths of 40, 36 and 60 plus the two gaps give 140.
    if (rule.coin() <= 0) {
        ui.coin->setVisible(false);
        ui.coinPicture->setVisible(false);
        ui.point->setPosition(Vec2(0, kGroupMiddle));
        ui.reward->setContentSize(Size(ui.point->getContentSize().width, 72));
    } else {
        ui.reward->setContentSize(Size(coinWidth + ui.coinPicture->getContentSize().width +
                                           ui.point->getContentSize().width + 4,
                                       72));
    }

    ui.state = rowText(Utils::getString("invite_nopass_award_lab"), Vec2(1, 0.5f), Vec2(929, kRowMiddle));
    ui.state->setTextColor(invite_parts::kGrey);
    addChild(ui.state);
    // Leaves the default label and colour for an unknown step, whose state is not looked up.
    if (!known) return true;
    const int state = invite_steps::stateOf(user, step);
    ui.state->setString(Utils::getString(invite_steps::stateKey(state)));
    ui.state->setTextColor(invite_steps::stateColour(state));
    ui.picture->loadTexture(invite_steps::pictureOf(step, state), Widget::TextureResType::PLIST);
    return true;
}

InviteGetAwardUserDialog* InviteGetAwardUserDialog::create(cocos2d::Node* parent, ptc::invite_reward_set_entity rules,
                                                           ptc::invite_user_entity user) {
    return createNode<InviteGetAwardUserDialog>(parent, std::move(rules), std::move(user));
}

bool InviteGetAwardUserDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    panel = DialogPanel::makePanel(Size(1149, 786));
    DialogPanel::setTitle(panel, user.nickname());
    setContent(panel);

    steps = cocos2d::ui::ListView::create();
    steps->ignoreContentAdaptWithSize(false);
    // Four rows of 106 come to 424, so the list fits without scrolling. Another step or a taller
    // row would make it scroll, with no scroll bar to show it.
    steps->setContentSize(Size(930, 426));
    steps->setScrollBarEnabled(false);
    steps->setAnchorPoint(Vec2(0.5f, 0));
    steps->setPosition(Vec2(574.5f, 243));
    panel->addChild(steps);
    for (int step = 0; step < invite_steps::kCount; ++step) {
        // The row index is the step number, and the matching rule is taken from the set by that
        // same number. A row that cannot be created is left out.
        if (auto* row = InviteGetAwardUserDialogItem::create(step, user, invite_steps::ruleOf(rules, step))) {
            steps->pushBackCustomItem(row);
        }
    }

    panel->addChild(invite_parts::text(Utils::getString("invite_get_user_award_dialog_bottom_tips"), 30,
                                       Vec2(0.5f, 0.5f), Vec2(574.5f, 200), invite_parts::kGrey));

    collectButton = invite_parts::dialogButton("invite_exhcnage_all_btn_title", Vec2(653, 56));
    // The reward call identifies the user by the invitation record's id, while the profile is
    // opened by account id; the two are not interchangeable.
    collectButton->addClickEventListener([this](cocos2d::Ref*) { requestReward(user.id()); });
    panel->addChild(collectButton);
    profileButton = invite_parts::dialogButton("game_player_infomation", Vec2(203, 56));
    profileButton->addClickEventListener([this](cocos2d::Ref*) { openProfile(); });
    panel->addChild(profileButton);

    // The focus goes to a button that remains visible. With nothing to collect, the profile button
    // is anchored by its middle and moved to 574.5, half of the panel's 1149.
    if (invite_steps::collectable(user)) {
        FocusManager::setFocus(collectButton);
    } else {
        collectButton->setVisible(false);
        profileButton->setAnchorPoint(Vec2(0.5f, 0));
        profileButton->setPosition(Vec2(574.5f, 56));
        FocusManager::setFocus(profileButton);
    }
    return true;
}

void InviteGetAwardUserDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

// The profile scene is pushed on top, so the scene below stays alive for the way back. The dialog
// is dismissed in either case, even when no profile scene could be made, and is therefore gone on
// return.
void InviteGetAwardUserDialog::openProfile() {
    if (UserProfileScene* profile = UserProfileScene::create(user.account_id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
    dismissLater(this);
}

// Carries only the user's id and no step, so a single call covers whatever is collectable.
void InviteGetAwardUserDialog::requestReward(int id) {
    ptc::GetInviteReward::request request;
    request.set_m("Yue");
    request.set_a("get_reward");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_id(id);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetInviteReward::response* response) {
            // On failure nothing in the dialog changes and the collect button stays, so the user
            // can try again. The null test has to come before the result is read.
            if (code != 0 || !response || response->ret() != 0) return;
            invite_parts::announceSuccess(this, "get_award_success_tips");
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}
