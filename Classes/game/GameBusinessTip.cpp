/*
 * Draws a column of countdown lines, one per item id. setTip is the entry point: it creates,
 * refreshes or removes a line, and layoutLines restacks the column whenever a line comes or goes.
 * Between calls each line counts down on its own schedule, and a new value from setTip overwrites
 * its count. A line that runs down to 0 is not removed by itself; that takes a setTip call with
 * less than one second.
 */
#include "game/GameBusinessTip.h"

#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/UIImageView.h"

using namespace cocos2d;

namespace {
// Centred in a line of 85, this leaves 10 free above and below, so stacked backgrounds stand 20
// apart.
constexpr float kBackgroundHeight = 65.0f;
constexpr float kTextMargin = 50.0f;
constexpr int kFontSize = 32;
} // namespace

// ---- One line -----------------------------------------------------------------

GameBusinessTipItem* GameBusinessTipItem::create(const std::string& name, int seconds) {
    return createNode<GameBusinessTipItem>(name, seconds);
}

bool GameBusinessTipItem::init() {
    if (!Layout::init()) return false;
    auto* background = ui::ImageView::create("game_trialtip_background.png", ui::Widget::TextureResType::PLIST);
    background->setTag(kBackgroundTag);
    background->setScale9Enabled(true);
    // Lets setContentSize decide the size; otherwise the widget would keep its texture's own size
    // and not stretch to the text.
    background->ignoreContentAdaptWithSize(false);
    background->setAnchorPoint(Vec2(0.0f, 0.5f));
    background->setPosition(Vec2(0.0f, kLineHeight / 2));
    addChild(background);

    auto* label = Label::createWithSystemFont("", "", kFontSize);
    label->setTag(kLabelTag);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->addChild(label);

    schedule(CC_SCHEDULE_SELECTOR(GameBusinessTipItem::countDown), 1.0f);
    // Comes after both children are added, because setSeconds finds them by tag and draws nothing
    // without them. It gives the label its first text.
    setSeconds(seconds);
    return true;
}

void GameBusinessTipItem::countDown(float) {
    // At 0 the line stays, showing 0, until the game scene removes it.
    if (seconds >= 1) setSeconds(seconds - 1);
}

void GameBusinessTipItem::setSeconds(int value) {
    seconds = value;
    auto* background = getChildByTag(kBackgroundTag);
    auto* label = background ? dynamic_cast<Label*>(background->getChildByTag(kLabelTag)) : nullptr;
    if (!label) return;
    // The name is drawn as an argument, never used as the pattern.
    label->setString(Utils::formatLocalized("game_business_display_text", name.c_str(), seconds));
    // The margin is shared by both sides: a text 250 wide gives a background of 300 with the label
    // centred at 150, so 25 stay free left and right.
    const float width = label->getContentSize().width + kTextMargin;
    background->setContentSize(Size(width, kBackgroundHeight));
    label->setPosition(Vec2(width / 2, kBackgroundHeight / 2));
    setContentSize(Size(width, kLineHeight));
}

// ---- The strip ----------------------------------------------------------------

GameBusinessTip* GameBusinessTip::create() {
    return createNode<GameBusinessTip>();
}

// The map doesn't own the lines; as children of the strip they are released with it.
GameBusinessTip::~GameBusinessTip() { items.clear(); }

bool GameBusinessTip::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(false);
    layoutLines();
    return true;
}

void GameBusinessTip::setTip(const std::string& name, int id, int seconds) {
    const auto found = items.find(id);
    if (found != items.end()) {
        if (seconds < 1) {
            // The line must leave the strip before the layout runs, since layoutLines counts
            // children and not map entries.
            found->second->removeFromParentAndCleanup(true);
            items.erase(found);
            layoutLines();
        } else {
            found->second->setSeconds(seconds);
        }
        return;
    }
    // An end notice for an id without a line has nothing to remove and must not create one.
    if (seconds < 1) return;
    auto* item = GameBusinessTipItem::create(name, seconds);
    if (!item) return;
    item->setAnchorPoint(Vec2(0.0f, 1.0f));
    addChild(item);
    items[id] = item;
    layoutLines();
}

// Positions count from the bottom edge, so a change in height moves every line. Three lines give a
// height of 255 with their tops at 255, 170 and 85, which relies on the top-left anchor set in
// setTip. An empty strip keeps the height of one line.
void GameBusinessTip::layoutLines() {
    const auto& lines = getChildren();
    const float height = GameBusinessTipItem::kLineHeight * static_cast<float>(lines.empty() ? 1 : lines.size());
    setContentSize(Size(kWidth, height));
    float index = 0.0f;
    for (auto* line : lines) {
        line->setPosition(Vec2(0.0f, height - index * GameBusinessTipItem::kLineHeight));
        index += 1.0f;
    }
}
