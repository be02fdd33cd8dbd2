// The sound, voice-chat and room-chat dialogs over a real room game playing
// from the test game server, with the scripted lobby and the test web API:
// what the player's choices store, what reaches the game server, the lobby
// and the web API, and what a failing answer leaves alone.
#include "RoomDialogsTestSupport.h"
#include "testing/Patience.h"
#include "ui/FocusManager.h"

#include <functional>

using namespace room_test;

namespace {

// ---- voice chat settings ----------------------------------------------------------

class VoiceSettingTest : public RoomDialogsTest {
protected:
    GameVoiceSettingDialog* openVoice() { return openDialog(GameVoiceSettingDialog::create()); }
    // Confirms and waits for the privacy request; its value.
    std::string confirm(GameVoiceSettingDialog* voice, size_t requestsBefore) {
        // requestsBefore must be the number of privacy requests made before this click; the wait
        // ends when the log grows past it. If nothing arrives, "(none)" is returned, which cannot
        // be mistaken for an empty value that was really sent.
        click(buttonTitled(voice, "game_menu_yes"));
        EXPECT_TRUE(pumpUntil([&] { return callsOf("Friend", "set_friend_privacy").size() > requestsBefore; }));
        const auto calls = callsOf("Friend", "set_friend_privacy");
        if (calls.empty()) return "(none)";
        EXPECT_TRUE(calls.back().has("new_message_remind")) << "the value is sent even when empty";
        // The request changes one setting, so it must not carry the other privacy field along.
        EXPECT_FALSE(calls.back().has("personal_info_lookup"));
        return calls.back().param("new_message_remind");
    }
};

TEST_F(VoiceSettingTest, ConfirmSendsThePermissionInAscendingOrderEveryTime) {
    struct Case {
        const char* stored;
        const char* sent;
    };
    // "4,1" comes out sorted, "4,4,1" loses its duplicate, "2,4" keeps the code no toggle stands
    // for, and an empty setting is sent as an empty value instead of being left out.
    const Case cases[] = {{"4,1", "1,4"}, {"0,1,3,4", "0,1,3,4"}, {"2,4", "2,4"}, {"4,4,1", "1,4"}, {"", ""}};
    // One standing answer serves all five cases.
    api.answer("Friend", "set_friend_privacy", webapitest::WebApiTestServer::success());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        UserProfile::getInstance()->setCustomFriendMsgPermission(c.stored);
        GameVoiceSettingDialog* voice = openVoice();
        ASSERT_NE(voice, nullptr);
        // Friends and followed carry their names; an unknown code (2) ticks
        // no toggle but stays in the text.
        auto* friends = dynamic_cast<cocos2d::ui::Button*>(NodeUtils::findChildByName(voice, "myFriendButton"));
        ASSERT_NE(friends, nullptr);
        // Green is the colour of a ticked toggle. Looking for the character '4' is enough because
        // every code in the table is a single digit.
        EXPECT_EQ(friends->getTitleColor() == kGreen, std::string(c.stored).find('4') != std::string::npos);
        // The argument is evaluated before confirm() clicks, so it holds the count from before
        // this request.
        EXPECT_EQ(confirm(voice, callsOf("Friend", "set_friend_privacy").size()), c.sent);
        EXPECT_TRUE(toastShows(Utils::getString("game_menu_setting_success"))) << "shown at once, not on the answer";
        // This tells something for the cases whose text changes: "4,1" has to become "1,4". Where
        // the stored text equals the sent one the wait ends at once.
        EXPECT_TRUE(pumpUntil([&] { return UserProfile::getInstance()->getCustomFriendMsgPermission() == c.sent; }))
            << "stored once the server accepts";
        // The next case looks up its dialog anew, so the old one has to be gone first.
        EXPECT_TRUE(pumpUntil([&] { return dialog<GameVoiceSettingDialog>() == nullptr; }));
    }
}

TEST_F(VoiceSettingTest, AllTogglesOffSendsAnEmptyValueStoredOnlyWhenAccepted) {
    UserProfile* profile = UserProfile::getInstance();
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "refused");
        // Set again in each round, because an accepted round leaves the setting empty.
        profile->setCustomFriendMsgPermission("1,4");
        // The refusal is a well-formed answer with a non-zero ret, not a broken transfer, so the
        // code under test has to look at ret before it stores anything.
        api.answer("Friend", "set_friend_privacy",
                   accepted ? webapitest::WebApiTestServer::success() : R"({"ret":5,"msg":"no"})");
        GameVoiceSettingDialog* voice = openVoice();
        ASSERT_NE(voice, nullptr);
        // The stored "1,4" ticks exactly these two toggles: the friends button stands for 4 and
        // this second one for 1. Clicking both off leaves nothing ticked.
        click(NodeUtils::findChildByName(voice, "myFriendButton"));
        click(NodeUtils::findChildByName(voice, "jyzdjsButton"));
        // Twice on the fans toggle returns it to where it was.
        cocos2d::ui::Button* fans = buttonTitled(voice, "my_fans_lab");
        click(fans);
        EXPECT_EQ(fans->getTitleColor(), kGreen);
        click(fans);
        EXPECT_EQ(fans->getTitleColor(), cocos2d::Color3B::WHITE);
        EXPECT_EQ(confirm(voice, callsOf("Friend", "set_friend_privacy").size()), "");
        pumpUntil([&] { return dialog<GameVoiceSettingDialog>() == nullptr; });
        if (accepted) {
            EXPECT_TRUE(pumpUntil([&] { return profile->getCustomFriendMsgPermission().empty(); }));
        } else {
            // Nothing is expected to happen here, so there is no condition to wait for. A few
            // frames give a wrongly stored value the chance to appear.
            pump.frames(5);
            EXPECT_EQ(profile->getCustomFriendMsgPermission(), "1,4") << "a refusal stores nothing";
        }
        clearScreen();
    }
}

TEST_F(VoiceSettingTest, ReceiveChoiceIsStoredOnlyWhenConfirmedAndAStrangeStoredValueMarksNothing) {
    api.answer("Friend", "set_friend_privacy", webapitest::WebApiTestServer::success());
    UserProfile* profile = UserProfile::getInstance();
    const char* const options[] = {"game_voice_receive_message_on", "game_voice_receive_message_on_only_outgame",
                                   "game_voice_receive_message_off"};
    // Condenses the three options into one letter each, in the order of the table: "wGw" means
    // that the middle option alone is marked.
    auto greens = [&](GameVoiceSettingDialog* voice) {
        std::string marks;
        for (const char* key : options) marks += buttonTitled(voice, key)->getTitleColor() == kGreen ? "G" : "w";
        return marks;
    };
    // A value some other version stored: no option is marked, no crash.
    profile->setCustomDefaultReceiveMsgType(7);
    GameVoiceSettingDialog* voice = openVoice();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(greens(voice), "www");
    // No privacy request has been made in this test yet, hence 0. The second confirmation passes
    // 1, and the total of 2 at the end relies on the same count.
    confirm(voice, 0);
    EXPECT_EQ(profile->getCustomDefaultReceiveMsgType(), 7) << "nothing chosen, nothing stored";
    pumpUntil([&] { return dialog<GameVoiceSettingDialog>() == nullptr; });

    // The stored value is still 7, so this dialog opens without a marked option and the click has
    // no earlier mark to take away.
    voice = openVoice();
    click(buttonTitled(voice, options[1]));
    EXPECT_EQ(greens(voice), "wGw") << "the first click marks only the clicked option";
    click(buttonTitled(voice, options[1]));
    EXPECT_EQ(greens(voice), "wGw") << "the chosen option stays chosen";
    EXPECT_EQ(profile->getCustomDefaultReceiveMsgType(), 7) << "not before the confirmation";
    confirm(voice, 1);
    // The stored number is the position in the options table: options[1] is stored as 1.
    EXPECT_EQ(profile->getCustomDefaultReceiveMsgType(), 1);
    pumpUntil([&] { return dialog<GameVoiceSettingDialog>() == nullptr; });

    voice = openVoice();
    EXPECT_EQ(greens(voice), "wGw");
    click(buttonTitled(voice, options[2]));
    click(buttonTitled(voice, "game_menu_no"));
    pumpUntil([&] { return dialog<GameVoiceSettingDialog>() == nullptr; });
    // Gives a wrongly sent request or a late store some frames to show before the checks that
    // nothing happened.
    pump.frames(3);
    EXPECT_EQ(profile->getCustomDefaultReceiveMsgType(), 1) << "cancel stores nothing";
    EXPECT_EQ(callsOf("Friend", "set_friend_privacy").size(), 2u) << "and sends nothing";
}

// ---- audio settings -----------------------------------------------------------------

class AudioSettingTest : public RoomDialogsTest {
protected:
    GameAudioSettingDialog* openAudio() { return openDialog(GameAudioSettingDialog::create()); }
    // Looks among the direct children of the content layout. The result is null when the name is
    // missing or belongs to another kind of node.
    ProgressBar* bar(GameAudioSettingDialog* audio, const char* name) const {
        return dynamic_cast<ProgressBar*>(audio->getContentLayout()->getChildByName(name));
    }
    // Finds the choice by its translated title, so the key has to be the one the dialog itself
    // uses. Null when no button carries that text.
    SettingBtn* micButton(GameAudioSettingDialog* audio, const char* key) const {
        for (auto* button : descendantsOf<SettingBtn>(audio)) {
            if (button->getTitleText() == Utils::getString(key)) return button;
        }
        return nullptr;
    }
    // The handle dragged by a finger to x (in the bar's own space).
    void drag(ProgressBar* bar, float x) {
        // Sends a whole touch from the centre of the handle to x at mid-height of the bar. Both
        // points are turned into world coordinates, which is what the injector takes. A frame
        // follows each phase, so began, moved and ended are handled one after the other. An x
        // outside the bar is allowed and tests the clamping.
        auto* input = cocos2d::InputInjector::getInstance();
        const cocos2d::Vec2 from = bar->getHandle()->convertToWorldSpace(
            cocos2d::Vec2(bar->getHandle()->getContentSize().width / 2, bar->getHandle()->getContentSize().height / 2));
        const cocos2d::Vec2 to = bar->convertToWorldSpace(cocos2d::Vec2(x, bar->getContentSize().height / 2));
        input->touchBegan(3, from);
        pump.frames(1);
        input->touchMoved(3, to);
        pump.frames(1);
        input->touchEnded(3, to);
        pump.frames(1);
    }
    void volumeKey(const char* key, bool down) {
        // Stands in for the platform's capture of the hardware key: the payload is the key's name
        // and the flag tells press from release. Listeners have run when this returns, so a first
        // step can be checked at once.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            "VOLUME_KEY_CAPTURE", ZervaEventData::createWithPayload(key, down));
    }
};

TEST_F(AudioSettingTest, MicrophoneChoicesStoreTellTheSceneOnceAndTheGameServerEveryTime) {
    // A running game is needed because the choices are also sent to its game server.
    ASSERT_NE(playRoom(), nullptr);
    GameAudioSettingDialog* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    SettingBtn* on = micButton(audio, "game_voice_open_voice_on");
    SettingBtn* off = micButton(audio, "game_voice_open_voice_off");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->isTicked());
    EXPECT_FALSE(off->isTicked());
    // Commands from the start of the game may already be in the log, so the later comparison
    // begins at this position.
    const size_t before = volumeCommands().size();

    click(off);
    EXPECT_TRUE(off->isTicked());
    EXPECT_FALSE(on->isTicked()) << "one tick among the choices";
    EXPECT_FALSE(UserProfile::getInstance()->getCustomDefaultOpenMic());
    click(off);  // already chosen: the game server hears it again, the scene does not
    click(on);
    EXPECT_TRUE(UserProfile::getInstance()->getCustomDefaultOpenMic());
    // Three clicks give two events, since the second click on "off" changes nothing for the scene.
    EXPECT_EQ(voiceEvents, (std::vector<std::string>{"GAME_SCENE_MICROPHONE=off", "GAME_SCENE_MICROPHONE=on"}));
    ASSERT_TRUE(volumeCommandsReach(before + 3));
    const auto sent = volumeCommands();
    // Each command reads microphone, then speaker. The three clicks off, off and on give 0, 0 and
    // 100 in the first place, while the untouched speaker stays at 100.
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()),
              (std::vector<std::string>{"0,100", "0,100", "100,100"}));
}

TEST_F(AudioSettingTest, ClosingTheVoiceLocksItsBarAtZeroAndOpeningBringsTheLevelBack) {
    ASSERT_NE(playRoom(), nullptr);
    GameAudioSettingDialog* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    ProgressBar* voice = bar(audio, "voiceVolumeBar");
    // The row that switches the voice. Selected means closed, so a first click locks the bar and a
    // second one frees it.
    auto* row = descendantsOf<AudioSelectLayout>(audio).front();
    // A level that is neither 0 nor 100, so that coming back to it cannot be confused with a
    // default.
    voice->setPercent(60);
    const size_t before = volumeCommands().size();

    click(row);
    EXPECT_TRUE(row->isSelected());
    EXPECT_FALSE(voice->isSlideEnabled());
    // A drag to the middle would set about 50 on an open bar.
    drag(voice, voice->getContentSize().width / 2);
    EXPECT_NEAR(voice->getPercent(), 0, 0.01) << "touches on a closed voice's bar do nothing";
    EXPECT_FALSE(UserProfile::getInstance()->getCustomDefaultOpenSpeaker());
    click(row);
    EXPECT_TRUE(voice->isSlideEnabled());
    EXPECT_NEAR(voice->getPercent(), 60, 0.01) << "back where it was";
    EXPECT_EQ(voiceEvents,
              (std::vector<std::string>{"GAME_SCENE_GVOICE_SPEAKER=off", "GAME_SCENE_GVOICE_SPEAKER=on"}));
    ASSERT_TRUE(volumeCommandsReach(before + 2));
    const auto sent = volumeCommands();
    // Here the second number changes and the first stays at 100: the switch touches the speaker
    // and leaves the microphone alone.
    EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(before), sent.end()),
              (std::vector<std::string>{"100,0", "100,100"}));
    // The stored choice is "open" again at this point, so the next part starts with an open voice.
    click(buttonTitled(audio, "common_sure"));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameAudioSettingDialog>() == nullptr; }));

    // Closed at opening: the bar shows 0 and, opened, the level read then.
    System::setVoiceVolume(40);
    audio = openAudio();
    voice = bar(audio, "voiceVolumeBar");
    row = descendantsOf<AudioSelectLayout>(audio).front();
    click(row);
    EXPECT_TRUE(row->isSelected());
    audio->dismiss();
    pump.frames(2);
    // A new dialog knows nothing of the old one's bar. It takes the closed state from the stored
    // choice and the 40 from the system level, which shows that closing the voice did not
    // overwrite that level with 0.
    audio = openAudio();
    voice = bar(audio, "voiceVolumeBar");
    row = descendantsOf<AudioSelectLayout>(audio).front();
    EXPECT_TRUE(row->isSelected());
    EXPECT_FALSE(voice->isSlideEnabled());
    EXPECT_NEAR(voice->getPercent(), 0, 0.01);
    click(row);
    EXPECT_NEAR(voice->getPercent(), 40, 0.01);
}

TEST_F(AudioSettingTest, AHeldVolumeKeyStepsBothBarsAtOnceAndEveryThirdOfASecond) {
    System::setGameVolume(20);  // opened outside a game: only the bars move
    GameAudioSettingDialog* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    ProgressBar* game = bar(audio, "gameVolumeBar");
    ProgressBar* voice = bar(audio, "voiceVolumeBar");
    EXPECT_NEAR(game->getPercent(), 20, 0.01);
    // Set by hand to a value from which the voice bar reaches its upper limit within the held
    // press.
    voice->setPercent(10);

    // One step is 10 on the game bar and 25 on the voice bar: 20 becomes 30 and 10 becomes 35.
    volumeKey("VOLUME_KEY_UP", true);
    EXPECT_NEAR(game->getPercent(), 30, 0.01) << "the first step at once";
    EXPECT_NEAR(voice->getPercent(), 35, 0.01);
    // The repeats come about 0.3 s apart. After 0.25 s there is none, after 0.35 s one, and after
    // 0.95 s there are three, which takes the game bar from 30 through 40 to 60. The voice bar
    // goes 35, 60, 85 and would reach 110, so it stops at 100.
    pump.advance(0.25);
    EXPECT_NEAR(game->getPercent(), 30, 0.01);
    pump.advance(0.1);
    EXPECT_NEAR(game->getPercent(), 40, 0.01);
    EXPECT_NEAR(voice->getPercent(), 60, 0.01);
    pump.advance(0.6);
    EXPECT_NEAR(game->getPercent(), 60, 0.01);
    EXPECT_NEAR(voice->getPercent(), 100, 0.01) << "capped at 100";
    volumeKey("VOLUME_KEY_UP", false);
    pump.advance(1.0);
    EXPECT_NEAR(game->getPercent(), 60, 0.01) << "released: no more steps";

    volumeKey("VOLUME_KEY_DOWN", true);
    // One step at the press and three repeats within the second. The game bar falls from 60 to 20,
    // and the voice bar from 100 by four times 25 to exactly 0.
    pump.advance(1.0);  // four steps down in all
    volumeKey("VOLUME_KEY_DOWN", false);
    EXPECT_NEAR(game->getPercent(), 20, 0.01);
    EXPECT_NEAR(voice->getPercent(), 0, 0.01);
    volumeKey("VOLUME_KEY_MUTE", true);  // not a key of this dialog
    EXPECT_NEAR(game->getPercent(), 20, 0.01);
    // This is where the volume keys differ from a drag or the arrow keys, both of which also set
    // the system level.
    EXPECT_EQ(System::getVolume(), 20) << "the steps move the bars only";
}

TEST_F(AudioSettingTest, TheGameBarSetsTheGameSoundsGain) {
    GameAudioSettingDialog* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    ProgressBar* game = bar(audio, "gameVolumeBar");
    // The target lies 50 to the left of the bar, so the value has to stop at 0 instead of turning
    // negative.
    drag(game, -50);
    EXPECT_EQ(System::getGameVolume(), 0);
    EXPECT_EQ(System::getVolume(), 0) << "the next opening starts there";
}

TEST_F(AudioSettingTest, EachBarOpensAtItsOwnLevelAndBothAreKeptForTheNextStart) {
    GameAudioSettingDialog* audio = openAudio();
    ASSERT_NE(audio, nullptr);
    ProgressBar* game = bar(audio, "gameVolumeBar");
    ProgressBar* voice = bar(audio, "voiceVolumeBar");
    // The two bars get different levels on purpose. With equal ones, a dialog that read one level
    // for both bars would pass unnoticed.
    drag(game, game->getContentSize().width * 0.3f);
    drag(voice, voice->getContentSize().width * 0.7f);
    EXPECT_EQ(System::getGameVolume(), 30);
    EXPECT_EQ(System::getVoiceVolume(), 70);
    click(buttonTitled(audio, "common_sure"));
    ASSERT_TRUE(pumpUntil([&] { return dialog<GameAudioSettingDialog>() == nullptr; }));

    audio = openAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_NEAR(bar(audio, "gameVolumeBar")->getPercent(), 30, 0.5) << "the game's own level, not the voice's";
    EXPECT_NEAR(bar(audio, "voiceVolumeBar")->getPercent(), 70, 0.5);
    audio->dismiss();
    ASSERT_TRUE(pumpUntil([&] { return dialog<GameAudioSettingDialog>() == nullptr; }));

    // A new start: the levels of the last one come back from the preferences.
    System::setGameVolume(100);
    System::setVoiceVolume(100);
    GameAudioSettingDialog::restoreSavedLevels();
    EXPECT_EQ(System::getGameVolume(), 30);
    EXPECT_EQ(System::getVoiceVolume(), 70);
    audio = openAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_NEAR(bar(audio, "gameVolumeBar")->getPercent(), 30, 0.5);
    EXPECT_NEAR(bar(audio, "voiceVolumeBar")->getPercent(), 70, 0.5);
}

// The dialog opens on its first bar, and the keys and the pad walk every
// stop in order, down and back up: a bar takes Left and Right as its steps
// and keeps the focus, the microphone choices pass it between them. A
// closed voice's bar is a stop the arrows do not move.
TEST_F(AudioSettingTest, TheFocusStartsOnTheGameBarAndWalksEveryRowInOrder) {
    // The pad has to be connected before its buttons are triggered; name, id and the last argument
    // are the same in all these calls.
    cocos2d::Controller::triggerConnectEvent("audio pad", 9, "audio-pad");
    // Press and release fall into separate frames, so that one call makes one complete stroke and
    // one move.
    const auto pad = [this](int key) {
        cocos2d::Controller::triggerButtonEvent("audio pad", 9, key, true, "audio-pad");
        pump.frames(1);
        cocos2d::Controller::triggerButtonEvent("audio pad", 9, key, false, "audio-pad");
        pump.frames(1);
    };
    using Key = cocos2d::EventKeyboard::KeyCode;
    struct Way {
        const char* name;
        std::function<void(FocusMove)> press;
    };
    const Way ways[] = {
        {"keys",
         [this](FocusMove move) {
             // The array is indexed with the FocusMove value, so its order has to follow the enum:
             // up, down, left, right. The pad codes below rest on the same order and start at
             // 1010, which makes LEFT 1012.
             const Key keys[] = {Key::KEY_UP_ARROW, Key::KEY_DOWN_ARROW, Key::KEY_LEFT_ARROW, Key::KEY_RIGHT_ARROW};
             stroke(keys[static_cast<int>(move)]);
         }},
        {"pad", [pad](FocusMove move) { pad(1010 + static_cast<int>(move)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Both settings are static and may be changed by the walk itself. Resetting them gives the
        // pad round the same start as the key round.
        FocusManager::setInputMode(1);
        FocusInputState::skipNextMove = false;
        System::setGameVolume(50);
        System::setVoiceVolume(50);
        GameAudioSettingDialog* audio = openAudio();
        ASSERT_NE(audio, nullptr);
        ProgressBar* game = bar(audio, "gameVolumeBar");
        ProgressBar* voice = bar(audio, "voiceVolumeBar");
        AudioSelectLayout* row = descendantsOf<AudioSelectLayout>(audio).front();
        SettingBtn* on = micButton(audio, "game_voice_open_voice_on");
        SettingBtn* off = micButton(audio, "game_voice_open_voice_off");
        cocos2d::ui::Button* sure = buttonTitled(audio, "common_sure");
        EXPECT_EQ(FocusManager::getFocusedWidget(), game) << "the first control has the focus at once";

        // Each line gives one move, the control that has the focus after it, and the level of both
        // bars at that moment. The levels carry over from line to line: voice drops to 40 in the
        // sixth move and stays there.
        const struct {
            FocusMove move;
            cocos2d::ui::Widget* focused;
            float gameLevel, voiceLevel;
        } walk[] = {
            {FocusMove::RIGHT, game, 60, 50},  {FocusMove::LEFT, game, 50, 50},   {FocusMove::DOWN, row, 50, 50},
            {FocusMove::LEFT, row, 50, 50},    {FocusMove::DOWN, voice, 50, 50},  {FocusMove::LEFT, voice, 50, 40},
            {FocusMove::DOWN, on, 50, 40},     {FocusMove::RIGHT, off, 50, 40},   {FocusMove::LEFT, on, 50, 40},
            {FocusMove::DOWN, sure, 50, 40},   {FocusMove::DOWN, sure, 50, 40},   {FocusMove::UP, on, 50, 40},
            {FocusMove::UP, voice, 50, 40},    {FocusMove::UP, row, 50, 40},      {FocusMove::UP, game, 50, 40},
            {FocusMove::UP, game, 50, 40},
        };
        // The moves depend on each other, so after a first failure the later ones may fail as
        // well. The traced index shows which line to look at first.
        for (size_t i = 0; i < std::size(walk); ++i) {
            SCOPED_TRACE(i);
            way.press(walk[i].move);
            EXPECT_EQ(FocusManager::getFocusedWidget(), walk[i].focused);
            EXPECT_NEAR(game->getPercent(), walk[i].gameLevel, 0.01);
            EXPECT_NEAR(voice->getPercent(), walk[i].voiceLevel, 0.01);
        }
        // The game bar went up to 60 and back down, so its level ends where it began.
        EXPECT_EQ(System::getGameVolume(), 50);
        EXPECT_EQ(System::getVoiceVolume(), 40) << "a step by the arrows sets the level as a drag does";

        // The walk ended on the game bar, so one move down reaches the row that switches the
        // voice.
        way.press(FocusMove::DOWN);
        pressFocused(row);  // closes the voice
        ASSERT_TRUE(row->isSelected());
        way.press(FocusMove::DOWN);
        ASSERT_EQ(FocusManager::getFocusedWidget(), voice);
        // On an open bar this would be a step up by 10. The bar still takes the focus while it is
        // closed, so the path through the dialog does not change with the voice.
        way.press(FocusMove::RIGHT);
        EXPECT_NEAR(voice->getPercent(), 0, 0.01) << "a closed voice's bar stays at 0";
        way.press(FocusMove::UP);
        pressFocused(row);  // and opens it again
        // The level from before closing returns, and not the 50 the dialog was opened with.
        EXPECT_NEAR(voice->getPercent(), 40, 0.01);
        audio->dismiss();
        ASSERT_TRUE(pumpUntil([&] { return dialog<GameAudioSettingDialog>() == nullptr; }));
    }
    // The connected pad is static state and would still be there for the tests that follow.
    cocos2d::Controller::removeAllControllers();
}

// ---- room chat ------------------------------------------------------------------------

TEST(RoomChatHistory, ALineGoesToTheFrontOnceAndTheOldestFallsOff) {
    // withLineFirst() takes the stored list and returns the new one, so the rule can be checked
    // without a dialog, a game or a profile.
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::string line;
        std::vector<std::string> kept;
    };
    // Three lines are kept. The last case fixes the order of the steps: the known line is taken
    // out before the list is cut. Adding "a" to a, b, c, e, f and cutting first would leave a, a,
    // b and lose "c".
    const Case cases[] = {
        {"empty history", {}, "gg", {"gg"}},
        {"known line moves to the front", {"a", "b", "c"}, "c", {"c", "a", "b"}},
        {"a fourth drops the oldest", {"a", "b", "c"}, "d", {"d", "a", "b"}},
        {"spaces are a line", {"a"}, "  ", {"  ", "a"}},
        {"longer stored lists are cut", {"a", "b", "c", "e", "f"}, "a", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameChatInputDialog::withLineFirst(c.stored, c.line), c.kept) << c.name;
    }
}

class RoomChatTest : public RoomDialogsTest {
protected:
    GameRoomChatDialog* openChat() {
        // Opens the dialog by the command the menu entry sends, so a game scene has to be running
        // before this is called. The result of the wait is not checked here: the dialog may come
        // back null, and callers assert on it.
        sceneCommand("GAMESCENE_STANDARD_ROOM_CHAT");
        pumpUntil([&] { return settled(dialog<GameRoomChatDialog>()); });
        return dialog<GameRoomChatDialog>();
    }
    // The list as shown: the items' texts, and which are custom.
    std::vector<std::string> shownLines(GameRoomChatDialog* chat) const {
        std::vector<std::string> lines;
        for (auto* item : chat->getList()->getItems()) {
            // An item without a text node adds "?", so the number of lines still equals the number
            // of items and the odd one is visible in a failed comparison.
            auto* text = dynamic_cast<cocos2d::ui::Text*>(item->getChildByTag(GameRoomChatListItem::kTextTag));
            lines.push_back(text ? text->getString() : "?");
        }
        return lines;
    }
    // Counts the requests that reached the test web API, which is how the tests tell a list filled
    // from the cache from one that was fetched.
    size_t phraseTransfers() const { return callsOf("Chatroom", "get_chat_content").size(); }
    // Reads the log of all chat lines since the server started and checks on the way that each one
    // was sent to this room.
    std::vector<std::string> lobbyChat() const {
        std::vector<std::string> lines;
        for (const auto& entry : server.requests("Chat")) {
            EXPECT_EQ(entry.args["roomId"].asInt(), kRoomId);
            lines.push_back(entry.args["text"].asString());
        }
        return lines;
    }
};

TEST_F(RoomChatTest, CustomLinesStandAboveTheGamesPhrasesAndAClickSendsOne) {
    // Four lines are stored, one more than the history keeps, to show that the list displays three
    // of them.
    UserProfile::getInstance()->setCustomGameRoomChatName({"我的", "b", "c", "d"});
    ASSERT_NE(playRoom(), nullptr);
    // Waiting for this first request fixes the count at 1 before the dialog opens, so any further
    // transfer would be noticed.
    ASSERT_TRUE(pumpUntil([&] { return phraseTransfers() >= 1; })) << "the scene asks for the phrases early";
    GameRoomChatDialog* chat = openChat();
    ASSERT_NE(chat, nullptr);
    const std::string suffix = Utils::getString("game_keyboard_input_custom_content_preffix");
    // Three custom lines and the two phrases of the game make five.
    ASSERT_TRUE(pumpUntil([&] { return shownLines(chat).size() == 5; }));
    // A game phrase equal to a custom line is listed twice.
    EXPECT_EQ(shownLines(chat), (std::vector<std::string>{"我的" + suffix, "b" + suffix, "c" + suffix, "加油", "我的"}));

    auto items = chat->getList()->getItems();
    // The custom lines take the items 0 to 2, so item 3 is the first phrase.
    click(items.at(3));  // a game phrase
    EXPECT_TRUE(server.waitForRequests("Chat", 1, cocos2d::testing::kPatience));
    EXPECT_EQ(lobbyChat(), (std::vector<std::string>{"加油"}));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameRoomChatDialog>() == nullptr; })) << "a click closes the dialog";
    // All four stored lines are still there: showing three of them did not shorten the stored
    // list.
    EXPECT_EQ(UserProfile::getInstance()->getCustomGameRoomChatName(),
              (std::vector<std::string>{"我的", "b", "c", "d"}))
        << "a game phrase never enters the history";

    chat = openChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(shownLines(chat).size(), 5u) << "the second opening fills from the cache at once";
    EXPECT_EQ(phraseTransfers(), 1u) << "without a transfer";
    // The suffix belongs to the display. Sending the shown text instead of the stored line would
    // put it into the chat and into the history.
    click(chat->getList()->getItems().at(2));  // custom "c", sent without its suffix
    EXPECT_TRUE(server.waitForRequests("Chat", 2, cocos2d::testing::kPatience));
    EXPECT_EQ(lobbyChat().back(), "c");
    // The used line moves to the front and the list is now cut to three, which drops "d".
    EXPECT_EQ(UserProfile::getInstance()->getCustomGameRoomChatName(), (std::vector<std::string>{"c", "我的", "b"}));
}

TEST_F(RoomChatTest, AFailedTransferShowsOnlyTheCustomLinesAndIsAskedAgain) {
    // The answer stands for every request of this test, so the second transfer fails as well and
    // the dialog has to show its custom line without any phrases.
    api.answer("Chatroom", "get_chat_content", webapitest::WebApiReply::withStatus(500));
    UserProfile::getInstance()->setCustomGameRoomChatName({"x"});
    ASSERT_NE(playRoom(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return phraseTransfers() >= 1; }));
    // Lets the first failure be handled before the dialog opens. A transfer that was still under
    // way could keep the second request from being made.
    pump.frames(3);
    GameRoomChatDialog* chat = openChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return phraseTransfers() >= 2; })) << "a failure is not kept";
    pumpUntil([&] { return !shownLines(chat).empty(); });
    EXPECT_EQ(shownLines(chat), (std::vector<std::string>{"x" + Utils::getString("game_keyboard_input_custom_content_preffix")}));
}

TEST_F(RoomChatTest, ClosedBeforeTheAnswerLeavesNoCallbackAndTheAnswerIsStillKept) {
    // The 300 ms delay holds the answer back long enough for the dialog to be opened and closed
    // before it arrives.
    api.answer("Chatroom", "get_chat_content", webapitest::WebApiReply::json(kPhrases).delayed(300));
    ASSERT_NE(playRoom(), nullptr);
    GameRoomChatDialog* chat = openChat();
    ASSERT_NE(chat, nullptr);
    chat->dismiss();
    // Makes sure the dialog is gone, so that the answer meets no list to fill. A callback still
    // bound to the dialog would run on a destroyed object.
    pumpUntil([&] { return dialog<GameRoomChatDialog>() == nullptr; });
    ASSERT_TRUE(pumpUntil([&] { return phraseTransfers() >= 1; }));
    pump.frames(20);
    chat = openChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return shownLines(chat).size() == 2; }));
    // No custom line is stored, so the two lines are the phrases. A count of one shows that the
    // second opening lived on the transfer started before the first was closed.
    EXPECT_EQ(phraseTransfers(), 1u);
}

TEST_F(RoomChatTest, ACustomLineIsTypedSentAndRemembered) {
    ASSERT_NE(playRoom(), nullptr);
    GameRoomChatDialog* chat = openChat();
    ASSERT_NE(chat, nullptr);
    click(chat->getCustomButton());
    // Both halves matter: the new dialog has to be settled before it can be clicked, and the old
    // one has to be gone.
    ASSERT_TRUE(pumpUntil([&] { return settled(dialog<GameChatInputDialog>()) && dialog<GameRoomChatDialog>() == nullptr; }))
        << "the room chat hands over to the custom text dialog";
    GameChatInputDialog* input = dialog<GameChatInputDialog>();

    click(buttonTitled(input, "common_sure"));
    EXPECT_TRUE(toastShows(Utils::getString("game_menu_room_chat_custom_input_empty_tips")));
    EXPECT_NE(dialog<GameChatInputDialog>(), nullptr) << "an empty line keeps the dialog open";
    // The warning alone would not prove that nothing was sent, so the lobby's log is checked as
    // well.
    EXPECT_TRUE(server.requests("Chat").empty());

    // Thirty Chinese characters fit; a thirty-first does not.
    std::string thirty;
    // Thirty characters of three bytes each, 90 bytes in UTF-8. Cutting must fall between
    // characters, because a cut inside one would leave broken text.
    for (int i = 0; i < 30; ++i) thirty += "好";
    input->getInput()->setString(thirty + "多");
    EXPECT_EQ(input->getInput()->getString(), thirty);
    click(buttonTitled(input, "common_sure"));
    // The lobby receives the text as typed, which also shows that the length limit on the way out
    // is not tighter than the one in the input.
    EXPECT_TRUE(server.waitForRequests("Chat", 1, cocos2d::testing::kPatience));
    EXPECT_EQ(lobbyChat(), (std::vector<std::string>{thirty}));
    EXPECT_EQ(UserProfile::getInstance()->getCustomGameRoomChatName(), (std::vector<std::string>{thirty}));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameChatInputDialog>() == nullptr; }));
}

} // namespace

// ---- room management and the spectators' room information ------------------------------

namespace {


TEST_F(RoomManageTest, TheRoomIsAskedOncePerSecondOfTheClockAndAnswersRefreshThePassword) {
    GameRoomManageDialog* manage = openManage(true);
    ASSERT_NE(manage, nullptr);
    ASSERT_TRUE(server.waitForRequests("QueryRoomInfo", 1, cocos2d::testing::kPatience)) << "the first query at once";
    // Stops just short of the next second. Moving the test clock takes no real time, so the
    // following 100 ms, waited with a condition that never becomes true, give a query sent too
    // early the time to reach the server.
    pump.advance(0.9);
    pump.settleUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(queries(), 1u);
    // Brings the clock to 1.1 s in all, past the first full second; the 1.05 s further down passes
    // the next one.
    pump.advance(0.2);
    EXPECT_TRUE(server.waitForRequests("QueryRoomInfo", 2, cocos2d::testing::kPatience));
    pump.advance(1.05);
    EXPECT_TRUE(server.waitForRequests("QueryRoomInfo", 3, cocos2d::testing::kPatience));
    EXPECT_EQ(server.requests("QueryRoomInfo").back().args["roomId"].asInt(), kRoomId);

    EXPECT_FALSE(passwordShown(manage)) << "no password yet";
    // Another room's answer, or a failed one, changes nothing.
    ASSERT_TRUE(answerRoom("AB", true, 0, kRoomId + 1));
    ASSERT_TRUE(answerRoom("AB", true, 3));
    EXPECT_FALSE(passwordShown(manage));
    // More than five letters show the first five; other characters the empty slot.
    const std::string defaultName = std::string(lobby_test::kNickname) + Utils::getString("room_room_name");
    EXPECT_EQ(manage->getNameInput()->getString(), defaultName) << "a room without a name shows the default one";
    ASSERT_TRUE(answerRoom("ABXYAB", true, 0, kRoomId, "Ann's room"));
    EXPECT_TRUE(passwordShown(manage));
    // Six letters arrive and the dialog has five places, so the last "B" is not shown.
    EXPECT_EQ(letters(manage), "ABXYA");
    EXPECT_EQ(room().getRoomName(), "Ann's room") << "the answer goes into the game's record";
    // The queries go on while the player types, so an answer that filled the name again would wipe
    // out the edit.
    EXPECT_EQ(manage->getNameInput()->getString(), defaultName) << "the name is filled once, when the dialog is built";
}

TEST_F(RoomManageTest, ConfirmSendsOnlyWhatChanged) {
    struct Case {
        const char* name;
        // A pointer, so that "not touched" and "cleared" stay apart: null leaves the field as it
        // is, "" empties it, and the second counts as an edit that has to be sent.
        const char* typedName;     // null: left as shown
        const char* chosenPassword;  // null: the password dialog not used
        std::vector<std::string> renames;
        std::vector<std::string> passwords;
    };
    const Case cases[] = {
        {"nothing edited", nullptr, nullptr, {}, {}},
        {"the room's own password chosen again", nullptr, "AB", {}, {}},
        {"renamed, even to empty", "", nullptr, {""}, {}},
        {"password cleared", nullptr, "", {}, {""}},
        {"new name and password", "Fun", "XYZ", {"Fun"}, {"XYZ"}},
    };
    // The lobby's log runs through all cases. These two counts mark where the requests of the
    // current case begin.
    size_t renamesBefore = 0;
    size_t passwordsBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRoomManageDialog* manage = openManage(true);
        ASSERT_NE(manage, nullptr);
        // Gives the room the password "AB" in each case. Choosing "AB" again is then no change and
        // must send nothing.
        ASSERT_TRUE(answerRoom("AB", true));
        if (c.typedName) manage->getNameInput()->setString(c.typedName);
        if (c.chosenPassword) {
            click(buttonTitled(manage, "game_menu_room_manage_room_modify_passwd"));
            auto* input = dialog<RoomPasswdInputDialog>();
            ASSERT_NE(input, nullptr) << "an SVIP master sets the password";
            // The input starts from the password the answer brought, not from an empty field.
            EXPECT_EQ(input->getPassword(), "AB");
            // Stands in for the player confirming the password dialog. An empty string clears the
            // password, which is a change from "AB" and is sent.
            input->answer(true, c.chosenPassword);
            pump.frames(2);
        }
        click(buttonTitled(manage, "common_sure"));
        EXPECT_TRUE(pumpUntil([&] { return dialog<GameRoomManageDialog>() == nullptr; }));
        // The lobby logs what came; wait a moment for anything that may.
        const size_t expected = renamesBefore + c.renames.size() + passwordsBefore + c.passwords.size();
        server.waitForRequests("ChangeRoomName", renamesBefore + c.renames.size(), std::chrono::seconds(2));
        server.waitForRequests("ChangeRoomPasswd", passwordsBefore + c.passwords.size(), std::chrono::seconds(2));
        std::vector<std::string> renames = argsOf("ChangeRoomName", "name");
        std::vector<std::string> passwords = argsOf("ChangeRoomPasswd", "password");
        // Compares the part of the log added by this case. The exact lists also catch a request
        // that was sent twice.
        EXPECT_EQ(std::vector<std::string>(renames.begin() + static_cast<long>(renamesBefore), renames.end()), c.renames);
        EXPECT_EQ(std::vector<std::string>(passwords.begin() + static_cast<long>(passwordsBefore), passwords.end()),
                  c.passwords);
        // The total covers both kinds together, so a case that should send nothing is checked
        // against the whole log.
        EXPECT_EQ(renames.size() + passwords.size(), expected);
        renamesBefore = renames.size();
        passwordsBefore = passwords.size();
        // The next case starts from the room as the game started.
        freshRoom();
    }
}

TEST_F(RoomManageTest, HeadsOpenACardOrInviteAndOnlyAnSvipMasterEditsThePassword) {
    GameRoomManageDialog* manage = openManage(true);
    ASSERT_NE(manage, nullptr);
    // The heads stand in seat order: the local player first, a free seat at 1 and the player with
    // the account 31 at 2.
    auto heads = descendantsOf<GameUserHeaderImage>(manage);
    ASSERT_EQ(heads.size(), 4u) << "one head per seat of the game";
    EXPECT_FALSE(heads[1]->getSlot().isValid());
    click(heads[1]);
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameRoomManageDialog>() == nullptr; }));
    EXPECT_EQ(sceneKeys, (std::vector<std::string>{"GAMESCENE_STANDARD_ROOM_INVITE_CHAT"})) << "a free seat invites";

    // The click on the free seat closed the dialog, so it has to be opened again before the next
    // head can be clicked; the old heads are gone with it.
    manage = openManage(true);
    click(descendantsOf<GameUserHeaderImage>(manage)[2]);
    ASSERT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() != nullptr; }));
    EXPECT_EQ(dialog<GameUserInfoDialog>()->getAccountId(), 31);
    EXPECT_TRUE(dialog<GameUserInfoDialog>()->getAsMaster()) << "the master sees another player's card as master";
    dialog<GameUserInfoDialog>()->dismiss();
    pump.frames(2);

    // A master without SVIP is offered SVIP, and the dialog closes.
    MyUser::setSvip(false);
    // In this test the argument is true for the master with SVIP and false once either of the two
    // is missing.
    manage = openManage(false);
    click(buttonTitled(manage, "game_menu_room_manage_room_modify_passwd"));
    ASSERT_TRUE(pumpUntil([&] { return messageSettled(); }));
    EXPECT_EQ(webapi_test::messageOf(messages().front()), Utils::getString("game_room_modify_passwd_tips"));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameRoomManageDialog>() == nullptr; }));
    // The offer is more than a notice: its button leads on to the dialog that sells SVIP.
    click(buttonTitled(messages().front(), "game_menu_move_game_buy_svip"));
    EXPECT_TRUE(pumpUntil([&] { return dialog<GameBuySVIPDialog>() != nullptr; }));
    dialog<GameBuySVIPDialog>()->dismiss();
    pump.frames(2);

    // Any other player is told that only the master may.
    room().updateRoomPlayers({{1, lobby_test::kNickname, lobby_test::kAccount, 0, 5, 0, 1, 0, 0},
                            {0, "Bob", 31, 1, 7, 0, 1, 0, 0}});
    // The new player list moves the local player to seat 1 and puts Bob into seat 0, so the local
    // player is no longer the master. The refusal now comes as a toast and not as an offer of
    // SVIP, although SVIP is still off: being master is asked first.
    manage = openManage(false);
    click(buttonTitled(manage, "game_menu_room_manage_room_modify_passwd"));
    EXPECT_TRUE(toastShows(Utils::getString("game_menu_room_manage_room_modify_with_mast")));
    EXPECT_NE(dialog<GameRoomManageDialog>(), nullptr) << "the dialog stays open";
    EXPECT_FALSE(manage->getNameInput()->isTouchEnabled()) << "the name is read-only";
    // The local player now has seat 1, so his head is the second one. His own card opens without
    // master rights.
    click(descendantsOf<GameUserHeaderImage>(manage)[1]);  // his own head
    ASSERT_TRUE(pumpUntil([&] { return dialog<GameUserInfoDialog>() != nullptr; }));
    EXPECT_FALSE(dialog<GameUserInfoDialog>()->getAsMaster());
}

class ObserveRoomTest : public RoomManageTest {
protected:
    GameRoomObserveManageDialog* openObserve() {
        return openDialog(GameRoomObserveManageDialog::create(&room()));
    }
    // Scripts the lobby's answer about what the account is still taking part in. Each number
    // becomes one entry with just its id filled in; two empty lists describe a player who is free
    // to join. The script replaces the one of the case before.
    void runningGames(std::vector<int> queues, std::vector<int> battles) {
        Tarnix::GlsRunningGames games;
        games.result = 0;
        for (int id : queues) {
            Tarnix::GlsQueueEntry entry;
            entry.regionId = id;
            games.queue.queues.push_back(entry);
        }
        for (int id : battles) {
            Tarnix::GlsMatchEntry entry;
            entry.arenaServerId = id;
            games.queue.matches.push_back(entry);
        }
        // Stored for the test account, so it answers the question the dialog sends for the
        // logged-in player.
        server.setRunningGames(lobby_test::kAccount, games);
    }
};

TEST_F(ObserveRoomTest, JoiningAsksAboutQueuesThenBattlesAndOtherwiseTakesASeat) {
    // The manager has to listen before the pad connects, or it would miss the event and count
    // none. Without a counted pad the dialog would first ask about playing by d-pad, which is the
    // subject of the next test.
    JoystickManager::getInstance()->startListening();
    cocos2d::Controller::triggerConnectEvent("observe pad", 12, "observe-pad");
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount(), 1);
    struct Case {
        const char* name;
        std::vector<int> queues;
        std::vector<int> battles;
        const char* question;  // null: straight to the seat
        const char* leaveButton;
    };
    // The first case has both kinds and expects the question about queues alone, so queues come
    // before battles. Two queues still lead to a single question.
    const Case cases[] = {
        {"queues and battles: the queues only", {3, 5}, {9}, "game_exit_queue_when_observe", "game_exit_queue_text"},
        {"battles", {}, {9}, "game_exit_battle_when_observe", "game_exit_battle_text"},
        {"neither", {}, {}, nullptr, nullptr},
    };
    // The lobby's log is not cleared between the cases, so the number to wait for grows with each
    // leave.
    size_t leaves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runningGames(c.queues, c.battles);
        // Commands of the case before must not be taken for a join made by this one.
        sceneKeys.clear();
        GameRoomObserveManageDialog* observe = openObserve();
        ASSERT_NE(observe, nullptr);
        click(buttonTitled(observe, "game_menu_join_observe_game"));
        EXPECT_TRUE(pumpUntil([&] { return dialog<GameRoomObserveManageDialog>() == nullptr; }));
        if (!c.question) {
            // The seat is requested after the lobby has answered that nothing is running, so the
            // command comes some frames after the click.
            EXPECT_TRUE(pumpUntil([&] { return !sceneKeys.empty(); }));
            EXPECT_EQ(sceneKeys, (std::vector<std::string>{"GAMESCENE_STANDARD_OBVERSE_TO_PLAYER"}));
            EXPECT_TRUE(messages().empty());
            continue;
        }
        ASSERT_TRUE(pumpUntil([&] { return messageSettled(); }));
        EXPECT_EQ(webapi_test::messageOf(messages().front()), Utils::getString(c.question));
        click(buttonTitled(messages().front(), c.leaveButton));
        // Leaving a battle is awaited under the same request name as leaving a queue.
        ASSERT_TRUE(server.waitForRequests("LeaveQueue", ++leaves, cocos2d::testing::kPatience));
        EXPECT_TRUE(sceneKeys.empty()) << "leaving does not go on to join";
        // The next case counts its messages from zero, so this question has to be gone before the
        // dialog opens again.
        pumpUntil([&] { return messages().empty(); });
    }
    // The pad list and the manager are shared by the whole process. Left in place, they would make
    // the next test find a pad where it needs none.
    cocos2d::Controller::removeAllControllers();
    JoystickManager::destroyInstance();
}

TEST_F(ObserveRoomTest, WithoutAGamepadTheJoinAsksFirst) {
    // Makes the condition of the test explicit instead of relying on the tests that ran before.
    cocos2d::Controller::removeAllControllers();
    // With nothing running, the check after "sure" has no question of its own and leads straight
    // to the seat.
    runningGames({}, {});
    GameRoomObserveManageDialog* observe = openObserve();
    ASSERT_NE(observe, nullptr);
    EXPECT_EQ(descendantsOf<GameUserHeaderImage>(observe).size(), 4u);
    click(buttonTitled(observe, "game_menu_join_observe_game"));
    ASSERT_TRUE(pumpUntil([&] { return messageSettled(); }));
    EXPECT_EQ(webapi_test::messageOf(messages().front()), Utils::getString("game_select_operator_mode_only_dpad"));
    click(buttonTitled(messages().front(), "common_cancel"));
    EXPECT_TRUE(pumpUntil([&] { return messages().empty() && dialog<GameRoomObserveManageDialog>() == nullptr; }));
    // The pad question comes first: after cancelling, the lobby has not even been asked about
    // running games.
    EXPECT_TRUE(server.requests("RequestRunningGame").empty());

    // Cancelling closed the dialog together with the question, so the second attempt starts from a
    // new one.
    observe = openObserve();
    click(buttonTitled(observe, "game_menu_join_observe_game"));
    ASSERT_TRUE(pumpUntil([&] { return messageSettled(); }));
    click(buttonTitled(messages().front(), "common_sure"));
    EXPECT_TRUE(pumpUntil([&] { return !sceneKeys.empty(); })) << "sure goes on to the running-games check";
    EXPECT_EQ(sceneKeys, (std::vector<std::string>{"GAMESCENE_STANDARD_OBVERSE_TO_PLAYER"}));
}

} // namespace
