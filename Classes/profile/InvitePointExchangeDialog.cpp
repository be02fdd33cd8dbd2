/*
 * Lets the player spend invite points: a list of options, and a confirmation that sends the chosen
 * one to the server. The list dialog holds the account answer and draws figures and rows from it;
 * refresh replaces the answer and redraws both in place. A click on a usable row opens the
 * confirmation with its own copy of the option. After a success the shared event makes the
 * invitation page reload and hand the newer account back to refresh.
 */
#include "profile/InvitePointExchangeDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "profile/InviteParts.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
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

// 31 days of 86400 seconds; the week below is 7 of them. rewardOf compares for equality, so a
// 30-day grant would not count as a month.
constexpr int kSvipMonth = 2678400;
constexpr int kSvipWeek = 604800;

}  // namespace

namespace invite_exchange {

// Picks one reward in a fixed order: SVIP, then experience, then coins. An option with svip 604800
// and exp 50 shows just the week text; with svip 0 the same option shows "x50". Any other non-zero
// SVIP length gets the day text, and an option with none of the three shows "x0" coins.
Reward rewardOf(const ptc::invite_exchange_entity& option) {
    if (option.svip() != 0) {
        const char* key = "invite_award_day_lab";
        if (option.svip() == kSvipMonth) key = "invite_award_month_lab";
        if (option.svip() == kSvipWeek) key = "invite_award_week_lab";
        return {"svip_icon.png", Utils::getString(key)};
    }
    if (option.exp() != 0) return {"zerva_exp.png", Utils::format("x%d", option.exp())};
    return {"zerva_yuncoin.png", Utils::format("x%d", option.coin())};
}

}  // namespace invite_exchange

InvitePointExchangeDialogItem* InvitePointExchangeDialogItem::create(ptc::invite_exchange_entity option) {
    return createNode<InvitePointExchangeDialogItem>(std::move(option));
}

bool InvitePointExchangeDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1012, 75));
    setFocusEnabled(true);
    setTouchEnabled(true);

    ImageView* highlight = invite_parts::sheetPicture("game_queue_item_press.png", Vec2(0.5f, 0.5f), Vec2(506, 37));
    highlight->setScale9Enabled(true);
    highlight->setContentSize(Size(1012, 75));
    highlight->setVisible(false);
    // Added first, so the texts and pictures that follow are drawn over it. The press handlers
    // find it again by its tag.
    addChild(highlight, 0, kHighlightTag);
    ImageView* line = invite_parts::sheetPicture("gamedetail_rank_line.png", Vec2(0.5f, 0), Vec2(506, 0));
    line->setScale9Enabled(true);
    line->setContentSize(Size(944, 2));
    addChild(line);
    title = invite_parts::text("", 32, Vec2(0, 0.5f), Vec2(40, 37.5f));
    addChild(title);
    rewardPicture = invite_parts::sheetPicture(invite_exchange::rewardOf(option).picture, Vec2(0.5f, 0.5f),
                                               Vec2(422.5f, 37.5f));
    addChild(rewardPicture);
    rewardText = invite_parts::text("", 30, Vec2(0, 0.5f), Vec2(465, 37.5f));
    addChild(rewardText);
    price = invite_parts::text("", 30, Vec2(1, 0.5f), Vec2(947, 37.5f));
    addChild(price);
    addChild(invite_parts::sheetPicture("horizroll_arrow_right_icon.png", Vec2(0, 0.5f), Vec2(958, 37.5f)));
    // Needs the widgets made above. The argument is a copy of the member, so moving it back into
    // that member loses nothing.
    setOption(option);
    return true;
}

void InvitePointExchangeDialogItem::setOption(ptc::invite_exchange_entity shown) {
    option = std::move(shown);
    title->setString(option.name());
    const invite_exchange::Reward reward = invite_exchange::rewardOf(option);
    rewardPicture->loadTexture(reward.picture, Widget::TextureResType::PLIST);
    rewardText->setString(reward.text);
    price->setString(Utils::formatLocalized("invite_exchange_num_tips_lab", option.point()));
    // The same test as in onOptionClicked, so the green prices are the ones whose click opens a
    // confirmation.
    price->setTextColor(option.usable() == 1 ? invite_parts::kGreen : invite_parts::kGrey);
}

void InvitePointExchangeDialogItem::onPressStateChangedToNormal() {
    // Looked up instead of assumed: a state change during Layout::init comes before the highlight
    // exists, and the lookup then gives null.
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void InvitePointExchangeDialogItem::onPressStateChangedToPressed() {
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}

InvitePointExchangeDialog* InvitePointExchangeDialog::create(cocos2d::Node* parent, ptc::invite_info_entity account) {
    return createNode<InvitePointExchangeDialog>(parent, std::move(account));
}

bool InvitePointExchangeDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    cocos2d::ui::Layout* panel = DialogPanel::makePanel(Size(1149, 786));
    DialogPanel::setTitle(panel, Utils::getString("invite_exchange_point_dialog_title"));
    setContent(panel);

    options = cocos2d::ui::ListView::create();
    options->ignoreContentAdaptWithSize(false);
    options->setContentSize(Size(1012, 453));
    options->setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    options->setBackGroundImageScale9Enabled(true);
    options->setAnchorPoint(Vec2(0.5f, 0));
    options->setPosition(Vec2(574.5f, 114));
    panel->addChild(options);

    usablePoints = invite_parts::text("", 36, Vec2(0, 0), Vec2(69, 604));
    panel->addChild(usablePoints);
    gotPoints = invite_parts::text("", 36, Vec2(1, 0), Vec2(1081, 604));
    panel->addChild(gotPoints);
    panel->addChild(invite_parts::text(Utils::getString("invite_exchange_dialog_bottom_tips"), 30, Vec2(0.5f, 0),
                          Vec2(574.5f, 57), invite_parts::kGrey));
    // Both calls write into widgets made above, so they stay at the end of init.
    showFigures();
    showOptions();
    return true;
}

void InvitePointExchangeDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void InvitePointExchangeDialog::refresh(ptc::invite_info_entity newer) {
    // Replaced before the two redraws, because both read the member.
    account = std::move(newer);
    showFigures();
    showOptions();
}

void InvitePointExchangeDialog::showFigures() {
    usablePoints->setString(Utils::formatLocalized("invite_can_use_point_lab", account.usable_point()));
    gotPoints->setString(Utils::formatLocalized("invite_get_count_lab", account.got_point()));
}

// Matches the rows to the current offers with as few changes as it can. From 5 rows to 3 offers,
// rows 4 and 3 are removed and rows 0 to 2 refilled; from 3 rows to 5 offers, three are refilled
// and two appended.
void InvitePointExchangeDialog::showOptions() {
    const std::vector<ptc::invite_exchange_entity>& offered = account.exchange();
    // The rows shown stay and take the options in order, so the row the
    // player stands on keeps his focus; only rows beyond the new count go.
    const size_t shown = options->getItems().size();
    bool focusGone = false;
    // Runs from the end, so a removal does not shift the indexes still to visit. The test comes
    // before the decrement, which keeps the unsigned index from wrapping when the list is empty.
    for (size_t i = shown; i-- > offered.size();) {
        Widget* row = options->getItem(static_cast<ssize_t>(i));
        // Asked before the removal, while the row is still there to answer.
        focusGone = focusGone || row->isFocused();
        options->removeItem(static_cast<ssize_t>(i));
    }
    for (size_t i = 0; i < offered.size(); ++i) {
        if (i < shown) {
            // The cast relies on this list holding nothing but the rows appended below.
            static_cast<InvitePointExchangeDialogItem*>(options->getItem(static_cast<ssize_t>(i)))->setOption(offered[i]);
            continue;
        }
        InvitePointExchangeDialogItem* row = InvitePointExchangeDialogItem::create(offered[i]);
        if (!row) continue;
        // The option the row shows at the click, not the one it was made with.
        row->addClickEventListener([this, row](cocos2d::Ref*) { onOptionClicked(row->getOption()); });
        options->pushBackCustomItem(row);
    }
    // Focus moves only if its row was removed; with no rows left there is nothing to give it to.
    if (focusGone && !options->getItems().empty()) FocusManager::setFocus(options->getItems().back());
}

void InvitePointExchangeDialog::onOptionClicked(const ptc::invite_exchange_entity& option) {
    if (option.usable() != 1) {
        ToastManager::showKey("invite_point_less_tips");
        return;
    }
    // The confirmation takes the option by value, so a refresh of the row behind it does not
    // change what is being confirmed.
    if (ExchangeTipsDilaog* confirm = ExchangeTipsDilaog::create(option)) confirm->show();
}

ExchangeTipsDilaog* ExchangeTipsDilaog::create(ptc::invite_exchange_entity option) {
    return createNode<ExchangeTipsDilaog>(std::move(option));
}

bool ExchangeTipsDilaog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    setShadeType(kShadePicture);
    cocos2d::ui::Layout* panel = DialogPanel::makePanel(Size(809, 448));
    setContent(panel);

    const invite_exchange::Reward reward = invite_exchange::rewardOf(option);
    panel->addChild(invite_parts::sheetPicture(reward.picture, Vec2(0.5f, 0.5f), Vec2(339, 339)));
    panel->addChild(invite_parts::text(reward.text, 30, Vec2(0, 0.5f), Vec2(371, 339)));
    panel->addChild(invite_parts::text(Utils::formatLocalized("invite_exchange_dialog_tips", option.point()), 30, Vec2(0.5f, 0),
                          Vec2(404.5f, 234)));

    cancelButton = invite_parts::dialogButton("common_cancel", Vec2(61, 82));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(cancelButton);
    confirmButton = invite_parts::dialogButton("common_sure", Vec2(458, 82));
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { requestExchange(option); });
    panel->addChild(confirmButton);
    return true;
}

// Sends the option's id with the device and login token, but no price or reward; those are for the
// server to settle.
void ExchangeTipsDilaog::requestExchange(ptc::invite_exchange_entity chosen) {
    ptc::ExchangeInviteReward::request request;
    request.set_m("Yue");
    request.set_a("exchange");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_id(chosen.id());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::ExchangeInviteReward::response* response) {
            // A call can get through and still be refused, so ret is checked as well as code,
            // after the null test. On any failure the dialog stays open and the player can confirm
            // again or cancel.
            if (code != 0 || !response || response->ret() != 0) return;
            invite_parts::announceSuccess(this, "exchanget_success_tips");
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}
