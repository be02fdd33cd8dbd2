// The small builders the account page's panels share: a text, a picture, a
// green-titled button and the frame of a panel on the right, each added to
// its parent at its place.
#pragma once

#include <functional>
#include <string>

#include "math/CCGeometry.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"

class ZervaButton;
namespace cocos2d {
class Node;
class ZervaVirtualScene;
}  // namespace cocos2d

namespace userinfo_layout {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
// The side panels' buttons stand one above the other 82 apart (recharge over
// mission); at the full button height they would cover each other and reach
// out of their panels, so they are as tall as fits between those centres.
const cocos2d::Size kSideButtonSize(280, 72);
const cocos2d::Size kSidePanelSize(830, 265);

cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& text, int size, const cocos2d::Vec2& anchor,
                           const cocos2d::Vec2& position);
// A text right after another one on the same line.
cocos2d::Vec2 after(const cocos2d::ui::Text* title, float y);
ZervaButton* addButton(cocos2d::Node* parent, const std::string& titleKey, const cocos2d::Size& size,
                       const cocos2d::Vec2& anchor, const cocos2d::Vec2& position, std::function<void()> onClick);
// A picture view of the sheet (or of a file), stretched to a fixed size.
cocos2d::ui::ImageView* addPicture(cocos2d::Node* parent, const std::string& picture,
                                   cocos2d::ui::Widget::TextureResType type, const cocos2d::Size& size,
                                   const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
// The frame of a panel on the right: its picture, and its title on a title
// background at the top.
cocos2d::ui::ImageView* addSidePanelFrame(cocos2d::Node* panel, const std::string& picture,
                                          const std::string& titleKey, cocos2d::ui::ImageView** titleBackground,
                                          cocos2d::ui::Text** title);
void push(cocos2d::ZervaVirtualScene* scene);

}  // namespace userinfo_layout
