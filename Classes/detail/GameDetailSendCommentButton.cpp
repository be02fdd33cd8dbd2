/*
 * Draws a wide button whose background, icon and title colour change together with the press
 * state. The base Button swaps the background, and the two overrides add the icon and title
 * changes after calling it. The title starts empty, and its text is set through getTitle.
 */
#include "detail/GameDetailSendCommentButton.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/DetailWidgets.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {
const char* const kNormalIcon = "gamedetail_send_comment_normal_icon.png";
const char* const kPressedIcon = "gamedetail_send_comment_select_icon.png";
}  // namespace

GameDetailSendCommentButton* GameDetailSendCommentButton::create() {
    return createNode<GameDetailSendCommentButton>();
}

bool GameDetailSendCommentButton::init() {
    // The third picture, for the disabled state, is the normal one again.
    if (!Button::init("gamedetail_send_comment_normal.png", "gamedetail_send_comment_select.png",
                      "gamedetail_send_comment_normal.png", TextureResType::PLIST)) {
        return false;
    }
    setScale9Enabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(498, 85));
    icon = detail_widgets::sheetPicture(kNormalIcon, Vec2(0, 0.5f), Vec2(100, 42.5f));
    addChild(icon);
    title = detail_widgets::text("", 39, cocos2d::Color4B(146, 216, 146, 255), Vec2(0, 0.5f), Vec2(167, 42.5f));
    addChild(title);
    return true;
}

void GameDetailSendCommentButton::onPressStateChangedToNormal() {
    Button::onPressStateChangedToNormal();
    detail_widgets::showFrame(icon, kNormalIcon);
    // The base init already reports a normal state, at which point the title has not been made and
    // is still null.
    if (title) title->setTextColor(cocos2d::Color4B(51, 193, 49, 255));
}

void GameDetailSendCommentButton::onPressStateChangedToPressed() {
    Button::onPressStateChangedToPressed();
    detail_widgets::showFrame(icon, kPressedIcon);
    if (title) title->setTextColor(cocos2d::Color4B::WHITE);
}
