// The questions a player opens with the mouse, as he meets them against the
// local service: opened by a click, each shows lit the button that Return
// presses, and Return presses it. The focus a dialog gives shows whatever
// the input (key mode or the pointer's), so a mouse user sees what Return
// or A will do before he presses it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DemoLobbyFixture.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/GameListLayer.h"
#include "catalogue/GameListScene.h"
#include "catalogue/GameShopCell.h"
#include "catalogue/GameShopListLayer.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/GameShopPagedList.h"
#include "catalogue/GameShopRow.h"
#include "api/records/calls_catalogue.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "detail/ArcadeGameDialog.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailScene.h"
#include "detail/GameDetailStartGameBtn.h"
#include "detail/DetailPages.h"
#include "lobby/GameSceneParam.h"
#include "ingame/GMenu.h"
#include "ingame/ObserveMenu.h"
#include "ingame/ObserveMenuLayout.h"
#include "settings/AdvSetTypeLayer.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "start/DialogConnectGS.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AdvancedSetScene.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIScrollView.h"
#include "userinfo/ShopDialog.h"
#include "userinfo/UserInfoPages.h"

namespace {

using KeyCode = cocos2d::EventKeyboard::KeyCode;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

constexpr int kArcadeGame = 1029;  // 消消乐, an arcade game (catalogue.json)
constexpr int kTitleTab = 1;       // 头衔, the titles of the shop (catalogue.json)
constexpr int kResetRow = 4;       // 恢复默认设置, the advanced settings' last row
constexpr int kCasual = 5;         // 休闲, the category of 消消乐 (catalogue.json)
constexpr int kAction = 1;         // 动作, the category of 星际突击 (catalogue.json)
constexpr int kStarRaid = 1001;    // 星际突击, played by keys or a pad

// One question: how a click opens it, the dialog it is, the button Return
// takes, and what shows that Return took that button.
struct Question {
    const char* name;
    std::function<void()> open;
    std::function<Dialog*()> shown;
    std::function<Button*(Dialog*)> focused;
    std::function<bool()> pressed;
};

class QuestionFocus : public lobby_test::DemoLobbyFixture {
protected:
    void SetUp() override {
        DemoLobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        registerUserInfoPages();
        registerDetailPages();
        // The service's regions, measured, one chosen: a start asks no speed test.
        ptc::region_list::request listed;
        const auto regions = ask<ptc::region_list::response>(listed, "Client", "region_list");
        ASSERT_TRUE(regions && regions->ret() == 0 && !regions->regions().empty());
        std::vector<ptc::Region> measured = regions->regions();
        for (ptc::Region& region : measured) region.mutable_last_speed_test().set_kbps(20000);
        RegionManager::getInstance()->setRegions(measured);
        UserProfile::getInstance()->setAccountSelectServer(measured.front().id(), false);
        UserProfile::getInstance()->setOptionDisplaySize(3);
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            commands = cocos2d::EventListenerCustom::create(
                "GAMESCENE_EVENTCUSCOMNAME",
                [this](cocos2d::EventCustom* event) {
                    if (auto* data = static_cast<ZervaEventData*>(event->getUserData())) sent.push_back(data->key);
                }),
            1);
    }
    void TearDown() override {
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(commands);
        param.reset();
        DemoLobbyFixture::TearDown();
    }

    template <class D>
    static D* shownDialog() {
        for (D* dialog : webapi_test::descendantsOf<D>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (dialog->isShowing()) return dialog;
        }
        return nullptr;
    }
    static DialogMessage* question(const char* messageKey) {
        // Some stand on their page's layer rather than on the scene.
        for (DialogMessage* box :
             webapi_test::descendantsOf<DialogMessage>(cocos2d::Director::getInstance()->getRunningScene())) {
            if (box->isShowing() && webapi_test::messageOf(box) == Utils::getString(messageKey)) return box;
        }
        return nullptr;
    }
    static Button* titled(DialogMessage* box, const char* titleKey) {
        for (size_t i = 0; box && i < box->getButtonCount(); ++i) {
            if (box->getButton(static_cast<int>(i))->getTitleText() == Utils::getString(titleKey)) {
                return box->getButton(static_cast<int>(i));
            }
        }
        return nullptr;
    }
    bool served(const std::string& action) {
        for (const auto& request : service.webApi().requests()) {
            if (request.action() == action) return true;
        }
        return false;
    }

    // The arcade game's detail page: its start asks first, no pad seated.
    void clickArcadeStart() {
        auto* scene = GameDetailScene::create(kArcadeGame);
        cocos2d::Director::getInstance()->pushScene(scene);
        ASSERT_TRUE(pumpUntil([&] { return scene->getLayer()->getGame().has_game_id(); }));
        ASSERT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
        webapi_test::touchCentre(pump, scene->getLayer()->getStartBtn());
        // The start measures the game's regions first; the best is taken.
        SpeedBestRegionSelectDialog* best = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (best = shownDialog<SpeedBestRegionSelectDialog>()) != nullptr; },
                              std::chrono::seconds(30)));
        ASSERT_FALSE(best->getCards().empty());
        webapi_test::touchCentre(pump, best->getCards().front());
    }
    // A click on the game's tile on its category's page: the arcade game
    // asks at once (no detail page, no pad seated), another opens its
    // detail page.
    void clickTile(int category, int game) {
        auto* scene = GameListScene::create(category);
        cocos2d::Director::getInstance()->pushScene(scene);
        GameListItemLayout* tile = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            GameListGridView* grid = scene->getLayer()->getCurrentGrid();
            if (!grid || DialogWaiting::workingCount() != 0) return false;
            for (size_t i = 0; i < grid->getGames().size(); ++i) {
                if (grid->getGames()[i].game_id() == game) tile = grid->tileAt(static_cast<ssize_t>(i));
            }
            return tile != nullptr && tile->getGameId() == game;
        }));
        pump.frames(2);
        webapi_test::touchCentre(pump, tile);
    }
    void clickArcadeTile() { clickTile(kCasual, kArcadeGame); }
    // The shop centre's titles: a click on the first (金色王冠, 80 gold).
    void clickTitleGoods() {
        auto* scene = GameShopListScene::create(kTitleTab);
        cocos2d::Director::getInstance()->pushScene(scene);
        GameShopPagedList* view = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            view = scene->getLayer()->shownView();
            return view && view->getLoading() == nullptr && view->rowAt(0) && DialogWaiting::workingCount() == 0;
        }));
        webapi_test::touchCentre(pump, view->rowAt(0)->cellAt(0));
    }
    // The spectator panel of a watched game, unfolded: a click on 退出观战.
    void clickLeaveWatching() {
        param = std::make_unique<GameSceneParam>();
        auto* page = cocos2d::ZervaVirtualScene::create();
        cocos2d::Director::getInstance()->pushScene(page);
        auto* menu = ObserveMenu::create(param.get());
        menu->setPosition(cocos2d::Vec2(128, 970));
        page->addChild(menu);
        pump.frames(1);
        stroke(KeyCode::KEY_SPACE);
        pump.advance(0.3);
        auto* panel = static_cast<ObserveMenuLayout*>(menu->getChildByTag(ObserveMenu::kPanelTag)->getChildByTag(1));
        Widget* exit = panel->getList()->getItems().back();
        webapi_test::touchCentre(pump, exit);
    }
    // The advanced settings' 恢复默认设置, clicked.
    void clickReset() {
        UserProfile::getInstance()->setOptionDisplaySize(1);
        auto* scene = AdvancedSetScene::create();
        cocos2d::Director::getInstance()->pushScene(scene);
        pump.frames(2);
        auto* reset = static_cast<Widget*>(scene->getLayer()->getOtherPanel()->getChildByTag(kResetRow));
        // The last row stands below the list's view until the list is turned.
        cocos2d::ui::ScrollView::bringIntoView(reset);
        pump.advance(0.5);
        webapi_test::touchCentre(pump, reset);
    }

    // The next question opens from the first page, with nothing over it.
    void backToTheFirstPage() {
        cocos2d::Director::getInstance()->popToRootScene();
        pump.frames(3);
        for (Dialog* left : webapi_test::descendantsOf<Dialog>(cocos2d::Director::getInstance()->getRunningScene())) {
            left->dismiss();
        }
        pump.frames(2);
    }

    std::unique_ptr<GameSceneParam> param;
    cocos2d::EventListenerCustom* commands = nullptr;
    std::vector<std::string> sent;
};

TEST_F(QuestionFocus, AQuestionOpenedByAClickShowsTheButtonReturnPressesAndReturnPressesIt) {
    const Question questions[] = {
        {"街机游戏只能用手柄操作…仍要开始吗？", [this] { clickArcadeStart(); },
         [this]() -> Dialog* { return question("game_select_operator_mode_only_dpad"); },
         [](Dialog* box) { return titled(static_cast<DialogMessage*>(box), "common_sure"); },
         [this] { return !question("game_select_operator_mode_only_dpad") && DialogWaiting::workingCount() > 0; }},
        {"购买头衔", [this] { clickTitleGoods(); }, [] { return static_cast<Dialog*>(shownDialog<ShopDialog>()); },
         [](Dialog* shop) { return static_cast<ShopDialog*>(shop)->getConfirmButton(); },
         [this] { return served("purchase"); }},
        {"确定要退出观战吗？", [this] { clickLeaveWatching(); },
         [this]() -> Dialog* { return question("game_menu_exit_observe_tips"); },
         [](Dialog* box) { return titled(static_cast<DialogMessage*>(box), "common_cancel"); },
         [this] {
             return !question("game_menu_exit_observe_tips") &&
                    std::find(sent.begin(), sent.end(), "GAMESCENE_STANDARD_EXITSCENE") == sent.end();
         }},
        {"恢复默认设置", [this] { clickReset(); }, [this]() -> Dialog* { return question("advset_reset_tips"); },
         [](Dialog* box) { return titled(static_cast<DialogMessage*>(box), "common_sure"); },
         [this] { return !question("advset_reset_tips") && UserProfile::getInstance()->getOptionDisplaySize() == 0; }},
    };
    for (const Question& q : questions) {
        SCOPED_TRACE(q.name);
        q.open();
        if (HasFatalFailure()) return;
        Dialog* shown = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (shown = q.shown()) != nullptr; })) << "the click opened no question";
        pump.frames(2);
        EXPECT_EQ(FocusManager::getInputMode(), 0) << "opened under the mouse";
        Button* button = q.focused(shown);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(FocusManager::getFocusedWidget(), button);
        EXPECT_TRUE(button->isHighlighted()) << "the button Return presses is drawn without its focus";
        for (Button* other : webapi_test::descendantsOf<Button>(shown)) {
            if (other == button) continue;
            EXPECT_FALSE(other->isHighlighted()) << other->getTitleText() << " is lit too";
        }
        stroke(KeyCode::KEY_ENTER);
        EXPECT_TRUE(pumpUntil(q.pressed)) << "Return did not press the lit button";
        EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
        backToTheFirstPage();
    }
}

// The arcade game's question asked from its tile, whose maker marks no
// button, shows 确定 lit all the same, and Return presses it; there and on
// the detail page's the first arrow goes from the lit button to the other,
// and Return then takes the button the player went to.
TEST_F(QuestionFocus, AnArrowMovesFromTheLitButtonOfAQuestionOpenedByAClick) {
    const auto arcadeQuestion = [] { return question("game_select_operator_mode_only_dpad"); };
    const auto arcadeChoice = [] { return shownDialog<ArcadeGameDialog>() != nullptr; };
    struct Case {
        const char* name;
        std::function<void()> open;
        // Left before Return, or Return alone.
        bool left;
        const char* pressedKey;
        std::function<bool()> pressed;
    };
    const Case cases[] = {
        {"the tile's question, Return", [this] { clickArcadeTile(); }, false, "common_sure", arcadeChoice},
        {"the tile's question, Left then Return", [this] { clickArcadeTile(); }, true, "common_cancel",
         [&] { return !arcadeQuestion() && !arcadeChoice(); }},
        {"the detail page's question, Left then Return", [this] { clickArcadeStart(); }, true, "common_cancel",
         [&] { return !arcadeQuestion() && DialogWaiting::workingCount() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        if (HasFatalFailure()) return;
        DialogMessage* box = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (box = arcadeQuestion()) != nullptr; })) << "the click opened no question";
        pump.frames(2);
        EXPECT_EQ(FocusManager::getInputMode(), 0) << "opened under the mouse";
        Button* sure = titled(box, "common_sure");
        ASSERT_NE(sure, nullptr);
        EXPECT_EQ(FocusManager::getFocusedWidget(), sure) << "no button of the question holds the focus";
        EXPECT_TRUE(sure->isHighlighted());
        if (c.left) {
            stroke(KeyCode::KEY_LEFT_ARROW);
            Button* cancel = titled(box, "common_cancel");
            EXPECT_EQ(FocusManager::getFocusedWidget(), cancel) << "the first arrow moved nothing";
            EXPECT_TRUE(cancel->isHighlighted());
            EXPECT_FALSE(sure->isHighlighted());
        }
        EXPECT_EQ(FocusManager::getFocusedWidget(), titled(box, c.pressedKey));
        stroke(KeyCode::KEY_ENTER);
        EXPECT_TRUE(pumpUntil(c.pressed)) << "Return did not press the lit button";
        EXPECT_TRUE(pumpUntil([] { return DialogWaiting::workingCount() == 0; }));
        backToTheFirstPage();
    }
}

// A player who clicks a game's tile and goes on by Return (开始游戏 on the
// detail page, then the region card) meets the ready dialog with 开始游戏
// lit: a Right struck as it comes up moves nothing; once he has read it,
// his first Right lights 放弃, and Return then asks to give the server up
// instead of starting the game.
TEST_F(QuestionFocus, TheReadyDialogReachedByAClickAndThenReturnsTakesTheFirstRightTo放弃) {
    clickTile(kAction, kStarRaid);
    if (HasFatalFailure()) return;
    GameDetailScene* detail = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        detail = dynamic_cast<GameDetailScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return detail && detail->getLayer()->getGame().has_game_id() && DialogWaiting::workingCount() == 0;
    })) << "the tile opened no detail page";
    pump.frames(2);
    EXPECT_EQ(FocusManager::getInputMode(), 0) << "the page came under the mouse";
    ASSERT_EQ(FocusManager::getFocusedWidget(), detail->getLayer()->getStartBtn());
    stroke(KeyCode::KEY_ENTER);
    // The start measures the game's regions; Return takes the best card.
    DialogConnectGS* ready = nullptr;
    const auto offered = [&] {
        ready = shownDialog<DialogConnectGS>();
        return ready && ready->getPage() == DialogConnectGS::kStartPage;
    };
    ASSERT_TRUE(pumpUntil([&] { return offered() || shownDialog<SpeedBestRegionSelectDialog>(); },
                          std::chrono::seconds(30)))
        << "the start asked nothing";
    if (!ready) {
        pump.frames(2);
        ASSERT_NE(FocusManager::getFocusedWidget(), nullptr) << "the region card shows no lit card";
        stroke(KeyCode::KEY_ENTER);
        ASSERT_TRUE(pumpUntil(offered, std::chrono::seconds(30))) << "no ready dialog came";
    }
    pump.frames(2);
    ASSERT_EQ(FocusManager::getFocusedWidget(), ready->getButton(0)) << "开始游戏 is lit";
    // He answers what came up by itself once he has read it: each page of
    // the offer takes keys after its first half second.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), ready->getButton(0)) << "a Right struck as the offer came moved";
    EXPECT_FALSE(ready->getButton(1)->isHighlighted());
    pump.advance(Dialog::kSettleSeconds);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), ready->getButton(1)) << "the first Right left 开始游戏 lit";
    EXPECT_TRUE(ready->getButton(1)->isHighlighted());
    stroke(KeyCode::KEY_ENTER);
    ASSERT_TRUE(pumpUntil([&] { return ready->getPage() == DialogConnectGS::kGiveUpPage; }))
        << "Return did not ask to give the server up";
    EXPECT_NE(Global::getGameState(), 2) << "the game he meant to give up started";
    pump.advance(Dialog::kSettleSeconds);
    stroke(KeyCode::KEY_LEFT_ARROW);
    stroke(KeyCode::KEY_ENTER);
    EXPECT_TRUE(pumpUntil([] { return !shownDialog<DialogConnectGS>() && DialogWaiting::workingCount() == 0; }));
}

}  // namespace
