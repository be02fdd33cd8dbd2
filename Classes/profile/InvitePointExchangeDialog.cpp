#include "profile/InvitePointExchangeDialog.h"

#include <new>

#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "profile/InviteScene.h"
#include "ui/DialogPanel.h"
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

constexpr int kSvipMonth = 2678400;
constexpr int kSvipWeek = 604800;
const cocos2d::Color4B kGreen(49, 237, 77, 255);
const cocos2d::Color4B kGrey(188, 188, 188, 255);

Text* label(const std::string& value, int size, const Vec2& anchor, const Vec2& position,
            const cocos2d::Color4B& colour = cocos2d::Color4B::WHITE) {
    Text* text = Text::create(value, "", static_cast<float>(size));
    text->setTextColor(colour);
    text->setAnchorPoint(anchor);
    text->setPosition(position);
    return text;
}

ImageView* picture(const std::string& frame, const Vec2& anchor, const Vec2& position) {
    ImageView* image = ImageView::create(frame, Widget::TextureResType::PLIST);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    return image;
}

Button* dialogButton(const std::string& titleKey, const Vec2& position) {
    Button* button = Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2(0, 0));
    button->setPosition(position);
    return button;
}

// Closes the dialog at the end of the frame, never inside its own handler.
void dismissLater(Dialog* dialog) {
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [self = cocos2d::RefPtr<Dialog>(dialog)] { self->dismiss(); });
}

}  // namespace

namespace invite_exchange {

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
    auto* item = new (std::nothrow) InvitePointExchangeDialogItem(std::move(option));
    if (item && item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool InvitePointExchangeDialogItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(1012, 75));
    setFocusEnabled(true);
    setTouchEnabled(true);

    ImageView* highlight = picture("game_queue_item_press.png", Vec2(0.5f, 0.5f), Vec2(506, 37));
    highlight->setScale9Enabled(true);
    highlight->setContentSize(Size(1012, 75));
    highlight->setVisible(false);
    addChild(highlight, 0, kHighlightTag);
    ImageView* line = picture("gamedetail_rank_line.png", Vec2(0.5f, 0), Vec2(506, 0));
    line->setScale9Enabled(true);
    line->setContentSize(Size(944, 2));
    addChild(line);
    addChild(label(option.name(), 32, Vec2(0, 0.5f), Vec2(40, 37.5f)));

    const invite_exchange::Reward reward = invite_exchange::rewardOf(option);
    addChild(picture(reward.picture, Vec2(0.5f, 0.5f), Vec2(422.5f, 37.5f)));
    rewardText = label(reward.text, 30, Vec2(0, 0.5f), Vec2(465, 37.5f));
    addChild(rewardText);
    price = label(Utils::formatLocalized("invite_exchange_num_tips_lab", option.point()), 30, Vec2(1, 0.5f),
                  Vec2(947, 37.5f), option.usable() == 1 ? kGreen : kGrey);
    addChild(price);
    addChild(picture("horizroll_arrow_right_icon.png", Vec2(0, 0.5f), Vec2(958, 37.5f)));
    return true;
}

void InvitePointExchangeDialogItem::onPressStateChangedToNormal() {
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(false);
}

void InvitePointExchangeDialogItem::onPressStateChangedToPressed() {
    if (auto* highlight = getChildByTag(kHighlightTag)) highlight->setVisible(true);
}

InvitePointExchangeDialog* InvitePointExchangeDialog::create(cocos2d::Node* parent, ptc::invite_info_entity account) {
    auto* dialog = new (std::nothrow) InvitePointExchangeDialog(parent, std::move(account));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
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
    for (const ptc::invite_exchange_entity& option : account.exchange()) {
        InvitePointExchangeDialogItem* row = InvitePointExchangeDialogItem::create(option);
        if (!row) continue;
        row->addClickEventListener([this, option](cocos2d::Ref*) { onOptionClicked(option); });
        options->pushBackCustomItem(row);
    }

    usablePoints = label(Utils::formatLocalized("invite_can_use_point_lab", account.usable_point()), 36, Vec2(0, 0),
                         Vec2(69, 604));
    panel->addChild(usablePoints);
    panel->addChild(label(Utils::formatLocalized("invite_get_count_lab", account.got_point()), 36, Vec2(1, 0),
                          Vec2(1081, 604)));
    panel->addChild(label(Utils::getString("invite_exchange_dialog_bottom_tips"), 30, Vec2(0.5f, 0),
                          Vec2(574.5f, 57), kGrey));
    return true;
}

void InvitePointExchangeDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

void InvitePointExchangeDialog::onOptionClicked(const ptc::invite_exchange_entity& option) {
    if (option.usable() != 1) {
        ToastManager::showText(Utils::getString("invite_point_less_tips"));
        return;
    }
    if (ExchangeTipsDilaog* confirm = ExchangeTipsDilaog::create(option)) confirm->show();
}

ExchangeTipsDilaog* ExchangeTipsDilaog::create(ptc::invite_exchange_entity option) {
    auto* dialog = new (std::nothrow) ExchangeTipsDilaog(std::move(option));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool ExchangeTipsDilaog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    setShadeType(kShadePicture);
    cocos2d::ui::Layout* panel = DialogPanel::makePanel(Size(809, 448));
    setContent(panel);

    const invite_exchange::Reward reward = invite_exchange::rewardOf(option);
    panel->addChild(picture(reward.picture, Vec2(0.5f, 0.5f), Vec2(339, 339)));
    panel->addChild(label(reward.text, 30, Vec2(0, 0.5f), Vec2(371, 339)));
    panel->addChild(label(Utils::formatLocalized("invite_exchange_dialog_tips", option.point()), 30, Vec2(0.5f, 0),
                          Vec2(404.5f, 234)));

    cancelButton = dialogButton("common_cancel", Vec2(61, 82));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });
    panel->addChild(cancelButton);
    confirmButton = dialogButton("common_sure", Vec2(458, 82));
    confirmButton->addClickEventListener([this](cocos2d::Ref*) { requestExchange(option); });
    panel->addChild(confirmButton);
    return true;
}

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
            if (code != 0 || !response || response->ret() != 0) return;
            ToastManager::showText(Utils::getString("exchanget_success_tips"));
            cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
                InviteScene::kExchangeSuccessEvent);
            dismiss();
        },
        kRequestErrorToast, cocos2d::Director::getInstance()->getRunningScene(), this);
}
