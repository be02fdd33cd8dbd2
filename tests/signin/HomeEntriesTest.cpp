// Every page of the demo is reached from its home page, as a player reaches
// it: each tile of the demo's own index opens its page by a click (the tab
// chosen by its title, the tile wheeled into view) and by the keys (the tab
// chosen by the triggers, the arrow keys walked to the tile, Enter). A tile
// whose action the table below does not name fails the test, so a new tile
// comes with what it opens. The card arena, and with it the ninja mode, is
// also reached as the arena list offers it: beside the arena hall.
#include "NavigationTestSupport.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "account/MyDeviceScene.h"
#include "arena/ArenaListItemLayout.h"
#include "arena/ArenaListScene.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "battle/ObverseListScene.h"
#include "battle/RoomScene.h"
#include "catalogue/GameListScene.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/PlayedScene.h"
#include "chat/ChatMessageDialog.h"
#include "chat/MessageListScene.h"
#include "chat/MyFriendChatScene.h"
#include "core/NodeUtils.h"
#include "net/HttpSettings.h"
#include "settings/DownLoadApk.h"
#include "detail/GameDetailScene.h"
#include "extension/CCTableView.h"
#include "gamepad/ControllerInstructionScene.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/HelperScene.h"
#include "ninja/NinjaStoreScene.h"
#include "profile/InviteScene.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/PackageScene.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/MyPointCardManagerScene.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargeScene.h"
#include "settings/AboutUSScene.h"
#include "settings/AdvancedSetScene.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApkScene.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "signin/HomepageTabWidget.h"
#include "speedtest/SpeedScene.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQScene.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/TasksScene.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "userinfo/UserInfoScene.h"
#include "vgc/SoftControllerManagementScene.h"
#include "video/GameVideoListScene.h"
#include "video/MyShortVideoScene.h"

namespace {

using namespace navigation_test;
using cocos2d::Director;
using cocos2d::Vec2;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

class HomeEntries;

// What a tile opens, as the player sees it: the page on top, or for the chat
// tile the chat dialog over the home page.
using Opened = std::function<bool(const HomeEntries&)>;

template <class Page>
Opened shown() {
    return [](const HomeEntries&) {
        return dynamic_cast<Page*>(Director::getInstance()->getRunningVirtualScene()) != nullptr;
    };
}

template <class Page>
Opened pageWith(std::function<bool(Page*)> check) {
    return [check](const HomeEntries&) {
        auto* shown = dynamic_cast<Page*>(Director::getInstance()->getRunningVirtualScene());
        return shown && check(shown);
    };
}

// By the tile's action: what it opens by a click, and by the keys when that
// differs (the on-screen controller's layouts are a page for the mouse: the
// keys get the warning instead).
struct Entry {
    const char* what;
    Opened byClick;
    Opened byKeys;  // null: as by a click
};

class HomeEntries : public NavigationTest {
public:
    std::vector<DialogMessage*> shownMessages() const { return messages(); }
    bool chatShown() const { return findDialog<ChatMessageDialog>() != nullptr; }

protected:
    struct Tile {
        int tab;
        int itemId;
        int function;
    };
    std::vector<Tile> demoTiles() const;
    bool wholeOnScreen(cocos2d::Node* node) const;
    cocos2d::ui::Widget* focused() const { return FocusManager::getFocusedWidget(); }
    bool opened(const Opened& expected);
    void leave();
    void closeDialogs();
    void clickTile(const Tile& t);
    void keysToTile(const Tile& t);
};

const std::map<int, Entry>& entries() {
    static const std::map<int, Entry> table = {
        {1, {"a game's detail page", shown<GameDetailScene>(), nullptr}},
        {2, {"a bundle", pageWith<PackageScene>([](auto* p) { return p->getPackId() == 1; }), nullptr}},
        {6, {"the rooms", shown<RoomScene>(), nullptr}},
        {7, {"the speed test", shown<SpeedScene>(), nullptr}},
        {8, {"the recharge page", shown<RechargeScene>(), nullptr}},
        {11, {"the games to watch", shown<ObverseListScene>(), nullptr}},
        {12, {"the phone gamepad page", shown<HelperScene>(), nullptr}},
        {13, {"the advanced settings", shown<AdvancedSetScene>(), nullptr}},
        {14, {"the feedback page", shown<AdviseScene>(), nullptr}},
        {15, {"the FAQ", shown<FAQScene>(), nullptr}},
        {17, {"the account's devices", shown<MyDeviceScene>(), nullptr}},
        {19, {"the game lists", shown<GameListScene>(), nullptr}},
        {21, {"the user page", shown<UserInfoScene>(), nullptr}},
        {22, {"the tasks", shown<TasksScene>(), nullptr}},
        {23, {"the VIP privileges", shown<VipPrerogativeScene>(), nullptr}},
        // The demo player's last game is 极速狂飙.
        {24, {"the last game's page", pageWith<GameDetailScene>([](auto* p) { return p->getGameId() == 1007; }),
              nullptr}},
        {25, {"the played games", shown<PlayedScene>(), nullptr}},
        {26, {"the message list", shown<MessageListScene>(), nullptr}},
        {27, {"the payment history", shown<PayHistoryScene>(), nullptr}},
        {30, {"the update check", shown<CheckUpdateScene>(), nullptr}},
        {31, {"the about page", shown<AboutUSScene>(), nullptr}},
        {35, {"a partner's application", shown<DownLoadApkScene>(), nullptr}},
        {37, {"the user's videos", shown<MyShortVideoScene>(), nullptr}},
        {38, {"the video centre", shown<GameVideoListScene>(), nullptr}},
        {39, {"the arenas", shown<ArenaListScene>(), nullptr}},
        {40, {"the on-screen controller's layouts", shown<SoftControllerManagementScene>(),
              [](const HomeEntries& test) {
                  for (DialogMessage* box : test.shownMessages()) {
                      if (webapi_test::messageOf(box) == Utils::getString("game_controller_edit_waring")) return true;
                  }
                  return false;
              }}},
        {43, {"the gamepads", shown<ControllerManagementScene>(), nullptr}},
        {44, {"the card arena",
              pageWith<GameCardArenaScene>([](auto* p) { return p->getGame().game_id() == 1016; }), nullptr}},
        {46, {"the ninja store", shown<NinjaStoreScene>(), nullptr}},
        {47, {"the cards and coupons", shown<CardTickManagerScene>(), nullptr}},
        {48, {"the invitations", shown<InviteScene>(), nullptr}},
        {52, {"the friends", shown<MyFriendChatScene>(), nullptr}},
        {53, {"the gamepad instructions", shown<ControllerInstructionScene>(), nullptr}},
        {54, {"the chat", [](const HomeEntries& test) { return test.chatShown(); }, nullptr}},
        {58, {"the shop centre", shown<GameShopListScene>(), nullptr}},
        {61, {"the point cards", shown<MyPointCardManagerScene>(), nullptr}},
        {63, {"the medals", pageWith<GameAchievementScene>([](auto* p) { return p->getAccountId() == kDemoPlayer; }),
              nullptr}},
    };
    return table;
}

// The sign-in tile opens nothing: it signs the player in for the day.
constexpr int kSignInTile = 4;

// Every tile of every shown tab, in tab and module order.
std::vector<HomeEntries::Tile> HomeEntries::demoTiles() const {
    std::vector<Tile> out;
    for (int at = 0; at < tabs()->getTabCount(); ++at) {
        for (cocos2d::Node* module : page(at)->getItems()) {
            if (!dynamic_cast<HomepageTabModule*>(module)) continue;
            for (cocos2d::Node* child : module->getChildren()) {
                auto* tile = dynamic_cast<HomepageTabItem*>(child);
                if (!tile || tile->isReflectionCopy()) continue;
                out.push_back({at, tile->getRecord().item_id(), tile->getRecord().function()});
            }
        }
    }
    return out;
}

bool HomeEntries::wholeOnScreen(cocos2d::Node* node) const {
    const WorldFrame frame = NodeUtils::getWorldFrame(node);
    return frame.left >= 0 && frame.right <= 1920;
}

// The page (or dialog) came, and nothing waits for the service any more.
bool HomeEntries::opened(const Opened& expected) {
    return pumpUntil([&] { return expected(*this) && findDialog<DialogWaiting>() == nullptr; });
}

void HomeEntries::leave() {
    closeDialogs();
    backToHome();
    ASSERT_TRUE(onHomePage());
}

void HomeEntries::closeDialogs() {
    for (int i = 0; i < 3 && findDialog<Dialog>() != nullptr; ++i) {
        stroke(KeyCode::KEY_ESCAPE);
        pump.frames(4);
    }
}

// A click: the tab's title, the wheel until the tile stands whole on the
// screen, the tile.
void HomeEntries::clickTile(const Tile& t) {
    FocusManager::setInputMode(0);
    tapOn(tabs()->getTab(t.tab));
    pump.frames(4);
    ASSERT_EQ(selectedTab(), t.tab);
    HomepageTabItem* target = tile(t.itemId);
    ASSERT_NE(target, nullptr);
    for (int notch = 0; notch < 20 && !wholeOnScreen(target); ++notch) {
        const bool right = NodeUtils::getWorldFrame(target).right > 1920;
        cocos2d::InputInjector::getInstance()->mouseScrolled(Vec2(960, 500), 0, right ? 1.0f : -1.0f);
        pump.frames(2);
    }
    ASSERT_TRUE(wholeOnScreen(target)) << "the wheel brings the tile into view";
    tapOn(target);
}

// The keys: the triggers to the tab, the arrows towards the tile (along the
// longer way first), Enter.
void HomeEntries::keysToTile(const Tile& t) {
    FocusManager::setInputMode(1);
    for (int guard = 0; guard < 8 && selectedTab() != t.tab; ++guard) {
        padKey(selectedTab() < t.tab ? HomepageTabWidget::kRightTrigger : HomepageTabWidget::kLeftTrigger);
        pump.frames(4);
    }
    ASSERT_EQ(selectedTab(), t.tab);
    HomepageTabItem* target = tile(t.itemId);
    ASSERT_NE(target, nullptr);
    // Back on the home page after a click nothing may have the focus, or a
    // header button or a tab title: the first key only shows the focus, and
    // Down takes it from the top of the screen into the tiles.
    for (int press = 0; press < 4 && !dynamic_cast<HomepageTabItem*>(focused()); ++press) {
        stroke(KeyCode::KEY_DOWN_ARROW);
        pump.frames(4);
    }
    for (int step = 0; step < 24 && focused() != target; ++step) {
        auto* from = dynamic_cast<HomepageTabItem*>(focused());
        ASSERT_NE(from, nullptr) << "the keys left the tiles on the way to " << t.itemId << ": "
                                 << (focused() ? typeid(*focused()).name() : "nothing") << " has the focus";
        const WorldFrame a = NodeUtils::getWorldFrame(from);
        const WorldFrame b = NodeUtils::getWorldFrame(target);
        const float dx = b.centerX - a.centerX;
        const float dy = b.centerY - a.centerY;
        KeyCode key;
        if (std::fabs(dx) > std::fabs(dy)) {
            key = dx > 0 ? KeyCode::KEY_RIGHT_ARROW : KeyCode::KEY_LEFT_ARROW;
        } else {
            key = dy > 0 ? KeyCode::KEY_UP_ARROW : KeyCode::KEY_DOWN_ARROW;
        }
        stroke(key);
        pump.frames(6);
        ASSERT_EQ(selectedTab(), t.tab) << "the keys changed the tab on the way to " << t.itemId;
    }
    ASSERT_EQ(focused(), target) << "the keys reach tile " << t.itemId;
    ASSERT_TRUE(wholeOnScreen(target)) << "the focused tile stands whole on the screen";
    stroke(KeyCode::KEY_ENTER);
}

TEST_F(HomeEntries, EveryTileOfTheDemoOpensItsPageByAClickAndByTheKeys) {
    ASSERT_NE(landOnHome(), nullptr);
    const std::vector<Tile> tiles = demoTiles();
    ASSERT_GT(tiles.size(), 30u);
    std::set<int> byKeys;  // one walk per action is enough for the keys
    std::set<int> reached;
    for (const Tile& t : tiles) {
        SCOPED_TRACE("tab " + std::to_string(t.tab) + ", tile " + std::to_string(t.itemId) + ", action " +
                     std::to_string(t.function));
        if (t.function == kSignInTile) continue;
        const auto entry = entries().find(t.function);
        ASSERT_NE(entry, entries().end()) << "a tile whose page the table does not name";
        SCOPED_TRACE(entry->second.what);

        clickTile(t);
        EXPECT_TRUE(opened(entry->second.byClick)) << "by a click";
        leave();
        if (!byKeys.insert(t.function).second) continue;
        keysToTile(t);
        EXPECT_TRUE(opened(entry->second.byKeys ? entry->second.byKeys : entry->second.byClick)) << "by the keys";
        leave();
        reached.insert(t.function);
    }
    // The pages that only the action router opens each have their tile.
    for (int action : {2, 6, 11, 17, 27, 30, 35, 37, 39, 40, 44, 46, 47, 48, 52, 53, 58, 61, 63}) {
        EXPECT_EQ(reached.count(action), 1u) << "no tile opens action " << action;
    }
}

TEST_F(HomeEntries, TheArenaListLeadsToTheArenaHallAndToTheCardArena) {
    ASSERT_NE(landOnHome(), nullptr);
    const std::vector<Tile> tiles = demoTiles();
    const auto tileOf = [&](int function) {
        for (const Tile& t : tiles) {
            if (t.function == function) return t;
        }
        ADD_FAILURE() << "no tile of action " << function;
        return Tile{0, -1, function};
    };

    // The arena list shows the arenas, the card arena of 剑魂 among them;
    // each card opens its hall.
    clickTile(tileOf(39));
    ASSERT_TRUE(opened(shown<ArenaListScene>()));
    auto* arenas = dynamic_cast<ArenaListScene*>(Director::getInstance()->getRunningVirtualScene());
    ASSERT_TRUE(pumpUntil([&] { return !arenas->getArenas().empty(); }));
    std::map<int, ssize_t> cardOf;  // room type -> cell index
    for (size_t i = 0; i < arenas->getArenas().size(); ++i) {
        cardOf.emplace(arenas->getArenas()[i].room_type(), static_cast<ssize_t>(i + 1));
    }
    ASSERT_EQ(cardOf.count(0), 1u) << "an arena hall";
    ASSERT_EQ(cardOf.count(1), 1u) << "a card arena";
    for (const auto& [roomType, cell] : cardOf) {
        SCOPED_TRACE("room type " + std::to_string(roomType));
        ArenaListItemLayout* card = arenas->cardAt(cell);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(wholeOnScreen(card)) << "the demo's arenas fit the screen";
        tapOn(card);
        EXPECT_TRUE(opened(roomType == 0 ? shown<GameArenaScene>() : shown<GameCardArenaScene>()));
        // Back as the player goes back: the page's own back key.
        FocusManager::setInputMode(1);
        stroke(KeyCode::KEY_ESCAPE);
        ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->getRunningVirtualScene() == arenas; }));
        FocusManager::setInputMode(0);
        settle();
    }
    leave();
}

// The partner-app tile of the demo downloads its package whole: the service
// serves it over https, the page's bar runs to 100.00% and the notice says
// where the package lies.
TEST_F(HomeEntries, ThePartnerAppTileDownloadsTheDemosPackageWhole) {
    // The client trusts the service's authority, as its settings say.
    HttpSettings::setCaFile(service.secureMedia().caFile());
    ASSERT_NE(landOnHome(), nullptr);
    const std::vector<Tile> tiles = demoTiles();
    const auto partner = std::find_if(tiles.begin(), tiles.end(), [](const Tile& t) { return t.function == 35; });
    ASSERT_NE(partner, tiles.end()) << "the demo has a partner-app tile";
    clickTile(*partner);
    ASSERT_TRUE(opened(shown<DownLoadApkScene>()));
    auto* page = top<DownLoadApkScene>();
    EXPECT_EQ(page->getTitleText()->getString(), "合作伙伴应用");
    const std::string where = NodeUtils::getTempPath() + "zerva-changel-app2-.apk";
    const std::string notice = Utils::formatLocalized("installing_tips", where.c_str());
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<std::string> shownToasts = toasts();
        return std::find(shownToasts.begin(), shownToasts.end(), notice) != shownToasts.end();
    })) << "the download ends with the notice of where the package lies";
    EXPECT_FALSE(page->isShowingFailure());
    EXPECT_EQ(page->getPercentageText()->getString(), "100.00%");
    EXPECT_EQ(std::filesystem::file_size(where), 1048576u) << "the demo's package, whole";
    EXPECT_EQ(service.secureMedia().hits("/downloads/zerva-partner.apk"), 1);
    leave();
    HttpSettings::setCaFile("");
}

}  // namespace
