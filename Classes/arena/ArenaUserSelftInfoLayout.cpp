/*
 * Lays out the user's identity, six record cards and the history button, all at fixed places on a
 * 664 x 739 page. init reads the identity from MyUser once and fills the cards with a placeholder;
 * setArenaInfo later puts in the figures and makes the history button work. The nickname's place
 * depends on the width of the faith icon, which may be known only after its picture has loaded, so
 * that part of the layout can finish later through onFaithIconLoaded.
 */
#include "arena/ArenaUserSelftInfoLayout.h"

#include <new>

#include "2d/CCLabelAtlas.h"
#include "arena/ArenaHistoryScene.h"
#include "arena/ArenaParts.h"
#include "arena/ArenaUserInfo.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

namespace {

constexpr float kNameX = 173;
constexpr float kNameY = 667;
constexpr float kGap = 8;
// Used below and above the button: its height is 138 - 2 * 13 = 112, so it reaches from 13 to 125
// and ends 13 under the last cards.
constexpr float kHistoryBottom = 13;

struct CardPlace {
    const char* titleKey;
    float x;
    float y;
};
// The index is the card's tag and must match the order of the values in setArenaInfo. Columns
// stand 323 apart and rows 148, which leaves gaps of 21 and 20 between cards of 302 x 128.
constexpr CardPlace kCards[ArenaUserSelftInfoLayout::kCardCount] = {
    {"arena_my_grade", 20, 434},  {"arena_my_rank", 343, 434},   {"arena_gamecount", 20, 286},
    {"arena_win_count", 343, 286}, {"arena_best_grade", 20, 138}, {"arena_best_win_count", 343, 138},
};

// Zero is a real figure and shows as "0"; only a negative value shows the placeholder.
std::string figure(int value) { return value >= 0 ? Utils::format("%d", value) : ArenaUserSelftInfoLayout::kNoValue; }

}  // namespace

ArenaUserSelftInfoLayout* ArenaUserSelftInfoLayout::create(cocos2d::ui::Widget* rightFocusWidget) {
    return createNode<ArenaUserSelftInfoLayout>(rightFocusWidget);
}

bool ArenaUserSelftInfoLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(cocos2d::Size(664, 739));
    const bool vip = MyUser::isVip();
    const bool svip = MyUser::isSvip();

    // Head frame, the round head picture and the title picture over it,
    // centred in the frame's square at (30, 591).
    const video_widgets::RoundAvatar head = video_widgets::makeRoundAvatar(this, cocos2d::Vec2(85, 646), 110, 126);
    headFrame = head.frame;
    // The svip frame needs both flags: svip without vip gets the general frame, and the membership
    // icon stays hidden as well.
    headFrame->loadTexture(
        vip ? (svip ? video_widgets::kSvipFrame : video_widgets::kVipFrame) : video_widgets::kGeneralFrame,
        cocos2d::ui::Widget::TextureResType::PLIST);
    head.avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    head.titleFrame->loadImage(MyUser::getAccountTitleImage(), nullptr, true);

    // Created for every user, even when it stays hidden, because its height sets the faith icon's
    // centre line below.
    vipIcon = cocos2d::ui::ImageView::create(svip ? video_widgets::kSvipIcon : video_widgets::kVipIcon,
                                             cocos2d::ui::Widget::TextureResType::PLIST);
    vipIcon->setAnchorPoint(cocos2d::Vec2::ZERO);
    vipIcon->setPosition(cocos2d::Vec2(kNameX, kNameY));
    vipIcon->setVisible(vip);
    addChild(vipIcon);

    nickname = cocos2d::ui::Text::create(MyUser::getNickname(), "", 32);
    nickname->setAnchorPoint(cocos2d::Vec2::ZERO);
    nickname->setTextColor(vip ? cocos2d::Color4B(255, 252, 66, 255) : cocos2d::Color4B::WHITE);
    nickname->setPosition(cocos2d::Vec2(vip ? 215 : kNameX, kNameY));
    addChild(nickname);

    const int faithLevel = MyUser::getFaithLevel();
    const video_widgets::FaithBadge badge = video_widgets::makeFaithBadge(this, cocos2d::Vec2(0, 0.5f));
    faithIcon = badge.icon;
    faithLevelLabel = badge.digits;
    faithLevelLabel->setPosition(cocos2d::Vec2(16, 16));
    // The faith icon follows the membership icon, or takes its place when there is none. With a
    // membership icon 40 wide it starts at 173 + 40 + 8 = 221.
    const float iconX = vip ? kNameX + vipIcon->getContentSize().width + kGap : kNameX;
    faithIcon->setPosition(cocos2d::Vec2(iconX, kNameY + vipIcon->getContentSize().height / 2));
    faithIcon->setVisible(faithLevel > 0);
    if (faithLevel > 0) {
        faithLevelLabel->setString(Utils::format("%d", faithLevel));
        const ptc::faith_icon_entity known = FaithIconTable::lookup(MyUser::getFaithIcon());
        // A size known from the table lets the name be placed before the picture arrives.
        // Otherwise the handler waits for the texture, and it is set before loadImage so that a
        // picture available at once is not missed.
        if (known.width() > 0) {
            faithIcon->ignoreContentAdaptWithSize(false);
            faithIcon->setContentSize(
                cocos2d::Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
            placeDigitsAndName();
        } else {
            faithIcon->setOnTextureChanged([this] { onFaithIconLoaded(); });
        }
        faithIcon->loadImage(MyUser::getFaithIcon(), nullptr, true);
    }

    auto* id = cocos2d::ui::Text::create(Utils::format("ID:%d", MyUser::getAccountId()), "", 32);
    id->setAnchorPoint(cocos2d::Vec2::ZERO);
    id->setPosition(cocos2d::Vec2(kNameX, 609));
    addChild(id);

    for (int tag = 0; tag < kCardCount; ++tag) {
        auto* card = ArenaUserInfo::create(Utils::getString(kCards[tag].titleKey), kNoValue);
        card->setAnchorPoint(cocos2d::Vec2::ZERO);
        card->setPosition(cocos2d::Vec2(kCards[tag].x, kCards[tag].y));
        card->setTag(tag);
        addChild(card);
    }

    // Its plate is drawn to its edges: it stands as far under the last cards
    // as it stands over the page's bottom, instead of reaching into them.
    historyButton = arena_parts::makeButton(Utils::getString("arena_gamehistory_btn_title"),
                                            cocos2d::Size(372, kCards[kCardCount - 1].y - 2 * kHistoryBottom));
    historyButton->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    // Half of the page's width of 664, matching the anchor at the button's middle.
    historyButton->setPosition(cocos2d::Vec2(332, kHistoryBottom));
    historyButton->setRightFocusWidget(rightFocusWidget);
    addChild(historyButton);
    return true;
}

// Needs the icon's final size. The icon is anchored at its left edge, so an icon at 173 that is 60
// wide puts the name at 173 + 60 + 8 = 241.
void ArenaUserSelftInfoLayout::placeDigitsAndName() {
    const cocos2d::Size& size = faithIcon->getContentSize();
    faithLevelLabel->setPosition(cocos2d::Vec2(size.width / 2, size.height / 2));
    faithLevelLabel->setVisible(true);
    nickname->setPosition(cocos2d::Vec2(faithIcon->getPositionX() + size.width + kGap, kNameY));
}

void ArenaUserSelftInfoLayout::onFaithIconLoaded() {
    // Without a width there is nothing to place against, so the name keeps the position init gave
    // it.
    if (faithIcon->getContentSize().width > 0) placeDigitsAndName();
}

// Null for a tag that no card has. setArenaInfo uses the result unchecked, which holds because
// init adds a card for each tag below kCardCount.
ArenaUserInfo* ArenaUserSelftInfoLayout::getCard(int tag) const {
    return dynamic_cast<ArenaUserInfo*>(getChildByTag(tag));
}

void ArenaUserSelftInfoLayout::setArenaInfo(ptc::fight_myrecord_entity record, ptc::game_entity arena) {
    game = std::move(arena);
    // The listener is set here and not in init because openHistory needs the ids in game. A button
    // holds one click listener, so a repeated fill replaces it and one press opens one page.
    historyButton->addClickEventListener([this](cocos2d::Ref*) { openHistory(); });
    // In the order of kCards. Only rank_str can be empty, as figure returns digits or the
    // placeholder.
    const std::string values[kCardCount] = {
        figure(record.score()),         record.rank_str(),         figure(record.fight_count()),
        figure(record.win_count()),     figure(record.highest_score()), figure(record.longest_co_win_num()),
    };
    for (int tag = 0; tag < kCardCount; ++tag) {
        // An empty rank keeps the last one shown.
        if (!values[tag].empty()) getCard(tag)->valueLabel->setString(values[tag]);
    }
}

void ArenaUserSelftInfoLayout::openHistory() {
    if (auto* scene = ArenaHistoryScene::create(game.fight_game_id(), game.game_id())) {
        // Pushing keeps the current scene on the stack, so going back returns to this same page.
        cocos2d::Director::getInstance()->pushScene(scene);
    }
}
