/*
 * Checks the process-wide state in Global: the build facts parsed from version XML, the game,
 * network and spectate states, and the texts that several threads share. Parsing fills a
 * VersionInfo, applying it publishes the values, and loading does both from a file on the search
 * path. State setters post an event that listeners receive in a later frame, so the tests pump
 * frames before they look. Because the state is static, tests that change it put it back before
 * they end.
 */
#include "TempHome.h"

#include "core/Global.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string versionFile(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>" + body + "</resources>";
}

// Channel name stands first and frame rate last on purpose: the failure cases below cut this
// string at a tag to lose exactly one of them.
const char kComplete[] =
    "<channelname>zervaen</channelname><versionname>2.3.1</versionname><versioncode>231</versioncode>"
    "<buildtime>2024-05-01 10:00</buildtime><ClientRenderFPS>60</ClientRenderFPS>";

// Applying a default VersionInfo overwrites whatever an earlier load or test left in the static
// state.
void forgetBuildFacts() { Global::applyVersionInfo(Global::VersionInfo{}); }

TEST(VersionFile, ReadsEveryElement) {
    Global::VersionInfo info;
    std::string error;
    ASSERT_TRUE(Global::parseVersionInfo(versionFile(kComplete), info, error)) << error;
    EXPECT_EQ(info.channelName, "zervaen");
    EXPECT_EQ(info.versionName, "2.3.1");
    EXPECT_EQ(info.versionCode, 231);
    EXPECT_EQ(info.buildTime, "2024-05-01 10:00");
    EXPECT_EQ(info.renderFps, 60);
}

TEST(VersionFile, MissingOrBadElementsAreFatal) {
    const std::string good = kComplete;
    const std::pair<std::string, std::string> cases[] = {
        {"no channel", versionFile(good.substr(good.find("<versionname>")))},
        {"no frame rate", versionFile(good.substr(0, good.find("<ClientRenderFPS>")))},
        {"code not a number", versionFile("<channelname>a</channelname><versionname>b</versionname>"
                                          "<versioncode>x1</versioncode><buildtime>t</buildtime>"
                                          "<ClientRenderFPS>30</ClientRenderFPS>")},
        {"frame rate 0", versionFile("<channelname>a</channelname><versionname>b</versionname>"
                                     "<versioncode>1</versioncode><buildtime>t</buildtime>"
                                     "<ClientRenderFPS>0</ClientRenderFPS>")},
        {"frame rate negative", versionFile("<channelname>a</channelname><versionname>b</versionname>"
                                            "<versioncode>1</versioncode><buildtime>t</buildtime>"
                                            "<ClientRenderFPS>-30</ClientRenderFPS>")},
        {"no root", "<version><channelname>a</channelname></version>"},
        {"not XML", "<resources><channelname>a</resources>"},
        {"empty", ""},
    };
    // Each case gets a fresh info and error, so a message left by the previous case cannot satisfy
    // the check that failure explains itself.
    for (const auto& [name, text] : cases) {
        Global::VersionInfo info;
        std::string error;
        EXPECT_FALSE(Global::parseVersionInfo(text, info, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

// Gives each test an empty resource folder on the search path and blank build facts. A test that
// wants a version file writes it into resources_ before loading.
class VersionLoading : public ::testing::Test {
protected:
    void SetUp() override {
        forgetBuildFacts();
        resources_ = TempHome::makeFolder("res");
        cocos2d::FileUtils::getInstance()->addSearchPath(resources_.string());
    }
    void TearDown() override {
        // Dropping the FileUtils instance also drops the search path added in SetUp, so the next
        // test cannot find this folder's version file.
        cocos2d::FileUtils::destroyInstance();
        forgetBuildFacts();
    }
    std::filesystem::path resources_;
    // As a member it lives from before SetUp until after TearDown, covering the whole test.
    cocos2d::testing::FramePump pump_;
};

TEST_F(VersionLoading, FrameRateReplacesTheDefaultInterval) {
    TempHome::writeFile(resources_ / "version/version.xml", versionFile(kComplete));
    auto* director = cocos2d::Director::getInstance();
    // Set to 1/30 first, so the 1/60 checked below can only come from the file's ClientRenderFPS
    // of 60.
    director->setAnimationInterval(1.0f / 30);
    std::string error;
    ASSERT_TRUE(Global::loadVersionInfo(&error)) << error;
    EXPECT_NEAR(director->getAnimationInterval(), 1.0f / 60, 1e-6);
    EXPECT_EQ(Global::getChannelName(), "zervaen");
    EXPECT_EQ(Global::getVersionCode(), 231);
    // substr shortens a shorter id instead of failing, so a size of 32 means the id has at least
    // 32 characters.
    EXPECT_EQ(Global::getHardwareDeviceId().substr(0, 32).size(), 32u);
    EXPECT_EQ(Global::getPlatformName(), "Windows");
    EXPECT_EQ(Global::getDeviceUuid2(), "");
}

TEST_F(VersionLoading, MissingFileIsFatal) {
    std::string error;
    // Nothing was written to the folder, so the lookup fails; the message must name the path, and
    // the channel stays as blank as SetUp left it.
    EXPECT_FALSE(Global::loadVersionInfo(&error));
    EXPECT_NE(error.find("version/version.xml"), std::string::npos) << error;
    EXPECT_EQ(Global::getChannelName(), "");
}

// Reads the state without setting it first, so it relies on other tests in the process leaving the
// scene as it began.
TEST(GlobalState, SceneJsonStartsAsOthers) { EXPECT_EQ(Global::getSceneJson(), "{\"scene\":\"others\"}\n"); }

TEST(GlobalState, StateChangesAreAnnouncedLaterOncePerCall) {
    cocos2d::testing::FramePump pump;
    std::vector<int> seen;
    auto* listener = cocos2d::EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME, [&](cocos2d::EventCustom* e) {
        // The event name is shared by several kinds of change; the user data tells them apart and
        // is compared as a pointer, not as text.
        if (e->getUserData() == Global::GLOBAL_GAMESTATEFLAG) {
            seen.push_back(Global::getGameState());
        }
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    Global::setGameState(1);
    Global::setGameState(2);
    EXPECT_TRUE(seen.empty()); // posted, never dispatched inside the setter
    pump.frames(2);
    // Two calls, two announcements; each listener call reads the latest value.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
    // The reset posts an announcement too, and the frame after it delivers that while seen still
    // exists.
    Global::setGameState(0);
    pump.frames(1);
}

TEST(GlobalState, NetworkAndSpectateChangesCarryTheirOwnFlag) {
    cocos2d::testing::FramePump pump;
    std::vector<const void*> flags;
    auto* listener = cocos2d::EventListenerCustom::create(Global::GLOBAL_EVENTCUSCOMNAME, [&](cocos2d::EventCustom* e) {
        flags.push_back(e->getUserData());
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    Global::setNetworkState(1);
    Global::setOvserveState(2);
    pump.frames(1);
    // One frame delivers both events, in the order the setters were called.
    EXPECT_EQ(flags, (std::vector<const void*>{Global::GLOBAL_NETWORKSTATE, Global::GLOBAL_OBSERVESTATEFLAG}));
    EXPECT_EQ(Global::getNetworkState(), 1);
    EXPECT_EQ(Global::getOvserveState(), 2);
    Global::setNetworkState(0);
    Global::setOvserveState(0);
    pump.frames(1);
}

// A game's end from the interface must never undo the 0 its connection set
// when it ended a moment before: a 3 left then would stay for good.
TEST(GlobalState, EndingARunningGameLeavesAFinishedOneAlone) {
    cocos2d::testing::FramePump pump;
    const struct {
        // Only 1 and 2 count as running: from 2 the state becomes 3 and the call returns true,
        // while 0 and 3 stay put and return false.
        int before, after;
        bool changed;
    } cases[] = {{0, 0, false}, {1, 3, true}, {2, 3, true}, {3, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Global::setGameState(c.before);
        Global::setOvserveState(c.before);
        EXPECT_EQ(Global::endRunningGameState(), c.changed);
        EXPECT_EQ(Global::endRunningOvserveState(), c.changed);
        EXPECT_EQ(Global::getGameState(), c.after);
        EXPECT_EQ(Global::getOvserveState(), c.after);
    }
    Global::setGameState(0);
    Global::setOvserveState(0);
    pump.frames(1);
}

// The HTTP worker reads the channel and the device ids for every request,
// the lobby's worker the lobby address, while the interface thread sets them
// (a sign-in, a test's channel): a reader sees the old text or the new one,
// whole, never a text half replaced.
TEST(GlobalState, OtherThreadsReadEveryTextWholeWhileItChanges) {
    // Past any small-string buffer, so a torn copy would show.
    const std::string first(64, 'a');
    // 88 characters against 64, with no position range in common use: a mix of the two, in length
    // or content, equals neither.
    const std::string second = "morvish-" + std::string(80, 'b');
    // Pairs a setter with its getter so that one loop can put every shared text through the same
    // race.
    struct Member {
        const char* name;
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
    };
    const std::vector<Member> members{
        {"channel name",
         [](const std::string& v) {
             Global::VersionInfo info;
             info.channelName = v;
             info.versionName = v;
             Global::applyVersionInfo(info);
         },
         [] { return Global::getChannelName(); }},
        {"lobby host", [](const std::string& v) { Global::setGlsHost(v); }, [] { return Global::getGlsHost(); }},
        {"phone server address", [](const std::string& v) { Global::setHelperServerIp(v); },
         [] { return Global::getHelperServerIp(); }},
        {"scene name", [](const std::string& v) { Global::setSceneName(v); }, [] { return Global::getSceneName(); }},
        {"IM account type", [](const std::string& v) { Global::setImAccountType(v); },
         [] { return Global::getImAccountType(); }},
        {"decoder list", [](const std::string& v) { Global::setH264Whitelist({v}); },
         [] { return Global::getH264Whitelist().front(); }},
    };
    for (const Member& member : members) {
        SCOPED_TRACE(member.name);
        // Must come before the readers start: a value from earlier would match neither text and be
        // counted as torn.
        member.set(first);
        std::atomic<bool> done{false};
        std::atomic<int> torn{0};
        std::vector<std::thread> readers;
        for (int i = 0; i < 2; ++i) {
            // The threads capture locals by reference, so they have to be joined before this pass
            // of the loop ends.
            readers.emplace_back([&] {
                while (!done) {
                    const std::string seen = member.get();
                    if (seen != first && seen != second) ++torn;
                }
            });
        }
        // Even passes write second and odd ones first, so every write changes the text, beginning
        // with 64 to 88 characters.
        for (int i = 0; i < 2000; ++i) member.set(i % 2 ? first : second);
        // Has to precede the joins, since the readers loop until they see it.
        done = true;
        for (std::thread& reader : readers) reader.join();
        EXPECT_EQ(torn, 0);
    }
    forgetBuildFacts();
    Global::setGlsHost("");
    Global::setHelperServerIp("");
    Global::setSceneName("others");
    Global::setImAccountType("");
    // An empty list is set only after the readers are joined, because their getter calls front(),
    // which needs at least one element.
    Global::setH264Whitelist({});
}

} // namespace
