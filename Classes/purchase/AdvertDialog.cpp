// Placeholder: the advert pop-up, its picture only.
#include "purchase/AdvertDialog.h"

#include <new>

#include "ui/AnyImageView.h"
#include "ui/UILayout.h"
#include "ui/ZervaScene.h"

AdvertDialog* AdvertDialog::create(ptc::homepage_ad_entity advert) {
    auto* dialog = new (std::nothrow) AdvertDialog(std::move(advert));
    if (dialog && dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool AdvertDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    auto* panel = cocos2d::ui::Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(cocos2d::Size(kPictureWidth, kPictureHeight));
    picture = AnyImageView::create(false);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(panel->getContentSize());
    picture->setAnchorPoint(cocos2d::Vec2::ZERO);
    picture->loadImage(advert.advert_img(), nullptr, true);
    panel->addChild(picture);
    setContent(panel);
    return true;
}
