#include "arena/AreanVideoListItemLayout.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace {

constexpr float kCentres[2] = {445, 725};
constexpr float kHeadY = 118;
constexpr float kLineY = 31;
// A score stands 8 right of its fighter's centre, its icon as far left of
// the score.
constexpr arena_fighter::Layout kFighterLayout{118, 31, 110, 126.5f, 8, 8};
constexpr float kThumbsX = 585;

ImageView* sheetPicture(cocos2d::Node* parent, const char* name, const Vec2& at) {
    auto* picture = ImageView::create(name, Widget::TextureResType::PLIST);
    picture->setPosition(at);
    picture->setVisible(false);
    parent->addChild(picture);
    return picture;
}

}  // namespace

AreanVideoListItemLayout* AreanVideoListItemLayout::create() {
    return createNode<AreanVideoListItemLayout>();
}

bool AreanVideoListItemLayout::init() {
    if (!HighlightLayout::init()) return false;
    setContentSize(Size(900, 215));
    auto* background = ImageView::create(video_cells::kNormalFrame);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(Size(840, 190));
    background->setPosition(Vec2(450, 107.5f));
    addChild(background);
    highlightFrame = background;

    cover = video_cells::cover(background, Size(320, 180), Vec2(5, 5));
    cover->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        fighters[i] = arena_fighter::add(background, kCentres[i], kFighterLayout);
        fighters[i].head.frame->setVisible(false);
        fighters[i].head.avatar->setVisible(false);
        fighters[i].scoreIcon->setVisible(false);
    }
    fighters[1].head.clip->setVisible(false);

    vs = ImageView::create("image/game_battle_vs.png");
    vs->ignoreContentAdaptWithSize(false);
    vs->setContentSize(Size(77, 87));
    vs->setPosition(Vec2(kThumbsX, kHeadY));
    vs->setVisible(false);
    background->addChild(vs);

    thumbsIcon = sheetPicture(background, "arena_video_list_item_thum_icon.png", Vec2(kThumbsX, kLineY));
    thumbs = video_widgets::makeText(background, 26, Vec2(0.5f, 0.5f), Vec2(kThumbsX, kLineY));
    thumbs->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    newMark = sheetPicture(background, "new_save_flag_icon.png", Vec2(840, 190));
    newMark->setAnchorPoint(Vec2(1, 1));

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

void AreanVideoListItemLayout::setData(ptc::arena_video_entity given) {
    video = std::move(given);
    cover->setVisible(true);
    for (Fighter& fighter : fighters) {
        fighter.head.frame->setVisible(true);
        fighter.head.avatar->setVisible(true);
        fighter.scoreIcon->setVisible(true);
    }
    fighters[1].head.clip->setVisible(true);
    thumbsIcon->setVisible(true);
    vs->setVisible(true);
    newMark->setVisible(video.superscript() == 1);

    thumbs->setString(Utils::format("%d", video.inner_thumb_up() + video.outer_thumb_up()));
    thumbs->setPosition(Vec2(615, kLineY));
    thumbsIcon->setPosition(Vec2(592.5f - thumbs->getContentSize().width / 2, kLineY));

    arena_fighter::show(fighters[0], video.p1_account_info(), kCentres[0], kFighterLayout);
    arena_fighter::show(fighters[1], video.p2_account_info(), kCentres[1], kFighterLayout);
    cover->loadImage(video.short_pic(), nullptr, true);
}
