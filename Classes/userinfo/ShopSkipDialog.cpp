/*
 * Sells one skin through two actions, trying it on and buying it. The goods given to create stay
 * in the dialog, and init builds the widgets that the handlers and onEnter later use. Trying on
 * turns the goods' colour text into a skin and pushes a profile page with it; buying hands the
 * goods to profile_shop::buyWithGold with a callback that announces the purchase. Both end by
 * closing the dialog, except a try-on whose colour text cannot be used, so the purchase callback
 * is written to work without the dialog.
 */
#include "userinfo/ShopSkipDialog.h"

#include <new>

#include "api/RecordModel.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "profile/SkinManagement.h"
#include "profile/UserProfileScene.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/ShopPurchase.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;
// Goes to UserProfileScene::create along with the skin and its charge point; pushOwnProfile passes
// the account id alone.
constexpr int kTryOnMode = 1;

void pushOwnProfile() {
    if (UserProfileScene* page = UserProfileScene::create(MyUser::getAccountId())) {
        cocos2d::Director::getInstance()->pushScene(page);
    }
}

// Attached to the running scene and not to the shop dialog, because onBuy closes that dialog
// without waiting for the purchase.
void offerProfilePage() {
    DialogMessage* message = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
    if (!message) return;
    message->setBackKeys({kKeyB});
    message->setMessage(Utils::getString("gameshop_skip_successTips"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("gameshop_skip_jump"),
        [message](cocos2d::Ref*) {
            pushOwnProfile();
            edit_dialog::closeSoon(message);
        },
        true);
    message->show();
}

}  // namespace

ShopSkipDialog* ShopSkipDialog::create(ptc::goods_entity goods) { return create(nullptr, std::move(goods)); }

ShopSkipDialog* ShopSkipDialog::create(cocos2d::Node* parent, ptc::goods_entity goods) {
    return createNode<ShopSkipDialog>(parent, std::move(goods));
}

bool ShopSkipDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    const Size size(856, 500);
    content = cocos2d::ui::Layout::create();
    content->setContentSize(size);
    if (auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("dialog_content_background.png")) {
        frame->setContentSize(size);
        frame->setAnchorPoint(Vec2::ZERO);
        content->addChild(frame);
    }
    const float middle = size.width / 2;
    // The localized pattern must take the skin name as text first and the gold amount second,
    // since the arguments are matched by position.
    const std::string price = Utils::format(Utils::getString("gameshop_head_money").c_str(),
                                            goods.goods_info().skin_name().c_str(), goods.chargepoint().gold());
    priceText = edit_dialog::addLabel(content, price, 36, Vec2(0.5f, 0), Vec2(middle, 288));
    priceText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    // Anchored by its right edge at 428 - 20 = 408, while the buy button starts at 448, which
    // leaves a gap of 40 around the middle.
    tryOnButton = edit_dialog::addPictureButton(content, "gameshop_test_skip", 32, Vec2(1, 0), Vec2(middle - 20, 105),
                                                [this](cocos2d::Ref*) { onTryOn(); });
    wearBox = CheckBoxItem::create(Utils::getString("gameshop_buy_tips"));
    // Failing here lets onBuy read wearBox without a null check.
    if (!wearBox) return false;
    wearBox->setTag(kTagWearBox);
    wearBox->setChecked(true, false);
    wearBox->setAnchorPoint(Vec2::ZERO);
    wearBox->setPosition(Vec2(291, 60));
    content->addChild(wearBox);
    buyButton = edit_dialog::addPictureButton(content, "gameshop_buy_skip", 32, Vec2::ZERO, Vec2(middle + 20, 105),
                                              [this](cocos2d::Ref*) { onBuy(); });
    setContent(content);
    return true;
}

void ShopSkipDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(buyButton);
}

// Writes to skin only after each colour has been checked, so on false the caller's object is
// unchanged.
bool ShopSkipDialog::tryOnSkin(const ptc::goods_entity& goods, ptc::skin* skin) {
    Json::Value colours;
    if (!ptc::record::readJsonText(goods.goods_info().color(), colours) || !colours.isObject()) return false;
    // The order is tied to the setters below by index: values[7] is btn_normal, for example. A new
    // member needs its place in both, and a larger array and loop bound.
    static const char* const kMembers[] = {"not_any_title",         "base_info",         "no_video_placeholder",
                                           "no_recent_placeholder", "more_video_placeholder",
                                           "status_info_title",     "status_info_content", "btn_normal",
                                           "btn_seleted",           "scene_title"};
    std::string values[10];
    for (size_t i = 0; i < 10; ++i) {
        const Json::Value& member = colours[kMembers[i]];
        // Both an absent member and an explicit null end up as an empty colour; a number or other
        // non-text value rejects the whole set.
        if (member.isNull()) continue;
        if (!member.isString()) return false;
        values[i] = member.asString();
    }
    ptc::skin_color_entity set;
    set.set_not_any_title(values[0]);
    set.set_base_info(values[1]);
    set.set_no_video_placeholder(values[2]);
    set.set_no_recent_placeholder(values[3]);
    set.set_more_video_placeholder(values[4]);
    set.set_status_info_title(values[5]);
    set.set_status_info_content(values[6]);
    set.set_btn_normal(values[7]);
    set.set_btn_seleted(values[8]);
    set.set_scene_title(values[9]);
    *skin = ptc::skin();
    skin->set_skin_id(Utils::format("%d", goods.goods_info().skin_id()));
    skin->set_skin_name(goods.goods_info().skin_name());
    skin->set_color(set);
    skin->set_pic_url(goods.goods_info().pic_url());
    skin->set_plist_url(goods.goods_info().plist_url());
    return true;
}

void ShopSkipDialog::onTryOn() {
    ptc::skin skin;
    // Unusable colours leave the dialog open and report nothing, so the user can still buy.
    if (!tryOnSkin(goods, &skin)) return;
    Utils::reportAction(191, "");
    if (UserProfileScene* page = UserProfileScene::create(MyUser::getAccountId(), kTryOnMode, skin, goods.chargepoint())) {
        cocos2d::Director::getInstance()->pushScene(page);
    }
    edit_dialog::closeSoon(this);
}

void ShopSkipDialog::onBuy() {
    // Read now and captured by value: the callback may run after the dialog has closed, so it must
    // not touch wearBox or any other member.
    const bool wear = wearBox->isChecked();
    profile_shop::buyWithGold(goods, [wear](const ptc::goods_entity& bought) {
        // The event carries a pointer to this local, which dies when the callback returns; a
        // listener that needs the goods longer must copy them.
        ptc::goods_entity copy = bought;
        ui_thread::dispatch(kBoughtEvent, &copy);
        if (wear) SkinManagement::getInstance()->reportSelectedSkin(Utils::format("%d", bought.goods_info().skin_id()), {});
        offerProfilePage();
    });
    edit_dialog::closeSoon(this);
}
