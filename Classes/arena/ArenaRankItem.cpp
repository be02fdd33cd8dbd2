/*
 * Builds a ranking row once in init and refills it through setData, so one row can serve several
 * records. What depends on the user's present state is decided in showLooks, which runs from
 * setData, on entering the screen and on MyUser's event, and ends in showMembership. The
 * nickname's place is settled last: after the membership mark, then after the faith badge once
 * that has its size. Since the same widgets are reused, setData has to undo what the previous
 * record left behind.
 */
#include "arena/ArenaRankItem.h"

#include <algorithm>
#include <new>

#include "arena/ArenaParts.h"

#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

// The left edge shared by the membership mark, the faith badge, the nickname and the level badge;
// the first three move right when something stands before them.
constexpr float kNameLeft = 166;
constexpr float kNameY = 51;
constexpr float kFaithY = 66;
constexpr float kGap = 8;
const cocos2d::Color3B kVipColour(255, 252, 66);

}  // namespace

ArenaRankItem* ArenaRankItem::create() {
    return createNode<ArenaRankItem>();
}

bool ArenaRankItem::init() {
    if (!HighlightLayout::init()) return false;
    highlightFrame = arena_parts::makeFramedItem(this, cocos2d::Size(636, 100));

    head = video_widgets::makeRoundAvatar(this, cocos2d::Vec2(118, 50), 80, 92);
    head.frame->loadTexture(video_widgets::kGeneralFrame, cocos2d::ui::Widget::TextureResType::PLIST);
    head.clip->setTag(1);
    head.avatar->setTag(1);

    faith = video_widgets::makeFaithBadge(this, cocos2d::Vec2(0, 0.5f));
    faith.icon->setPosition(cocos2d::Vec2(kNameLeft, kFaithY));

    placePicture = cocos2d::ui::ImageView::create("gamedetail_rank_1.png", cocos2d::ui::Widget::TextureResType::PLIST);
    placePicture->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
    placePicture->setPosition(cocos2d::Vec2(12, 50));
    addChild(placePicture);

    // The digits are cells of 21 x 28 in one picture, starting at '0'. Should it fail to load, an
    // empty label takes its place, so the calls below and in setData still have an object.
    placeDigits = cocos2d::LabelAtlas::create("0", "image/rankpostionnumber.png", 21, 28, '0');
    if (!placeDigits) placeDigits = cocos2d::LabelAtlas::create();
    placeDigits->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    placeDigits->setPosition(cocos2d::Vec2(32, 50));
    placeDigits->setVisible(false);
    addChild(placeDigits);

    nickname = cocos2d::ui::Text::create("", "", 32);
    nickname->setAnchorPoint(cocos2d::Vec2::ZERO);
    nickname->setPosition(cocos2d::Vec2(kNameLeft, kNameY));
    addChild(nickname);

    vipIcon = cocos2d::ui::ImageView::create(video_widgets::kSvipIcon, cocos2d::ui::Widget::TextureResType::PLIST);
    vipIcon->setAnchorPoint(cocos2d::Vec2::ZERO);
    vipIcon->setPosition(cocos2d::Vec2(kNameLeft, kNameY));
    vipIcon->setVisible(false);
    addChild(vipIcon);

    levelBadge = cocos2d::ui::Button::create("gamedetail_rank_userlevel_bk.png", "gamedetail_rank_userlevel_bk.png",
                                             "gamedetail_rank_userlevel_bk.png",
                                             cocos2d::ui::Widget::TextureResType::PLIST);
    levelBadge->setScale9Enabled(true);
    levelBadge->setContentSize(cocos2d::Size(60, 27));
    // The button serves only as a stretched picture with a title: with touch and focus off it
    // takes neither from the row. Its disabled picture is the same as the normal one, so disabling
    // it does not change the background.
    levelBadge->setTouchEnabled(false);
    levelBadge->setEnabled(false);
    levelBadge->setFocusEnabled(false);
    levelBadge->setTitleFontSize(24);
    levelBadge->setTitleColor(cocos2d::Color3B::WHITE);
    levelBadge->setAnchorPoint(cocos2d::Vec2::ZERO);
    levelBadge->setPosition(cocos2d::Vec2(kNameLeft, 13));
    addChild(levelBadge);

    sexIcon = cocos2d::ui::ImageView::create("boy_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    sexIcon->setAnchorPoint(cocos2d::Vec2::ZERO);
    sexIcon->setPosition(cocos2d::Vec2(237, 13));
    addChild(sexIcon);

    score = cocos2d::ui::Text::create("", "", 26);
    score->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    score->setAnchorPoint(cocos2d::Vec2::ZERO);
    score->setPosition(cocos2d::Vec2(269, 13));
    addChild(score);

    // A change made while the hall is covered (on the user's own page) is
    // not heard here; the row looks again as it comes back on screen.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { showLooks(); }),
        this);
    return true;
}

void ArenaRankItem::onEnter() {
    HighlightLayout::onEnter();
    showLooks();
}

void ArenaRankItem::setData(int position, ptc::arena_rank_entity given) {
    record = std::move(given);
    // Positions 0 to 2 get a medal: 2 loads "gamedetail_rank_3.png", while 3 shows the digits "4".
    const bool medal = position < 3;
    placePicture->setVisible(medal);
    placeDigits->setVisible(!medal);
    if (medal) {
        placePicture->loadTexture(Utils::format("gamedetail_rank_%d.png", position + 1),
                                  cocos2d::ui::Widget::TextureResType::PLIST);
    } else {
        placeDigits->setString(Utils::format("%d", position + 1));
    }

    // Put back first, because a record with gender 0 moves the score to 237, into the place of the
    // hidden icon.
    score->setPosition(cocos2d::Vec2(269, 13));
    if (record.gender() == 0) {
        sexIcon->setVisible(false);
        score->setPosition(cocos2d::Vec2(237, 13));
    } else if (record.gender() == 2) {
        sexIcon->setVisible(true);
        sexIcon->loadTexture("boy_icon.png", cocos2d::ui::Widget::TextureResType::PLIST);
    } else if (record.gender() == 1) {
        sexIcon->setVisible(true);
        sexIcon->loadTexture("game_female.png", cocos2d::ui::Widget::TextureResType::PLIST);
    }

    nickname->setString(record.nickname());
    levelBadge->setTitleText(Utils::format("%d", record.level()));

    std::string line = Utils::formatLocalized("arena_rank_total", record.score());
    if (showsNinjaGhosts && record.star_num() > 0) {
        line += Utils::formatLocalized("arena_rank_ninja_ghost_total_lab", record.star_num());
    }
    score->setString(line);

    const bool faithShown = record.faith_level() > 0;
    // Cleared before showLooks runs, or the previous record's badge width would push this nickname
    // aside.
    faithSized = false;
    faith.icon->setVisible(faithShown);
    faith.digits->setString(Utils::format("%d", record.faith_level()));

    // Has to run before the badge is sized: it sets the badge's left edge, from which placeName
    // measures. The badge's visibility, which showMembership reads, is already set above.
    showLooks();
    if (faithShown) video_widgets::sizeFaithBadge(faith, record.faith_icon(), [this] { placeName(); });
}

// An id of 0 or less is never the user's own, even if MyUser gives the same value.
bool ArenaRankItem::isOwnRow() const {
    return record.account_id() > 0 && record.account_id() == MyUser::getAccountId();
}

void ArenaRankItem::showMembership() {
    // The player's own row wears the membership he holds now, as the
    // hall's record beside it does: one bought since the ranking's copy was
    // made shows at once, an SVIP as an SVIP.
    int vipLevel = record.vip_level();
    int svipLevel = record.svip_level();
    if (isOwnRow()) {
        // A membership held at level 0 is raised to 1, because the tests below take 0 as none.
        vipLevel = MyUser::isVip() ? std::max(1, MyUser::getVipLevel()) : 0;
        svipLevel = MyUser::isSvip() ? std::max(1, MyUser::getSvipLevel()) : 0;
    }
    // The VIP level alone decides the yellow name and the mark; the SVIP level only helps to
    // choose which frame and which mark are loaded.
    const bool vip = vipLevel > 0;
    nickname->setTextColor(vip ? cocos2d::Color4B(kVipColour) : cocos2d::Color4B::WHITE);
    levelBadge->setTitleColor(vip ? kVipColour : cocos2d::Color3B::WHITE);
    vipIcon->setVisible(vip);
    head.frame->loadTexture(video_widgets::avatarFrame(vipLevel, svipLevel), cocos2d::ui::Widget::TextureResType::PLIST);
    if (vip) vipIcon->loadTexture(video_widgets::vipIcon(svipLevel), cocos2d::ui::Widget::TextureResType::PLIST);
    // Measured after the mark's picture is loaded, as its width depends on it. A mark 60 wide puts
    // the badge at 60 + 166 + 8 = 234; without a mark it stands at 166.
    const float badgeLeft = vip ? vipIcon->getContentSize().width + kNameLeft + kGap : kNameLeft;
    nickname->setPosition(cocos2d::Vec2(badgeLeft, kNameY));
    faith.icon->setPosition(cocos2d::Vec2(badgeLeft, kFaithY));
    // A faith badge already sized keeps the nickname past it.
    if (faith.icon->isVisible() && faithSized) placeName();
}

// Safe to repeat, since pictures already shown are not loaded again. The user's own row prefers
// MyUser's picture and title and falls back to the record's where those are empty.
void ArenaRankItem::showLooks() {
    const bool own = isOwnRow();
    const std::string face = own && !MyUser::getAvatar().empty() ? MyUser::getAvatar() : record.avatar();
    // MyUser keeps the title as it is drawn, the animated picture first.
    bool titled = !record.account_title_image().empty();
    // The still picture decides whether the record has a title at all; one with only the animated
    // picture gets no title frame from it.
    std::string title = Utils::chooseNotEmpty(record.account_title_gif_image(), record.account_title_image());
    if (own && !MyUser::getAccountTitleImage().empty()) {
        titled = true;
        title = MyUser::getAccountTitleImage();
    }
    // An empty face always passes: shownFace starts empty too, so a first record without a picture
    // would otherwise never get the default one. For a new face the default covers the former
    // player's picture until the load is done.
    if (face != shownFace || face.empty()) {
        shownFace = face;
        head.avatar->loadTexture(video_widgets::kDefaultAvatar, cocos2d::ui::Widget::TextureResType::PLIST);
        head.avatar->loadImage(face, nullptr, true);
    }
    head.titleFrame->setVisible(titled);
    // A hidden title leaves shownTitle as it is, so the same title coming back is shown without a
    // new load.
    if (titled && title != shownTitle) {
        shownTitle = title;
        head.titleFrame->loadImage(title, nullptr, true);
    }
    showMembership();
}

// Runs when sizeFaithBadge reports back, and again from showMembership once the badge has moved.
// With the badge at 234 and 40 wide, the nickname goes to 234 + 40 + 8 = 282.
void ArenaRankItem::placeName() {
    faithSized = true;
    nickname->setPosition(
        cocos2d::Vec2(faith.icon->getPositionX() + faith.icon->getContentSize().width + kGap, kNameY));
}



