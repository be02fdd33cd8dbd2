/*
 * Builds the two shared pieces of the page's row, a titled block and a button of fixed look.
 * Neither is attached to a parent here; the caller adds it and may still change it.
 */
#include "profile/ProfileBlocks.h"

#include "core/Utils.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Text;

namespace profile_blocks {

cocos2d::ui::Layout* titledBlock(const std::string& name, const Size& size, const std::string& titleKey) {
    auto* block = cocos2d::ui::Layout::create();
    block->setName(name);
    block->setContentSize(size);
    block->setAnchorPoint(Vec2(0, 0));
    auto* title = Text::create(Utils::getString(titleKey), "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setAnchorPoint(Vec2(0, 1));
    // In cocos2d y grows upwards, so with the anchor at its top left the title hangs from the
    // block's upper edge: in a block 400 high its top is at y 400.
    title->setPosition(Vec2(0, size.height));
    block->addChild(title);
    // The picture a skin may give the title, at the title's place.
    auto* picture = cocos2d::ui::ImageView::create();
    picture->setName(UserProfileScene::kTitlePictureName);
    picture->setAnchorPoint(title->getAnchorPoint());
    picture->setPosition(title->getPosition());
    picture->setVisible(false);
    block->addChild(picture);
    return block;
}

TitleColorButton* pageButton(const std::string& title, const Vec2& position) {
    TitleColorButton* button = TitleColorButton::create("button_normal.png", "button_select.png");
    // Nine-slice scaling stretches the picture to 280 x 80 without distorting its corners.
    button->setScale9Enabled(true);
    button->setContentSize(Size(280, 80));
    button->setTitleFontSize(36);
    button->setTitleText(title);
    button->setPosition(position);
    return button;
}

}  // namespace profile_blocks
