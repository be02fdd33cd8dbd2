/*
 * Lays records out as cells, five to a column from the top down, under a title that a skin can
 * replace with a picture. setItems rebuilds the cells, remembers the status cell and sizes the
 * layout to its columns. The pointers it keeps do not own the cells; the node tree does. The skin
 * callback touches only the title, since each cell listens for the skin itself.
 */
#include "profile/CountInfoLayout.h"

#include <new>

#include "2d/CCSpriteFrameCache.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "profile/CountInfoItem.h"
#include "profile/ProfileRelations.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kHeight = 805;
constexpr float kColumnStep = 327.75f;
// A cell's height of 125 plus the gap of 26.75. The fifth row lands at 607 - 4 * 151.75 = 0, the
// layout's bottom edge.
constexpr float kRowStep = 151.75f;
constexpr float kTopRowY = 607;
constexpr float kColumnWidth = 301;
constexpr float kColumnGap = 26.75f;
constexpr int kPerColumn = 5;
const char* const kSkinTitle = "skin_status_info_title.png";

}  // namespace

CountInfoLayout* CountInfoLayout::create() {
    return createNode<CountInfoLayout>();
}

bool CountInfoLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(403, kHeight));
    title = cocos2d::ui::Text::create(Utils::getString("userprofile_count_info"), "", 36);
    title->setTextColor(cocos2d::Color4B::WHITE);
    title->setAnchorPoint(Vec2(0, 0));
    title->setPosition(Vec2(0, 767));
    addChild(title);
    titleImage = cocos2d::ui::ImageView::create();
    titleImage->setAnchorPoint(Vec2(0, 0));
    titleImage->setPosition(Vec2(0, 767));
    titleImage->setVisible(false);
    addChild(titleImage);
    profile_relation::listenForSkin(this, [this](const ptc::skin& skin) { applySkin(skin); });
    return true;
}

void CountInfoLayout::setItems(const std::vector<ptc::info_entity>& records) {
    // A second answer (after a refresh) replaces the items of the first.
    for (CountInfoItem* item : items) item->removeFromParent();
    items.clear();
    // The old status cell was among those just removed, so the pointer would dangle if the new
    // records hold no status.
    statusItem = nullptr;
    const int count = static_cast<int>(records.size());
    for (int i = 0; i < count; ++i) {
        const ptc::info_entity& record = records[static_cast<size_t>(i)];
        CountInfoItem* item = CountInfoItem::create(record.title(), record.content());
        if (!item) continue;
        item->setAnchorPoint(Vec2(0, 0));
        // Index 7 is column 1, row 2: x 327.75 and y 607 - 303.5 = 303.5.
        item->setPosition(Vec2(static_cast<float>(i / kPerColumn) * kColumnStep,
                               kTopRowY - static_cast<float>(i % kPerColumn) * kRowStep));
        addChild(item);
        items.push_back(item);
        if (record.flag() == kStatusFlag) {
            // The status reads as offline, whatever the record says, until a caller sets another
            // text through getStatusItem.
            item->setContent(Utils::getString("friend_is_not_online"));
            statusItem = item;
        }
    }
    const float columns = static_cast<float>(count / kPerColumn);
    // Seven records give columns = 1, so the width is 2 * 301 + 26.75 = 628.75.
    setContentSize(Size((columns + 1) * kColumnWidth + columns * kColumnGap, kHeight));
}

void CountInfoLayout::applySkin(const ptc::skin& skin) {
    const bool skinned =
        skin.skin_id() != "default" && cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSkinTitle);
    title->setVisible(!skinned);
    titleImage->setVisible(skinned);
    if (skinned) titleImage->loadTexture(kSkinTitle, cocos2d::ui::Widget::TextureResType::PLIST);
}
