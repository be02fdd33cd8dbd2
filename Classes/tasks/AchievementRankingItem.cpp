/*
 * Builds and fills one line of the achievement ranking: rank, avatar with frames, name row, level
 * badge, medal counts and score. init creates the fixed parts, some of them empty or hidden, and
 * setData then fills them and adds the parts that depend on the player. The two horizontal rows
 * and the score plate are found again by node name, so those names must match between init and the
 * later methods. The press callbacks only swap the line's background.
 */
#include "tasks/AchievementRankingItem.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "tasks/PersonalAchievementListView.h"
#include "ui/AnyImageView.h"
#include "ui/RoundClip.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Color4B;
using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The caps of the line's two frames as the sprite sheet paints them (30 on
// each side of a 96 x 96 frame): narrower caps would stretch the rounded
// corners over the whole line.
const Rect kBackgroundInsets(30, 30, 36, 36);
// Used for the score and for the nickname of VIP players.
const Color4B kGold(255, 239, 65, 255);
const Color4B kCount(254, 244, 68, 255);
// Head frame, round clip and avatar all take this side length, so they cover each other exactly.
constexpr float kHeadSide = 91;

// A list view used purely for layout: it places its items side by side, while scroll bar and touch
// are off so that it neither scrolls nor takes presses meant for the line.
cocos2d::ui::ListView* row(const char* name, float width, float height, const Vec2& position) {
    auto* list = cocos2d::ui::ListView::create();
    list->setName(name);
    list->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    // Without this the widget would follow its content's size and not keep the width and height
    // given here.
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(width, height));
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(position);
    list->setScrollBarEnabled(false);
    list->setTouchEnabled(false);
    return list;
}

void moveInto(cocos2d::ui::ListView* list, Widget* widget) {
    // A list view keeps its items in an inner container, so the parent is compared with that and
    // not with the list. A widget already in the row is not added again.
    if (widget->getParent() != list->getInnerContainer()) {
        // removeFromParent drops the old parent's reference, which may be the last one; this
        // pointer keeps the widget alive until the list holds it.
        cocos2d::RefPtr<Widget> keep(widget);
        widget->removeFromParent();
        list->pushBackCustomItem(widget);
    }
    widget->setVisible(true);
}

}  // namespace

AchievementRankingItem* AchievementRankingItem::create() {
    return createNode<AchievementRankingItem>();
}

AchievementRankingItem::~AchievementRankingItem() = default;

bool AchievementRankingItem::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    setTouchEnabled(true);
    setFocusEnabled(true);
    // Nine-part scaling is switched on so that the 96 x 96 frame can fill the whole line with its
    // corners unscaled.
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    setBackGroundImageCapInsets(kBackgroundInsets);

    rankIcon = cocos2d::ui::ImageView::create();
    rankIcon->ignoreContentAdaptWithSize(false);
    rankIcon->setAnchorPoint(Vec2(0, 0.5f));
    rankIcon->setPosition(Vec2(19, 65));
    addChild(rankIcon);
    rankLabel = cocos2d::Label::createWithSystemFont("", "", 30);
    // The label is a child of the icon, so it moves with it; setRank centres it once the icon's
    // size is known.
    rankLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    rankIcon->addChild(rankLabel);

    headFrame = cocos2d::ui::ImageView::create("user_general_headimage_background.png", Widget::TextureResType::PLIST);
    headFrame->ignoreContentAdaptWithSize(false);
    headFrame->setContentSize(Size(kHeadSide, kHeadSide));
    headFrame->setPosition(Vec2(158, 65));
    addChild(headFrame);
    cocos2d::ClippingNode* clip = round_clip::create(kHeadSide);
    // The clip sits at the middle of the frame, 45.5 on both axes. The avatar stays at the clip's
    // origin and so is centred in the frame.
    clip->setPosition(Vec2(kHeadSide / 2, kHeadSide / 2));
    headFrame->addChild(clip);
    avatarImage = AnyImageView::create();
    avatarImage->ignoreContentAdaptWithSize(false);
    avatarImage->setContentSize(Size(kHeadSide, kHeadSide));
    clip->addChild(avatarImage);

    titleFrame = AnyImageView::create(false);
    titleFrame->ignoreContentAdaptWithSize(false);
    titleFrame->setContentSize(Size(100, 100));
    // Same centre as the head frame but 100 wide against 91, and added after it, so the title
    // image surrounds and overlays the head.
    titleFrame->setPosition(Vec2(158, 65));
    addChild(titleFrame);

    faithIcon = AnyImageView::create(false);
    faithIcon->ignoreContentAdaptWithSize(false);
    faithLevelLabel = cocos2d::Label::createWithSystemFont("", "", 26);
    faithLevelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    faithIcon->addChild(faithLevelLabel);
    // Both wait hidden on the line until setData moves them into the info row.
    faithIcon->setVisible(false);
    addChild(faithIcon);
    nicknameText = cocos2d::ui::Text::create("", "", 30);
    nicknameText->setVisible(false);
    addChild(nicknameText);

    cocos2d::ui::ListView* baseInfo = row("baseInfo", 515, 37, Vec2(220, 68));
    baseInfo->setItemsMargin(10);
    addChild(baseInfo);
    addChild(row("countInfo", 831, 38, Vec2(302, 15)));

    auto* plate = cocos2d::ui::ImageView::create("personal_achievement_score_bg.png", Widget::TextureResType::PLIST);
    plate->setName("personalScore");
    plate->setPosition(Vec2(1236, 65));
    addChild(plate);
    const float plateMiddle = plate->getContentSize().width / 2;
    cocos2d::Label* title =
        cocos2d::Label::createWithSystemFont(Utils::getString("game_achievement_week_score_in_ranking"), "", 36);
    title->setName("weekScoreTitle");
    title->setPosition(Vec2(plateMiddle, 76));
    plate->addChild(title);
    scoreLabel = cocos2d::Label::createWithSystemFont("", "", 36);
    scoreLabel->setTextColor(kGold);
    scoreLabel->setAnchorPoint(Vec2(0.5f, 0));
    scoreLabel->setPosition(Vec2(plateMiddle, 10));
    plate->addChild(scoreLabel);
    return true;
}

void AchievementRankingItem::onPressStateChangedToPressed() {
    setBackGroundImage("speed_region_selected.png", Widget::TextureResType::PLIST);
    // The insets are set again after each change of image, so both backgrounds keep the same
    // corner size.
    setBackGroundImageCapInsets(kBackgroundInsets);
}

void AchievementRankingItem::onPressStateChangedToNormal() {
    setBackGroundImage("advset_item_bk.png", Widget::TextureResType::PLIST);
    setBackGroundImageCapInsets(kBackgroundInsets);
}

// The index counts from 0: 0 to 2 take a podium picture without a number, and index 3 shows "4" on
// the common picture.
void AchievementRankingItem::setRank(int index) {
    static const char* const podium[] = {"1st_ranking.png", "2nd_ranking.png", "3rd_ranking.png"};
    if (index >= 0 && index < 3) {
        rankIcon->loadTexture(podium[index], Widget::TextureResType::PLIST);
        rankLabel->setString("");
    } else {
        rankIcon->loadTexture("other_ranking.png", Widget::TextureResType::PLIST);
        rankLabel->setString(Utils::format("%d", index + 1));
    }
    // The icon does not adapt to its texture by itself, so the new picture's size is copied over.
    // The label is centred afterwards because the pictures may differ in size.
    const Size size = rankIcon->getVirtualRendererSize();
    rankIcon->setContentSize(size);
    rankLabel->setPosition(Vec2(size.width / 2, size.height / 2));
}

// Changes the title only: 0 is the week's score, 1 the total, and another kind leaves the title as
// it is. The number itself comes from setData.
void AchievementRankingItem::setScoreKind(int kind) {
    const char* key = kind == 0 ? "game_achievement_week_score_in_ranking"
                                : kind == 1 ? "game_achievement_total_score_in_ranking" : nullptr;
    if (!key) return;
    cocos2d::Node* plate = getChildByName("personalScore");
    if (auto* title = plate ? dynamic_cast<cocos2d::Label*>(plate->getChildByName("weekScoreTitle")) : nullptr) {
        title->setString(Utils::getString(key));
    }
}

// Expects a freshly created line, since the VIP icon, level badge and medal cells are added to
// what is already there. The order of the calls is the order in the name row: VIP icon, faith
// icon, nickname.
void AchievementRankingItem::setData(int index, const std::string& avatarUrl, const std::string& titleImageUrl,
                                     int vipKind, int faithLevel, const std::string& faithIconUrl,
                                     const std::string& nickname, int userLevel, const std::vector<int>& medalCounts,
                                     const std::string& score) {
    setRank(index);
    avatarImage->loadImage(avatarUrl, nullptr, true);
    titleFrame->loadImage(titleImageUrl, nullptr, true);
    if (titleImageUrl.empty()) titleFrame->setVisible(false);

    auto* baseInfo = static_cast<cocos2d::ui::ListView*>(getChildByName("baseInfo"));
    // 1 is VIP and 2 is SVIP; other kinds keep the general head frame and get no icon.
    if (vipKind == 1 || vipKind == 2) {
        const bool svip = vipKind == 2;
        headFrame->loadTexture(svip ? "svip_headimage_background.png" : "vip_headimage_background.png",
                               Widget::TextureResType::PLIST);
        baseInfo->pushBackCustomItem(
            cocos2d::ui::ImageView::create(svip ? "svip_icon.png" : "vip_icon.png", Widget::TextureResType::PLIST));
    }
    if (!faithIconUrl.empty()) {
        moveInto(baseInfo, faithIcon);
        faithIcon->loadImage(faithIconUrl, nullptr, true);
        // The size is fixed at 43 x 37 whatever the loaded picture measures, and the level label
        // is centred on those same numbers.
        faithIcon->setContentSize(Size(43, 37));
        faithLevelLabel->setString(Utils::format("%d", faithLevel));
        faithLevelLabel->setPosition(Vec2(43.0f / 2, 37.0f / 2));
    } else {
        faithIcon->setVisible(false);
    }
    if (!nickname.empty()) {
        nicknameText->setString(nickname);
        // The text colour depends on any kind above 0, a wider test than the one for the icon.
        if (vipKind > 0) nicknameText->setTextColor(kGold);
        moveInto(baseInfo, nicknameText);
    }

    auto* badge = cocos2d::ui::Button::create("user_level_background.png", "", "", Widget::TextureResType::PLIST);
    badge->setName("levelBadge");
    badge->setScale9Enabled(true);
    // The badge is a button only for its scalable background with a title; focus is off so that it
    // stays on the line.
    badge->setFocusEnabled(false);
    badge->setAnchorPoint(Vec2(0, 0));
    badge->setPosition(Vec2(220, 10));
    const std::string level = Utils::format("%d", userLevel);
    badge->setTitleText(level);
    badge->setTitleFontSize(34);
    badge->ignoreContentAdaptWithSize(false);
    // The width grows with the number of digits: level 7 gives 55, level 27 gives 70 and level 100
    // gives 85.
    badge->setContentSize(Size(15.0f * static_cast<float>(level.size()) + 40, 44));
    addChild(badge);

    auto* countInfo = static_cast<cocos2d::ui::ListView*>(getChildByName("countInfo"));
    for (size_t i = 0; i < medalCounts.size(); ++i) {
        // Medals with no count take no cell, so the following ones move up and leave no gap.
        if (medalCounts[i] <= 0) continue;
        auto* cell = cocos2d::ui::Layout::create();
        cell->setName("medalCell");
        cell->ignoreContentAdaptWithSize(false);
        // At 136 each, six cells take 816 of the row's 831; a seventh would not fit whole.
        cell->setContentSize(Size(136, 38));
        // The position in `medalCounts` is the medal's kind, so skipped entries must not shift the
        // index. An empty frame name leaves out the picture but keeps the count.
        const char* frame = PersonalAchievementListView::medalFrame(static_cast<int>(i));
        if (*frame) {
            auto* medal = cocos2d::ui::ImageView::create(frame, Widget::TextureResType::PLIST);
            medal->setName("medal");
            medal->setAnchorPoint(Vec2(0, 0));
            medal->setPosition(Vec2(0, 0));
            cell->addChild(medal);
        }
        cocos2d::Label* times = cocos2d::Label::createWithSystemFont("X", "", 30);
        times->setAnchorPoint(Vec2(0.5f, 0.5f));
        times->setPosition(Vec2(55, 19));
        cell->addChild(times);
        cocos2d::Label* count = cocos2d::Label::createWithSystemFont(Utils::format("%d", medalCounts[i]), "", 30);
        count->setName("count");
        count->setTextColor(kCount);
        count->setAnchorPoint(Vec2(0, 0.5f));
        count->setPosition(Vec2(70, 19));
        cell->addChild(count);
        countInfo->pushBackCustomItem(cell);
    }
    scoreLabel->setString(score);
}
