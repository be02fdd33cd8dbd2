#include "purchase/FirestShowBuyGameDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/CocosGUI.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace {

cocos2d::ui::ImageView* picture(const char* file, const cocos2d::Size& size) {
    auto* image = cocos2d::ui::ImageView::create(file);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(cocos2d::Vec2::ZERO);
    image->setFocusEnabled(true);
    image->setTouchEnabled(true);
    return image;
}

}  // namespace

FirestShowBuyGameDialog* FirestShowBuyGameDialog::create() {
    return createNode<FirestShowBuyGameDialog>();
}

FirestShowBuyGameDialog::~FirestShowBuyGameDialog() = default;

bool FirestShowBuyGameDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({ZervaScene::kKeyB});
    setShadeType(kShadeNone);
    // The design screen: the pictures cover it whole.
    const cocos2d::Size screen(1920, 1080);
    auto* layout = cocos2d::ui::Layout::create();
    layout->ignoreContentAdaptWithSize(false);
    layout->setContentSize(screen);

    goldPicture = picture("image/firest_show_buygame_gold_dialog.png", screen);
    layout->addChild(goldPicture);
    coinPicture = picture("image/firest_show_buygame_coin_dialog.png", screen);
    coinPicture->setVisible(false);
    layout->addChild(coinPicture);

    goldPicture->addClickEventListener([this](cocos2d::Ref*) {
        goldPicture->setVisible(false);
        coinPicture->setVisible(true);
        FocusManager::setFocus(coinPicture);
    });
    coinPicture->addClickEventListener([this](cocos2d::Ref*) {
        dismissLater(this);
    });
    setContent(layout);
    FocusManager::setFocus(goldPicture);
    return true;
}
