/*
 * Builds a vertical list whose item 0 is a row of medal counts and scores and whose later items
 * each hold up to five achievement tiles. init() must have put in that first row before the other
 * methods run: they fetch it with getItem(0), and addItem() numbers the tile rows from 1 because
 * of it. Labels are not kept as members but found again by name, so the names given at creation
 * and those looked up later have to match. Setting scores changes the texts first and then lays
 * the labels out from their new widths.
 */
#include "tasks/PersonalAchievementListView.h"

#include <algorithm>
#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "tasks/PersonalAchievementItem.h"
#include "ui/UIImageView.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kWidth = 1281;
constexpr float kCountHeight = 100;
constexpr float kRowHeight = 273;
const Color4B kNumber(254, 244, 68, 255);
constexpr char kCountLayout[] = "countLayout";
// In order from left to right, each title before its figure. layOutScores() walks the array
// backwards and puts the gap between the pairs at index 2, so reordering the names breaks the
// layout.
const char* const kScoreLabels[] = {"totalScoreTitle", "totalScore", "weeklyScoreTitle", "weeklyScore"};
constexpr float kScoreMargin = 20;
constexpr float kScorePairGap = 40;

// With the anchor at the top left corner, x is the label's left edge and y the top of the count
// row, which lets a figure be placed by adding its title's width to the title's x.
cocos2d::Label* topLeftLabel(const std::string& text, const char* name, float x, cocos2d::Node* parent) {
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(text, "", 30);
    label->setName(name);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(Vec2(x, kCountHeight));
    parent->addChild(label);
    return label;
}

}  // namespace

PersonalAchievementListView* PersonalAchievementListView::create() {
    return createNode<PersonalAchievementListView>();
}

PersonalAchievementListView::~PersonalAchievementListView() = default;

// The index counts from the highest level: 0 gives the first frame, 5 the last. Outside 0 to 5 the
// result is an empty string, never null, so a caller may test its first character.
const char* PersonalAchievementListView::medalFrame(int fromTop) {
    static const char* const frames[] = {"max_achievement.png",      "diamond_achievement.png",
                                         "platinum_achievement.png", "gold_achievement.png",
                                         "silver_achievement.png",   "copper_achievement.png"};
    return fromTop >= 0 && fromTop < 6 ? frames[fromTop] : "";
}

bool PersonalAchievementListView::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, 871));

    auto* counts = cocos2d::ui::Layout::create();
    counts->setName(kCountLayout);
    counts->ignoreContentAdaptWithSize(false);
    counts->setContentSize(Size(kWidth, kCountHeight));
    const cocos2d::Label* total =
        topLeftLabel(Utils::getString("game_achievement_total_score"), "totalScoreTitle", 840, counts);
    topLeftLabel("", "totalScore", 840 + total->getContentSize().width, counts)->setTextColor(kNumber);
    const cocos2d::Label* weekly =
        topLeftLabel(Utils::getString("game_achievement_week_score"), "weeklyScoreTitle", 1070, counts);
    topLeftLabel("", "weeklyScore", 1070 + weekly->getContentSize().width, counts)->setTextColor(kNumber);
    pushBackCustomItem(counts);
    return true;
}

// The vector keeps plain pointers and takes no reference; the row layout the tile is added to
// holds it. A null item is ignored.
void PersonalAchievementListView::addItem(PersonalAchievementItem* item) {
    if (!item) return;
    items.push_back(item);
    const int n = static_cast<int>(items.size());
    // Rounds up, and since item 0 is the count row the result is directly the list index. The
    // fifth tile gives (5 + 4) / 5 = 1, the sixth (6 + 4) / 5 = 2, whose layout does not exist yet
    // and is made below.
    const int row = (n + kTilesPerRow - 1) / kTilesPerRow;
    cocos2d::ui::Widget* holder = getItem(row);
    if (!holder) {
        auto* layout = cocos2d::ui::Layout::create();
        layout->ignoreContentAdaptWithSize(false);
        layout->setContentSize(Size(kWidth, kRowHeight));
        cocos2d::LayerColor* line = cocos2d::LayerColor::create(Color4B(117, 177, 117, 77), kWidth, 2);
        line->setPosition(Vec2(23, 0));
        layout->addChild(line);
        pushBackCustomItem(layout);
        holder = layout;
    }
    item->setAnchorPoint(Vec2(0, 0));
    // The column is the tile's place within its row, from 0 to 4. Tile 7 lies in row 2, so its
    // column is 7 - 1 - 5 = 1 and its x 23 + 260 = 283.
    item->setPosition(Vec2(23 + kTileStep * static_cast<float>(n - 1 - kTilesPerRow * (row - 1)), 33));
    holder->addChild(item);
}

void PersonalAchievementListView::setAchievementLevels(std::vector<ptc::achievement_level_entity> levels) {
    cocos2d::ui::Widget* counts = getItem(0);
    if (!counts) return;
    // The vector came by value, so reversing it leaves the caller's order alone. From here on the
    // index is the place from the top that medalFrame() expects.
    std::reverse(levels.begin(), levels.end());
    int skipped = 0;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const ptc::achievement_level_entity& level = levels[static_cast<size_t>(i)];
        if (level.count() <= 0) {
            // The index still advances for a level left out, so the medals keep their own pictures
            // while the slots close up. With counts 0, 2, 0, 5 from the top, the slots stand at (1
            // - 1) * 139 = 0 and (3 - 2) * 139 = 139.
            ++skipped;
            continue;
        }
        auto* medal = cocos2d::ui::ImageView::create();
        if (*medalFrame(i)) medal->loadTexture(medalFrame(i), cocos2d::ui::Widget::TextureResType::PLIST);
        medal->setAnchorPoint(Vec2(0, 0));
        medal->setPosition(Vec2(0, 0));
        const float height = medal->getContentSize().height;
        auto* slot = cocos2d::ui::Layout::create();
        slot->setName("medalSlot");
        slot->ignoreContentAdaptWithSize(false);
        slot->setContentSize(Size(116, height));
        slot->setAnchorPoint(Vec2(0, 1));
        slot->setPosition(Vec2(static_cast<float>(i - skipped) * kSlotStep, kCountHeight));
        slot->addChild(medal);
        cocos2d::Label* times = cocos2d::Label::createWithSystemFont("X", "", 30);
        times->setName("times");
        times->setAnchorPoint(Vec2(0.5f, 0.5f));
        times->setPosition(Vec2(55, height / 2));
        slot->addChild(times);
        cocos2d::Label* count = cocos2d::Label::createWithSystemFont(Utils::format("%d", level.count()), "", 30);
        count->setName("count");
        count->setTextColor(kNumber);
        count->setAnchorPoint(Vec2(0, 0.5f));
        count->setPosition(Vec2(times->getPositionX() + 15, height / 2));
        slot->addChild(count);
        counts->addChild(slot);
    }
}

void PersonalAchievementListView::setScores(int total, int weekly) {
    cocos2d::ui::Widget* counts = getItem(0);
    if (!counts) return;
    if (auto* label = dynamic_cast<cocos2d::Label*>(counts->getChildByName("totalScore"))) {
        label->setString(Utils::format("%d", total));
    }
    if (auto* label = dynamic_cast<cocos2d::Label*>(counts->getChildByName("weeklyScore"))) {
        label->setString(Utils::format("%d", weekly));
    }
    // Has to follow the new texts, as the layout reads the labels' widths.
    layOutScores(counts);
}

void PersonalAchievementListView::layOutScores(cocos2d::Node* counts) {
    // The two counts end at the list's right edge, each title just before
    // its figure and a gap between the pairs, whatever the figures' widths:
    // from fixed places the weekly figure ran past the edge the list clips.
    float right = kWidth - kScoreMargin;
    // Goes from the rightmost label to the left. With a weekly figure 60 wide and its title 150,
    // they land at 1201 and 1051; the gap of 40 then makes 1011 the right end of the total figure.
    for (int i = 3; i >= 0; --i) {
        cocos2d::Node* label = counts->getChildByName(kScoreLabels[i]);
        if (!label) continue;
        right -= label->getContentSize().width;
        label->setPositionX(right);
        if (i == 2) right -= kScorePairGap;
    }
}

void PersonalAchievementListView::setScoresVisible(bool visible) {
    cocos2d::ui::Widget* counts = getItem(0);
    if (!counts) return;
    for (const char* name : kScoreLabels) {
        if (cocos2d::Node* label = counts->getChildByName(name)) label->setVisible(visible);
    }
}
