/*
 * Creates the widgets the account page is put together from, sets each one's anchor and place and
 * adds it to its parent, which then owns it; the pointers returned are good only while the parent
 * keeps the child. No state is held between calls.
 */
#include "userinfo/UserInfoLayout.h"

#include <utility>

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace userinfo_layout {

cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& text, int size, const Vec2& anchor,
                           const Vec2& position) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(size));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Holds only for a title anchored at its left edge: at x 142 with a width of 200 the next text
// starts at 342. The width is read now, so call it again when the title's text changes.
Vec2 after(const cocos2d::ui::Text* title, float y) {
    return Vec2(title->getPositionX() + title->getContentSize().width, y);
}

ZervaButton* addButton(cocos2d::Node* parent, const std::string& titleKey, const Size& size, const Vec2& anchor,
                       const Vec2& position, std::function<void()> onClick) {
    ZervaButton* button = ZervaButton::create("button_normal.png", "button_select.png", "", kSheet,
                                              cocos2d::Color3B::GREEN, cocos2d::Color3B::WHITE);
    button->setScale9Enabled(true);
    // Without this the widget would keep its picture's own size and ignore the size set next.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setAnchorPoint(anchor);
    button->setPosition(position);
    // onClick must hold a callable, since calling an empty std::function throws; what it captures
    // has to outlive the button.
    button->addClickEventListener([onClick = std::move(onClick)](cocos2d::Ref*) { onClick(); });
    parent->addChild(button);
    return button;
}

cocos2d::ui::ImageView* addPicture(cocos2d::Node* parent, const std::string& picture, Widget::TextureResType type,
                                   const Size& size, const Vec2& anchor, const Vec2& position) {
    auto* view = picture.empty() ? cocos2d::ui::ImageView::create() : cocos2d::ui::ImageView::create(picture, type);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(anchor);
    view->setPosition(position);
    parent->addChild(view);
    return view;
}

// The title parts go on the panel, not on the background, so hiding the returned picture leaves
// the title in view. 415 is half the panel's width of 830, and 226 lies 39 below its top of 265.
// Both out pointers must be non-null.
cocos2d::ui::ImageView* addSidePanelFrame(cocos2d::Node* panel, const std::string& picture,
                                          const std::string& titleKey, cocos2d::ui::ImageView** titleBackground,
                                          cocos2d::ui::Text** title) {
    auto* background = addPicture(panel, picture, Widget::TextureResType::LOCAL, kSidePanelSize, Vec2::ZERO, Vec2::ZERO);
    *titleBackground = cocos2d::ui::ImageView::create("userinfoscene_title_bg.png", kSheet);
    (*titleBackground)->setPosition(Vec2(415, 226));
    panel->addChild(*titleBackground);
    *title = addText(panel, Utils::getString(titleKey), 36, Vec2(0.5f, 0.5f), Vec2(415, 226));
    return background;
}

// Takes a create() result directly: a null scene leaves the current one in place.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace userinfo_layout
