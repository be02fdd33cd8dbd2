/*
 * Shows a short message on a plate that fits its text, and can move that plate away from dialog
 * buttons and edges. setText creates or reuses the label and resizes the plate, so it belongs
 * before placeClearOfDialogButtons, which works from the current size. show records the display
 * time and hands the toast to ToastManager.
 */
#include "ui/Toast.h"

#include "core/CreateNode.h"
#include "platform/System.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>
#include <vector>

#include "ui/ButtonFrames.h"

Toast* Toast::create() {
    return createNode<Toast>();
}

bool Toast::init() {
    if (!ImageView::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(cocos2d::Size(100, 500));
    loadTexture("zerva_tips_background.png", TextureResType::PLIST);
    setScale9Enabled(true);
    // Anchored at the middle of its lower edge, so its y is the plate's bottom, as
    // placeClearOfDialogButtons assumes.
    setAnchorPoint(cocos2d::Vec2(0.5f, 0.0f));
    setPosition(cocos2d::Vec2(960, 100));
    return true;
}

Toast* Toast::setText(const std::string& text) {
    // The label is found by its tag, so a second call changes the text instead of adding another
    // label.
    auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTextTag));
    if (!label) {
        label = cocos2d::ui::Text::create();
        label->setAnchorPoint(cocos2d::Vec2(0.0f, 0.5f));
        label->setColor(cocos2d::Color3B(255, 255, 255));
        label->setOpacity(255);
        label->setFontSize(30);
        label->setTag(kTextTag);
        addChild(label);
    }
    label->setString(text);
    const cocos2d::Size textSize = label->getContentSize();
    // The extra 50 leaves 25 on each side of the text, matching the label's x of 25.
    setContentSize(cocos2d::Size(textSize.width + 50, textSize.height + 50));
    label->setPosition(cocos2d::Vec2(25, getContentSize().height / 2));
    LOG(INFO) << "Toast:" << System::utf8ToAnsi(text);
    return this;
}

void Toast::placeClearOfDialogButtons(float bottom) {
    const std::vector<cocos2d::Rect> buttons =
        button_frames::collect(getParent(), button_frames::Scope::InDialogs,
                               [](const cocos2d::Node* node) { return dynamic_cast<const Toast*>(node) != nullptr; });
    const cocos2d::Size size = getContentSize();
    const float left = getPositionX() - size.width * getAnchorPoint().x;
    auto clearAt = [&](float y) {
        const cocos2d::Rect plate(left, y, size.width, size.height);
        return std::none_of(buttons.begin(), buttons.end(), [&](const cocos2d::Rect& b) { return b.intersectsRect(plate); });
    };
    float y = bottom;
    if (!clearAt(y)) {
        // Collects the span of the buttons that the plate would touch at `bottom`. The plate then
        // goes below the lowest if it stays on screen and clear there, else above the highest. For
        // a plate 80 high and a lowest button edge at 150, the lower spot is 70 less the gap.
        float lowest = bottom + size.height, highest = bottom;
        const cocos2d::Rect band(left, bottom, size.width, size.height);
        for (const cocos2d::Rect& b : buttons) {
            if (!b.intersectsRect(band)) continue;
            lowest = std::min(lowest, b.getMinY());
            highest = std::max(highest, b.getMaxY());
        }
        const float below = lowest - kButtonGap - size.height;
        y = below >= 0 && clearAt(below) ? below : highest + kButtonGap;
    }
    // A plate across a dialog's lower edge reads as part of neither: it
    // stands below the dialog where there is room, else just inside it.
    for (const cocos2d::Rect& frame : button_frames::dialogFrames(getParent())) {
        const float edge = frame.getMinY();
        // Skips frames whose lower edge the plate does not cross. With the edge at 150, a plate
        // from 100 to 180 is moved, while one from 150 up or ending at 150 stays.
        if (y >= edge || y + size.height <= edge || left + size.width <= frame.getMinX() || left >= frame.getMaxX()) {
            continue;
        }
        const float below = edge - kButtonGap - size.height;
        if (below >= 0 && clearAt(below)) {
            y = below;
        } else if (clearAt(edge + kButtonGap)) {
            y = edge + kButtonGap;
        }
    }
    setPositionY(y);
}

void Toast::show() { show(kDefaultDisplayTime); }

void Toast::show(int milliseconds) {
    // Stored first, so the time is already set when the manager receives the toast.
    displayTime = milliseconds;
    ToastManager::getInstance()->show(this);
}
