/*
 * Checks UserProfile on top of cocos2d's UserDefault: which values are sealed, how they are
 * spelled in the store, what unset keys read as and which setters send events. Many cases write
 * through one of the two layers and read through the other, which shows whether a rule is applied
 * at the write or at the read. A restart is imitated by dropping the singletons and the key held
 * in memory. The frame pump supplies the director whose dispatcher carries the events.
 */
#include "CoreTestSupport.h"
#include "TempHome.h"

#include "core/Global.h"
#include "core/MyUser.h"
#include "core/ProfileSecret.h"
#include "core/UserProfile.h"
#include "core/ZervaEventData.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCUserDefault.h"
#include "testing/FramePump.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override { MyUser::setAccountId(-1); }
    // Runs before pump_ is destroyed, so the stored values are erased while the director still
    // exists.
    void TearDown() override {
        CoreTestSupport::erasePreferences();
        MyUser::setAccountId(-1);
    }
    // Drops both cached layers and the sealing key, so that the next read has to start from the
    // files. A case that forgot the key alone would still be answered from the loaded store.
    static void restart() {
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        ProfileSecret::forgetKey();
    }
    static std::string storedFile() {
        // Flushes first, as the file is read directly and must hold the values set so far.
        cocos2d::UserDefault::getInstance()->flush();
        return TempHome::readFile(cocos2d::UserDefault::getXMLFilePath());
    }
    static cocos2d::EventDispatcher* dispatcher() { return cocos2d::Director::getInstance()->getEventDispatcher(); }

    cocos2d::testing::FramePump pump_;
};

TEST_F(Preferences, LoginTokenIsSealedAtRestAndSurvivesARestart) {
    // Quotes, XML special characters and non-ASCII text check that the token comes back byte for
    // byte.
    const std::string token = "tok-3f9a\"<&>'-令牌";
    UserProfile::getInstance()->setAccountLoginToken(token);
    UserProfile::getInstance()->setOptionDirectGSOPToken("op-secret-77");
    const std::string file = storedFile();
    // Looks for the plain start of the token only, since XML escaping could alter the later
    // characters and hide a leak from a search for the whole.
    EXPECT_EQ(file.find("tok-3f9a"), std::string::npos);
    EXPECT_EQ(file.find("op-secret-77"), std::string::npos);
    EXPECT_NE(file.find(ProfileSecret::kPrefix), std::string::npos);

    restart();
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), token);
    EXPECT_EQ(UserProfile::getInstance()->getOptionDirectGSOPToken(), "op-secret-77");

    struct stat info {};
    ASSERT_EQ(::stat(ProfileSecret::keyFilePath().c_str(), &info), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Preferences, PlainTokenOfAnOlderBuildReadsBackAndIsSealedFromThenOn) {
    auto* store = cocos2d::UserDefault::getInstance();
    // Writes straight to the store, because the profile's setter would seal the value.
    store->setStringForKey(UserProfile::AccountLoginToken, "old-plain-token");
    store->flush();
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "old-plain-token");
    // No setter ran in between: the read above has itself replaced the plain value with a sealed
    // one. The restart below then shows that the replacement opens again.
    EXPECT_EQ(storedFile().find("old-plain-token"), std::string::npos);
    restart();
    EXPECT_EQ(UserProfile::getInstance()->getAccountLoginToken(), "old-plain-token");
}

TEST_F(Preferences, SealedValueMovedToAnotherKeyOrChangedDoesNotOpen) {
    auto* profile = UserProfile::getInstance();
    profile->setAccountLoginToken("abc");
    auto* store = cocos2d::UserDefault::getInstance();
    // The store hands back the sealed text as written; opening it is done by the profile's getter.
    const std::string sealed = store->getStringForKey(UserProfile::AccountLoginToken, "");
    // Sealing is tied to the key name, so an intact value copied under another key reads as empty.
    store->setStringForKey(UserProfile::OptionDirectGSOPToken, sealed);
    EXPECT_EQ(profile->getOptionDirectGSOPToken(), "");
    std::string changed = sealed;
    // A character inside the nonce: every one of its bits is used.
    const size_t at = std::char_traits<char>::length(ProfileSecret::kPrefix) + 4;
    // Picks a letter that differs from the present one in either case, so the value is sure to
    // change.
    changed[at] = changed[at] == 'A' ? 'Q' : 'A';
    store->setStringForKey(UserProfile::AccountLoginToken, changed);
    EXPECT_EQ(profile->getAccountLoginToken(), "");
    profile->setAccountLoginToken("");
    // An empty token is stored as plain empty text, not sealed. The fallback "x" would show up if
    // the key were absent.
    EXPECT_EQ(store->getStringForKey(UserProfile::AccountLoginToken, "x"), "");
}

TEST_F(Preferences, PlainValuesSurviveARestartWithTheirStoredSpelling) {
    auto* profile = UserProfile::getInstance();
    profile->setCustomHevcVideoError(3);
    profile->setCustomPreVersionName("2.1.0");
    profile->setChatCommonSentence("你好, \"hi\"");
    profile->setOptionCurrentVirtualGameControllerConfig("{\"a\":1}");
    profile->setCustomIsSelectedNinaj(true);
    restart();
    auto* store = cocos2d::UserDefault::getInstance();
    // The keys are spelled out instead of taken from constants, since existing files hold exactly
    // these names. Their prefixes differ in case and wording, and one key has none, so making them
    // uniform would lose stored settings.
    EXPECT_EQ(store->getIntegerForKey("Userprofile_CustomHevcVideoError", 0), 3);
    EXPECT_EQ(store->getStringForKey("UserPreFile_CustomPreVersionName", ""), "2.1.0");
    EXPECT_EQ(store->getStringForKey("Chat_CommonSentence", ""), "你好, \"hi\"");
    EXPECT_EQ(store->getStringForKey("OptionCurrentVirtualGameControllerConfig", ""), "{\"a\":1}");
    EXPECT_TRUE(store->getBoolForKey("UserProfile_CustomIsSelectedNinaj", false));
    profile = UserProfile::getInstance();
    EXPECT_EQ(profile->getCustomHevcVideoError(), 3);
    EXPECT_EQ(profile->getChatCommonSentence(), "你好, \"hi\"");
}

TEST_F(Preferences, DefaultsOfUnsetKeys) {
    auto* profile = UserProfile::getInstance();
    // These reads rely on an empty store, which TearDown leaves behind after each case of this
    // fixture.
    EXPECT_EQ(profile->getAccountSelectServer(), -1);
    EXPECT_TRUE(profile->getOptionAutoDropRate());
    EXPECT_EQ(profile->getOptionProtocolType(), 1);
    EXPECT_EQ(profile->getOptionDirectGSBitrate(), 8000);
    EXPECT_EQ(profile->getOptionDirectGSWidth(), 1280);
    EXPECT_EQ(profile->getOptionDirectGSHeight(), 720);
    EXPECT_EQ(profile->getOptionGameVideoFPS(), 30);
    EXPECT_EQ(profile->getClientStartCount(), 1);
    EXPECT_EQ(profile->getCustomHackTestBitrate(), -1);
    EXPECT_TRUE(profile->getCustomDevicesSupportHevc());
    EXPECT_TRUE(profile->getAutoScreenOrientation());
    EXPECT_EQ(profile->getAccountLoginToken(), "");
}

TEST_F(Preferences, OnlyMarkedSettersAnnounceAfterTheWrite) {
    auto* profile = UserProfile::getInstance();
    std::vector<std::string> keys;
    int seenVolume = 0;
    // The event's user data is the key as a C string. The listener reads the profile back during
    // the event, so seenVolume is 2 only if the value was written before the announcement.
    auto* listener = cocos2d::EventListenerCustom::create(UserProfile::EventCuscomName, [&](cocos2d::EventCustom* e) {
        keys.emplace_back(static_cast<const char*>(e->getUserData()));
        seenVolume = UserProfile::getInstance()->getCustomDefaultReceiveMsgType();
    });
    // The priority must not be 0, which cocos2d keeps for listeners bound to scene nodes.
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    profile->setCustomDefaultReceiveMsgType(2);
    // Setting the same value again is announced again; the setter does not compare with the old
    // one.
    profile->setCustomDefaultReceiveMsgType(2);
    profile->setCustomSaveVideoTime(1);       // no event
    profile->setCustomHackTestSpeed(5);       // no event
    profile->setOptionDisplaySize(3);
    profile->setDeviceId("dev");              // no event
    profile->setAccountSelectServer(0, true); // stores and announces, no report
    // The listener refers to local variables, so it has to go before they do.
    dispatcher()->removeEventListener(listener);
    EXPECT_EQ(keys, (std::vector<std::string>{"UserProfile_CustomDefaultReceiveMsgType",
                                              "UserProfile_CustomDefaultReceiveMsgType",
                                              "UserProfile_OptionDisplaySize", "UserProfile_AccountSelectServer"}));
    EXPECT_EQ(seenVolume, 2);
    EXPECT_EQ(profile->getAccountSelectServer(), 0);
}

// A director that ends before the preferences takes its dispatcher and its
// listeners along. The preferences that outlive it end later, under another
// director or none, without touching the listener that went (under the
// address sanitizer a read of it fails); the next ones listen again.
TEST(PreferencesLifetime, PreferencesThatOutliveTheirDirectorEndWithoutTouchingItsListener) {
    {
        // The profile is created while this director lives and is left alive when the block ends,
        // so its listener dies before it does.
        cocos2d::testing::FramePump first;
        UserProfile::getInstance()->setOptionDisplaySize(3);
    }
    {
        cocos2d::testing::FramePump second;
        // Ends the old profile under a different director. The setter below then creates a new
        // one, which must register with the present dispatcher for the display switch to follow.
        UserProfile::destroyInstance();
        // The switch of the debug log is what the listener does.
        const int logLevel = FLAGS_minloglevel;
        UserProfile::getInstance()->setOptionDebugLogPrint(true);
        EXPECT_TRUE(cocos2d::Director::getInstance()->isDisplayStats());
        UserProfile::getInstance()->setOptionDebugLogPrint(false);
        EXPECT_FALSE(cocos2d::Director::getInstance()->isDisplayStats());
        // The level is a process-wide glog flag, so it is put back for later tests.
        FLAGS_minloglevel = logLevel;
    }
    // This time no pump is left, which covers the end of a profile without a director.
    UserProfile::destroyInstance();
    CoreTestSupport::erasePreferences();
}

TEST_F(Preferences, DisplaySizeFourAndAbsentReadAsThePlatformDefault) {
    auto* profile = UserProfile::getInstance();
    EXPECT_EQ(profile->getOptionDisplaySize(), 2);
    // A stored 4 is mapped to 2 when read, the same answer as for an unset key, while 3 comes back
    // unchanged.
    profile->setOptionDisplaySize(4);
    EXPECT_EQ(profile->getOptionDisplaySize(), 2);
    profile->setOptionDisplaySize(3);
    EXPECT_EQ(profile->getOptionDisplaySize(), 3);
}

TEST_F(Preferences, VrModeTwoForcesDecoderTwo) {
    auto* profile = UserProfile::getInstance();
    profile->setOptionDecoderType(1);
    EXPECT_EQ(profile->getOptionDecoderType(), 1);
    // Only the VR mode changes here, past the profile. The getter then answers 2 although 1 was
    // set for the decoder, so the override is worked out at each read.
    cocos2d::UserDefault::getInstance()->setIntegerForKey(UserProfile::CustomVRMode, 2);
    EXPECT_EQ(profile->getOptionDecoderType(), 2);
}

TEST_F(Preferences, LimitStepCountNeedsASignedInAccount) {
    auto* profile = UserProfile::getInstance();
    // Signed out, the getter answers 100 and the setter stores nothing. Signed in, an unset
    // counter reads 1 and the key ends in the account id, so accounts count separately.
    EXPECT_EQ(profile->getLimitStepCount(), 100);
    profile->setLimitStepCount(7);
    EXPECT_EQ(storedFile().find("LimitStepCount"), std::string::npos);
    MyUser::setAccountId(42);
    EXPECT_EQ(profile->getLimitStepCount(), 1);
    profile->setLimitStepCount(7);
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_LimitStepCount_42", 0), 7);
}

TEST_F(Preferences, StartTipsSwitchIsOnOnlyForOne) {
    auto* profile = UserProfile::getInstance();
    EXPECT_TRUE(profile->getStartGameTipsSwitch(9));
    // An unset switch counts as on, but a stored value is on only if it is exactly 1; neither 2
    // nor -1 will do.
    const int values[] = {0, 2, -1};
    for (int value : values) {
        profile->setStartGameTipsSwitch(9, value);
        EXPECT_FALSE(profile->getStartGameTipsSwitch(9)) << value;
    }
    profile->setStartGameTipsSwitch(9, 1);
    EXPECT_TRUE(profile->getStartGameTipsSwitch(9));
    // The key carries the number passed as first argument. The fallback 5 differs from 1, so the
    // match proves a stored value.
    EXPECT_EQ(cocos2d::UserDefault::getInstance()->getIntegerForKey("UserProfile_StartGameTipsSwitch_9", 5), 1);
}

TEST_F(Preferences, DirectGameServerTestNeedsEveryFieldButUdpPortAndGameId) {
    auto* profile = UserProfile::getInstance();
    profile->setOptionDirectGSEnable(true);
    profile->setOptionDirectGSIP("10.0.0.2");
    profile->setOptionDirectGSOPToken("op");
    // Width, height and bitrate already pass through their defaults of 1280, 720 and 8000, which
    // leaves the TCP port as the one field missing.
    EXPECT_FALSE(profile->isOptionDirectGSValid()); // TCP port 0
    profile->setOptionDirectGSTCPPort(9000);
    EXPECT_TRUE(profile->isOptionDirectGSValid());
    profile->setOptionDirectGSWidth(0);
    EXPECT_FALSE(profile->isOptionDirectGSValid());
    // Restores a valid width, so that the switch alone accounts for the next refusal.
    profile->setOptionDirectGSWidth(1920);
    profile->setOptionDirectGSEnable(false);
    EXPECT_FALSE(profile->isOptionDirectGSValid());
}

TEST_F(Preferences, PhraseListStopsAtTheFirstEmptyEntry) {
    auto* profile = UserProfile::getInstance();
    // The empty second entry acts as the end of the list, so "c" is not read back.
    profile->setCustomGameRoomChatName({"a", "", "c"});
    EXPECT_EQ(profile->getCustomGameRoomChatName(), (std::vector<std::string>{"a"}));
    // A shorter list leaves none of the older entries behind it.
    profile->setCustomGameRoomChatName({"x", "y"});
    EXPECT_EQ(profile->getCustomGameRoomChatName(), (std::vector<std::string>{"x", "y"}));
}

TEST_F(Preferences, TestBitrateGoesToTheGameLayerOrBackToVideoQuality) {
    auto* profile = UserProfile::getInstance();
    std::vector<std::string> seen;
    int bitrate = 0;
    auto* layer = cocos2d::EventListenerCustom::create("GAMELAYER_EVENTCUSCOMNAME", [&](cocos2d::EventCustom* e) {
        // These events carry a ZervaEventData, unlike the profile's own event with its bare key.
        // The payload is asked for by type and may be null, hence the test before it is read.
        auto* data = static_cast<ZervaEventData*>(e->getUserData());
        seen.push_back(data->key);
        if (int* value = data->payload<int>()) bitrate = *value;
    });
    auto* scene = cocos2d::EventListenerCustom::create("GAMESCENE_EVENTCUSCOMNAME", [&](cocos2d::EventCustom* e) {
        seen.push_back(static_cast<ZervaEventData*>(e->getUserData())->key);
    });
    dispatcher()->addEventListenerWithFixedPriority(layer, 1);
    dispatcher()->addEventListenerWithFixedPriority(scene, 1);
    // A positive rate goes to the game layer with the number as payload. Zero goes to the scene
    // instead, asking it to return to the video quality setting, so bitrate keeps 6000 while the
    // stored value becomes 0.
    profile->setCustomHackTestBitrate(6000);
    profile->setCustomHackTestBitrate(0);
    dispatcher()->removeEventListener(layer);
    dispatcher()->removeEventListener(scene);
    EXPECT_EQ(seen, (std::vector<std::string>{"GAME_STANDARD_CHANGE_BITRATE", "GAMESCENE_STANDARD_VIDEO_QUALITY"}));
    EXPECT_EQ(bitrate, 6000);
    EXPECT_EQ(profile->getCustomHackTestBitrate(), 0);
}

TEST_F(Preferences, ToggleFullScreenStoresTheNegation) {
    auto* profile = UserProfile::getInstance();
    // An unset value counts as windowed, so the first toggle turns full screen on.
    profile->toggleFullScreen();
    EXPECT_TRUE(profile->getUserProfileFullScreen());
    profile->toggleFullScreen();
    EXPECT_FALSE(profile->getUserProfileFullScreen());
}

} // namespace
