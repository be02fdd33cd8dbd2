/*
 * Builds a scrolling list whose first item is a header row, with the ranked lines appended after
 * it in the order addItem receives them. The header's labels are found again by name, so no
 * pointers to them are kept. The setters therefore work after init() has put the header in, and do
 * nothing once the header has been taken out of the list.
 */
#include "tasks/AchievementRankingListView.h"

#include <new>

#include "2d/CCLabel.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "tasks/AchievementRankingItem.h"

using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kHeaderHeight = 61;
constexpr char kHeader[] = "topLayout";

cocos2d::Label* headerLabel(cocos2d::Node* header, const char* name, const std::string& text, float x) {
    cocos2d::Label* label = cocos2d::Label::createWithSystemFont(text, "", 30);
    label->setName(name);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(Vec2(x, kHeaderHeight));
    header->addChild(label);
    return label;
}

}  // namespace

AchievementRankingListView* AchievementRankingListView::create() {
    return createNode<AchievementRankingListView>();
}

AchievementRankingListView::~AchievementRankingListView() = default;

bool AchievementRankingListView::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    ignoreContentAdaptWithSize(false);
    // Five lines fit exactly: header 61 + margin 30 + five items of 130 + four margins of 30 =
    // 861. Changing one of these sizes cuts off the last visible line or leaves a gap.
    setContentSize(Size(1350, 861));
    setAnchorPoint(Vec2(0, 0));
    setItemsMargin(30);

    auto* top = cocos2d::ui::Layout::create();
    top->setName(kHeader);
    top->ignoreContentAdaptWithSize(false);
    top->setContentSize(Size(1350, kHeaderHeight));
    headerLabel(top, "tip", Utils::getString("game_achievement_refresh_tip"), 0);
    const cocos2d::Label* score = headerLabel(top, "myScore", Utils::getString("game_achievement_my_score"), 850);
    const cocos2d::Label* rank = headerLabel(top, "myRanking", Utils::getString("game_achievement_my_ranking"), 1120);
    // The value starts where its caption ends: a caption 120 wide puts the score at 850 + 120 =
    // 970. The width is measured once, so changing the caption later would not move the value.
    headerLabel(top, "myScoreNum", "", 850 + score->getContentSize().width)->setTextColor(Color4B(255, 242, 75, 255));
    headerLabel(top, "myRankingNum", "", 1120 + rank->getContentSize().width)->setTextColor(Color4B(255, 242, 75, 255));
    pushBackCustomItem(top);
    return true;
}

// ScrollView looks names up in its inner container, which is where the list's items live.
cocos2d::Node* AchievementRankingListView::header() const { return getChildByName(kHeader); }

void AchievementRankingListView::setMyInfo(const std::string& score, const std::string& rank) {
    cocos2d::Node* top = header();
    if (!top) return;
    if (auto* label = dynamic_cast<cocos2d::Label*>(top->getChildByName("myScoreNum"))) label->setString(score);
    if (auto* label = dynamic_cast<cocos2d::Label*>(top->getChildByName("myRankingNum"))) label->setString(rank);
}

void AchievementRankingListView::setMyInfoVisible(bool visible) {
    cocos2d::Node* top = header();
    if (!top) return;
    for (const char* name : {"myScore", "myRanking", "myScoreNum", "myRankingNum"}) {
        if (cocos2d::Node* label = top->getChildByName(name)) label->setVisible(visible);
    }
}

void AchievementRankingListView::setTipVisible(bool visible) {
    cocos2d::Node* top = header();
    if (cocos2d::Node* tip = top ? top->getChildByName("tip") : nullptr) tip->setVisible(visible);
}

void AchievementRankingListView::addItem(AchievementRankingItem* item) {
    if (item) pushBackCustomItem(item);
}
