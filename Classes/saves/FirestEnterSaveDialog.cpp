/*
 * Stacks two pictures in the same place and turns from one to the other by swapping visibility and
 * focus, so a key click goes to the page on view.
 */
#include "saves/FirestEnterSaveDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "saves/SaveDialogParts.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

FirestEnterSaveDialog* FirestEnterSaveDialog::create(cocos2d::Node* parent) {
    return createNode<FirestEnterSaveDialog>(parent);
}

bool FirestEnterSaveDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    setBackKeys({1005});
    setShadeType(kShadeNone);

    auto* content = cocos2d::ui::Layout::create();
    firstPage = cocos2d::ui::ImageView::create(firstPicture);
    secondPage = cocos2d::ui::ImageView::create(secondPicture);
    for (auto* page : {firstPage, secondPage}) {
        page->setFocusEnabled(true);
        page->setTouchEnabled(true);
        content->addChild(page);
    }
    // The first picture sets the content size and both pages are centred in it, so a second
    // picture of another size would not change the dialog's area.
    content->setContentSize(firstPage->getContentSize());
    for (auto* page : {firstPage, secondPage}) {
        page->setPosition(cocos2d::Vec2(content->getContentSize().width / 2, content->getContentSize().height / 2));
    }
    secondPage->setVisible(false);
    firstPage->addClickEventListener([this](cocos2d::Ref*) {
        firstPage->setVisible(false);
        secondPage->setVisible(true);
        // The focus has to move with the visibility, as only the second page's listener closes the
        // dialog.
        FocusManager::setFocus(secondPage);
    });
    secondPage->addClickEventListener([this](cocos2d::Ref*) { save_parts::closeSoon(this); });
    setContent(content);
    FocusManager::setFocus(firstPage);
    return true;
}
