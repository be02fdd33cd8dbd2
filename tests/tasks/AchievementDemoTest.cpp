// The achievements page against the local service's demo data, as
// `scripts/run --local` shows it to the demo player: the total and the
// weekly points stand whole inside the list, neither over the other.
#include "DemoServiceFixture.h"
#include "TaskPageSupport.h"
#include "2d/CCLabel.h"
#include "core/NodeUtils.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/PersonalAchievementListView.h"

namespace help_test {
namespace {

class AchievementDemo : public localservice::DemoServiceFixture<TaskPageFixture> {};

TEST_F(AchievementDemo, TheTotalAndWeeklyPointsStandWholeInsideTheList) {
    GameAchievementScene* page = GameAchievementScene::create(10001);
    director()->pushScene(page);
    PersonalAchievementListView* list = nullptr;
    cocos2d::Label* weekly = nullptr;
    // The personal tab opens once the focus has rested on it.
    ASSERT_TRUE(pumpUntil([&] {
        pump.advance(0.1);
        list = page->getPersonalList();
        cocos2d::Node* counts = list ? list->getItem(0) : nullptr;
        weekly = counts ? dynamic_cast<cocos2d::Label*>(counts->getChildByName("weeklyScore")) : nullptr;
        return weekly && !weekly->getString().empty();
    })) << "the personal list's points never came";
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(weekly->getString(), "120");
    const WorldFrame shown = NodeUtils::getWorldFrame(list);
    std::vector<WorldFrame> labels;
    for (const char* name : {"totalScoreTitle", "totalScore", "weeklyScoreTitle", "weeklyScore"}) {
        SCOPED_TRACE(name);
        cocos2d::Node* label = list->getItem(0)->getChildByName(name);
        ASSERT_NE(label, nullptr);
        const WorldFrame frame = NodeUtils::getWorldFrame(label);
        EXPECT_GE(frame.left, shown.left);
        EXPECT_LE(frame.right, shown.right) << "cut at the list's edge";
        if (!labels.empty()) {
            EXPECT_LE(labels.back().right, frame.left) << "over the one before it";
        }
        labels.push_back(frame);
    }
}

}  // namespace
}  // namespace help_test
