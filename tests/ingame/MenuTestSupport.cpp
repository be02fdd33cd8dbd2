/*
 * Sets up the ground an in-game menu case stands on, records what the menu sends out, and takes it
 * all down again. SetUp starts the local web API and listens on the command and scene channels;
 * what arrives there lands in `sent` and its key in `order`, which the query helpers read. useGame
 * and seat shape the GameSceneParam that openMenu hands to the overlay as a raw pointer, so
 * useGame, which replaces that object, has to come before openMenu.
 */
#include "MenuTestSupport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/LanguageManager.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "ingame/GMenu.h"
#include "ingame/GameMenu.h"
#include "ingame/GlobalMenu.h"
#include "net/HttpWorker.h"
#include "net/NetImageCache.h"
#include "platform/CCFileUtils.h"
#include "api_support/WebApiTestSupport.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace ingame_test {

// typeid on the dereferenced pointer yields the run-time class, so a GameMenu passed as a Node*
// reads "GameMenu". The demangled buffer comes from malloc, hence std::free as its deleter.
std::string classOf(Node* node) {
    if (!node) return "<none>";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && name ? name.get() : typeid(*node).name();
}

std::vector<std::string> names(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

// A null list gives an empty result, so the value of list() can be passed straight in when no menu
// is open.
std::vector<std::string> entriesOf(GMenu* list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (auto* item : list->getItems()) names.push_back(classOf(item));
    return names;
}

// Looks at direct children only: a text nested deeper, inside a button's layout for instance, is
// not collected.
std::vector<std::string> textsOf(Node* node) {
    std::vector<std::string> texts;
    for (auto* child : node->getChildren()) {
        if (auto* text = dynamic_cast<ui::Text*>(child)) texts.push_back(text->getString());
    }
    return texts;
}

void MenuTest::SetUp() {
    UiTest::SetUp();
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    FileUtils::getInstance()->setWritablePath(webapi_test::scratchRoot() + "/writable/");
    ASSERT_TRUE(api.start());
    UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
    std::ifstream table(ZERVA_SOURCE_DIR "/Resource/res/strings/zh-CN/strings.xml");
    std::stringstream text;
    text << table.rdbuf();
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(text.str()));
    MyUser::setAccountId(kMe);
    Controller::s_joystickMapDpadFlagRef = 0;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const char* channel : {GameEvents::kCommandEvent, GameEvents::kSceneEvent}) {
        auto* listener = EventListenerCustom::create(channel, [this, channel](EventCustom* event) {
            auto* data = static_cast<ZervaEventData*>(event->getUserData());
            // An event without data leaves no trace in `sent` or `order`.
            if (!data) return;
            Sent one;
            one.channel = channel;
            one.key = data->key;
            one.value = data->value;
            // The payload's type decides which fields are filled; the rest keep their defaults. A
            // coin request for seat 2 with count 5 gives seat 2 and replaces the event's own value
            // with 5.
            if (data->holds<std::vector<int>>()) one.keys = *data->payload<std::vector<int>>();
            if (data->holds<GameCoinRequest>()) {
                one.seat = data->payload<GameCoinRequest>()->seat;
                one.value = data->payload<GameCoinRequest>()->count;
            }
            if (data->holds<int>()) one.seat = *data->payload<int>();
            if (data->holds<bool>()) one.flag = *data->payload<bool>();
            // The callback is copied, so a case can run it after the event has been dispatched.
            if (data->holds<std::function<void()>>()) one.then = *data->payload<std::function<void()>>();
            sent.push_back(one);
            order.push_back(data->key);
        });
        // Fixed priorities above zero run after the scene's own node listeners. Such a listener
        // belongs to no node and captures this fixture, so TearDown must remove it by hand.
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        listeners.push_back(listener);
    }
    // Goes into `order` alone, which lets a case check whether the ad came before or after a
    // command.
    auto* ads = EventListenerCustom::create("ad_show", [this](EventCustom*) { order.push_back("ad_show"); });
    dispatcher->addEventListenerWithFixedPriority(ads, 1);
    listeners.push_back(ads);
    // Gives `param` a value from the start, as seat and openMenu both use it unchecked.
    useGame(GameKind{});
}

void MenuTest::TearDown() {
    // What the case started answers first: a waiting dialog whose worker
    // ends after the director has gone never closes, and its thread is never
    // joined.
    pumpUntil([] { return DialogWaiting::workingCount() == 0; });
    closeDialogs();
    page->removeAllChildren();
    pump.frames(1);
    for (auto* listener : listeners) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    Controller::s_joystickMapDpadFlagRef = 0;
    ChatStore::get().clear();
    MyUser::reset();
    NetImageCache::destroy();
    HttpWorker::destroyInstance();
    api.stop();
    pump.frames(2);
    UserProfile::destroyInstance();
    UiTest::TearDown();
}

void MenuTest::useGame(const GameKind& kind) {
    param = std::make_unique<GameSceneParam>();
    Tarnix::GlsConnectGSInfo server;
    server.roomId = 77;
    server.regionId = 3;
    server.gsAddress = "127.0.0.1";
    server.gameMode = Tarnix::Game_Mode(kind.mode);
    // A negative serial means a game without one. The chargepoint id 5 is repeated on the serial
    // entry built below; change the two together.
    if (kind.serial >= 0) {
        server.playKind = 0;
        server.chargepointId = 5;
    }
    param->setGsInfo(server);
    ptc::get_gameinfo::response info;
    ptc::gameinfo_entity& game = info.mutable_game();
    game.set_game_id(1001);
    game.set_game_name("\xE9\x93\x81\xE6\x8B\xB3\xE4\xB8\x89");
    game.set_category(kind.category);
    game.set_share_mode(kind.shareMode ? 1 : 0);
    game.set_max_player(kind.maxPlayer);
    game.set_forbid_gift(0);
    if (kind.record) game.set_can_record(1);
    if (kind.cheats) {
        game.mutable_cheat_info().set_switch_(1);
        // One default-made group is enough to keep the cheat menu from being empty.
        game.mutable_cheat_info().mutable_menu().emplace_back();
    }
    param->setGameInfo(info);
    if (kind.serial >= 0) {
        ptc::get_my_serial_list::response serials;
        ptc::serial_entity serial;
        serial.set_chargepoint_id(5);
        serial.set_is_buy(kind.serial);
        // The literal is split because A is a hex digit and would otherwise be read as part of the
        // escape before it.
        serial.set_name_for_user("\xE5\xAD\x98\xE6\xA1\xA3" "A");
        serial.mutable_chargepoint().set_gold(30);
        serials.mutable_serialssave().push_back(serial);
        param->setSerialList(serials);
    }
    // Comes last, once the server, game and serial data are all in place.
    param->buildStartInfo();
}

// The index is the seat and a negative account leaves it free: {10, -1, 12} seats player0 at 0 and
// player2 at 2.
void MenuTest::seat(const std::vector<int>& accounts) {
    std::vector<GameRoomMember> members;
    for (size_t position = 0; position < accounts.size(); ++position) {
        if (accounts[position] < 0) continue;
        GameRoomMember member;
        member.position = static_cast<int>(position);
        member.accountId = accounts[position];
        member.nickname = "player" + std::to_string(position);
        member.present = 1;
        members.push_back(member);
    }
    param->updateRoomPlayers(members);
}

GameMenu* MenuTest::openMenu() {
    overlay = GlobalMenu::create(param.get());
    page->addChild(overlay);
    pump.frames(1);
    overlay->openMenu(-1);
    // Runs just past the slide so the panel is at rest. The records are then emptied, leaving a
    // case only what its own actions send.
    pump.advance(GameMenu::kSlideSeconds + 0.1);
    sent.clear();
    order.clear();
    return menu();
}

// Searched afresh on each call, so it turns null once the menu has left the overlay.
GameMenu* MenuTest::menu() const {
    if (!overlay) return nullptr;
    for (auto* child : overlay->getChildren()) {
        if (auto* found = dynamic_cast<GameMenu*>(child)) return found;
    }
    return nullptr;
}

GMenu* MenuTest::list() const { return menu() ? menu()->getList() : nullptr; }

// Matches the exact class name, so an entry of a derived class is not found; the first match wins.
ui::Widget* MenuTest::entry(const std::string& cls) const {
    if (!list()) return nullptr;
    for (auto* item : list()->getItems()) {
        if (classOf(item) == cls) return item;
    }
    return nullptr;
}

void MenuTest::touch(Node* node) {
    const Vec2 centre = node->convertToWorldSpace(Vec2(node->getContentSize().width / 2,
                                                       node->getContentSize().height / 2));
    tap(centre.x, centre.y);
}

// Spares the menu itself. The dismiss callback is cleared first so that removing a dialog cannot
// set off what the case attached to its closing.
void MenuTest::closeDialogs() {
    for (auto* dialog : shownOf<Dialog>()) {
        if (dynamic_cast<GameMenu*>(dialog)) continue;
        dialog->setDismissCallback(nullptr);
        dialog->removeFromParent();
    }
    pump.frames(1);
}

std::vector<Sent> MenuTest::sentOf(const std::string& key) const {
    std::vector<Sent> found;
    for (const auto& one : sent) {
        if (one.key == key) found.push_back(one);
    }
    return found;
}

std::vector<std::string> MenuTest::requested(const std::string& action, const std::string& key) const {
    std::vector<std::string> values;
    for (const auto& request : api.requests()) {
        if (request.action() == action) values.push_back(request.param(key));
    }
    return values;
}

// Lists each parent before its children. The walker is a std::function because it has to call
// itself by name.
std::vector<Node*> MenuTest::everything() const {
    std::vector<Node*> nodes;
    std::function<void(Node*)> walk = [&](Node* node) {
        nodes.push_back(node);
        for (auto* child : node->getChildren()) walk(child);
    };
    if (auto* scene = Director::getInstance()->getRunningScene()) walk(scene);
    return nodes;
}

}  // namespace ingame_test
