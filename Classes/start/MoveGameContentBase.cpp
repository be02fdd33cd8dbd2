/*
 * Lays the common ground for the move-game contents: a derived init() calls initContent() first
 * and then adds its own labels and buttons on top of the background.
 */
#include "start/MoveGameContentBase.h"

#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

void MoveGameContentBase::onEnter() {
    cocos2d::ui::Layout::onEnter();
    // The focused button shows its highlight again.
    FocusManager::setFocus(FocusManager::getFocusedWidget());
}

bool MoveGameContentBase::initContent() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(contentWidth, contentHeight));
    auto* background =
        cocos2d::ui::ImageView::create("dialog_content_background.png", cocos2d::ui::Widget::TextureResType::PLIST);
    if (background) {
        background->setScale9Enabled(true);
        // Lets the size set next hold; otherwise the image view would keep adapting to its
        // texture's size.
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize(cocos2d::Size(contentWidth, contentHeight));
        background->setAnchorPoint({0, 0});
        background->setPosition({0, 0});
        background->setTag(0);
        addChild(background);
    }
    return true;
}

cocos2d::Node* MoveGameContentBase::addLabel(const std::string& text, float fontSize, const cocos2d::Vec2& position) {
    auto* label = cocos2d::ui::Text::create(text, "", fontSize);
    // A label that could not be made is left out and the caller gets null; otherwise the content
    // owns it as its child.
    if (!label) return nullptr;
    label->setPosition(position);
    addChild(label);
    return label;
}
