/*
 * Builds the panel for a measured region in two stages. init adds two empty labels and their unit
 * pictures; setPing and setBandwidth then find them by tag, fill in the text and move the unit
 * behind it. The units are given no position until then, so call both setters before showing the
 * panel.
 */
#include "speedtest/SpeedTestDialogSuccess.h"

#include <new>

#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kResultY = 255;

// Anchored at the left edge, so the text grows to the right from x whatever its length; placeAfter
// relies on this.
cocos2d::ui::Text* resultLabel(int tag, float x) {
    auto* label = cocos2d::ui::Text::create("", "", 30);
    label->setTag(tag);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, kResultY));
    return label;
}

// The unit's picture carries its word ("Mbps", "ms").
cocos2d::Sprite* unit(const char* frame, int tag) {
    cocos2d::Sprite* sprite = cocos2d::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setTag(tag);
    sprite->setAnchorPoint(Vec2(0, 0.5f));
    return sprite;
}

// The unit right after its label's text.
void placeAfter(cocos2d::Node* unitPicture, const cocos2d::ui::Text* label) {
    if (!unitPicture || !label) return;
    // The label's new text must already be set, as the width comes from it: a label at 200 with a
    // text 90 wide puts the unit at 300.
    unitPicture->setPosition(Vec2(label->getPositionX() + label->getContentSize().width + 10, kResultY));
}

}  // namespace

SpeedTestDialogSuccess* SpeedTestDialogSuccess::create() {
    return createNode<SpeedTestDialogSuccess>();
}

bool SpeedTestDialogSuccess::init() {
    if (!SpeedTestPanel::init()) return false;
    auto* picture = cocos2d::ui::ImageView::create("image/speed_success.png");
    picture->setPosition(Vec2(550, 510));
    addChild(picture);
    addChild(resultLabel(kTagPing, 200));
    addChild(resultLabel(kTagBandwidth, 570));
    if (cocos2d::Sprite* mbps = unit("speed_mbps.png", kTagBandwidthUnit)) addChild(mbps);
    if (cocos2d::Sprite* ms = unit("speed_ms.png", kTagPingUnit)) addChild(ms);
    return true;
}

void SpeedTestDialogSuccess::setMessage(const std::string& text) {
    addResultMessage(text);
}

void SpeedTestDialogSuccess::setPing(int ms) {
    auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagPing));
    if (!label) return;
    label->setString(Utils::formatLocalized("speed_test_ping_result", ms));
    placeAfter(getChildByTag(kTagPingUnit), label);
}

void SpeedTestDialogSuccess::setBandwidth(int kbps) {
    auto* label = dynamic_cast<cocos2d::ui::Text*>(getChildByTag(kTagBandwidth));
    if (!label) return;
    // Dividing by 1024.0 keeps the fraction: 1536 kbps gives 1.5, where an integer division would
    // give 1.
    label->setString(Utils::formatLocalized("speed_test_bandwidth_result", kbps / 1024.0));
    placeAfter(getChildByTag(kTagBandwidthUnit), label);
}
