/*
 * Checks the client's small process-wide stores: red-dot marks, remote configuration,
 * settings.json, preferences and the signed-in user's values. The persistence cases write through
 * a store, drop the in-memory UserDefault and read the values back from its file. The settings
 * cases write a settings.json, call CoreSettings::reload and compare the getters, then remove the
 * file and reload, because the fixture does not reset CoreSettings. Global is not reset by the
 * fixture either, so the case that changes the channel puts it back itself.
 */
#include "TempHome.h"

#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/ReddotManager.h"
#include "core/RemoteConfig.h"
#include "core/UserProfile.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCUserDefault.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Each case starts as a fresh process would: empty stores, fresh director.
class Stores : public ::testing::Test {
protected:
    // The stores go before UserDefault, and UserDefault goes before its file, so the next
    // getInstance finds nothing to load. The error_code overload keeps a file that was never
    // written from throwing.
    void TearDown() override {
        ReddotManager::destroyInstance();
        UserProfile::destroyInstance();
        RemoteConfig::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        std::error_code ignored;
        std::filesystem::remove(cocos2d::UserDefault::getXMLFilePath(), ignored);
    }
    // The listener keeps the pointer and reads it at each event, so the name passed in must
    // outlive the listener, as the MyUser constants do.
    void listen(const char* event) {
        auto* listener = cocos2d::EventListenerCustom::create(event, [this, event](cocos2d::EventCustom*) {
            events_.emplace_back(event);
        });
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }
    // Drops the in-memory store, as at a restart; the file stays.
    static void restart() { cocos2d::UserDefault::destroyInstance(); }

    cocos2d::testing::FramePump pump_;
    std::vector<std::string> events_;
};

TEST_F(Stores, RedDotsKeepTheirMarksAcrossRestarts) {
    auto* dots = ReddotManager::getInstance();
    // What an id that was never set reads as: 1 for a region, 2 for a new game or serial. The
    // setters store 0 or 1, so 2 stays distinct from both.
    EXPECT_EQ(dots->getRegionStatus(5), 1);
    EXPECT_EQ(dots->getNewGameStatus(12), 2);
    EXPECT_EQ(dots->getNewSerialStatus(12), 2);
    dots->SetRegionStatus(5, false);
    dots->setNewGameStatus(12, true);
    dots->setNewSerialStatus(12, false);
    dots->setNewSerialStatusOfSerial(12, 3, true);
    // Only UserDefault is dropped, so dots remains valid, and the values it returns next have to
    // come from the file.
    restart();
    EXPECT_EQ(dots->getRegionStatus(5), 0);
    EXPECT_EQ(dots->getNewGameStatus(12), 1);
    EXPECT_EQ(dots->getNewSerialStatus(12), 0);
    auto* store = cocos2d::UserDefault::getInstance();
    // Other pages read these keys directly, so their spelling is fixed.
    EXPECT_EQ(store->getIntegerForKey("ReddotManager::SetRegionStatus_5", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("ReddotManager::setNewGameStatus_12", -1), 1);
    // This key has no underscore before the id, unlike the two above; the serial's number is then
    // added with one, as in Status12_3.
    EXPECT_EQ(store->getIntegerForKey("ReddotManager::setNewSerialStatus12", -1), 0);
    EXPECT_EQ(store->getIntegerForKey("ReddotManager::setNewSerialStatus12_3", -1), 1);
}

TEST_F(Stores, RemoteConfigIsOptionalAndToleratesBadJson) {
    const std::string path = cocos2d::FileUtils::getInstance()->getWritablePath() + "RemoteConfig.json";
    std::filesystem::remove(path);
    // Without a file the configuration is a null value, not an error.
    RemoteConfig::load();
    EXPECT_TRUE(RemoteConfig::getInstance()->isNull());

    // The comment inside the object has to be accepted along with the value after it.
    TempHome::writeFile(path, "{\"feature\": /* on */ true}");
    RemoteConfig::load();
    EXPECT_TRUE((*RemoteConfig::getInstance())["feature"].asBool());
    // Drops the good configuration, so the checks for a missing feature below cannot be met or
    // spoilt by values loaded earlier.
    RemoteConfig::destroyInstance();

    TempHome::writeFile(path, "{not json");
    RemoteConfig::load();
    EXPECT_FALSE(RemoteConfig::getInstance()->isMember("feature"));

    // Nested past any real configuration: refused, the start goes on.
    TempHome::writeFile(path, "{\"feature\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    RemoteConfig::load();
    EXPECT_FALSE(RemoteConfig::getInstance()->isMember("feature"));
    std::filesystem::remove(path);
}

// settings.json is the user's own file, but whatever it holds the client
// starts with usable settings.
TEST_F(Stores, SettingsFileThatIsBrokenOrInsecureKeepsTheBuiltInAddresses) {
    const std::string path = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    CoreSettings::reload();
    const std::string builtIn = CoreSettings::getWebURL();
    // rfind at position 0 is a test for the prefix. The refused cases below expect this very
    // address, so it has to be a proper https one first.
    ASSERT_EQ(builtIn.rfind("https://", 0), 0u);

    // Parsing this many levels by recursion without a limit could use up the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In the first case the address is good but the file as a whole is refused for its nesting.
    // Plain http is refused for a remote host and accepted for 127.0.0.1. A list in place of the
    // address and a port too large for 32 bits leave the built-in address standing. The last case
    // must stay last, because the check after the loop reads its CA file.
    const std::pair<std::string, std::string> files[] = {
        {"{\"web_url\":\"https://api.example\",\"x\":" + deep + "}", builtIn},
        {deep, builtIn},
        {"{\"web_url\":\"http://api.example\",\"im_host\":\"im.example\"}", builtIn},
        {"{\"web_url\":\"http://127.0.0.1:8080\"}", "http://127.0.0.1:8080"},
        {"{\"web_url\":[\"https://api.example\"],\"im_port\":99999999999}", builtIn},
        {"{\"web_url\":\"https://api.example\",\"tls_ca_file\":\"/etc/zerva/ca.pem\"}", "https://api.example"},
    };
    for (const auto& [text, expected] : files) {
        // The deep cases are about 200 KB long, so the trace shows just their start.
        SCOPED_TRACE(text.substr(0, 60));
        TempHome::writeFile(path, text);
        CoreSettings::reload();
        EXPECT_EQ(CoreSettings::getWebURL(), expected);
    }
    EXPECT_EQ(CoreSettings::getTlsCaFile(), "/etc/zerva/ca.pem");
    std::filesystem::remove(path);
    CoreSettings::reload();
    // Reloading without the file takes the setting back to empty instead of keeping the last
    // value.
    EXPECT_EQ(CoreSettings::getTlsCaFile(), "");
}

// The team voice app's id and key are the deployment's, never built in:
// empty until settings.json names them, each channel's in its own pair.
TEST_F(Stores, SettingsFileGivesEachChannelItsVoiceApp) {
    const std::string path = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    // The empty values below are the built-in ones only if no settings file from elsewhere is
    // read.
    std::filesystem::remove(path);
    CoreSettings::reload();
    for (bool partner : {false, true}) {
        EXPECT_EQ(CoreSettings::getVoiceApp(partner).appId, "");
        EXPECT_EQ(CoreSettings::getVoiceApp(partner).appKey, "");
    }
    // The partner key is a number here. It is left out by itself: the partner app id next to it
    // and the main channel's pair are still taken.
    TempHome::writeFile(path, "{\"voice_app_id\":\"1200000001\",\"voice_app_key\":\"k-main\","
                              "\"voice_partner_app_id\":\"1200000002\",\"voice_partner_app_key\":7}");
    CoreSettings::reload();
    EXPECT_EQ(CoreSettings::getVoiceApp(false).appId, "1200000001");
    EXPECT_EQ(CoreSettings::getVoiceApp(false).appKey, "k-main");
    EXPECT_EQ(CoreSettings::getVoiceApp(true).appId, "1200000002");
    EXPECT_EQ(CoreSettings::getVoiceApp(true).appKey, "") << "a key that is not a text is left out";
    std::filesystem::remove(path);
    CoreSettings::reload();
}

// The agreement page and the tester menu's servers come from settings.json
// too: the agreement only over https, the test servers over https or on
// this machine, at most four, each in its place.
TEST_F(Stores, SettingsFileGivesTheAgreementPageAndTheTestServersOnlySecureAddresses) {
    const std::string path = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    struct Case {
        std::string text;
        std::string agreement;
        std::vector<std::string> servers;
    };
    // The getter returns a fixed number of slots, so having no servers means that many empty
    // strings, not an empty list.
    const std::vector<std::string> none(CoreSettings::kTestWebURLCount);
    // The host 127.0.0.1.example begins like the local address but is another machine, so it is
    // refused. In the server list the plain http entry and the number leave their slots empty
    // instead of moving the others up: the local address stays fourth, and the fifth entry is
    // beyond the limit.
    const std::vector<Case> cases = {
        {"{}", "", none},
        {"{\"agreement_url\":\"https://www.example/agreement.html\"}", "https://www.example/agreement.html", none},
        {"{\"agreement_url\":\"http://www.example/agreement.html\"}", "", none},
        // The local service's own page, on this machine.
        {"{\"agreement_url\":\"http://127.0.0.1:8080/agreement.html\"}", "http://127.0.0.1:8080/agreement.html", none},
        {"{\"agreement_url\":\"http://127.0.0.1.example/agreement.html\"}", "", none},
        {"{\"agreement_url\":7}", "", none},
        {"{\"web_url_test_servers\":[\"https://t1.example\",\"http://t2.example\",7,\"http://127.0.0.1:81\","
         "\"https://t5.example\"]}",
         "", {"https://t1.example", "", "", "http://127.0.0.1:81"}},
        {"{\"web_url_test_servers\":\"https://t1.example\"}", "", none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempHome::writeFile(path, c.text);
        CoreSettings::reload();
        EXPECT_EQ(c.agreement, CoreSettings::getAgreementUrl());
        EXPECT_EQ(c.servers, CoreSettings::getTestWebURLs());
    }
    // The setter applies the same rule as the file and reports the refusal by returning false.
    EXPECT_FALSE(CoreSettings::setAgreementUrl("http://www.example/agreement.html"));
    // Two addresses go in and four slots come out: the plain http one becomes empty, and the
    // missing ones are filled with empty strings.
    CoreSettings::setTestWebURLs({"http://plain.example", "https://t2.example"});
    EXPECT_EQ((std::vector<std::string>{"", "https://t2.example", "", ""}), CoreSettings::getTestWebURLs());
    std::filesystem::remove(path);
    CoreSettings::reload();
}

// The voice message file service is the deployment's: none is built in,
// and it is taken only over https or on this machine.
TEST_F(Stores, SettingsFileGivesTheVoiceFileServiceOnlyASecureAddress) {
    const std::string path = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    // With no built-in service to fall back on, a refused address and a missing one look the same:
    // empty.
    const struct {
        std::string text;
        std::string address;
    } cases[] = {
        {"{}", ""},
        {"{\"voice_file_service\":\"https://voice.example/files\"}", "https://voice.example/files"},
        {"{\"voice_file_service\":\"http://127.0.0.1:8081\"}", "http://127.0.0.1:8081"},
        {"{\"voice_file_service\":\"http://voice.example\"}", ""},
        {"{\"voice_file_service\":7}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempHome::writeFile(path, c.text);
        CoreSettings::reload();
        EXPECT_EQ(c.address, CoreSettings::getVoiceFileService());
    }
    // The setter keeps to the same rule, and a scheme other than http and https is refused as
    // well.
    CoreSettings::setVoiceFileService("ftp://voice.example");
    EXPECT_EQ("", CoreSettings::getVoiceFileService());
    std::filesystem::remove(path);
    CoreSettings::reload();
}

// Share links fall back to the service's site, which a deployment may move
// but never to a plain-http address.
TEST_F(Stores, SettingsFileGivesTheSiteAddressOnlyASecureAddress) {
    const std::string path = cocos2d::UserDefault::getConfigFolder() + "settings.json";
    const std::string builtIn = "https://www.zerva.invalid";
    // A refused address falls back to the built-in site here, not to an empty string, so share
    // links have an address in each of these cases.
    const struct {
        std::string text;
        std::string address;
    } cases[] = {
        {"{}", builtIn},
        {"{\"site_address\":\"https://www.example\"}", "https://www.example"},
        {"{\"site_address\":\"http://127.0.0.1:8090\"}", "http://127.0.0.1:8090"},
        {"{\"site_address\":\"http://www.example\"}", builtIn},
        {"{\"site_address\":7}", builtIn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempHome::writeFile(path, c.text);
        CoreSettings::reload();
        EXPECT_EQ(c.address, CoreSettings::getSiteAddress());
    }
    // Refused by the setter too, which leaves the built-in site in place.
    CoreSettings::setSiteAddress("ftp://www.example");
    EXPECT_EQ(builtIn, CoreSettings::getSiteAddress());
    std::filesystem::remove(path);
    CoreSettings::reload();
}

TEST_F(Stores, PreferencesWriteThroughAndAnnounceTheirKey) {
    // The event's user data is the key constant itself, compared by address and not by its
    // characters.
    std::vector<const void*> keys;
    auto* listener = cocos2d::EventListenerCustom::create(UserProfile::EventCuscomName, [&](cocos2d::EventCustom* e) {
        keys.push_back(e->getUserData());
    });
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    auto* profile = UserProfile::getInstance();
    profile->setAccountLoginToken("token-1");
    // Setting the same value again is announced again; the setter does not skip unchanged values.
    profile->setAccountLoginToken("token-1");
    profile->setClientStartCount(4); // no announcement for this key
    EXPECT_EQ(keys, (std::vector<const void*>{UserProfile::AccountLoginToken, UserProfile::AccountLoginToken}));
    restart();
    // profile outlives the restart and reads through a new UserDefault, so both values have been
    // on disk, including the one that was not announced.
    EXPECT_EQ(profile->getAccountLoginToken(), "token-1");
    EXPECT_EQ(profile->getClientStartCount(), 4);
}

TEST_F(Stores, DeviceIdFallsBackToTheHardwareId) {
    auto* profile = UserProfile::getInstance();
    EXPECT_EQ(profile->getDeviceId(), Global::getHardwareDeviceId());
    // An empty id counts as none, so storing "" brings the hardware id back.
    profile->setDeviceId("");
    EXPECT_EQ(profile->getDeviceId(), Global::getHardwareDeviceId());
    profile->setDeviceId("server-given");
    EXPECT_EQ(profile->getDeviceId(), "server-given");
}

TEST_F(Stores, WebAddressDependsOnTheExactPartnerChannel) {
    auto* profile = UserProfile::getInstance();
    Global::VersionInfo info;
    // The partner's name, the same name with a character more and with one less: the last two must
    // get the same ordinary address, which rules out a comparison by prefix in either direction.
    info.channelName = "saltero";
    Global::applyVersionInfo(info);
    const std::string partner = profile->getOptionWebURL();
    info.channelName = "saltero2";
    Global::applyVersionInfo(info);
    const std::string longer = profile->getOptionWebURL();
    info.channelName = "salter";
    Global::applyVersionInfo(info);
    const std::string shorter = profile->getOptionWebURL();
    // Global keeps the channel beyond this test, so it is put back to the default, which uses the
    // ordinary address as well.
    Global::applyVersionInfo(Global::VersionInfo{});
    EXPECT_NE(partner, longer);
    EXPECT_EQ(longer, shorter);
    EXPECT_EQ(profile->getOptionWebURL(), shorter);
    // An address set explicitly wins over the one the channel gives.
    profile->setOptionWebURL("http://127.0.0.1:1");
    EXPECT_EQ(profile->getOptionWebURL(), "http://127.0.0.1:1");
}

TEST_F(Stores, NicknameKeepsTwelveUtf16Units) {
    // Each of these characters is one UTF-16 unit but three UTF-8 bytes, so twelve units keep 36
    // bytes; a limit counted in bytes would cut the name far shorter.
    const std::string twenty = "一二三四五六七八九十一二三四五六七八九十";
    MyUser::setNickname(twenty);
    EXPECT_EQ(MyUser::getNickname(), "一二三四五六七八九十一二");
    MyUser::setNickname("abcde");
    EXPECT_EQ(MyUser::getNickname(), "abcde");
    // A cut through a surrogate pair never leaves a broken UTF-8 sequence.
    MyUser::setNickname("12345678901\xF0\x9F\x98\x80");
    EXPECT_EQ(MyUser::getNickname().substr(0, 11), "12345678901");
    EXPECT_NE(MyUser::getNickname(), "12345678901\xF0\x9F\x98\x80");
}

TEST_F(Stores, ResetSignsOutAndKeepsTheLastBanValues) {
    listen(MyUser::BackgroundChangedEvent);
    listen(MyUser::EventCuscomName);
    // Groups the setters up to endUpdate. The events this setup causes are cleared before the
    // reset, so the final list belongs to reset alone.
    MyUser::beginUpdate();
    MyUser::setAccountId(42);
    MyUser::setCoin(10);
    MyUser::setGold(3);
    MyUser::setForbiddenSpeak(1);
    MyUser::setFaithExp(77);
    MyUser::setBackgroundImage("http://127.0.0.1/bg.png");
    MyUser::endUpdate();
    int chatCleared = 0;
    MyUser::setChatDataReset([&] { ++chatCleared; });
    events_.clear();
    // Reset signs the account out with id -1, empties coin, gold and background, and calls the
    // chat hook once. The speech ban and the faith value deliberately differ from 0 beforehand, so
    // keeping them can be told from clearing them.
    MyUser::reset();
    // The hook refers to the local chatCleared, so it is taken out before the test ends.
    MyUser::setChatDataReset(nullptr);
    EXPECT_EQ(MyUser::getAccountId(), -1);
    EXPECT_EQ(MyUser::getCoin(), 0);
    EXPECT_EQ(MyUser::getGold(), 0);
    EXPECT_EQ(MyUser::getBackgroundImage(), "");
    EXPECT_EQ(MyUser::getForbiddenSpeak(), 1);
    EXPECT_EQ(MyUser::getFaithExp(), 77);
    EXPECT_FALSE(MyUser::isUpdating());
    EXPECT_EQ(chatCleared, 1);
    // Several values change, yet the user event comes once, after the background's own event.
    EXPECT_EQ(events_, (std::vector<std::string>{MyUser::BackgroundChangedEvent, MyUser::EventCuscomName}));
    events_.clear();
    MyUser::endUpdate(); // without beginUpdate it still announces
    EXPECT_EQ(events_, std::vector<std::string>{MyUser::EventCuscomName});
}

} // namespace
