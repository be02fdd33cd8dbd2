/*
 * Builds a notice with a fixed heading above a body text given at creation, and shows its
 * highlight while pressed. The body string is held in a member until init turns it into a label.
 */
#include "detail/GameDetailTipsBtn.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using namespace detail_widgets;

GameDetailTipsBtn* GameDetailTipsBtn::create(std::string body) {
    return createNode<GameDetailTipsBtn>(std::move(body));
}

bool GameDetailTipsBtn::init() {
    if (!Layout::init()) {
        return false;
    }
    makeButtonLayout(this, Size(kWidth, kHeight));

    highlight = addFramedPanel(this, Size(kWidth + 4, kHeight), Size(kWidth, kHeight - 4)).highlight;
    heading = text(Utils::getString("gameinfo_special_tips"), 26, Color4B::WHITE, Vec2::ZERO, Vec2(18, 99));
    addChild(heading);
    // Anchored at its top left corner, the body hangs down from y 81 to y 16 (81 - 65). The fixed
    // area makes long text wrap at 828 instead of running out of the frame.
    body = text(bodyText, 26, Color4B::WHITE, Vec2(0, 1), Vec2(18, 81));
    body->ignoreContentAdaptWithSize(false);
    body->setContentSize(Size(828, 65));
    body->setTextAreaSize(Size(828, 65));
    body->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    body->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    addChild(body);
    return true;
}

void GameDetailTipsBtn::onPressStateChangedToNormal() {
    if (highlight) highlight->setVisible(false);
}

void GameDetailTipsBtn::onPressStateChangedToPressed() {
    if (highlight) highlight->setVisible(true);
}
