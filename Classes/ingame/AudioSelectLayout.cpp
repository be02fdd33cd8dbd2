/*
 * Lays out one focusable row whose click toggles a check mark, with the current state kept in
 * selected. The check picture depends on both state and focus: the click handler, setSelected and
 * onFocusStateChanged each choose it and pass it to showCheck. The two children that change later
 * are found again by name.
 */
#include "ingame/AudioSelectLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ingame/InGameWidgets.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kWidth = 1008;
constexpr char kNormal[] = "game_hackmagic_noconfim_normal.png";
constexpr char kFocus[] = "game_hackmagic_noconfim_focus.png";
constexpr char kSelect[] = "game_hackmagic_noconfim_select.png";
const cocos2d::Color4B kGrey(188, 188, 188, 255);
const cocos2d::Color4B kGreen(49, 237, 77, 255);
} // namespace

AudioSelectLayout* AudioSelectLayout::create() {
    return createNode<AudioSelectLayout>();
}

bool AudioSelectLayout::init() {
    if (!Layout::init()) return false;
    auto* title = cocos2d::ui::Text::create(Utils::getString("game_in_room_voice_volume"), "", 36);
    // The row is as high as its title text, so the title has to exist before the row gets its
    // size.
    const float height = title->getContentSize().height;
    ingame_widgets::makeFocusable(this, cocos2d::Size(kWidth, height));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(0, height / 2));
    addChild(title);

    auto* close = cocos2d::ui::Text::create(Utils::getString("game_in_room_voice_close"), "", 36);
    close->setName("CloseVoice");
    close->setTextColor(kGrey);
    close->setAnchorPoint(Vec2(1, 0));
    close->setPosition(Vec2(kWidth, 0));
    addChild(close);

    auto* check = cocos2d::ui::ImageView::create(kNormal, kSheet);
    check->setName("selection");
    check->setAnchorPoint(Vec2(1, 0.5f));
    // The box ends at x 860 and leaves 1008 - 860 = 148 units at the right for the close text.
    check->setPosition(Vec2(860, height / 2));
    addChild(check);

    addClickEventListener([this](cocos2d::Ref*) {
        selected = !selected;
        // The row holds the focus while it is clicked.
        showCheck(selected ? kSelect : kFocus);
        if (onSelect) onSelect(selected);
    });
    return true;
}

void AudioSelectLayout::setSelected(bool on) {
    selected = on;
    showCheck(on ? kSelect : kNormal);
}

void AudioSelectLayout::onFocusStateChanged(bool focused) {
    if (auto* close = dynamic_cast<cocos2d::ui::Text*>(getChildByName("CloseVoice"))) {
        close->setTextColor(focused ? kGreen : kGrey);
    }
    // A checked box keeps the select picture when the focus comes or goes; only the unchecked one
    // changes here.
    if (!selected) showCheck(focused ? kFocus : kNormal);
}

void AudioSelectLayout::showCheck(const char* picture) {
    if (auto* check = dynamic_cast<cocos2d::ui::ImageView*>(getChildByName("selection"))) {
        check->loadTexture(picture, kSheet);
    }
}
