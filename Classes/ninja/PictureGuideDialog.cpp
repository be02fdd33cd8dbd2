#include "ninja/PictureGuideDialog.h"

#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

bool PictureGuideDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    setShadeType(kShadeNone);

    firstPage = cocos2d::ui::ImageView::create(firstPicture);
    secondPage = cocos2d::ui::ImageView::create(secondPicture);
    for (cocos2d::ui::ImageView* page : {firstPage, secondPage}) {
        page->setFocusEnabled(true);
        page->setTouchEnabled(true);
    }
    secondPage->setVisible(false);
    firstPage->addClickEventListener([this](cocos2d::Ref*) {
        firstPage->setVisible(false);
        secondPage->setVisible(true);
        FocusManager::setFocus(secondPage);
    });
    secondPage->addClickEventListener([this](cocos2d::Ref*) { dismissLater(this); });

    auto* pages = cocos2d::ui::Layout::create();
    pages->addChild(firstPage);
    pages->addChild(secondPage);
    setContent(pages);
    FocusManager::setFocus(firstPage);
    return true;
}
