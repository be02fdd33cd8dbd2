/*
 * Shows one title with its price and passes the purchase on to profile_shop::buyWithGold.
 * Confirming closes the dialog without waiting for the result, so the steps after a purchase work
 * on copies and touch no member of the dialog. Once bought, the goods are first announced by event
 * and then, if the box was ticked, a second request makes the title the user's own.
 */
#include "userinfo/ShopDialog.h"

#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/CheckBoxItem.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/ShopPurchase.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;
// Shared by the head background, the avatar and the title picture, which must stay concentric for
// the preview to look right.
const Vec2 kHeadCentre(550, 492);

// Makes the bought title the user's; a refusal is the waiting request's toast.
void wearTitle(int titleId, const std::string& picture) {
    auto request = ptc::withCommonKeys<ptc::set_account_info::request>("User", "set_account_info");
    request.set_account_title_id(titleId);
    requestWithWaiting(
        request,
        [picture](int code, const std::string&, ptc::set_account_info::response* response) {
            // MyUser changes only after the server took the title, so a failed request leaves the
            // old title picture in place although the purchase stands.
            if (code != 0 || !response || response->ret() != 0) return;
            Utils::reportAction(89, "");
            ToastManager::showKey("userinfo_change_title_success_tips");
            MyUser::beginUpdate();
            MyUser::setAccountTitleImage(picture);
            MyUser::endUpdate();
        },
        kRequestErrorToast);
}

}  // namespace

// For callers without a parent node; Dialog receives null as its parent.
ShopDialog* ShopDialog::create(ptc::goods_entity goods) { return create(nullptr, std::move(goods)); }

ShopDialog* ShopDialog::create(cocos2d::Node* parent, ptc::goods_entity goods) {
    return createNode<ShopDialog>(parent, std::move(goods));
}

bool ShopDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});

    const Size size(1100, 738);
    content = edit_dialog::makeFrame(size, "gameshop_head_tips", Vec2(0, 630), Size(1100, 80));
    // The frame's heading is found by tag 1. If the child is absent or not a Text, the frame's own
    // heading style simply stays.
    if (auto* heading = dynamic_cast<cocos2d::ui::Text*>(content->getChildByTag(1))) {
        heading->setFontSize(40);
        heading->setContentSize(Size(1100, 77));
    }
    auto* headBackground = cocos2d::ui::ImageView::create("user_general_headimage_background.png",
                                                          cocos2d::ui::Widget::TextureResType::PLIST);
    // Must come before setContentSize: while the widget adapts to its texture, the 159 x 159 would
    // give way to the picture's own size.
    headBackground->ignoreContentAdaptWithSize(false);
    headBackground->setContentSize(Size(159, 159));
    headBackground->setPosition(kHeadCentre);
    content->addChild(headBackground);
    edit_dialog::addRoundAvatar(content, 159, kHeadCentre);
    edit_dialog::addTitlePicture(content, 183, kHeadCentre)->loadImage(goods.goods_info().image(), nullptr, true);

    // The translated pattern must take the name as a string first and the gold as a number second;
    // another order or type breaks the formatting.
    const std::string price = Utils::format(Utils::getString("gameshop_head_money").c_str(),
                                            goods.goods_info().name().c_str(), goods.chargepoint().gold());
    priceText = edit_dialog::addLabel(content, price, 36, Vec2(0.5f, 0.5f), Vec2(size.width / 2, 303));
    cancelButton = edit_dialog::addPictureButton(content, "common_cancel", 36, Vec2(0.5f, 0.5f), Vec2(385, 160),
                                                 [this](cocos2d::Ref*) { edit_dialog::closeSoon(this); });
    confirmButton = edit_dialog::addPictureButton(content, "common_sure", 36, Vec2(0.5f, 0.5f), Vec2(708, 160),
                                                  [this](cocos2d::Ref*) { onBuy(); });
    wearBox = CheckBoxItem::create(Utils::getString("gameshop_buy_tips"));
    // onBuy reads the box without a null test, so a dialog without it must not come into being.
    if (!wearBox) return false;
    wearBox->setTag(kTagWearBox);
    wearBox->setChecked(true, false);
    wearBox->setAnchorPoint(Vec2(0.5f, 0));
    wearBox->setPosition(Vec2(550, 50));
    content->addChild(wearBox);
    setContent(content);
    return true;
}

void ShopDialog::onEnter() {
    Dialog::onEnter();
    // Set after the base class has entered, so that the confirm button has the focus whatever the
    // base call chose.
    FocusManager::setFocus(confirmButton);
}

void ShopDialog::onBuy() {
    // Read now and captured by value, because the box may be gone when the purchase is answered.
    const bool wear = wearBox->isChecked();
    profile_shop::buyWithGold(goods, [wear](const ptc::goods_entity& bought) {
        // The event carries a pointer, and it points to this local copy. Listeners must take what
        // they need during the dispatch and not keep the pointer.
        ptc::goods_entity copy = bought;
        ui_thread::dispatch(kBoughtEvent, &copy);
        if (wear) wearTitle(bought.goods_info().id(), bought.goods_info().image());
    });
    edit_dialog::closeSoon(this);
}
