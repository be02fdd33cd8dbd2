// The advanced settings as a user meets them: the thirteen rows with the
// choices they show, turning rollers with the gamepad and storing at once,
// the VIP and SVIP gates with their purchase offer, reset, the image cache
// and the report of what changed sent on leaving.
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

#include "SettingsTestSupport.h"
#include "http/HttpTestServer.h"
#include "2d/CCScene.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "base/CCUserDefault.h"
#include "chat/SetFriendPermissionDialog.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/GameAudioSettingDialog.h"
#include "net/NetEnvironment.h"
#include "net/NetImageCache.h"
#include "purchase/BuyVipScene.h"
#include "renderer/CCTexture2D.h"
#include "settings/AdvSetTypeLayer.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AdvancedSetScene.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "ui/AnyImageView.h"
#include "ui/CHorizRollLayer.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIPageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

namespace settings_test {
namespace {

namespace fs = std::filesystem;

// Expected labels come from the same string table as the page's own texts, so most comparisons
// hold whatever wording or language the table has.
std::string L(const char* key) { return Utils::getString(key); }

// Rows by panel: display 0-3, message 0-3, other 0-4.
enum Panel { Display, Message, Other };

// The helpers that find panels and rows go through layer, so they may run only between open() and
// leave(). The tests that visit the page several times pair the two calls, so that no page stays
// stacked under the next one.
class AdvancedSetTest : public SettingsFixture {
protected:
    // Pushes a fresh page and runs two frames before handing out its layer, which it also keeps
    // for the other helpers. It returns null when the scene could not be created, so callers
    // assert on the result before touching a row.
    AdvancedSetLayer* open() {
        auto* page = AdvancedSetScene::create();
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        director()->pushScene(page);
        pump.frames(2);
        layer = page->getLayer();
        return layer;
    }
    // Dereferences layer without a check, so a page must be open.
    AdvSetTypeLayer* panel(Panel which) const {
        return which == Display ? layer->getDisplayPanel()
                                : which == Message ? layer->getMessagePanel() : layer->getOtherPanel();
    }
    // The tag is the row's position within its own panel, counted from 0. A missing child or one
    // of another type gives null, which the callers do not check.
    CHorizRollLayer* row(Panel which, int tag) const {
        return dynamic_cast<CHorizRollLayer*>(panel(which)->getChildByTag(tag));
    }
    // Reads the text of the page the roller currently rests on. A page that is not a text gives an
    // empty string, which then fails the comparison instead of crashing.
    std::string shownLabel(Panel which, int tag) const {
        auto* roller = row(which, tag);
        auto* text = dynamic_cast<cocos2d::ui::Text*>(roller->getPageView()->getItem(shownIndex(roller)));
        return text ? text->getString() : std::string();
    }
    // Leaves the page and waits for the layer's leaving report, if any.
    void leave() {
        director()->popScene();
        pump.frames(3);
        layer = nullptr;
    }
    // The gamepad turns the focused roller one step.
    void padTurn(CHorizRollLayer* roller, int key) {
        // The pad acts on the focused widget, so focus is set first and given a frame. After the
        // stroke the roller must stop scrolling, and two more frames pass before the caller reads
        // the store. A timeout is not reported here; it shows up in the caller's check of the
        // stored value.
        FocusManager::setFocus(roller);
        pump.frames(1);
        padStroke(key);
        pumpUntil([&] { return !roller->getPageView()->isAutoScrolling(); });
        pump.frames(2);
    }
    // Every choice stored away from the default that a reset gives it.
    static void storeEveryChoiceAwayFromItsDefault() {
        // Each value must differ from the one a reset stores, or the reset tests could pass
        // without a reset: size 1 against 0, protocol 0 against 1, connection tips 2 against 0. A
        // new stored option needs its line here as well.
        auto* store = cocos2d::UserDefault::getInstance();
        store->setBoolForKey(UserProfile::UserProfileFullScreen, true);
        store->setIntegerForKey(UserProfile::OptionDisplaySize, 1);
        store->setIntegerForKey(UserProfile::OptionVideoQuality, 2);
        store->setBoolForKey(UserProfile::OptionAutoDropRate, false);
        store->setIntegerForKey(UserProfile::CustomDefaultReceiveMsgType, 1);
        store->setIntegerForKey(UserProfile::OptionProtocolType, 0);
        store->setIntegerForKey(UserProfile::ConnectGsTipsSwitch, 2);
        store->setIntegerForKey(UserProfile::CustomSaveVideoTime, 1);
        store->flush();
    }
    // The fallback tells an absent key from a stored one: callers pass -1 or -99, values that no
    // row stores, so getting one back means nothing was written.
    static int stored(const char* key, int fallback) {
        return cocos2d::UserDefault::getInstance()->getIntegerForKey(key, fallback);
    }
    // Gives the labels of the events recorded from the mark on, in the order they were recorded.
    // Hits of other kinds are skipped, so the positions in the result are not positions in the hit
    // list.
    static std::vector<std::string> analyticsEventsSince(size_t mark) {
        std::vector<std::string> labels;
        const auto hits = Tarnix::GoogleAnalytics::Instance()->hits();
        for (size_t i = mark; i < hits.size(); ++i) {
            if (hits[i].kind == Tarnix::GoogleAnalytics::Hit::Event) labels.push_back(hits[i].label);
        }
        return labels;
    }
    // Take the mark right before the action under test. The analytics object is shared by the
    // whole process, so it is set up only once, and the count is read after Init so that anything
    // recorded during set-up lies before the mark.
    static size_t analyticsMark() {
        auto* analytics = Tarnix::GoogleAnalytics::Instance();
        if (!analytics->isInitialized()) {
            analytics->Init("1", "UA-1", "c", "u", "agent", "1920x1080", "zh", "Zerva", "id", "1.0", "linux");
        }
        return analytics->hits().size();
    }

    // Set by open() and cleared by leave(). Row pointers taken from it belong to that one visit
    // and must be looked up again after the next open().
    AdvancedSetLayer* layer = nullptr;
};

// Runs several visits with different stored values and memberships, and compares the index each
// row shows with the table. It then checks that merely showing a corrected choice wrote nothing
// back.
TEST_F(AdvancedSetTest, RowsShowTheStoredChoicesAndOpeningStoresNothing) {
    struct Case {
        const char* name;
        bool vip, svip;
        // The keys are compared as pointers, not as text, so the lookup further down works only
        // because both places use the same UserProfile constants.
        std::map<const char*, int> stored;
        std::vector<int> display, message, other;  // the shown index of each row
        std::map<const char*, bool> flags = {};
    };
    // A membership limits what is shown, not what is stored. A stored 3 in both gated rows shows
    // as 0 and 0 without memberships, as 3 and 0 with VIP, and as 0 and 3 with SVIP. An absent
    // size shows as 2, which differs from the 0 a reset stores. The full screen row runs the other
    // way round from its flag: true is index 0, false is index 1.
    const std::vector<Case> cases = {
        {"fresh install", false, false, {}, {1, 2, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0, 0}},
        {"stored 720 and high without memberships", false, false,
         {{UserProfile::OptionDisplaySize, 3}, {UserProfile::OptionVideoQuality, 3}}, {1, 0, 0, 0}, {0, 0, 0, 0},
         {1, 0, 0, 0, 0}},
        {"stored 720 and high with VIP only", true, false,
         {{UserProfile::OptionDisplaySize, 3}, {UserProfile::OptionVideoQuality, 3}}, {1, 3, 0, 0}, {0, 0, 0, 0},
         {1, 0, 0, 0, 0}},
        {"stored 720 and high with SVIP only", false, true,
         {{UserProfile::OptionDisplaySize, 3}, {UserProfile::OptionVideoQuality, 3}}, {1, 0, 3, 0}, {0, 0, 0, 0},
         {1, 0, 0, 0, 0}},
        {"a stored 4 reads as 576", false, false, {{UserProfile::OptionDisplaySize, 4}}, {1, 2, 0, 0}, {0, 0, 0, 0},
         {1, 0, 0, 0, 0}},
        {"every other choice stored", false, false,
         {{UserProfile::OptionDisplaySize, 1}, {UserProfile::OptionVideoQuality, 2},
          {UserProfile::CustomDefaultReceiveMsgType, 2}, {UserProfile::OptionProtocolType, 0},
          {UserProfile::ConnectGsTipsSwitch, 1}, {UserProfile::CustomSaveVideoTime, 1}},
         {0, 1, 2, 1}, {2, 0, 0, 0}, {0, 1, 1, 0, 0},
         {{UserProfile::UserProfileFullScreen, true}, {UserProfile::OptionAutoDropRate, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = cocos2d::UserDefault::getInstance();
        // Keys of the previous visit are removed first, because a case lists only what it stores
        // and takes every other key as absent.
        for (const char* key : settingsKeys()) store->deleteValueForKey(key);
        for (const auto& [key, value] : c.stored) store->setIntegerForKey(key, value);
        for (const auto& [key, value] : c.flags) store->setBoolForKey(key, value);
        store->flush();
        // Memberships have to be in place before open(), since they decide which index the gated
        // rows show when the page appears.
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        ASSERT_NE(open(), nullptr);
        for (size_t i = 0; i < c.display.size(); ++i) {
            EXPECT_EQ(c.display[i], shownIndex(row(Display, static_cast<int>(i)))) << "display row " << i;
        }
        for (size_t i = 0; i < c.message.size(); ++i)
            EXPECT_EQ(c.message[i], shownIndex(row(Message, static_cast<int>(i)))) << "message row " << i;
        for (size_t i = 0; i < c.other.size(); ++i)
            EXPECT_EQ(c.other[i], shownIndex(row(Other, static_cast<int>(i)))) << "other row " << i;
        // Opening stored nothing: what was stored (or absent) stays so.
        for (const char* key : {UserProfile::OptionDisplaySize, UserProfile::OptionVideoQuality,
                                UserProfile::ConnectGsTipsSwitch, UserProfile::OptionProtocolType}) {
            // For a key the case did not store, -99 must come back, which proves that it is still
            // absent. In the second case the size row shows 0 while the store must still hold 3.
            const auto it = c.stored.find(key);
            EXPECT_EQ(it == c.stored.end() ? -99 : it->second, stored(key, -99)) << key;
        }
        // The initial choices hold the label shown on opening, not the stored number, so they
        // already reflect the membership limits.
        EXPECT_EQ(shownLabel(Display, 1), layer->getInitialChoices().at("displaySize"));
        EXPECT_EQ(shownLabel(Other, 1), layer->getInitialChoices().at("voiceTips"));
        // The current choices stay empty until a row is changed; opening the page must not count
        // as a change.
        EXPECT_TRUE(layer->getCurrentChoices().empty());
        leave();
    }
    EXPECT_TRUE(reportsOf(134).empty()) << "nothing changed on any visit";
    EXPECT_TRUE(waitForReports(37, cases.size())) << "each visit counts its entry";
}

// Checks the parts of the page that do not depend on stored values: titles, heights, the labels of
// several rollers and where the focus starts.
TEST_F(AdvancedSetTest, PageShowsItsGroupsTitlesAndFocusesFullScreen) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(L("advset_gamescene_size_title_lab"), panel(Display)->getTitleText()->getString());
    EXPECT_EQ(L("advset_voice_title_lab"), panel(Message)->getTitleText()->getString());
    EXPECT_EQ(L("advset_other_function_lab"), panel(Other)->getTitleText()->getString());
    // Four rows make 118 * 4 + 114 = 586 points, and the five rows of the other panel make 118 * 5
    // + 114 + 5 = 709.
    EXPECT_FLOAT_EQ(118 * 4 + 114, panel(Display)->getContentSize().height);
    EXPECT_FLOAT_EQ(118 * 5 + 114 + 5, panel(Other)->getContentSize().height) << "5 points taller";
    EXPECT_EQ(4u, layer->getListView()->getItems().size()) << "three panels and the spacer";
    EXPECT_EQ(row(Display, 0), FocusManager::getFocusedWidget());
    const std::vector<std::pair<CHorizRollLayer*, std::vector<std::string>>> labels = {
        {row(Display, 1), {L("game_menu_automaticlly_choose"), L("advset_gamescene_480_lab"),
                           L("advset_gamescene_576_lab"), L("advset_gamescene_720_lab")}},
        {row(Other, 1), {L("advset_on_lab"), L("only_vibrator_lab"), L("advset_off_lab")}},
        {row(Other, 2), {"15秒", "30秒"}},
        {row(Other, 3), {L("advset_clean_lab")}},
        {row(Message, 1), {L("safety_change")}},
    };
    for (const auto& [roller, expected] : labels) {
        std::vector<std::string> shown;
        // The cast is unchecked, so only rollers whose pages are all texts may be listed in the
        // table above.
        for (auto* item : roller->getPageView()->getItems())
            shown.push_back(static_cast<cocos2d::ui::Text*>(item)->getString());
        // Comparing whole vectors covers the number and the order of the choices too. The order
        // matters because the index of a choice is what most rows store.
        EXPECT_EQ(expected, shown);
    }
    // The gamepad walks down from full screen to the size row.
    padStroke(1011);
    EXPECT_EQ(row(Display, 1), FocusManager::getFocusedWidget());
}

// Turns each listed row once on a single page and reads the store right afterwards, without
// leaving the page, so a choice that was saved only on closing would fail.
TEST_F(AdvancedSetTest, GamepadTurnsStoreAtOnce) {
    ASSERT_NE(open(), nullptr);
    struct Turn {
        Panel panel;
        int tag;
        int key;
        const char* key_name;
        int expected;
    };
    // Key 1012 goes to the previous choice and 1013 to the next: the size row starts at 2 and 1012
    // takes it to 1, while the quality row starts at 0 and 1013 takes it to 1. The expected number
    // is the stored value, not the index, which is why full screen expects 1 although its roller
    // then rests on index 0.
    const std::vector<Turn> turns = {
        {Display, 0, 1012, UserProfile::UserProfileFullScreen, 1},  // windowed -> full screen (index 0)
        {Display, 1, 1012, UserProfile::OptionDisplaySize, 1},
        {Display, 2, 1013, UserProfile::OptionVideoQuality, 1},
        {Display, 3, 1013, UserProfile::OptionAutoDropRate, 0},     // on -> off
        {Message, 0, 1013, UserProfile::CustomDefaultReceiveMsgType, 1},
        {Other, 0, 1012, UserProfile::OptionProtocolType, 0},
        {Other, 1, 1013, UserProfile::ConnectGsTipsSwitch, 1},
        {Other, 2, 1013, UserProfile::CustomSaveVideoTime, 1},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.key_name);
        padTurn(row(turn.panel, turn.tag), turn.key);
        // Two of the options are stored as booleans and must be read back as such. The comparison
        // is between pointers and works because the table holds these very constants.
        if (turn.key_name == UserProfile::UserProfileFullScreen || turn.key_name == UserProfile::OptionAutoDropRate) {
            EXPECT_EQ(turn.expected, cocos2d::UserDefault::getInstance()->getBoolForKey(turn.key_name, false) ? 1 : 0);
        } else {
            EXPECT_EQ(turn.expected, stored(turn.key_name, -99));
        }
    }
}

// Scrolls a gated row to its highest choice without the membership it needs. The row must fall
// back to index 2, store 2 and offer the purchase, and accepting the offer must lead to the
// purchase page and back.
TEST_F(AdvancedSetTest, MembershipGatesRollBackStoreTheMiddleAndOfferThePurchase) {
    struct Case {
        const char* name;
        bool vip, svip;
        Panel panel;
        int tag;
        const char* storedKey;
        const char* message;
        const char* buyTitle;
        const char* event;
    };
    // The two gates ask for different memberships: an SVIP without VIP is still stopped at 720
    // lines, and a VIP is still stopped at the high bitrate. The VIP sees an upgrade title on the
    // button in place of the buying one.
    const std::vector<Case> cases = {
        {"720 lines without VIP", false, false, Display, 1, UserProfile::OptionDisplaySize, "not_svip_use720p_tips",
         "buy_svip_now_tips", "BuyVipWith720P"},
        {"720 lines for an SVIP without VIP", false, true, Display, 1, UserProfile::OptionDisplaySize,
         "not_svip_use720p_tips", "buy_svip_now_tips", "BuyVipWith720P"},
        {"high bitrate without memberships", false, false, Display, 2, UserProfile::OptionVideoQuality,
         "not_svip_usehightbitrate_tips", "buy_svip_now_tips", "BuySvipWithHightBitrate"},
        {"high bitrate for a VIP", true, false, Display, 2, UserProfile::OptionVideoQuality,
         "not_svip_usehightbitrate_tips", "update_svip_now_tips", "BuySvipWithHightBitrate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        ASSERT_NE(open(), nullptr);
        CHorizRollLayer* roller = row(c.panel, c.tag);
        roller->scrollTo(3);
        // The message, the fallback of the roller and the stored value need not arrive in the same
        // frame, so the wait asks for all three together.
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty() && shownIndex(roller) == 2 && stored(c.storedKey, -1) == 2; }));
        DialogMessage* box = messages().front();
        auto* message = dynamic_cast<cocos2d::ui::Text*>(box->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(L(c.message), message->getString());
        ASSERT_EQ(2u, box->getButtonCount());
        EXPECT_EQ(L("common_cancel"), box->getButton(0)->getTitleText());
        EXPECT_EQ(L(c.buyTitle), box->getButton(1)->getTitleText());
        EXPECT_EQ(box->getButton(1), FocusManager::getFocusedWidget());
        // Taken after the offer has appeared and just before the press, so the first event after
        // the mark must come from the press.
        const size_t mark = analyticsMark();
        pressFocused(box->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<BuyVipScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        const std::vector<std::string> events = analyticsEventsSince(mark);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(c.event, events.front()) << "sent before the purchase page counts its own entry";
        // The purchase page is the running scene by now, so the search for the closed box starts
        // from the settings layer, which is still alive beneath it.
        EXPECT_TRUE(pumpUntil([&] { return descendantsOf<DialogMessage>(layer).empty(); })) << "the offer closed";
        // This pops the purchase page only. The settings page comes back with its old rollers,
        // which is why roller may still be used, and leave() pops it afterwards.
        director()->popScene();
        pump.frames(2);
        EXPECT_EQ(2, shownIndex(roller)) << "the page is not rebuilt after the purchase page";
        leave();
        // Two cases in a row use the same key. A 2 left over from the first would satisfy the
        // second one's wait for a stored 2 without anything having been written.
        cocos2d::UserDefault::getInstance()->deleteValueForKey(c.storedKey);
    }
}

// Uses an SVIP without VIP, who passes one gate and is stopped at the other, to show both outcomes
// on the same page.
TEST_F(AdvancedSetTest, CancellingTheGateKeepsTheRolledBackChoiceAndAnSvipMayChooseHigh) {
    MyUser::setSvip(true);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(roll(row(Display, 2), 3));
    EXPECT_EQ(3, stored(UserProfile::OptionVideoQuality, -1));
    EXPECT_TRUE(messages().empty());

    // The row is asked for 3 but ends on 2, so the test waits for the message and not for the
    // roller to arrive at the requested index.
    row(Display, 1)->scrollTo(3);
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    pressWidget(messages().front()->getButton(0));
    EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
    EXPECT_TRUE(pumpUntil([&] { return stored(UserProfile::OptionDisplaySize, -1) == 2; })) << "576 stored";
    EXPECT_EQ(2, shownIndex(row(Display, 1)));
    // Cancelling must leave the same page running, so the running scene's layer is compared with
    // the one open() returned.
    EXPECT_EQ(this->layer, dynamic_cast<AdvancedSetScene*>(director()->getRunningVirtualScene())->getLayer());
}

// Makes a series of choices on each visit and compares the text built on the page, and the one
// sent on leaving, with the table.
TEST_F(AdvancedSetTest, LeavingReportsEachChangedOptionsLastChoiceAndConnectionTipsFirst) {
    struct Step {
        Panel panel;
        int tag;
        int index;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string report;  // empty: no leaving report
    };
    // An option appears only when its choice differs from the one on opening, so low and then back
    // to automatic gives nothing. Connection tips keep the first change instead: vibrate and then
    // off reports vibrate. Full screen and video length are left out altogether. The parts are
    // joined with a dash in key order, not in the order of the steps, so bitrate precedes protocol
    // although protocol was changed first.
    const std::string bitrate = "bitrate=";
    const std::vector<Case> cases = {
        {"no change", {}, ""},
        {"bitrate low then middle", {{Display, 2, 1}, {Display, 2, 2}}, "bitrate=" + L("advset_display_mid_bitrate_lab")},
        {"bitrate changed and back", {{Display, 2, 1}, {Display, 2, 0}}, ""},
        {"connection tips vibrate then off", {{Other, 1, 1}, {Other, 1, 2}}, "voiceTips=" + L("only_vibrator_lab")},
        {"full screen and video length", {{Display, 0, 0}, {Other, 2, 1}}, ""},
        {"bitrate and protocol in key order", {{Other, 0, 0}, {Display, 2, 1}},
         "bitrate=" + L("advset_display_low_bitrate_lab") + "-protocol=" + L("advset_transfer_protocol_udp_lab")},
        {"every reported option", {{Display, 1, 1}, {Display, 3, 1}, {Message, 0, 2}},
         "atuto_set_bitrate=" + L("advset_off_lab") + "-displaySize=" + L("advset_gamescene_480_lab") +
             "-pushType=" + L("advset_msg_receive_type_lab_val2")},
    };
    // Counts the leaving reports expected so far over all visits. Four of the seven cases have
    // one, so it ends at 4.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = cocos2d::UserDefault::getInstance();
        // Every visit has to start from the fresh choices, since a report is measured against what
        // the page showed on opening.
        for (const char* key : settingsKeys()) store->deleteValueForKey(key);
        ASSERT_NE(open(), nullptr);
        for (const Step& step : c.steps) ASSERT_TRUE(roll(row(step.panel, step.tag), step.index));
        // What is stored is always the last choice.
        for (const Step& step : c.steps) {
            // Both steps of the connection tips case compare with 2, its last choice, although the
            // report names the first. Other rows are not checked here.
            if (step.panel == Other && step.tag == 1) {
                EXPECT_EQ(2, stored(UserProfile::ConnectGsTipsSwitch, -1));
            }
        }
        // Must be read before leave(), which clears the layer pointer.
        EXPECT_EQ(c.report, layer->leavingReport());
        leave();
        if (!c.report.empty()) {
            // The wait is for the running total because earlier visits' reports are still in the
            // list; back() is then the one this visit sent.
            ++sent;
            ASSERT_TRUE(waitForReports(134, sent));
            EXPECT_EQ(c.report, reportsOf(134).back());
        }
    }
    // The last visit's entry record arrived after all reports sent before it.
    ASSERT_TRUE(waitForReports(37, cases.size()));
    // Waiting for a report that should not come would prove nothing, so the total is compared once
    // all seven entry records are in. An extra report from a visit without changes would make it
    // larger than sent.
    EXPECT_EQ(sent, reportsOf(134).size());
}

// Starts with every option away from its default, cancels one reset and confirms a second, then
// checks the store, the reset's own report and the leaving report.
TEST_F(AdvancedSetTest, ResetStoresTheDefaultsAndReportsIt) {
    auto* store = cocos2d::UserDefault::getInstance();
    storeEveryChoiceAwayFromItsDefault();
    ASSERT_NE(open(), nullptr);

    // A cancelled reset changes nothing.
    pressWidget(row(Other, 4));
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    auto* box = messages().front();
    auto* text = dynamic_cast<cocos2d::ui::Text*>(box->getContentLayout()->getChildByTag(DialogMessage::kTagMessage));
    EXPECT_EQ(L("advset_reset_tips"), text->getString());
    EXPECT_EQ(L("common_sure"), box->getButton(1)->getTitleText());
    pressWidget(box->getButton(0));
    ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
    // Still the 1 stored before opening; a reset would have made it 0.
    EXPECT_EQ(1, stored(UserProfile::OptionDisplaySize, -1));

    pressWidget(row(Other, 4));
    ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
    pressWidget(messages().front()->getButton(1));
    // Keys may be written over several frames, so the wait covers the box and four of them. The
    // remaining options are read once after it.
    ASSERT_TRUE(pumpUntil([&] {
        return messages().empty() && stored(UserProfile::CustomSaveVideoTime, -1) == 0 &&
               stored(UserProfile::OptionProtocolType, -1) == 1 && stored(UserProfile::ConnectGsTipsSwitch, -1) == 0 &&
               stored(UserProfile::OptionDisplaySize, -1) == 0;
    }));
    EXPECT_FALSE(store->getBoolForKey(UserProfile::UserProfileFullScreen, true)) << "windowed";
    EXPECT_EQ(0, stored(UserProfile::OptionVideoQuality, -1));
    EXPECT_TRUE(store->getBoolForKey(UserProfile::OptionAutoDropRate, false));
    EXPECT_EQ(0, stored(UserProfile::CustomDefaultReceiveMsgType, -1));
    EXPECT_TRUE(waitForReports(142, 1));
    EXPECT_EQ(std::vector<std::string>{""}, reportsOf(142));
    leave();
    ASSERT_TRUE(waitForReports(134, 1));
    // A reset counts as a change of every option whose shown choice it moved, so all six reported
    // options appear in key order with their default labels, such as the connection tips going
    // from off back to on.
    EXPECT_EQ("atuto_set_bitrate=" + L("advset_on_lab") + "-bitrate=" + L("advset_display_auto_bitrate_lab") +
                  "-displaySize=" + L("game_menu_automaticlly_choose") + "-protocol=" +
                  L("advset_transfer_protocol_tcp_lab") + "-pushType=" + L("advset_msg_receive_type_lab_val0") +
                  "-voiceTips=" + L("advset_on_lab"),
              reportsOf(134).back());
}

// 恢复默认设置 reached at the end of the list and confirmed, by the keys, by
// the pad and by the wheel and clicks: the words say the settings are back
// to their defaults, and the list stays where the player had it, the row he
// pressed in view (lit again for the keys and the pad).
TEST_F(AdvancedSetTest, AConfirmedResetSaysSoAndLeavesTheListWhereItWas) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    // Each case supplies one way of pressing a widget, used for both the row and the button of the
    // question. byMouse also selects how the list is scrolled and whether the focus is checked at
    // the end.
    struct Case {
        const char* name;
        bool byMouse;
        std::function<void(cocos2d::ui::Widget*)> press;
    };
    const Case cases[] = {
        {"Return", false, [&](cocos2d::ui::Widget* widget) {
             // Enter goes to whatever has the focus, so the target must hold it already. A failed
             // ASSERT inside a lambda leaves only the lambda; the test itself then stops at its
             // next wait.
             ASSERT_EQ(FocusManager::getFocusedWidget(), widget);
             stroke(Key::KEY_ENTER);
         }},
        {"the pad's A", false, [&](cocos2d::ui::Widget* widget) {
             ASSERT_EQ(FocusManager::getFocusedWidget(), widget);
             padStroke(cocos2d::Controller::BUTTON_A);
         }},
        {"clicks", true, [&](cocos2d::ui::Widget* widget) { click(widget); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for every case, because the reset of the previous one left the defaults behind
        // and the wait for protocol 1 would be met at once.
        storeEveryChoiceAwayFromItsDefault();
        ASSERT_NE(open(), nullptr);
        cocos2d::ui::ListView* list = layer->getListView();
        CHorizRollLayer* reset = row(Other, 4);
        // Down to the list's last row, by the arrows or by the wheel.
        const WorldFrame view = NodeUtils::getWorldFrame(list);
        if (c.byMouse) {
            // Deliberately more notches than the way down needs, as the list stops at its end by
            // itself.
            for (int notch = 0; notch < 40; ++notch) {
                cocos2d::InputInjector::getInstance()->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, 1);
                pump.frames(1);
            }
        } else {
            // The focus starts on the first of thirteen rows, so twelve presses reach the last.
            // The limit of 20 only keeps a stuck focus from looping forever; the press that
            // follows would then fail.
            for (int press = 0; press < 20 && FocusManager::getFocusedWidget() != reset; ++press) {
                stroke(Key::KEY_DOWN_ARROW);
            }
        }
        pump.frames(2);
        // The reference position is taken after the scrolling and two settling frames; any later
        // difference is put down to the reset.
        const float scrolled = list->getInnerContainerPosition().y;
        const WorldFrame before = NodeUtils::getWorldFrame(reset);
        // The row must be wholly in view to begin with, within one point, or an unchanged position
        // would say little about what the player sees.
        ASSERT_GE(before.bottom, view.bottom - 1);
        ASSERT_LE(before.top, view.top + 1);
        // Leaves only the toast of this reset to be compared, since the check below expects
        // exactly one.
        clearToasts();

        c.press(reset);
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        DialogMessage* question = messages().front();
        ASSERT_EQ(question->getButton(1)->getTitleText(), L("common_sure"));
        c.press(question->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty() && stored(UserProfile::OptionProtocolType, -1) == 1; }));
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        EXPECT_EQ(toasts(), std::vector<std::string>{L("advset_reset_success_tips")});
        // Gives a delayed scroll or relayout time to show itself before the positions are
        // compared.
        pump.frames(10);
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, scrolled) << "the list moved";
        EXPECT_FLOAT_EQ(NodeUtils::getWorldFrame(reset).bottom, before.bottom);
        if (!c.byMouse) {
            EXPECT_EQ(FocusManager::getFocusedWidget(), reset);
        }
        leave();
    }
}

// Presses the clean row with the cache folder in three different states, and checks both the toast
// and what is left on disk, inside the folder and beside it.
TEST_F(AdvancedSetTest, ClearingTheImageCacheEmptiesTheFolderAndSaysWhetherItCould) {
    const fs::path folder = NetEnvironment::writablePath() + "ImageCache/";
    const fs::path outside = NetEnvironment::writablePath() + "kept-outside.png";
    // Its name begins like the cache folder's, so clearing by a bare name prefix would be caught.
    const fs::path neighbour = NetEnvironment::writablePath() + "ImageCacheTemp/";
    // Creates the file or overwrites it, but not its folder, which has to exist already.
    auto write = [](const fs::path& path) { std::ofstream(path) << "picture"; };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* toast;
    };
    // The cases share one page and run in this order. The last one leaves a plain file in the
    // folder's place, so a case added after it would have to remove that file first.
    const std::vector<Case> cases = {
        {"files, a folder and a link", [&] {
             fs::create_directories(folder / "deeper");
             write(folder / "a.png");
             write(folder / "deeper" / "b.png");
             write(outside);
             // The link points to a file outside the folder: clearing must remove the link itself
             // and not follow it to its target.
             fs::create_symlink(outside, folder / "link.png");
         }, "advset_clean_cache_success_tips"},
        {"the folder missing", [&] { fs::remove_all(folder); }, "advset_clean_cache_success_tips"},
        {"a file where the folder belongs", [&] {
             fs::remove_all(folder);
             write(fs::path(NetEnvironment::writablePath() + "ImageCache"));
         }, "advset_clean_cache_failed_tips"},
    };
    // The cache itself empties its download folder when it starts; the
    // clean action leaves it alone.
    NetImageCache::getInstance();
    fs::create_directories(neighbour);
    write(neighbour / "t.png");
    ASSERT_NE(open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        c.prepare();
        pressWidget(row(Other, 3));
        ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
        EXPECT_EQ(std::vector<std::string>{L(c.toast)}, toasts());
        // Compared as text through std::string, since comparing two separate literals by pointer
        // would not be reliable.
        if (c.toast == std::string("advset_clean_cache_success_tips")) {
            // This holds for the missing folder too, so clearing must leave an empty folder there
            // and not just report success.
            EXPECT_TRUE(fs::is_directory(folder));
            EXPECT_TRUE(fs::is_empty(folder));
        }
    }
    EXPECT_TRUE(fs::exists(outside)) << "the link's target stays";
    EXPECT_TRUE(fs::exists(neighbour / "t.png")) << "other folders stay";
    // Removes the plain file of the last case, so that the cache folder can be created again at
    // this path.
    fs::remove(NetEnvironment::writablePath() + "ImageCache");
    fs::remove(outside);
}

// Clearing the cache changes nothing a page shows: a picture shown keeps
// its look, also where the GPU let its copy go and it would be read from its
// file again (which the renderer of a window does at rest), while a picture
// asked for again is fetched again and shows what the server sends now.
TEST_F(AdvancedSetTest, ClearingTheImageCacheKeepsThePicturesShownAndFetchesThoseAskedForAgain) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    // Builds a reply with an 8 by 8 picture of one colour, cutting the channels out of an RGBA
    // word: 0xC0392BFF gives red 0xC0, green 0x39 and blue 0x2B. The lowest byte, alpha, is not
    // passed on.
    const auto solid = [](uint32_t rgba) {
        const auto channel = [rgba](int shift) { return static_cast<unsigned char>((rgba >> shift) & 0xFF); };
        return testserver::HttpTestReply::text(200, webapi_test::solidPng(8, 8, channel(24), channel(16), channel(8)));
    };
    // Both end in FF because the comparison reads the whole RGBA pixel of an opaque picture.
    const uint32_t before = 0xC0392BFF, after = 0x2E86C1FF;
    pictures.setReply("/face.png", solid(before));
    const auto textureOf = [](AnyImageView* view) {
        return static_cast<cocos2d::ui::Scale9Sprite*>(view->getVirtualRenderer())->getSprite()->getTexture();
    };
    // False while no texture is there. The width is tested before the pixel, so (4, 4) is read
    // only from a texture as wide as the test picture; any other picture standing in for it does
    // not count.
    const auto showing = [&](AnyImageView* view, uint32_t colour) {
        cocos2d::Texture2D* texture = textureOf(view);
        return texture && texture->getPixelsWide() == 8 && texture->getPixelRGBA(4, 4) == colour;
    };
    AnyImageView* shown = AnyImageView::create();
    root->addChild(shown);
    shown->loadImage(pictures.url("/face.png"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return showing(shown, before); }));
    textureOf(shown)->letUploadedPixelsGo();

    ASSERT_NE(open(), nullptr);
    pressWidget(row(Other, 3));
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(std::vector<std::string>{L("advset_clean_cache_success_tips")}, toasts());
    // The address stays the same and only the server's answer changes, so the second colour can
    // appear only if the picture was really requested again.
    pictures.setReply("/face.png", solid(after));
    leave();
    EXPECT_TRUE(showing(shown, before)) << "the picture shown, its file gone, keeps its look";

    AnyImageView* again = AnyImageView::create();
    root->addChild(again);
    again->loadImage(pictures.url("/face.png"), nullptr, true);
    EXPECT_TRUE(pumpUntil([&] { return showing(again, after); })) << "asked for again, it is fetched again";
    // One request for each of the two views. A third would mean that clearing, or the view already
    // on screen, had fetched the picture again.
    EXPECT_EQ(pictures.hits("/face.png"), 2);
    // The second view loaded the same address, yet the first must keep its own picture.
    EXPECT_TRUE(showing(shown, before));
}

TEST_F(AdvancedSetTest, ButtonRowsOpenThePrivacyAndVoiceDialogs) {
    ASSERT_NE(open(), nullptr);
    pressWidget(row(Message, 1));
    EXPECT_TRUE(pumpUntil([&] { return shown<SetFriendPermissionDialog>() != nullptr; }));
    // The next row opens the same kind of dialog, so this one has to be gone first, or the
    // following wait would find it and pass without a new one.
    shown<SetFriendPermissionDialog>()->dismiss();
    pump.frames(1);
    pressWidget(row(Message, 2));
    EXPECT_TRUE(pumpUntil([&] { return shown<SetFriendPermissionDialog>() != nullptr; }));
    shown<SetFriendPermissionDialog>()->dismiss();
    pump.frames(1);
    pressWidget(row(Message, 3));
    EXPECT_TRUE(pumpUntil([&] { return shown<GameAudioSettingDialog>() != nullptr; }));
}

// The page's thirteen rows stand taller than its list (807 high), which
// reaches the window's lower edge: the keys and the pad walk down to the
// last row, each row reached shows whole, and the wheel over the list turns
// the rows down to the last and back to the first group's title.
TEST_F(AdvancedSetTest, EveryRowIsReachedByKeysPadAndWheel) {
    ASSERT_NE(open(), nullptr);
    cocos2d::ui::ListView* list = layer->getListView();
    const WorldFrame view = NodeUtils::getWorldFrame(list);
    // True only for a node that is wholly within the list's height, with one point allowed for
    // rounding. World coordinates grow upwards, so bottom is the smaller value.
    auto inView = [&](cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return frame.bottom >= view.bottom - 1 && frame.top <= view.top + 1;
    };
    // Collected in the order the focus should take, panel after panel, so an index here is also
    // the number of presses from the first row.
    std::vector<CHorizRollLayer*> rows;
    for (int tag = 0; tag < 4; ++tag) rows.push_back(row(Display, tag));
    for (int tag = 0; tag < 4; ++tag) rows.push_back(row(Message, tag));
    for (int tag = 0; tag < 5; ++tag) rows.push_back(row(Other, tag));
    ASSERT_EQ(FocusManager::getFocusedWidget(), rows.front());
    // Shows that the list really has to scroll; with all rows in view the checks below would pass
    // on a list that never moves.
    ASSERT_FALSE(inView(rows.back()));
    for (size_t i = 1; i < rows.size(); ++i) {
        // Odd rows are reached by the keyboard and even ones by the pad, so a single walk covers
        // both and also the change between them.
        if (i % 2) {
            stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
        } else {
            padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
        }
        pump.frames(1);
        ASSERT_EQ(FocusManager::getFocusedWidget(), rows[i]) << "row " << i;
        EXPECT_TRUE(inView(rows[i])) << "row " << i;
    }
    EXPECT_FALSE(inView(rows.front()));
    // Up again to the first: its group's title comes with it.
    for (size_t i = rows.size() - 1; i-- > 0;) {
        // The loop lowers i before each round, so it runs from 11 to 0 and starts with the row
        // above the last, which already has the focus.
        padStroke(cocos2d::Controller::BUTTON_DPAD_UP);
        pump.frames(1);
        ASSERT_EQ(FocusManager::getFocusedWidget(), rows[i]) << "row " << i;
        EXPECT_TRUE(inView(rows[i])) << "row " << i;
    }
    EXPECT_TRUE(inView(panel(Display)->getTitleText()));

    // The wheel: a notch towards the user shows what lies below, the list
    // stops at its last row, and beside the list nothing turns.
    auto* input = cocos2d::InputInjector::getInstance();
    // The walk back up has brought the list to its start, so this offset serves as the upper limit
    // for the wheel checks. It grows as the rows move up.
    const float top = list->getInnerContainerPosition().y;
    // A point 100 to the left of the list, at its middle height: the wheel must act only on what
    // lies under the pointer.
    input->mouseScrolled(cocos2d::Vec2(view.left - 100, view.centerY), 0, 1);
    pump.frames(2);
    EXPECT_FLOAT_EQ(top, list->getInnerContainerPosition().y);
    input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, 1);
    pump.frames(2);
    EXPECT_GT(list->getInnerContainerPosition().y, top + 50) << "a notch turns the rows";
    for (int notch = 0; notch < 30 && !inView(rows.back()); ++notch) {
        input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, 1);
        pump.frames(1);
    }
    EXPECT_TRUE(inView(rows.back())) << "the wheel reaches 恢复默认设置";
    // Five notches at once from a position near the end, to push beyond it. The list's last item
    // must then sit on the lower edge and no higher.
    input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, 5);
    pump.frames(2);
    EXPECT_NEAR(NodeUtils::getWorldFrame(layer->getListView()->getItems().back()).bottom, view.bottom, 1.0f)
        << "never past the last";
    // Far more than the way back up, so the list has to stop exactly at the offset it started
    // from.
    input->mouseScrolled(cocos2d::Vec2(view.centerX, view.centerY), 0, -40);
    pump.frames(2);
    EXPECT_TRUE(inView(panel(Display)->getTitleText()));
    EXPECT_FLOAT_EQ(top, list->getInnerContainerPosition().y) << "never past the first";
}

// The focused row's frame stands round the row: between the lines to the
// rows above and below, clear of their titles.
TEST_F(AdvancedSetTest, TheFocusFrameStandsOnItsRow) {
    ASSERT_NE(open(), nullptr);
    // Moves the focus to the second row, the first one that has a neighbour on both sides.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    pump.frames(1);
    CHorizRollLayer* focused = row(Display, 1);
    ASSERT_EQ(FocusManager::getFocusedWidget(), focused);
    // The row is animated when it gains the focus, and its frame is measured only once that has
    // ended; earlier values would depend on the moment.
    EXPECT_TRUE(pumpUntil([&] { return focused->getNumberOfRunningActions() == 0; }));
    ASSERT_TRUE(focused->getBackground()->isVisible());
    const WorldFrame frame = NodeUtils::getWorldFrame(focused->getBackground());
    const WorldFrame rowFrame = NodeUtils::getWorldFrame(focused);
    EXPECT_NEAR(frame.top, rowFrame.top, 2.0f);
    EXPECT_NEAR(frame.bottom, rowFrame.bottom, 2.0f);
    // Across, the row's slight growth while focused.
    EXPECT_NEAR(frame.left, rowFrame.left, 8.0f);
    EXPECT_NEAR(frame.right, rowFrame.right, 8.0f);
    // One of these lies above the focused row and one below, so either condition may hold: the
    // frame ends above the lower row's top, or starts beneath the upper row's bottom, each with
    // two points to spare. Neither neighbour may show a frame of its own.
    for (CHorizRollLayer* beside : {row(Display, 0), row(Display, 2)}) {
        const WorldFrame next = NodeUtils::getWorldFrame(beside);
        EXPECT_TRUE(frame.bottom >= next.top - 2 || frame.top <= next.bottom + 2) << "clear of the next row";
        EXPECT_FALSE(beside->getBackground()->isVisible());
    }
}

}  // namespace
}  // namespace settings_test
