/*
 * Draws the left column of a page from two nine-slice pictures stretched to the height of the
 * visible area.
 */
#include "tasks/PageColumn.h"

#include "base/CCDirector.h"
#include "ui/UIImageView.h"

namespace page_column {

namespace {

void addStretched(cocos2d::Node* page, const char* frame, float width, float x, float height) {
    auto* picture = cocos2d::ui::ImageView::create(frame, cocos2d::ui::Widget::TextureResType::PLIST);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(cocos2d::Size(width, height));
    picture->setPosition(cocos2d::Vec2(x, height / 2));
    page->addChild(picture);
}

}  // namespace

void addLeftColumn(cocos2d::Node* page) {
    const float height = cocos2d::Director::getInstance()->getVisibleSize().height;
    addStretched(page, "searchscene_leftbg.png", 458, 229, height);
    addStretched(page, "searchscene_middleline.png", 2, 459, height);
}

}  // namespace page_column
