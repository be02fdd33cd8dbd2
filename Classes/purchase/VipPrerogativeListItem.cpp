#include "purchase/VipPrerogativeListItem.h"

#include <climits>
#include <new>

#include "core/CreateNode.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIScale9Sprite.h"

using cocos2d::Size;
using cocos2d::Vec2;

VipPrerogativeListItem* VipPrerogativeListItem::create(ptc::vip_page_info_entity page, bool selected) {
    return createNode<VipPrerogativeListItem>(std::move(page), selected);
}

VipPrerogativeListItem::~VipPrerogativeListItem() = default;

bool VipPrerogativeListItem::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setTouchEnabled(true);
    setFocusEnabled(true);
    setSwallowTouches(false);

    picture = AnyImageView::create(true);
    if (!picture) return false;
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(kWidth, kHeight));
    picture->setFocusEnabled(false);
    // The download may outlive the row: the picture finds its row again and
    // focuses it only while it is on the stage.
    AnyImageView* view = picture;
    picture->setOnTextureChanged([view] {
        auto* row = dynamic_cast<VipPrerogativeListItem*>(view->getParent());
        if (row && row->isSelected() && row->isRunning()) FocusManager::setFocus(row);
    });
    picture->loadImage(page.img_url(), nullptr, true);
    addChild(picture);

    auto* frame = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("vip_premission_item_select_bk.png",
                                                                      cocos2d::Rect(8, 8, 2, 2));
    if (frame) {
        frame->setContentSize(Size(kWidth, kHeight));
        frame->setAnchorPoint(Vec2(0.5f, 0.5f));
        frame->setPosition(Vec2(185, 72.5f));
        frame->setTag(kTagFocusFrame);
        frame->setVisible(false);
        addChild(frame);
    }
    return true;
}

void VipPrerogativeListItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    setLocalZOrder(INT_MAX);
    if (cocos2d::Node* frame = getChildByTag(kTagFocusFrame)) frame->setVisible(true);
}

void VipPrerogativeListItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    cocos2d::Node* frame = getChildByTag(kTagFocusFrame);
    if (!frame) return;
    stopAllActions();
    setLocalZOrder(0);
    frame->setVisible(false);
}
