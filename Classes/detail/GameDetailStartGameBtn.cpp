/*
 * Stacks a background, a title, a lock shade and a red point into the start button, and swaps the
 * background picture with the press state. Masking is kept apart from the press state: it shows
 * the shade and sets a flag that the owner can ask for.
 */
#include "detail/GameDetailStartGameBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

namespace {
const char* const kNormal = "gamd_detail_start_normal.png";
const char* const kPressed = "gamd_detail_start_select.png";
}  // namespace

GameDetailStartGameBtn* GameDetailStartGameBtn::create() {
    return createNode<GameDetailStartGameBtn>();
}

bool GameDetailStartGameBtn::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));

    background = sheetPicture(kNormal, Vec2::ZERO, Vec2::ZERO);
    addChild(background);
    // The sheet's pictures carry no words: the button writes its own.
    title = text(Utils::getString("gameinfo_start_game_lab"), 40, cocos2d::Color4B::WHITE, Vec2(0.5f, 0.5f),
                 Vec2(kWidth / 2, kHeight / 2));
    addChild(title);
    // Children added later draw over earlier ones, so the shade dims the background and title,
    // while the red point stays visible on top of it.
    shade = sheetPanel("diaphaneity_50.png", Size(kWidth, kHeight), Vec2::ZERO, Vec2::ZERO);
    shade->setVisible(false);
    shade->addChild(sheetPicture("button_gamebtn_lock.png", Vec2(0.5f, 0.5f), Vec2(202.5f, 46.5f)));
    addChild(shade);
    redPoint = sheetPicture("redpoint_img.png", Vec2::ZERO, Vec2(230, 70));
    redPoint->setVisible(false);
    addChild(redPoint);
    return true;
}

void GameDetailStartGameBtn::setMasked(bool value) {
    masked = value;
    if (shade) shade->setVisible(value);
    // A button masked while it is pressed would otherwise keep its pressed background under the
    // shade.
    onPressStateChangedToNormal();
}

void GameDetailStartGameBtn::setRedPointVisible(bool visible) {
    if (redPoint) redPoint->setVisible(visible);
}

void GameDetailStartGameBtn::onPressStateChangedToNormal() { showFrame(background, kNormal); }
void GameDetailStartGameBtn::onPressStateChangedToPressed() { showFrame(background, kPressed); }
// A disabled button looks like a normal one; the locked look comes from the shade alone.
void GameDetailStartGameBtn::onPressStateChangedToDisabled() { showFrame(background, kNormal); }
