/*
 * Shows one picture that closes the dialog when clicked. The picture is made focusable, placed in
 * the content and only then given the focus, so a gamepad has a target as soon as the dialog is
 * built.
 */
#include "video/FirestEnterPlayVideoSceneDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

FirestEnterPlayVideoSceneDialog* FirestEnterPlayVideoSceneDialog::create(cocos2d::Node* parent) {
    return createNode<FirestEnterPlayVideoSceneDialog>(parent);
}

bool FirestEnterPlayVideoSceneDialog::init() {
    if (!Dialog::init()) return false;
    setBackKeys({1005});
    setShadeType(kShadeNone);
    auto* picture = cocos2d::ui::ImageView::create(kPicture);
    picture->setFocusEnabled(true);
    picture->setTouchEnabled(true);
    picture->addClickEventListener([this](cocos2d::Ref*) { dismiss(); });
    auto* holder = cocos2d::ui::Layout::create();
    holder->addChild(picture);
    setContent(holder);
    FocusManager::setFocus(picture);
    return true;
}
