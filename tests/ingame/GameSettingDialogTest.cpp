// The in-game settings dialog over a real game scene playing from the test
// game server: what a confirmed change does to the stream, what an unchanged
// or cancelled dialog leaves alone, and the membership refusals.
#include "GameSceneTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "game/TarnixVideoPlayer.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ingame/GameSettingDialog.h"
#include "purchase/GameBuySVIPDialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace game_test;
using webapi_test::buttonTitles;
using webapi_test::descendantsOf;
using webapi_test::messageOf;

namespace {

// Key code that padStroke() sends when a test leaves the dialog with the pad's B button.
constexpr int kPadB = 1005;
// Title colour of a picked option. selected() compares it exactly, so a dialog that paints the
// picked title in any other shade makes selected() return -1.
const cocos2d::Color3B kGreen(49, 237, 77);
// The values do double duty: tap() uses them as the item index in the list, and buttonName() takes
// them as the row of an option. Their order therefore has to match the order of the rows in the
// dialog.
enum Row { kSize, kQuality, kAutoBitrate, kVideoLength, kFullScreen };

// Fixture that drives the dialog by touch and pad and watches three things: the stored preferences
// through stored(), the setting events through settingEvents, and the commands the game server
// received through serverOps(). A test normally runs playScene(), openDialog(), some tap() calls
// and then confirm() or another way out. The lookup helpers search the dialog in the running scene
// afresh on each call, so they follow a dialog that was closed and opened again.
class GameSettingDialogTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // What an earlier case in this process stored goes back to the defaults.
        UserProfile* profile = UserProfile::getInstance();
        // These five values make stored() read "2/0/1/0/0", the text that several tests expect
        // literally as their starting point.
        profile->setOptionDisplaySize(2);
        profile->setOptionVideoQuality(0);
        profile->setOptionAutoDropRate(true);
        profile->setCustomSaveVideoTime(0);
        profile->setUserProfileFullScreen(false);
        for (const char* name : {"GAMESCENE_EVENTCUSCOMNAME", "GAMELAYER_EVENTCUSCOMNAME"}) {
            // The callback writes into this fixture, so it must not outlive it; TearDown() takes
            // it off the dispatcher.
            auto* listener = cocos2d::EventListenerCustom::create(name, [this](cocos2d::EventCustom* event) {
                auto* data = static_cast<ZervaEventData*>(event->getUserData());
                // Both channels are filtered down to the three keys a confirmed dialog can
                // announce. Events without data or with another key are dropped, so the exact
                // comparisons of settingEvents do not depend on other traffic.
                if (!data || (data->key != "GAMESCENE_STANDARD_VIDEO_QUALITY" &&
                              data->key != "GAMESCENE_STANDARD_AUTO_BITRATE" &&
                              data->key != "GAME_STANDARD_CHANGE_SIZE")) {
                    return;
                }
                std::string seen = data->key;
                // The value may travel as a typed payload or as the plain value field, so the type
                // is asked with holds() before the payload is read. A display size of 1 becomes
                // "GAME_STANDARD_CHANGE_SIZE=1" and a false becomes "=false"; a payload of another
                // type leaves the bare key.
                if (const auto* size = data->holds<UserProfile::DisplaySize>()
                                           ? data->payload<UserProfile::DisplaySize>()
                                           : nullptr) {
                    seen += "=" + std::to_string(*size);
                } else if (data->holds<bool>()) {
                    seen += *data->payload<bool>() ? "=true" : "=false";
                } else if (!data->hasPayload()) {
                    seen += "=" + std::to_string(data->value);
                }
                settingEvents.push_back(seen);
            });
            // A listener with a fixed priority belongs to no node, so no scene change removes it.
            // It is kept in eventListeners for that reason.
            cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
            eventListeners.push_back(listener);
        }
        // The name and the id 9 have to be the same here and in padStroke(), or the strokes would
        // come from a pad that was not connected.
        cocos2d::Controller::triggerConnectEvent("settings pad", 9, "settings-pad");
        // Membership is static state shared by the whole process. Each test starts without one and
        // switches on what it needs; TearDown() clears it again for the tests that follow.
        MyUser::setVip(false);
        MyUser::setSvip(false);
    }
    void TearDown() override {
        for (auto* listener : eventListeners) {
            cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        }
        cocos2d::Controller::removeAllControllers();
        MyUser::setVip(false);
        MyUser::setSvip(false);
        GameSceneFixture::TearDown();
    }

    // Returns null when the scene does not open or does not get to playing, so callers assert on
    // it before going on. The events are cleared last, which leaves what starting the game
    // announced out of a test's expectations.
    GameScene* playScene() {
        GameScene* scene = open(record(2));
        if (!scene || !playing()) return nullptr;
        clearScreen();
        settingEvents.clear();
        return scene;
    }
    GameSettingDialog* openDialog() {
        GameSettingDialog* dialog = GameSettingDialog::create();
        if (!dialog) return nullptr;
        dialog->show();
        // The dialog's widgets are looked up under the running scene and touched there, so the
        // helper pumps frames until the dialog is on stage.
        pumpUntil([&] { return dialog->isRunning(); });
        return dialog;
    }
    // Looks at the direct children of the running scene and gives null when none is a settings
    // dialog. The tests read that null as "the dialog has closed".
    GameSettingDialog* dialogShown() const {
        for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
            if (auto* dialog = dynamic_cast<GameSettingDialog*>(child)) return dialog;
        }
        return nullptr;
    }
    cocos2d::ui::Button* option(int row, int value) {
        // Options are found by node name rather than by title, so the lookup does not depend on
        // the language or on what a title says.
        const std::string name = GameSettingDialog::buttonName(row, value);
        for (auto* button : descendantsOf<cocos2d::ui::Button>(dialogShown())) {
            if (button->getName() == name) return button;
        }
        return nullptr;
    }
    // The buttons below the list are told apart by their localized title, so the argument is a
    // string key such as "game_menu_yes".
    cocos2d::ui::Button* bottom(const char* key) {
        for (auto* button : descendantsOf<cocos2d::ui::Button>(dialogShown())) {
            if (button->getTitleText() == Utils::getString(key)) return button;
        }
        return nullptr;
    }
    // The dialog opened over a playing game; its one list, laid out.
    cocos2d::ui::ListView* openedList() {
        // EXPECT is used because a fatal gtest assertion cannot stand in a function that returns a
        // value. Callers assert on the returned list instead.
        EXPECT_NE(playScene(), nullptr);
        EXPECT_NE(openDialog(), nullptr);
        auto lists = descendantsOf<cocos2d::ui::ListView>(dialogShown());
        EXPECT_EQ(lists.size(), 1u);
        pump.frames(2);
        return lists.empty() ? nullptr : lists[0];
    }
    // A finger on the option, once its row is scrolled into the list's view.
    void tap(int row, int value) {
        auto lists = descendantsOf<cocos2d::ui::ListView>(dialogShown());
        ASSERT_EQ(lists.size(), 1u);
        // Puts the top edge of the row at the top edge of the view. Without the jump a touch aimed
        // at one of the lower rows would land outside the visible part of the list. The frame that
        // follows applies the new position before the button's centre is taken.
        lists[0]->jumpToItem(row, cocos2d::Vec2(0, 1), cocos2d::Vec2(0, 1));
        pump.frames(1);
        cocos2d::ui::Button* button = option(row, value);
        ASSERT_NE(button, nullptr) << GameSettingDialog::buttonName(row, value);
        webapi_test::touchCentre(pump, button);
    }
    void confirm() {
        // An ASSERT here ends confirm() but not the calling test, so a missing button shows up as
        // a failure here followed by failed expectations in the test.
        cocos2d::ui::Button* yes = bottom("game_menu_yes");
        ASSERT_NE(yes, nullptr);
        webapi_test::touchCentre(pump, yes);
        pump.frames(2);
    }
    // The value whose title is green; -1 when none or several are.
    int selected(int row) {
        int found = -1;
        // Rows have up to four options. A value without a button is skipped, so a row of two
        // choices works with the same loop: values 2 and 3 simply find nothing.
        for (int value = 0; value < 4; ++value) {
            cocos2d::ui::Button* button = option(row, value);
            if (!button || button->getTitleColor() != kGreen) continue;
            if (found != -1) return -1;
            found = value;
        }
        return found;
    }
    // The badge is the first image inside option 3 of the row, the choice that needs a membership.
    // A missing badge and a hidden one both give false.
    bool badgeVisible(int row) {
        auto badges = descendantsOf<cocos2d::ui::ImageView>(option(row, 3));
        return !badges.empty() && badges[0]->isVisible();
    }
    // Keeps the order in which the server lists its commands, so back() of the result is taken as
    // the latest command of that kind.
    std::vector<Json::Value> serverOps(const std::string& op) const {
        std::vector<Json::Value> found;
        for (const auto& c : gameServer->commands()) {
            if (c["op"].asString() == op) found.push_back(c);
        }
        return found;
    }
    // Press and release each get their own frame, so the dialog sees a whole stroke and not two
    // changes within one update.
    void padStroke(int key) {
        cocos2d::Controller::triggerButtonEvent("settings pad", 9, key, true, "settings-pad");
        pump.frames(1);
        cocos2d::Controller::triggerButtonEvent("settings pad", 9, key, false, "settings-pad");
        pump.frames(2);
    }
    // Preferences the dialog may write, as one comparable text.
    static std::string stored() {
        // The fields are size, quality, automatic bitrate, video length and full screen, with the
        // two flags written as 1 or 0. "0/3/0/1/0" thus means size 0, quality 3, automatic bitrate
        // off, length 1 and a window.
        UserProfile* p = UserProfile::getInstance();
        return std::to_string(p->getOptionDisplaySize()) + "/" + std::to_string(p->getOptionVideoQuality()) + "/" +
               std::to_string(p->getOptionAutoDropRate()) + "/" + std::to_string(p->getCustomSaveVideoTime()) + "/" +
               std::to_string(p->getUserProfileFullScreen());
    }

    // Entries read "key=value" in the order they were announced. The order is part of what the
    // tests check.
    std::vector<std::string> settingEvents;
    std::vector<cocos2d::EventListenerCustom*> eventListeners;
};

} // namespace

TEST_F(GameSettingDialogTest, ANewQualityAndPictureSizeReachTheGameServerAndThePictureRedraws) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_EQ(selected(kSize), 2) << "576p when nothing is stored";
    tap(kQuality, 1);
    tap(kSize, 1);
    EXPECT_EQ(selected(kSize), 1);
    EXPECT_EQ(selected(kQuality), 1);
    EXPECT_EQ(stored(), "2/0/1/0/0") << "nothing is stored before confirm";
    // The quality is announced before the size is stored: its level's
    // bitrate for the picture size playing now.
    const int lowBitrate = scene->getParam().computeBitrate(1);
    // Bitrate commands may already have been sent before the dialog is confirmed. Counting them
    // first lets the wait below accept only a command that came afterwards.
    const size_t bitratesBefore = serverOps("bitrate").size();
    confirm();

    EXPECT_EQ(dialogShown(), nullptr);
    EXPECT_TRUE(toastShows(Utils::getString("game_menu_setting_success")));
    EXPECT_EQ(stored(), "1/1/1/0/0");
    EXPECT_EQ(settingEvents, (std::vector<std::string>{"GAMESCENE_STANDARD_VIDEO_QUALITY=1", "GAME_STANDARD_CHANGE_SIZE=1"}));
    // The command travels to the server on its own time, so the test waits for it. One match among
    // the new commands is enough; others may stand around it.
    EXPECT_TRUE(gameServer->waitFor([&] {
        const auto bitrates = serverOps("bitrate");
        for (size_t i = bitratesBefore; i < bitrates.size(); ++i) {
            if (bitrates[i]["kbps"].asInt() == lowBitrate) return true;
        }
        return false;
    }, std::chrono::seconds(5))) << "ResetVideoBitrate(" << lowBitrate << ")";
    // Size 1 stands for 848 x 480. The last resolution command is compared, so an earlier one with
    // other numbers does no harm.
    EXPECT_TRUE(gameServer->waitFor([&] {
        const auto sizes = serverOps("resolution");
        return !sizes.empty() && sizes.back()["width"].asInt() == 848 && sizes.back()["height"].asInt() == 480;
    }, std::chrono::seconds(5))) << "ResetVideoResolution(848, 480)";
    // The players are searched again on every pass, so the check also holds if the picture is
    // handed to a new player object.
    EXPECT_TRUE(pumpUntil([&] {
        for (auto* now : descendantsOf<TarnixVideoPlayer>(scene)) {
            if (now->getStreamWidth() == 848 && now->getStreamHeight() == 480) return true;
        }
        return false;
    })) << "the picture is drawn at 848 x 480";
    EXPECT_TRUE(close(scene));
}

TEST_F(GameSettingDialogTest, ConfirmingSeveralChangesActsInOrderAndAnUnchangedDialogOnlyShowsTheToast) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(openDialog(), nullptr);
    // Both taps hit values that are already picked, 2 and 0, so the confirm that follows has no
    // difference to act on.
    tap(kSize, 2);
    tap(kQuality, 0);
    EXPECT_EQ(selected(kSize), 2) << "tapping the selected button changes nothing";
    confirm();
    EXPECT_TRUE(toastShows(Utils::getString("game_menu_setting_success")));
    // The message after the check is evaluated when the check fails, which means the vector has an
    // element, so front() does not run on an empty vector.
    EXPECT_TRUE(settingEvents.empty()) << settingEvents.front();
    EXPECT_EQ(stored(), "2/0/1/0/0");
    EXPECT_EQ(dialogShown(), nullptr);

    // Quality 3 needs this membership; without it the tap below would bring up the purchase offer
    // and close the dialog.
    MyUser::setSvip(true);
    ASSERT_NE(openDialog(), nullptr);
    // The taps go length, size, automatic bitrate, quality, while the events are expected as
    // quality, automatic bitrate, size. The order comes from the dialog's confirm and not from the
    // order of the taps.
    tap(kVideoLength, 1);
    tap(kSize, 0);
    // In the two rows with an on and an off choice, value 0 is on and value 1 is off, so this tap
    // leads to "=false" and a stored 0.
    tap(kAutoBitrate, 1);
    tap(kQuality, 3);
    confirm();
    EXPECT_EQ(settingEvents, (std::vector<std::string>{"GAMESCENE_STANDARD_VIDEO_QUALITY=3",
                                                       "GAMESCENE_STANDARD_AUTO_BITRATE=false",
                                                       "GAME_STANDARD_CHANGE_SIZE=0"}));
    EXPECT_EQ(stored(), "0/3/0/1/0");
    EXPECT_TRUE(toastShows(Utils::getString("game_menu_setting_success")));

    // The events of the previous confirm are still in the vector and would be counted against the
    // next one.
    settingEvents.clear();
    ASSERT_NE(openDialog(), nullptr);
    tap(kVideoLength, 0);
    tap(kFullScreen, 0);
    confirm();
    EXPECT_TRUE(settingEvents.empty()) << "length and window mode announce nothing";
    EXPECT_EQ(stored(), "0/3/0/0/1");
    EXPECT_TRUE(close(scene));
}

TEST_F(GameSettingDialogTest, TheDialogOpensOnTheStoredChoices) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* name;
        int storedSize;  // -1: none stored
        int storedQuality;
        bool autoBitrate;
        int length;
        bool fullScreen;
        int size;  // selected
    };
    const Case cases[] = {
        {"nothing stored", -1, 0, true, 0, false, 2},
        {"a stored 4 reads as 576p", 4, 1, false, 1, true, 2},
        {"480p", 1, 2, true, 0, false, 1},
        {"720p without VIP stays selected", 3, 3, true, 0, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserProfile* p = UserProfile::getInstance();
        // With -1 the setter is skipped and the size that SetUp() wrote, 2, stays in place.
        if (c.storedSize >= 0) p->setOptionDisplaySize(c.storedSize);  // the first case runs on a fresh store
        p->setOptionVideoQuality(c.storedQuality);
        p->setOptionAutoDropRate(c.autoBitrate);
        p->setCustomSaveVideoTime(c.length);
        // The call flips the current state, so it is made only when the state differs from the one
        // the case wants.
        if (p->getUserProfileFullScreen() != c.fullScreen) p->toggleFullScreen();
        GameSettingDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(selected(kSize), c.size);
        EXPECT_EQ(selected(kQuality), c.storedQuality);
        EXPECT_EQ(selected(kAutoBitrate), c.autoBitrate ? 0 : 1);
        EXPECT_EQ(selected(kVideoLength), c.length);
        EXPECT_EQ(selected(kFullScreen), c.fullScreen ? 0 : 1);
        // The badge of the top choice hides while that choice is picked, which goes by the
        // selection alone: the last case has no membership and still expects both badges hidden.
        EXPECT_EQ(badgeVisible(kSize), c.size != 3);
        EXPECT_EQ(badgeVisible(kQuality), c.storedQuality != 3);
        const std::string before = stored();
        settingEvents.clear();
        confirm();
        EXPECT_TRUE(settingEvents.empty()) << "a lapsed membership keeps its stored choice";
        // Confirming writes back the size the dialog shows, so an out-of-range 4 becomes 2.
        // substr(1) cuts off the one digit of the size and keeps the rest, which gives "2/1/0/1/1"
        // for that case.
        EXPECT_EQ(stored(), c.storedSize == 4 ? "2" + before.substr(1) : before);
        clearScreen();
    }
    // The last case leaves the window mode as it found it, but a later change of the table may
    // not, so full screen is switched off here before the scene closes.
    if (UserProfile::getInstance()->getUserProfileFullScreen()) UserProfile::getInstance()->toggleFullScreen();
    EXPECT_TRUE(close(scene));
}

TEST_F(GameSettingDialogTest, WithoutTheMembershipTheTopChoicesOfferItAndNothingIsStored) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    struct Case {
        int row;
        const char* message;
        const char* buy;
    };
    const Case cases[] = {
        {kSize, "game_setting_720p_vip", "game_queue_buy_vip"},
        {kQuality, "game_menu_bitrate_gaoqing_forbid", "game_menu_move_game_buy_svip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string before = stored();
        ASSERT_NE(openDialog(), nullptr);
        // These two changes need no membership. They are made first so that the stored() check
        // below shows that the offer also drops pending changes that would have been allowed.
        tap(kAutoBitrate, 1);
        tap(kVideoLength, 1);
        tap(c.row, 3);
        DialogMessage* offer = onlyMessage();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(messageOf(offer), Utils::getString(c.message));
        EXPECT_EQ(buttonTitles(offer),
                  (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString(c.buy)}));
        // Button 0 cancels and button 1 buys, and the focus starts on buying.
        EXPECT_EQ(FocusManager::getFocusedWidget(), offer->getButton(1));
        EXPECT_TRUE(pumpUntil([&] { return dialogShown() == nullptr; })) << "the settings close at once";
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(settingEvents.empty());
        webapi_test::touchCentre(pump, offer->getButton(1));
        EXPECT_TRUE(pumpUntil([&] { return messages().empty(); }));
        auto* purchase = childOf<GameBuySVIPDialog>(cocos2d::Director::getInstance()->getRunningScene());
        EXPECT_NE(purchase, nullptr) << "the membership purchase";
        // The purchase dialog is a child of the same scene and would lie over the settings dialog
        // of the next round.
        if (purchase) purchase->dismiss();
        pump.frames(2);
        clearScreen();
    }
    EXPECT_TRUE(close(scene));
}

TEST_F(GameSettingDialogTest, AMemberHidesTheBadgeOfTheTopChoiceOnlyWhileItIsPicked) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    // The size row asks for the one membership and the quality row for the other, so both are on
    // for the loop over the two rows.
    MyUser::setVip(true);
    MyUser::setSvip(true);
    ASSERT_NE(openDialog(), nullptr);
    for (int row : {kSize, kQuality}) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(badgeVisible(row));
        tap(row, 3);
        EXPECT_EQ(selected(row), 3);
        EXPECT_FALSE(badgeVisible(row));
        tap(row, 1);
        EXPECT_EQ(selected(row), 1);
        EXPECT_TRUE(badgeVisible(row));
    }
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(close(scene));
}

TEST_F(GameSettingDialogTest, LeavingByCancelBOrATouchOutsideStoresNothing) {
    GameScene* scene = playScene();
    ASSERT_NE(scene, nullptr);
    const std::string before = stored();
    // Each way runs against a dialog of its own, opened inside the loop. The lambdas look up the
    // button when called, because no dialog exists yet while this array is built.
    const std::function<void()> ways[] = {
        [&] { webapi_test::touchCentre(pump, bottom("game_menu_no")); },
        [&] { padStroke(kPadB); },
        [&] {
            cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20));
            pump.frames(2);
        },
    };
    for (const auto& leave : ways) {
        ASSERT_NE(openDialog(), nullptr);
        // Two changes are pending when the dialog is left, so stored() would differ if leaving
        // saved anything.
        tap(kSize, 1);
        tap(kAutoBitrate, 1);
        leave();
        EXPECT_TRUE(pumpUntil([&] { return dialogShown() == nullptr; }));
        EXPECT_EQ(stored(), before);
        EXPECT_TRUE(settingEvents.empty());
        EXPECT_TRUE(allToasts().empty());
    }
    EXPECT_TRUE(close(scene));
}

namespace {

// The list shows three of its five rows: the wheel over it brings
// the others in, a notch half a row at a time, and stops at either end; a
// wheel beside the list leaves it alone.
TEST_F(GameSettingDialogTest, TheWheelOverTheListScrollsItsRowsBetweenItsEnds) {
    cocos2d::ui::ListView* list = openedList();
    ASSERT_NE(list, nullptr);
    // The inner container is taller than the view, so its y is negative while the first row is at
    // the top and rises to 0 when the last row reaches the bottom.
    const float top = list->getInnerContainerPosition().y;  // the first row at the top
    ASSERT_LT(top, 0.0f) << "more rows than the list shows";
    const cocos2d::Vec2 over = list->convertToWorldSpace(cocos2d::Vec2(list->getContentSize() / 2));
    auto* input = cocos2d::InputInjector::getInstance();

    input->mouseScrolled(over, 0, 1);
    pump.frames(2);
    // A row is 175 high, so one notch moves the container by 87.5.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top + 175.0f / 2) << "one notch, half a row further";
    // The x stays the same and just the height changes, to a point outside the list, so the wheel
    // must be judged by where the pointer is.
    input->mouseScrolled(cocos2d::Vec2(over.x, 60), 0, 1);
    pump.frames(2);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top + 175.0f / 2) << "beside the list";
    // Twenty notches would come to 1750, far more than what is hidden, so the result shows the
    // stop at the end. The thirty notches back test the other end in the same way.
    input->mouseScrolled(over, 0, 20);
    pump.frames(2);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f) << "the last row at the bottom, no further";
    input->mouseScrolled(over, 0, -30);
    pump.frames(2);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top) << "back to the first row";
    EXPECT_NE(dialogShown(), nullptr) << "the wheel closes nothing";
}

} // namespace

// The list shows whole rows only, under the title band: no setting stands
// with its title in view and its choices cut off.
TEST_F(GameSettingDialogTest, TheListShowsWholeRowsUnderTheTitle) {
    cocos2d::ui::ListView* list = openedList();
    ASSERT_NE(list, nullptr);
    // Gives the bottom and the top of a node in world coordinates, so that nodes with different
    // parents can be compared.
    auto spanOf = [](cocos2d::Node* node) {
        return std::make_pair(node->convertToWorldSpace(cocos2d::Vec2::ZERO).y,
                              node->convertToWorldSpace(cocos2d::Vec2(0, node->getContentSize().height)).y);
    };
    const auto view = spanOf(list);
    const auto panel = spanOf(list->getParent());
    EXPECT_LE(view.second, panel.second - 77) << "the list stays under the title band";
    int whole = 0;
    for (ssize_t i = 0; i < static_cast<ssize_t>(list->getItems().size()); ++i) {
        const auto row = spanOf(list->getItem(i));
        // Half a unit of tolerance absorbs rounding in the layout. In a view from 0 to 525, a row
        // from 500 to 675 is neither inside, since 675 is above 525.5, nor outside, since 500 is
        // below 524.5, and so counts as cut.
        const bool inside = row.first >= view.first - 0.5f && row.second <= view.second + 0.5f;
        const bool outside = row.second <= view.first + 0.5f || row.first >= view.second - 0.5f;
        EXPECT_TRUE(inside || outside) << "row " << i << " is cut by the list's edge";
        whole += inside;
    }
    EXPECT_EQ(whole, 3) << "the first three settings, 自动降码率 among them, whole";
}
