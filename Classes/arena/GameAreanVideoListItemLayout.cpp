/*
 * Lays out a video cell once in `init` and refills it through `setData`, which stores the new
 * record, updates both fighters and loads the cover. `init` has to succeed first, because
 * `setData` uses the cover without a null check. The two fighters share one layout and differ only
 * in their centres.
 */
#include "arena/GameAreanVideoListItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using video_cells::kNormalFrame;
constexpr float kHeadY = 105.5f;
// The score text stands 8 right of its fighter's centre, its icon against it.
constexpr arena_fighter::Layout kFighterLayout{kHeadY, 39, 75, 86.5f, 8, 0};

}  // namespace

GameAreanVideoListItemLayout* GameAreanVideoListItemLayout::create() {
    return createNode<GameAreanVideoListItemLayout>();
}

bool GameAreanVideoListItemLayout::init() {
    if (!HighlightLayout::init()) return false;
    setContentSize(cocos2d::Size(637, 179));
    auto* background = cocos2d::ui::ImageView::create(kNormalFrame);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(cocos2d::Size(637, 164));
    // Centred at 89.5, the 164 high frame spans 7.5 to 171.5, which leaves a gap of 7.5 above and
    // below within the cell's 179.
    background->setPosition(cocos2d::Vec2(318.5f, 89.5f));
    addChild(background);
    highlightFrame = background;

    cover = AnyImageView::create();
    cover->loadTexture("game_title_pic_default.png", cocos2d::ui::Widget::TextureResType::PLIST);
    cover->setScale9Enabled(true);
    cover->ignoreContentAdaptWithSize(false);
    cover->setContentSize(cocos2d::Size(255, 144));
    cover->setAnchorPoint(cocos2d::Vec2::ZERO);
    cover->setPosition(cocos2d::Vec2(10, 10));
    cover->setTouchEnabled(false);
    cover->setFocusEnabled(false);
    background->addChild(cover);

    fighters[0] = arena_fighter::add(background, centres[0], kFighterLayout);
    fighters[1] = arena_fighter::add(background, centres[1], kFighterLayout);

    auto* vs = cocos2d::ui::ImageView::create("image/game_battle_vs.png");
    vs->ignoreContentAdaptWithSize(false);
    vs->setContentSize(cocos2d::Size(77, 87));
    // 455.5 is midway between the fighters' centres, 352.5 and 558.5; moving either centre means
    // moving this too.
    vs->setPosition(cocos2d::Vec2(455.5f, kHeadY));
    background->addChild(vs);

    setFocusEnabled(true);
    setTouchEnabled(true);
    // Touches also reach what lies beneath, so a list holding the cell can still be dragged.
    setSwallowTouches(false);
    return true;
}

void GameAreanVideoListItemLayout::setData(ptc::arena_video_entity given) {
    video = std::move(given);
    arena_fighter::show(fighters[0], video.p1_account_info(), centres[0], kFighterLayout);
    arena_fighter::show(fighters[1], video.p2_account_info(), centres[1], kFighterLayout);
    cover->loadImage(video.short_pic(), nullptr, true);
}



