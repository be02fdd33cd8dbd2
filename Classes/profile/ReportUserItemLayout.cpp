/*
 * Builds one reason row and keeps its box picture in step with two states, the tick and the press.
 * The tick is set from outside through setSelected, while the press callbacks only restyle the
 * row. After init, each change of picture goes through showFrame, which also records the name that
 * getCheckFrame returns.
 */
#include "profile/ReportUserItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {
constexpr char kNormal[] = "game_hackmagic_noconfim_normal.png";
constexpr char kFocus[] = "game_hackmagic_noconfim_focus.png";
constexpr char kSelected[] = "game_hackmagic_noconfim_select.png";
const cocos2d::Color4B kGrey(188, 188, 188, 255);
const cocos2d::Color4B kGreen(49, 237, 75, 255);
}  // namespace

ReportUserItemLayout* ReportUserItemLayout::create(std::string title) {
    return createNode<ReportUserItemLayout>(std::move(title));
}

ReportUserItemLayout::~ReportUserItemLayout() = default;

bool ReportUserItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(615, 76));
    checkImage = cocos2d::ui::ImageView::create(kNormal, TextureResType::PLIST);
    checkFrame = kNormal;
    checkImage->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    checkImage->setPosition(cocos2d::Vec2(0, 38));
    addChild(checkImage);
    titleText = cocos2d::ui::Text::create(title, "", 36);
    titleText->setTextColor(kGrey);
    titleText->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    titleText->setPosition(cocos2d::Vec2(50, 38));
    addChild(titleText);
    // A Layout takes no touches by default, so without this the row would get no presses or
    // clicks.
    setTouchEnabled(true);
    setFocusEnabled(true);
    return true;
}

void ReportUserItemLayout::showFrame(const char* frame) {
    checkFrame = frame;
    checkImage->loadTexture(frame, TextureResType::PLIST);
}

// Needs init to have run. Unticking a focused row shows the focus frame, not the normal one; the
// text colour stays with the press callbacks.
void ReportUserItemLayout::setSelected(bool on) {
    selected = on;
    showFrame(selected ? kSelected : (isFocused() ? kFocus : kNormal));
}

void ReportUserItemLayout::onPressStateChangedToNormal() {
    // Nothing to restyle until init has made the box. The text is made in the same init, so one
    // check covers both.
    if (!checkImage) return;
    showFrame(selected ? kSelected : kNormal);
    titleText->setTextColor(kGrey);
}

void ReportUserItemLayout::onPressStateChangedToPressed() {
    if (!checkImage) return;
    showFrame(selected ? kSelected : kFocus);
    titleText->setTextColor(kGreen);
}

void ReportUserItemLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }
