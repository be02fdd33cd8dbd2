// The queue information panel's two level-dependent lines, for SVIP, VIP
// and other users, with and without paid members in the queue.
#include "LobbyTestSupport.h"

#include <string>

#include "core/MyUser.h"
#include "core/Utils.h"
#include "start/QueueInfoStatusLabel.h"
#include "start/QueueInfoTipsLabel.h"

namespace {

using namespace lobby_test;

enum class Level { Svip, Vip, Neither };

class QueueInfoLabels : public LobbyFixture {
protected:
    void TearDown() override {
        MyUser::setSvip(false);
        MyUser::setVip(false);
        LobbyFixture::TearDown();
    }
    static void become(Level level) {
        MyUser::setSvip(level == Level::Svip);
        MyUser::setVip(level == Level::Vip);
    }
    static Tarnix::GlsQueueEntry entry(int position, int total, int svipCount, int vipCount) {
        Tarnix::GlsQueueEntry e;
        e.regionId = 3;
        e.position = position;
        e.total = total;
        e.svipValue = svipCount;
        e.vipValue = vipCount;
        return e;
    }
};

TEST_F(QueueInfoLabels, ThePlaceLeavesOutTheLevelsAheadOfTheUsersOwn) {
    struct Case {
        Level level;
        int position, svipCount, vipCount;
        std::string text;
    } cases[] = {
        {Level::Svip, 6, 2, 3, Utils::formatLocalized("game_queue_position_svip", 7)},
        {Level::Vip, 6, 2, 3, Utils::formatLocalized("game_queue_position_vip", 5)},
        {Level::Neither, 6, 2, 3, Utils::formatLocalized("game_queue_position", 2)},
        {Level::Neither, 0, 0, 0, Utils::formatLocalized("game_queue_position", 1)},
    };
    auto* label = QueueInfoTipsLabel::create();
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        become(c.level);
        const auto e = entry(c.position, 20, c.svipCount, c.vipCount);
        label->setQueueEntry(&e);
        EXPECT_EQ(label->getString(), c.text) << "position " << c.position << " level " << int(c.level);
    }
    label->setQueueEntry(nullptr);
    EXPECT_EQ(label->getString(), Utils::getString("game_queue_not_in_queue_success"));
}

TEST_F(QueueInfoLabels, TheStatusCountsThePaidMembersFromTheUsersLevel) {
    struct Case {
        Level level;
        int total, svipCount, vipCount;
        std::string text;
    } cases[] = {
        {Level::Svip, 10, 1, 2, Utils::formatLocalized("game_queue_status_svip_3", 7, 2)},
        {Level::Svip, 3, 1, 2, Utils::formatLocalized("game_queue_status_svip_2", 2)},
        {Level::Svip, 10, 1, 0, Utils::formatLocalized("game_queue_status_svip_1", 9)},
        {Level::Svip, 1, 1, 0, ""},
        {Level::Vip, 10, 2, 1, Utils::formatLocalized("game_queue_status_vip_3", 7, 2)},
        {Level::Vip, 3, 2, 1, Utils::formatLocalized("game_queue_status_svip_1", 2)},
        {Level::Vip, 10, 0, 1, Utils::formatLocalized("game_queue_status_svip_2", 9)},
        {Level::Vip, 1, 0, 1, ""},
        {Level::Neither, 12, 3, 2, Utils::formatLocalized("game_queue_status_1", 5)},
        {Level::Neither, 12, 0, 0, Utils::getString("game_queue_status_2")},
    };
    auto* label = QueueInfoStatusLabel::create();
    ASSERT_NE(label, nullptr);
    for (const Case& c : cases) {
        become(c.level);
        const auto e = entry(4, c.total, c.svipCount, c.vipCount);
        label->setQueueEntry(&e);
        EXPECT_EQ(label->getString(), c.text) << "total " << c.total << " level " << int(c.level);
    }
    label->setQueueEntry(nullptr);
    EXPECT_EQ(label->getString(), "");
}

}  // namespace
