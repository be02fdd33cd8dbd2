// Keeping a fight's video in the local service: each save costs the demo
// price in gold until the balance runs short.
#include "ServiceSession.h"

#include "api/records/all.h"

namespace localservice_test {

namespace {

class BattleServiceTest : public ServiceSession {
protected:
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto answer = run<ptc::ReportSaveBattleVideo::response>(save);
        ASSERT_TRUE(answer.response) << answer.body;
        if (answer.response->ret() == -108) break;
        ASSERT_EQ(answer.response->ret(), 0) << answer.body;
        EXPECT_FALSE(answer.response->msg().empty());
        ++saved;
    }
    EXPECT_EQ(saved, before / 20);
    EXPECT_EQ(goldOf(kDemoPlayer), before % 20) << "a refused save costs nothing";
}

}  // namespace

}  // namespace localservice_test
