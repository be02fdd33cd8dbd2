#include "arena/GameAreanVideoListItemLayout.h"

#include <new>

#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using video_cells::kNormalFrame;
constexpr float kHeadY = 105.5f;
constexpr float kScoreY = 39;
// The score text stands this far right of its fighter's centre.
constexpr float kScoreShift = 8;

}  // namespace

GameAreanVideoListItemLayout* GameAreanVideoListItemLayout::create() {
    auto* row = new (std::nothrow) GameAreanVideoListItemLayout();
    if (row && row->init()) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

bool GameAreanVideoListItemLayout::init() {
    if (!HighlightLayout::init()) return false;
    setContentSize(cocos2d::Size(637, 179));
    auto* background = cocos2d::ui::ImageView::create(kNormalFrame);
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(cocos2d::Size(637, 164));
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

    addFighter(0, centres[0]);
    addFighter(1, centres[1]);

    auto* vs = cocos2d::ui::ImageView::create("image/game_battle_vs.png");
    vs->ignoreContentAdaptWithSize(false);
    vs->setContentSize(cocos2d::Size(77, 87));
    vs->setPosition(cocos2d::Vec2(455.5f, kHeadY));
    background->addChild(vs);

    setFocusEnabled(true);
    setTouchEnabled(true);
    setSwallowTouches(false);
    return true;
}

void GameAreanVideoListItemLayout::addFighter(int index, float centreX) {
    Fighter& fighter = fighters[index];
    fighter.head = video_widgets::makeRoundAvatar(highlightFrame, cocos2d::Vec2(centreX, kHeadY), 75, 86.5f);
    fighter.head.frame->loadTexture(video_widgets::kGeneralFrame, cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.head.titleFrame->setVisible(false);
    fighter.scoreIcon =
        cocos2d::ui::ImageView::create("task_item_user_title_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.scoreIcon->setPosition(cocos2d::Vec2(centreX, kScoreY));
    highlightFrame->addChild(fighter.scoreIcon);
    fighter.score = video_widgets::makeText(highlightFrame, 26, cocos2d::Vec2(0.5f, 0.5f), cocos2d::Vec2(centreX, kScoreY));
}

void GameAreanVideoListItemLayout::showFighter(int index, const ptc::fight_account_entity& player) {
    Fighter& fighter = fighters[index];
    fighter.head.frame->loadTexture(video_widgets::avatarFrame(player.vip_level(), player.svip_level()),
                                    cocos2d::ui::Widget::TextureResType::PLIST);
    fighter.head.avatar->loadImage(player.avatar(), nullptr, true);
    fighter.head.titleFrame->loadImage(
        Utils::chooseNotEmpty(player.account_title_gif_image(), player.account_title_image()), nullptr, true);
    fighter.head.titleFrame->setVisible(!player.account_title_image().empty());
    fighter.score->setString(Utils::format("%d", player.score()));
    const float textX = centres[index] + kScoreShift;
    fighter.score->setPosition(cocos2d::Vec2(textX, kScoreY));
    fighter.scoreIcon->setPosition(
        cocos2d::Vec2(centres[index] - fighter.score->getContentSize().width / 2 -
                          fighter.scoreIcon->getContentSize().width / 2,
                      kScoreY));
}

void GameAreanVideoListItemLayout::setData(ptc::arena_video_entity given) {
    video = std::move(given);
    showFighter(0, video.p1_account_info());
    showFighter(1, video.p2_account_info());
    cover->loadImage(video.short_pic(), nullptr, true);
}



