/*
 * Prepares the state a match start depends on (regions, stored server choice, game record, pad),
 * then acts on the screen and reads back what the lobby and the web API logged. setRegions and
 * storeChoice fill singletons, openHall brings the game record in through the web API, and
 * pressTitled and padKey supply the input. waitForJoins, joins, actions and reported then look at
 * the outcome. Singletons outlive a case, so SetUp and TearDown both reset them.
 */
#include "ArenaStartSupport.h"

#include "arena/ArenaWaitDialog.h"
#include "arena/GameArenaScene.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/JoystickManager.h"
#include "lobby/LobbyState.h"
#include "speedtest/RegionManager.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"

namespace arena_test {
namespace {

constexpr char kPad[] = "Arena Pad";
constexpr int kPadId = 41;

}  // namespace

void ArenaStartFixture::SetUp() {
    ArenaFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so it has to be checked
    // here before building on a half-made fixture.
    if (HasFatalFailure()) return;
    arenaGameRecord = ptc::game_entity();
    storeChoice("", "");
    RegionManager::getInstance()->setRegions({});
    Tarnix::GoogleAnalytics* tracker = Tarnix::GoogleAnalytics::Instance();
    // The tracker is one instance for the whole process, so a later case in the same run finds it
    // initialised and skips Init.
    if (!tracker->isInitialized()) {
        tracker->Init("1", "UA-1", "c", "u", "agent", "1920x1080", "zh", "Zerva", "id", "1.0", "linux");
    }
}

void ArenaStartFixture::closeWaits() {
    // onScreen returns a snapshot, so a dialog that leaves the scene tree on dismiss does not
    // disturb this loop.
    for (ArenaWaitDialog* wait : onScreen<ArenaWaitDialog>()) wait->dismiss();
    pump.frames(1);
}

void ArenaStartFixture::TearDown() {
    // A wait dialog left by a case would keep the process-wide flag set.
    closeWaits();
    EXPECT_FALSE(ArenaWaitDialog::isShowingAny()) << "a wait dialog's flag outlived it";
    if (padConnected) {
        // The disconnect is sent and given a frame while the manager still exists; only then is
        // the manager destroyed.
        cocos2d::Controller::triggerDisconnectEvent(kPad, kPadId, kPad);
        pump.frames(1);
        // Its listener goes with the director's dispatcher: the next case's
        // manager listens anew.
        JoystickManager::destroyInstance();
        padConnected = false;
    }
    arenaGameRecord = ptc::game_entity();
    storeChoice("", "");
    RegionManager::getInstance()->setRegions({});
    // The base goes last because it pops the pages, while closeWaits above needs them still on
    // screen to find their dialogs.
    ArenaFixture::TearDown();
}

void ArenaStartFixture::setRegions(const std::vector<RegionCase>& cases) {
    std::vector<ptc::Region> regions;
    for (const RegionCase& c : cases) {
        ptc::Region region;
        region.set_id(c.id);
        region.set_name("region " + std::to_string(c.id));
        region.mutable_last_speed_test().set_kbps(c.kbps);
        // Game 900 keeps the list non-empty for a region that does not host the hall's game: hosts
        // false gives {900}, hosts true gives {900, 12}.
        std::vector<int32_t> games{900};
        if (c.hosts) games.push_back(kGameId);
        region.set_fight_game_list(games);
        regions.push_back(region);
        Tarnix::GlsRegionStatus status;
        status.regionId = c.id;
        status.name = region.name();
        server.addRegion(status);
    }
    RegionManager::getInstance()->setRegions(regions);
}

void ArenaStartFixture::storeChoice(const std::string& selected, const std::string& unselected) {
    UserProfile::getInstance()->setAccountArenaSelectServer(selected);
    UserProfile::getInstance()->setAccountArenaUnSelectServer(unselected);
}

std::string ArenaStartFixture::selectedText() { return UserProfile::getInstance()->getAccountArenaSelectServer(); }
std::string ArenaStartFixture::unselectedText() {
    return UserProfile::getInstance()->getAccountArenaUnSelectServer();
}

GameArenaScene* ArenaStartFixture::openHall(int expired) {
    {
        // The lock must end before the hall opens: the web API handler for the arena information
        // takes the same non-recursive mutex, and open waits for the page to settle. Only these
        // three fields change, so a record set earlier with serveArenaInfo keeps the rest.
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value& game = arenaInfoRecord["myrecord"]["game_info"];
        game["expired"] = expired;
        game["short_game_name"] = "KOF";
        game["action"] = 3;
    }
    auto* hall = GameArenaScene::create(kGameId, kFightGameId);
    open(hall);
    EXPECT_EQ(expired, hall->getGame().expired()) << "the answer's game record reached the hall";
    return hall;
}

void ArenaStartFixture::connectPad() {
    JoystickManager::getInstance()->startListening();
    cocos2d::Controller::triggerConnectEvent(kPad, kPadId, kPad);
    padConnected = true;
    pump.frames(1);
    ASSERT_EQ(1, JoystickManager::getInstance()->getControllerCount()) << "the pad took a seat";
}

void ArenaStartFixture::padKey(int key) {
    if (!padConnected) connectPad();
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, true, kPad);
    pump.frames(1);
    cocos2d::Controller::triggerButtonEvent(kPad, kPadId, key, false, kPad);
    pump.frames(1);
}

DialogMessage* ArenaStartFixture::prompt(const std::string& messageKey) const {
    const std::string wanted = Utils::getString(messageKey);
    for (DialogMessage* box : onScreen<DialogMessage>()) {
        // The whole text must be equal, so a message with values formatted into it does not match
        // its bare key.
        if (webapi_test::messageOf(box) == wanted) return box;
    }
    return nullptr;
}

void ArenaStartFixture::pressTitled(DialogMessage* box, const std::string& titleKey) {
    // Accepts the result of prompt directly: a missing box becomes a test failure here instead of
    // a null access.
    ASSERT_NE(nullptr, box);
    for (cocos2d::ui::Button* button : webapi_test::descendantsOf<cocos2d::ui::Button>(box)) {
        if (button->getTitleText() == Utils::getString(titleKey)) {
            webapi_test::touchCentre(pump, button);
            // Stops at the first match, since the touch may close the dialog and leave the other
            // collected buttons dangling.
            return;
        }
    }
    ADD_FAILURE() << "no button " << titleKey;
}

std::vector<Json::Value> ArenaStartFixture::joins() const {
    std::vector<Json::Value> found;
    for (const auto& entry : server.requests("JoinQueue")) found.push_back(entry.args);
    return found;
}

bool ArenaStartFixture::waitForJoins(size_t count) {
    // The count is a total over the log, not the number of new joins: after one join, waiting for
    // a second start takes 2.
    return pumpUntil([&] { return joins().size() >= count && eventCount(Tarnix::GlsEvent_JoinQueue) >= count; });
}

std::vector<std::string> ArenaStartFixture::actions() const {
    std::vector<std::string> ids;
    for (const auto& call : callsOf("action_record")) ids.push_back(call.param("action_id"));
    return ids;
}

bool ArenaStartFixture::reported(const std::string& id, const char* content) const {
    for (const auto& call : callsOf("action_record")) {
        // Id and content must match within the same call. A null content accepts anything, while
        // "" demands an empty one.
        if (call.param("action_id") == id && (!content || call.param("action_content") == content)) return true;
    }
    return false;
}

}  // namespace arena_test
