#include "ui/PopListDialog.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UILayout.h"

PopListDialog* PopListDialog::create(cocos2d::Node* parent) { return create(parent, cocos2d::Size(797, 539)); }

PopListDialog* PopListDialog::create(cocos2d::Node* parent, const cocos2d::Size& size) {
    return createNode<PopListDialog>(parent, size);
}

bool PopListDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadeNone);
    setBackKeys({1005});
    list = cocos2d::ui::Layout::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(listSize);
    setContent(list);
    return true;
}

void PopListDialog::setListSize(float width, float height) {
    if (!list) return;
    listSize = cocos2d::Size(width, height);
    list->setContentSize(listSize);
    // Set again so the dialog centres it anew; the dialog lets go of its
    // old content on the way, so the container is held across the call.
    list->retain();
    setContent(list);
    list->release();
}

void PopListDialog::addItem(cocos2d::Node* node) {
    if (list && node) list->addChild(node);
}
