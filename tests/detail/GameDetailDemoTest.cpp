// The detail pages of the demo games, answered by the local service from the
// demo data: what `scripts/run --local` shows of them.
#include <algorithm>
#include <string>
#include <vector>

#include "DetailTestSupport.h"
#include "DemoServiceFixture.h"
#include "catalogue/SearchResultList.h"
#include "catalogue/SearchScene.h"
#include "detail/GameMarkDialog.h"
#include "detail/GameVieoMoreOptionDilaogItem.h"
#include "ui/UIListView.h"
#include "signin/WebViewScene.h"
#include "platform/CCFileUtils.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "detail/GameDeatilCommentSendOrModifyDialog.h"
#include "detail/GameDetailCommentTableview.h"
#include "detail/GameDetailSendCommentButton.h"
#include "detail/GameDetailLastPlayDialog.h"
#include "detail/GameDetailLastPlayGridView.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailSceneBtn.h"
#include "detail/GameDetailStartGameBtn.h"
#include "purchase/BuyGameScene.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedTestDialogFailure.h"
#include "detail/GameDetailNormalRightBtn.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GamedetailRankUserItem.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace {

using namespace detail_test;

class GameDetailDemo : public localservice::DemoServiceFixture<DetailFixture> {
protected:
    GameDetailLayer* openDemo(int gameId) {
        GameDetailScene* scene = pushPage(gameId);
        GameDetailLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return layer->getGame().has_game_id(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        return layer;
    }
};

// The demo player signed in, as the welcome page leaves him.
class GameDetailDemoExtras : public GameDetailDemo {
protected:
    void SetUp() override {
        GameDetailDemo::SetUp();
        MyUser::setAccountId(10001);
    }
    void TearDown() override {
        MyUser::setAccountId(-1);
        MyUser::setLevel(0);
        GameDetailDemo::TearDown();
    }
};

TEST_F(GameDetailDemo, TheShowcaseGameHasEveryPartOfThePage) {
    GameDetailLayer* layer = openDemo(1001);
    EXPECT_EQ(layer->getTitleText()->getString(), "星际突击");
    GameDetailPicLoopDisplayLayout* carousel = layer->getCarousel();
    ASSERT_NE(carousel, nullptr);
    ASSERT_EQ(carousel->getPages().size(), 5u) << "the event page, the video and three screenshots";
    EXPECT_EQ(carousel->getPages()[0].type(), 1);
    EXPECT_FALSE(carousel->getPages()[1].video_url().empty());
    ASSERT_NE(layer->getDlcBtn(), nullptr);
    EXPECT_NE(layer->getSpecialTipsBtn(), nullptr);
    EXPECT_NE(layer->getSteamBtn(), nullptr);
    EXPECT_NE(layer->getPluginBtn(), nullptr);
    EXPECT_GT(layer->getMarksBtn()->getContentSize().height, 0);
    EXPECT_TRUE(layer->getVideoTab()->isVisible());
    EXPECT_TRUE(layer->getCommentTab()->isVisible());
    EXPECT_FALSE(layer->getQuestionBtn()->isVisible());
}

// The start button measures the game's own regions before the start goes
// on: against the demo's speed-test server every one answers fast enough,
// and the choice of the best regions follows (not the failure dialog).
TEST_F(GameDetailDemo, TheStartButtonsSpeedTestMeasuresTheGamesRegionsAndOffersTheBest) {
    GameDetailLayer* layer = openDemo(1001);
    ASSERT_FALSE(layer->getGame().region_list().empty());
    pressWidget(layer->getStartBtn());
    SpeedBestRegionSelectDialog* choice = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto shown = descendantsOf<SpeedBestRegionSelectDialog>(cocos2d::Director::getInstance()->getRunningScene());
            choice = shown.empty() ? nullptr : shown.front();
            return choice != nullptr || !descendantsOf<SpeedTestDialogFailure>(cocos2d::Director::getInstance()->getRunningScene()).empty();
        },
        std::chrono::seconds(40)));
    ASSERT_NE(choice, nullptr) << "the test found no region fast enough";
    EXPECT_EQ(choice->getRegions().size(), layer->getGame().region_list().size());
    for (const ptc::Region& region : choice->getRegions()) {
        EXPECT_GE(region.last_speed_test().kbps(), 3072) << region.name();
        EXPECT_GE(region.last_speed_test().ping(), 0) << region.name();
    }
    choice->dismiss();
    pump.frames(2);
}

// The start's speed test stopped at once, as a second A on the start
// button's heels does (the stop button has the focus): the start ends, and
// says so, rather than leave the page as if nothing had been asked.
TEST_F(GameDetailDemo, AStoppedStartSpeedTestSaysTheGameDidNotStart) {
    GameDetailLayer* layer = openDemo(1001);
    ASSERT_FALSE(layer->getGame().region_list().empty());
    clearToasts();
    pressWidget(layer->getStartBtn());
    SpeedAllTestDialog* test = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        const auto shown = descendantsOf<SpeedAllTestDialog>(cocos2d::Director::getInstance()->getRunningScene());
        test = shown.empty() ? nullptr : shown.front();
        return test != nullptr;
    }));
    ASSERT_EQ(FocusManager::getFocusedWidget(), test->getStopButton()) << "the stop has the keys";
    padStroke(1004);
    ASSERT_TRUE(pumpUntil([&] {
        return descendantsOf<SpeedAllTestDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty();
    }, std::chrono::seconds(40)));
    const std::string stopped = Utils::getString("speed_test_stopped_start_tips");
    EXPECT_TRUE(pumpUntil([&] {
        const auto shown = toastTexts();
        return std::find(shown.begin(), shown.end(), stopped) != shown.end();
    })) << "the start ended with no word";
    EXPECT_TRUE(descendantsOf<SpeedBestRegionSelectDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty())
        << "the stopped test went on to the choice";
}

// A game's input kinds as its page names them (操作方式) and as its record
// gives them to the start: 1 a gamepad, 2 keyboard and mouse. The game then
// plays the way the page promised: a page naming the keyboard starts no game
// that answers every key with the gamepad-only tip.
TEST_F(GameDetailDemo, ThePagesInputKindsAreTheOnesTheStartReads) {
    GameDetailLayer* layer = openDemo(1001);
    std::vector<std::string> texts;
    for (cocos2d::ui::Text* text : descendantsOf<cocos2d::ui::Text>(layer->getControllerBtn())) {
        texts.push_back(text->getString());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "键盘 / 手柄"), texts.end());
    EXPECT_EQ(layer->getGame().controller(), 3) << "both kinds, as the page says";

    // Every demo game alike.
    const auto mismatches = service.withState([](Json::Value& state) {
        std::vector<std::string> wrong;
        const Json::Value& catalogue = state["catalogue"];
        for (const Json::Value& game : catalogue["games"]) {
            for (const Json::Value& detail : catalogue["game_details"]) {
                if (detail["game_id"] != game["game_id"]) continue;
                const std::string named = detail["controller_str"].asString();
                const int kinds = game["controller"].asInt();
                const bool pad = named.find("手柄") != std::string::npos;
                const bool keys = named.find("键盘") != std::string::npos;
                if (pad != ((kinds & 1) != 0) || keys != ((kinds & 2) != 0)) {
                    wrong.push_back(game["game_id"].asString() + ": " + named + " / " + std::to_string(kinds));
                }
            }
        }
        return wrong;
    });
    EXPECT_TRUE(mismatches.empty()) << mismatches.front();
}

// Each of the showcase game's marks, taken by the keys from 游戏标签, finds
// the game in the search; and every mark a demo page shows is one of its
// game's tags in the catalogue the search reads.
TEST_F(GameDetailDemo, EachMarkOfAGamesPageFindsTheGameInTheSearch) {
    GameDetailLayer* layer = openDemo(1001);
    std::vector<std::string> marks;
    Utils::split(layer->getGame().game_style(), " ", marks);
    ASSERT_EQ(marks.size(), 4u) << layer->getGame().game_style();
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(marks[i]);
        pressWidget(layer->getMarksBtn());
        pump.frames(2);
        const auto dialogs = descendantsOf<GameMarkDialog>(cocos2d::Director::getInstance()->getRunningScene());
        ASSERT_EQ(dialogs.size(), 1u);
        for (size_t down = 0; down < i; ++down) stroke(KeyCode::KEY_DOWN_ARROW);
        auto* row = dynamic_cast<GameVieoMoreOptionDilaogItem*>(FocusManager::getFocusedWidget());
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->getTitle(), marks[i]);
        stroke(KeyCode::KEY_ENTER);
        SearchScene* search = nullptr;
        const auto findsTheGame = [&] {
            search = dynamic_cast<SearchScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            if (!search || !search->getResultList()) return false;
            const std::vector<ptc::game_entity>& found = search->getResultList()->getResults();
            return std::any_of(found.begin(), found.end(),
                               [](const ptc::game_entity& game) { return game.game_id() == 1001; });
        };
        EXPECT_TRUE(pumpUntil(findsTheGame)) << "the search for the mark missed the game";
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->getTextInput()->getString(), marks[i]);
        stroke(KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([] {
            return dynamic_cast<GameDetailScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
        }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }

    const auto untagged = service.withState([](Json::Value& state) {
        std::vector<std::string> missing;
        const Json::Value& catalogue = state["catalogue"];
        for (const Json::Value& detail : catalogue["game_details"]) {
            for (const Json::Value& game : catalogue["games"]) {
                if (game["game_id"] != detail["game_id"]) continue;
                std::vector<std::string> shown;
                Utils::split(detail["game_style"].asString(), " ", shown);
                for (const std::string& mark : shown) {
                    bool tagged = mark.empty();
                    for (const Json::Value& tag : game["tags"]) tagged = tagged || tag.asString() == mark;
                    if (!tagged) missing.push_back(game["game_id"].asString() + ": " + mark);
                }
            }
        }
        return missing;
    });
    EXPECT_TRUE(untagged.empty()) << untagged.front();
}

// 外挂说明 opens the service's own page of the rules, which the local
// service serves: the demo leads nowhere outside this machine.
TEST_F(GameDetailDemo, ThePluginEntryOpensTheServicesOwnPage) {
    GameDetailLayer* layer = openDemo(1001);
    ASSERT_NE(layer->getPluginBtn(), nullptr);
    pressWidget(layer->getPluginBtn());
    ASSERT_TRUE(pumpUntil([] { return dynamic_cast<WebViewScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()); }));
    const std::string url = static_cast<WebViewScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene())->getUrl();
    const std::string media = service.mediaUrl() + "/";
    ASSERT_EQ(url.compare(0, media.size(), media), 0) << url << " is not the service's";
    const std::string path = url.substr(media.size(), url.find('?') == std::string::npos ? std::string::npos
                                                                                        : url.find('?') - media.size());
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isFileExist(std::string(ZERVA_SOURCE_DIR) + "/tests/data/demo/web/" + path))
        << path << " is no page of the service";
}

TEST_F(GameDetailDemo, TheSvipGameOffersItselfForFree) {
    GameDetailLayer* layer = openDemo(1002);
    EXPECT_TRUE(layer->getQuestionBtn()->isVisible());
    EXPECT_EQ(layer->getVipMark()->getFileName(), "svip_icon.png");
    EXPECT_NE(layer->getIdleBtn(), nullptr);
    EXPECT_FALSE(layer->getVideoTab()->isVisible());
}

}  // namespace

namespace {

using namespace detail_test;
using cocos2d::Director;

TEST_F(GameDetailDemoExtras, TheSvipGameIsClaimedOnceAndASecondClaimIsRefused) {
    GameDetailLayer* layer = openDemo(1002);
    ASSERT_NE(layer->getIdleBtn(), nullptr);
    const std::string claimed = "领取成功，游戏已放入我的游戏";
    // A refusal is the request's failure toast: the message and its code.
    const std::string again = "这款游戏你已经领取过了(-1)";
    for (const std::string& said : {claimed, again}) {
        SCOPED_TRACE(said);
        clearToasts();
        pressWidget(layer->getIdleBtn());
        std::vector<DialogMessage*> offer = descendantsOf<DialogMessage>(Director::getInstance()->getRunningScene());
        ASSERT_EQ(offer.size(), 1u);
        EXPECT_EQ(webapi_test::messageOf(offer[0]), "周末限时免费");
        pressWidget(offer[0]->getButton(1));
        ASSERT_TRUE(pumpUntil([&] {
            const std::vector<std::string> toasts = toastTexts();
            return std::find(toasts.begin(), toasts.end(), said) != toasts.end();
        }));
        ASSERT_TRUE(pumpUntilNoWaiting());
    }
}

// The demo's games sell what their kind allows, as the page's buttons read
// the record: a game to buy opens the purchase of the game and of play time
// from the buy button (after the measure of its regions), with its gold and
// coin prices, the recommended packages and gifts; a free game has nothing
// to sell, so its buy button stays locked and says why.
TEST_F(GameDetailDemoExtras, AGameToBuyOpensItsPurchaseAndAFreeGameHasNothingToSell) {
    MyUser::setLevel(12);  // the demo player's, above every demo game's
    GameDetailLayer* free = openDemo(1004);
    EXPECT_TRUE(free->getBuyTimeBtn()->isLocked());
    clearToasts();
    pressWidget(free->getBuyTimeBtn());
    const std::vector<std::string> said = toastTexts();
    EXPECT_NE(std::find(said.begin(), said.end(), Utils::getString("gameinfo_group_no_permission_tips")), said.end());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    GameDetailLayer* layer = openDemo(1003);
    EXPECT_FALSE(layer->getBuyTimeBtn()->isLocked());
    EXPECT_FALSE(layer->getStartBtn()->isMasked()) << "its trial time is left";
    pressWidget(layer->getBuyTimeBtn());
    SpeedBestRegionSelectDialog* choice = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            const auto shown =
                descendantsOf<SpeedBestRegionSelectDialog>(cocos2d::Director::getInstance()->getRunningScene());
            choice = shown.empty() ? nullptr : shown.front();
            return choice != nullptr;
        },
        std::chrono::seconds(40)));
    ASSERT_FALSE(choice->getCards().empty());
    pressWidget(choice->getCards().front());
    BuyGameScene* purchase = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        purchase = dynamic_cast<BuyGameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return purchase != nullptr;
    }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(purchase->getGame().game_id(), 1003);
    EXPECT_EQ(purchase->getTabTitles(),
              (std::vector<std::string>{Utils::getString("buy_with_gold_lab"), Utils::getString("buy_with_coin_lab")}));
    EXPECT_TRUE(purchase->getCanGift()) << "a game one may give a friend";
    EXPECT_FALSE(purchase->getRecommendList().empty()) << "the packages recommended with it";
}

TEST_F(GameDetailDemoExtras, TheShowcaseGameRanksCommentsAndListsItsLastPlayers) {
    GameDetailLayer* layer = openDemo(1001);
    ASSERT_NE(layer->getRankBtn(), nullptr);
    EXPECT_EQ(descendantsOf<GamedetailRankUserItem>(layer->getRankBtn()).size(), 3u);
    EXPECT_EQ(layer->getRankBtn()->getContentSize().height, 443) << "three rows and the more button";

    pressWidget(layer->getCommentTab());
    settle();
    GameDetailCommentTableview* list = layer->getCommentList();
    ASSERT_TRUE(pumpUntil([&] { return list->getComments().size() == 24; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(list->getMyComment().id(), 4999) << "the demo player's own";
    EXPECT_EQ(list->getMyCommentUnderReview().id(), -1);
    list->getGrid()->setContentOffset(list->getGrid()->maxContainerOffset());
    ASSERT_TRUE(pumpUntil([&] { return list->getComments().size() == 30; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_FALSE(list->hasMorePages());

    // A change of his comment goes under review; the list learns it.
    pressWidget(list->getSendButton());
    pump.frames(2);
    auto editors = descendantsOf<GameDeatilCommentSendOrModifyDialog>(Director::getInstance()->getRunningScene());
    ASSERT_EQ(editors.size(), 1u);
    editors[0]->getTextInput()->setString("改一改：云端开黑 & 随时开玩");
    pressWidget(editors[0]->getUpdateButton());
    ASSERT_TRUE(pumpUntil([&] { return list->getMyCommentUnderReview().id() > 0; }));
    EXPECT_EQ(list->getMyCommentUnderReview().content(), "改一改：云端开黑 & 随时开玩");
    ASSERT_TRUE(pumpUntilNoWaiting());

    pressWidget(layer->getIntroTab());
    settle();
    layer->getLastPlayBtn()->getClickEventListener()(layer->getLastPlayBtn());
    auto dialogs = descendantsOf<GameDetailLastPlayDialog>(Director::getInstance()->getRunningScene());
    ASSERT_EQ(dialogs.size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return dialogs[0]->getGridView()->getUserList().size() == 8; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
}

}  // namespace
