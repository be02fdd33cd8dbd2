// The pieces the invitation page's dialogs and rows share: their texts,
// sheet pictures and buttons, and what a collect or an exchange does once
// the server has taken it.
#pragma once

#include <string>

#include "base/ccTypes.h"
#include "math/Vec2.h"
#include "ui/WidgetsForward.h"

class Dialog;

namespace invite_parts {

// The reward and exchange dialogs send it after a success; the invitation
// page reloads on it (other exchange features of the program use the name).
constexpr const char* kExchangeSuccessEvent = "exchange_success_action";

constexpr cocos2d::Color4B kGreen(49, 237, 77, 255);
constexpr cocos2d::Color4B kGrey(188, 188, 188, 255);

cocos2d::ui::Text* text(const std::string& value, float size, const cocos2d::Vec2& anchor,
                        const cocos2d::Vec2& position, const cocos2d::Color4B& colour = cocos2d::Color4B::WHITE);
cocos2d::ui::ImageView* sheetPicture(const std::string& frame, const cocos2d::Vec2& anchor,
                                     const cocos2d::Vec2& position);
// The sheet's normal and pressed button without a disabled picture, a
// 36-pt white title, standing on its bottom left corner.
cocos2d::ui::Button* dialogButton(const std::string& titleKey, const cocos2d::Vec2& position);

// The server took a collect or an exchange: the toast, the page's reload
// event, and the dialog closed.
void announceSuccess(Dialog* dialog, const std::string& toastKey);

}  // namespace invite_parts
