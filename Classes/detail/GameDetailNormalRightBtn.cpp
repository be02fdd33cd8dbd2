/*
 * Builds a column entry whose header stays at a fixed distance from the top edge while the entry
 * grows downwards. init creates the nodes at the origin and leaves their placing to placeHeader,
 * which setHeight runs again after resizing the panels. The press callbacks show or hide the
 * highlight and switch the arrow's picture.
 */
#include "detail/GameDetailNormalRightBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/DetailWidgets.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

GameDetailNormalRightBtn::GameDetailNormalRightBtn(std::string iconImage, std::string titleValue, std::string normal,
                                                   std::string pressed)
    : iconName(std::move(iconImage)),
      titleText(std::move(titleValue)),
      normalArrow(std::move(normal)),
      pressedArrow(std::move(pressed)) {}

GameDetailNormalRightBtn* GameDetailNormalRightBtn::create(std::string icon, std::string title,
                                                           std::string normalArrow, std::string pressedArrow) {
    return createNode<GameDetailNormalRightBtn>(
        std::move(icon), std::move(title), std::move(normalArrow), std::move(pressedArrow));
}

bool GameDetailNormalRightBtn::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kDefaultHeight));
    const FramedPanel frame = addFramedPanel(this, Size(kWidth, kDefaultHeight), Size(kWidth - 4, kDefaultHeight - 4));
    highlight = frame.highlight;
    background = frame.background;
    icon = sheetPicture(iconName, Vec2::ZERO, Vec2::ZERO);
    addChild(icon);
    title = text(titleText, 30, Color4B::WHITE, Vec2(0, 0.5f), Vec2::ZERO);
    addChild(title);
    // Without a name arrow stays null, which placeHeader checks before moving it.
    if (!normalArrow.empty()) {
        arrow = sheetPicture(normalArrow, Vec2(1, 0.5f), Vec2::ZERO);
        addChild(arrow);
    }
    separator = colourBlock(Color3B(188, 188, 188), Size(kWidth - 4, 2), Vec2(0.5f, 0), Vec2::ZERO);
    addChild(separator);
    placeHeader(kDefaultHeight);
    return true;
}

// The origin is at the bottom, so the positions count down from the height: at 140 the icon sits
// at y 82 and the separator at 72, at 300 they sit at 242 and 232.
void GameDetailNormalRightBtn::placeHeader(float height) {
    icon->setPosition(Vec2(18, height - 58));
    // The icon is anchored at its bottom and the title and arrow at their middle, so they are
    // lined up on the icon's centre.
    const float titleY = icon->getPositionY() + icon->getContentSize().height * 0.5f;
    title->setPosition(Vec2(79, titleY));
    if (arrow) arrow->setPosition(Vec2(380, titleY));
    separator->setPosition(Vec2(highlight->getContentSize().width * 0.5f, height - 68));
}

// Works on the children directly, so it needs a finished init.
void GameDetailNormalRightBtn::setHeight(int height) {
    const float h = static_cast<float>(height);
    setContentSize(Size(kWidth, h));
    highlight->setContentSize(Size(kWidth, h));
    highlight->setPosition(Vec2::ZERO);
    // Four less in each direction and an offset of 2 leave an even rim 2 wide around the
    // background.
    background->setContentSize(Size(kWidth - 4, h - 4));
    background->setPosition(Vec2(2, 2));
    placeHeader(h);
}

void GameDetailNormalRightBtn::onPressStateChangedToNormal() {
    // Press states can arrive during the base init, before the highlight exists.
    if (highlight) highlight->setVisible(false);
    showFrame(arrow, normalArrow);
}

void GameDetailNormalRightBtn::onPressStateChangedToPressed() {
    if (highlight) highlight->setVisible(true);
    showFrame(arrow, pressedArrow);
}
