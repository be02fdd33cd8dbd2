/*
 * Builds one row for a region and keeps two parts of it live: the tick and the hot mark. `init`
 * reads the region's name, its speed and the saved list of unticked regions once, then hooks up
 * clicks and the lobby event. From then on the check box itself holds the choice, and `isTicked`
 * reads it back through the box's tag. Pressing changes only the look, while a click flips the
 * tick. Nothing here writes the choice back to the user's profile.
 */
#include "arena/DialogArenaServerItem.h"

#include <new>

#include "arena/ArenaServerChoice.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/CheckBoxItem.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr int kRegionStatusEvent = 21;
constexpr float kFontSize = 36;
constexpr float kMiddle = DialogArenaServerItem::kHeight / 2;

cocos2d::Color3B levelColour(int kbps) {
    switch (Utils::getSpeedLevel(kbps)) {
        case 1: return cocos2d::Color3B(39, 188, 58);
        case 2: return cocos2d::Color3B(38, 138, 200);
        case 3: return cocos2d::Color3B(232, 170, 23);
        default: return cocos2d::Color3B(222, 93, 9);
    }
}

// A measured 0 is a value and gives "0.00"; only a negative number, the mark of a region without a
// measurement, gives the dash. 1536 gives "1.50".
std::string bandwidthOf(int kbps) {
    // Single precision, as the speed test shows it: 3072 is "3.00".
    return kbps < 0 ? "-" : Utils::format("%.2f", static_cast<double>(static_cast<float>(kbps) / 1024.0f));
}

ImageView* frame(const std::string& name, const Vec2& anchor, const Vec2& position) {
    auto* picture = ImageView::create(name, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    return picture;
}

cocos2d::ui::Text* text(const std::string& value, const Vec2& anchor, const Vec2& position) {
    auto* label = cocos2d::ui::Text::create(value, "", kFontSize);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

DialogArenaServerItem* DialogArenaServerItem::create(int regionId) {
    return createNode<DialogArenaServerItem>(regionId);
}

DialogArenaServerItem::~DialogArenaServerItem() = default;

bool DialogArenaServerItem::init() {
    if (!Layout::init()) return false;
    const auto region = RegionManager::getInstance()->findById(regionId);
    // A region that left the list since the caller's scan shows as never
    // measured, under its id.
    const int kbps = region ? region->last_speed_test().kbps() : -1;
    setFocusEnabled(true);
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    auto* press = ImageView::create("game_queue_item_press.png", Widget::TextureResType::PLIST);
    press->setScale9Enabled(true);
    // A widget that ignores the given size takes its picture's own, so the flag is off before the
    // size is set.
    press->ignoreContentAdaptWithSize(false);
    press->setContentSize(Size(kWidth, kHeight));
    press->setAnchorPoint(Vec2::ZERO);
    press->setVisible(false);
    addChild(press, 0, kTagPress);

    hotMark = frame("arena_server_hot_icon.png", Vec2(0, 0.5f), Vec2(0, kMiddle));
    hotMark->setVisible(false);
    addChild(hotMark, 1);
    addChild(text(region ? region->name() : std::to_string(regionId), Vec2(0, 0.5f), Vec2(60, kMiddle)), 1);

    // Anchored at its right edge, the number ends at 560 however many digits it has, 10 short of
    // the unit picture at 570.
    bandwidthText = text(bandwidthOf(kbps), Vec2(1, 0.5f), Vec2(560, kMiddle));
    bandwidthText->setTextColor(cocos2d::Color4B(levelColour(kbps)));
    addChild(bandwidthText, 1);
    addChild(frame("speed_mbps.png", Vec2(0, 0.5f), Vec2(570, kMiddle)), 1);

    CheckBoxItem* box = CheckBoxItem::create("");
    if (!box) return false;
    box->setAnchorPoint(Vec2(1, 0.5f));
    box->setPosition(Vec2(kWidth - 110, kMiddle));
    // A region missing from the saved list starts ticked, so one the user has never seen is chosen
    // by default. With 3 and 7 saved, row 7 starts unticked and row 5 ticked.
    bool ticked = true;
    // The first mention of the row decides; any other piece ticks it again.
    for (int id : ArenaServerChoice::parseIds(UserProfile::getInstance()->getAccountArenaUnSelectServer())) {
        if (id == regionId) {
            ticked = false;
            break;
        }
        ticked = true;
    }
    box->setChecked(ticked, false);
    addChild(box, 1, kTagCheckBox);

    auto* line = ImageView::create("gamedetail_rank_line.png", Widget::TextureResType::PLIST);
    line->setScale9Enabled(true);
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(950, 2));
    line->setAnchorPoint(Vec2(0.5f, 0));
    line->setPosition(Vec2(kWidth / 2, 0));
    addChild(line, 1);

    // The flip passes on the row's current highlight, so that it changes the tick and not the
    // pressed look.
    addClickEventListener([this](cocos2d::Ref*) {
        if (CheckBoxItem* check = getCheckBox()) check->setChecked(!check->isChecked(), isHighlighted());
    });
    // Bound to this node, the listener is removed along with it, so the captured `this` cannot
    // dangle.
    auto* lobby = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [this](cocos2d::EventCustom* event) {
        onLobbyEvent(static_cast<GLSEventData*>(event->getUserData()));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(lobby, this);
    return true;
}

CheckBoxItem* DialogArenaServerItem::getCheckBox() const {
    return dynamic_cast<CheckBoxItem*>(getChildByTag(kTagCheckBox));
}

bool DialogArenaServerItem::isTicked() const {
    const CheckBoxItem* box = getCheckBox();
    return box && box->isChecked();
}

void DialogArenaServerItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    // Sets the tick to the value it already has; only the highlight argument differs between the
    // pressed and the normal handler.
    if (CheckBoxItem* box = getCheckBox()) box->setChecked(box->isChecked(), true);
    if (cocos2d::Node* press = getChildByTag(kTagPress)) press->setVisible(true);
}

void DialogArenaServerItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (CheckBoxItem* box = getCheckBox()) box->setChecked(box->isChecked(), false);
    if (cocos2d::Node* press = getChildByTag(kTagPress)) press->setVisible(false);
}

void DialogArenaServerItem::onLobbyEvent(GLSEventData* data) {
    // The code tells what the untyped payload is, so it has to be checked before the cast below.
    if (!data || data->code != kRegionStatusEvent || !data->data) return;
    const auto* status = static_cast<const Tarnix::GlsArenaHallStatus*>(data->data);
    for (const Tarnix::GlsArenaHallEntry& entry : status->entries) {
        if (entry.regionId != regionId) continue;
        // The first entry for this region decides. A status other than 5 hides the mark again,
        // while an event that does not name the region leaves the mark as it was.
        hotMark->setVisible(entry.status == kHotStatus);
        return;
    }
}
