// Keeping a fight's video in the local service: each save costs the demo
// price in gold until the balance runs short.
#include "ServiceSession.h"

#include "api/records/all.h"

#include <algorithm>

namespace localservice_test {

namespace {

class BattleServiceTest : public ServiceSession {
protected:
    // Gives -1 when no answer could be read or it does not hold exactly one user, so
    // ASSERT_GT(before, 0) stops on a failed lookup as well as on an empty purse.
    int goldOf(int accountId) {
        auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
        request.set_account_ids(std::to_string(accountId));
        const auto outcome = run<ptc::GetUserInfo::response>(request);
        if (!outcome.response || outcome.response->users_info().size() != 1) return -1;
        return outcome.response->users_info()[0].gold();
    }
};

TEST_F(BattleServiceTest, EachSavedVideoCostsItsPriceUntilTheGoldIsShort) {
    const int before = goldOf(kDemoPlayer);
    ASSERT_GT(before, 0);
    auto save = signedIn<ptc::ReportSaveBattleVideo::request>("Fight", "save_battle_video");
    save.set_fight_id(88);
    save.set_video_name("Mia%E7%9A%84Duel");
    int saved = 0;
    // The bound ends the test even if no refusal ever comes. At 20 gold a save it is enough for a
    // starting balance of up to 2019.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto answer = run<ptc::ReportSaveBattleVideo::response>(save);
        ASSERT_TRUE(answer.response) << answer.body;
        // The refusal leaves the loop before the check for 0 and before the count, so `saved`
        // holds paid saves only.
        if (answer.response->ret() == -108) break;
        ASSERT_EQ(answer.response->ret(), 0) << answer.body;
        EXPECT_FALSE(answer.response->msg().empty());
        ++saved;
    }
    // With 130 gold, say, six saves are paid and the seventh is refused, leaving 10.
    EXPECT_EQ(saved, before / 20);
    EXPECT_EQ(goldOf(kDemoPlayer), before % 20) << "a refused save costs nothing";
}

// A kept video is where the save dialog sends the player: first among his
// saved arena videos (我的擂台录像), under its name, the player against the
// opponent of his newest fight.
TEST_F(BattleServiceTest, AKeptVideoLeadsTheAccountsSavedArenaVideos) {
    auto list = signedIn<ptc::GetUserArenaVideoList::request>("video", "my_arena_video_list");
    list.set_row(10);
    list.set_page(1);
    list.set_account_id(-1);
    const auto before = run<ptc::GetUserArenaVideoList::response>(list);
    ASSERT_TRUE(before.response) << before.body;
    const size_t had = before.response->result().size();

    auto save = signedIn<ptc::ReportSaveBattleVideo::request>("Fight", "save_battle_video");
    save.set_fight_id(1234);
    // Sent percent-encoded as UTF-8; the list has to give the name back decoded.
    save.set_video_name("%E5%86%B3%E8%83%9C%E5%B1%80");
    ASSERT_EQ(run<ptc::ReportSaveBattleVideo::response>(save).response->ret(), 0);

    const auto after = run<ptc::GetUserArenaVideoList::response>(list);
    ASSERT_TRUE(after.response) << after.body;
    const auto& videos = after.response->result();
    // The page asked for holds ten rows at most: three videos become four, but a full page of ten
    // stays at ten.
    ASSERT_EQ(videos.size(), std::min<size_t>(had + 1, 10));
    const ptc::arena_video_entity& kept = videos.front();
    EXPECT_EQ(kept.fight_id(), 1234);
    EXPECT_EQ(kept.video_name(), "决胜局");
    EXPECT_TRUE(kept.video_status().empty()) << "ready to watch";
    EXPECT_EQ(kept.p1_account_info().account_id(), kDemoPlayer);
    EXPECT_FALSE(kept.p2_account_info().nickname().empty()) << "the opponent of the newest fight";
    // Starts at 1 because the front entry is the kept video itself; an older one sharing its id
    // could not be told from it.
    for (size_t i = 1; i < videos.size(); ++i) EXPECT_NE(videos[i].fight_video_id(), kept.fight_video_id());
}

}  // namespace

}  // namespace localservice_test
