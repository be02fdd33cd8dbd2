// Voice messages in the chat dialog, against the IM server of the local
// service and the test voice file service: holding the talk button (touch
// and gamepad) records, letting go uploads, recognises and sends; sliding
// away cancels; the refusals toast; a clicked voice message is fetched
// once, plays and animates its row. The voice engine runs on external
// devices: the test speaks into it and listens to what it plays.
#include "ChatTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "2d/CCLabel.h"
#include "account/BanTipDialog.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "chat/ChatMessageDialog.h"
#include "chat/ChatMessageListDialogItem.h"
#include "chat/VoiceFileService.h"
#include "core/CoreSettings.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "platform/CCFileUtils.h"
#include "ui/FocusManager.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"
#include "voice/GCloudVoice.h"
#include "voice/ToneShare.h"
#include "voice/VoiceFile.h"
#include "voice/VoiceFileTestServer.h"
#include "voice/VoiceMessages.h"

namespace {

using namespace chat_test;
using cocos2d::Vec2;
using gcloud_voice::GetVoiceEngine;
using zerva_test::VoiceFileTestServer;

// Samples going in are made at the record rate and samples coming out are measured at the decode
// rate. Swapping the two would shift every tone's apparent frequency and break the 440 and 660
// checks.
constexpr int kRecordRate = gcloud_voice::voice_file::kRecordRate;
constexpr int kPlayRate = gcloud_voice::voice_file::kDecodeRate;
constexpr int kPadDevice = 3;

// A sine peaking at 8000, about a quarter of the 16-bit range, so it cannot clip. The sample count
// is seconds times rate, cut down to a whole number.
std::vector<std::int16_t> tone(double frequency, double seconds, int rate) {
    std::vector<std::int16_t> samples(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / rate));
    }
    return samples;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string rather
// than an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Two separate times run through these cases: `pump` drives frames and scheduled actions, while
// `now` is the clock the dialog times a press by. Moving one leaves the other alone, so a case
// sets how long a press lasted by adding to `now` between press and release, without waiting.
class ChatVoice : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the voice setup would run on a half-built fixture.
        if (HasFatalFailure()) return;
        // The folder is made for each case because one of them deletes it while recording.
        cocos2d::FileUtils::getInstance()->createDirectory(NodeUtils::getVoicePath());
        gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
        // With external devices the engine gets its microphone samples from speak() and hands its
        // playback to listen().
        engine->setAudioDevices(gcloud_voice::AudioDevices::External);
        engine->SetAppInfo("chat-test", "chat-test-key", "open-id");
        engine->Init();
        engine->setVoiceFileFolder(NodeUtils::getVoicePath());
        // The service's voice file store, as the launch installs it.
        CoreSettings::setVoiceFileService(service.voiceFilesUrl());
        // The install takes no address of its own, so the setting above has to be in place first.
        VoiceFileService::installFromSettings();
        // Keeps the order of the game sound switches: false when a press silences the game, true
        // when the sound comes back. Events with another key or without a bool payload are passed
        // over.
        auto* listener = cocos2d::EventListenerCustom::create("GAMELAYER_EVENTCUSCOMNAME", [this](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            if (!data || data->key != "GAME_SCENE_GAME_AUDIO") return;
            if (bool* on = data->payload<bool>()) gameAudio.push_back(*on);
        });
        // A fixed priority must not be 0, which cocos2d-x keeps for listeners tied to the scene
        // graph. Such a listener belongs to no node, so nothing removes it by itself.
        cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        gameAudioListener = listener;
    }
    void TearDown() override {
        // Null when SetUp stopped early, since gtest still runs TearDown then. The listener's
        // lambda holds `this`, so it must leave the dispatcher before the fixture is destroyed.
        if (gameAudioListener) {
            cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(gameAudioListener);
        }
        // The gamepad a case connected goes with it.
        cocos2d::Controller::removeAllControllers();
        gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
        engine->StopRecording();
        engine->StopPlayFile();
        engine->setVoiceFileTransfer(nullptr);
        CoreSettings::setVoiceFileService("");
        ChatFixture::TearDown();
        // Outcomes of transfers cut short go nowhere.
        engine->SetNotify(nullptr);
        // The receiver is cleared before this poll, so results still waiting are drained here and
        // cannot reach a dialog of this case or turn up in the next one.
        engine->Poll();
    }

    // The conversation with the friend, its input bar in voice mode, the
    // recordings' clock at `now` (milliseconds).
    ChatMessageDialog* openVoiceInput() {
        signIn(kDemoPlayer, kDemoToken);
        cacheUser(serviceUser(kFriend));
        ChatMessageDialog* dialog = showDialog(ChatMessageDialog::create(nullptr, serviceUser(kFriend)));
        if (!dialog) return nullptr;
        // The lambda reads `now` at each call, so a later change in the test shows at once.
        dialog->setClock([this] { return now; });
        webapi_test::touchCentre(pump, dialog->getVoiceModeButton());
        EXPECT_TRUE(dialog->getHoldToTalkButton()->isVisible());
        return dialog;
    }
    // The centre is taken in world coordinates, which is what the injected touches are given in.
    static Vec2 centreOf(cocos2d::Node* node) {
        const WorldFrame frame = NodeUtils::getWorldFrame(node);
        return Vec2(frame.centerX, frame.centerY);
    }
    // A finger on the talk button, seen by the next frame.
    void press(cocos2d::ui::Button* talk) {
        cocos2d::InputInjector::getInstance()->touchBegan(0, centreOf(talk));
        pump.frames(1);
    }
    static float topOf(cocos2d::Node* node) { return NodeUtils::getWorldFrame(node).top; }
    // Pushes all the samples at once and does not move `now`. The length a message shows therefore
    // comes from the clock and not from the amount spoken.
    void speak(double seconds) {
        const std::vector<std::int16_t> samples = tone(440, seconds, kRecordRate);
        GetVoiceEngine()->messages().pushCaptured(samples.data(), static_cast<int>(samples.size()));
    }
    // Waits until the engine's answers have gone through and the shade is down.
    bool settled(ChatMessageDialog* dialog) {
        // A shade that was never created counts as down. Pump a frame after the release first:
        // asked too early, this is true before the sending has even begun.
        return pumpUntil([dialog] { return !dialog->getSendingShade() || !dialog->getSendingShade()->isVisible(); });
    }
    // Goes through everything the peer has received so far, in that order, so back() is the newest
    // voice record. Texts that do not parse or are of another type are skipped.
    std::vector<ptc::chat_message_entity> peerVoices() {
        std::vector<ptc::chat_message_entity> voices;
        for (const std::string& text : peerReceived()) {
            ptc::chat_message_entity record;
            if (record.parse(text) && record.type() == "Voice") voices.push_back(record);
        }
        return voices;
    }
    // Null for an empty list. The row belongs to the dialog, so a case that outlives the dialog
    // has to retain it.
    static ChatMessageListDialogItem* lastRow(ChatMessageDialog* dialog) {
        std::vector<ChatMessageListDialogItem*> all = rows(dialog);
        return all.empty() ? nullptr : all.back();
    }
    // The friend sends a voice message of that file id.
    void peerSendsVoice(const std::string& fileId, int seconds) {
        ptc::chat_message_entity record;
        record.set_from(kFriend);
        record.set_to(kDemoPlayer);
        record.set_type("Voice");
        record.set_uuid(fileId);
        record.set_duration(seconds);
        record.set_text("听到了吗");
        // This goes out over the peer's own connection, so connectPeer() has to come first. The
        // row then arrives through the server, and callers wait for it.
        peer.sendText(std::to_string(kDemoPlayer), record.toJsonString(), nullptr);
    }
    // A voice file of the tone on the service under that id.
    void storeTone(const std::string& fileId, double frequency, double seconds) {
        const std::string path = NodeUtils::getVoicePath() + "made-" + fileId;
        // A failed assertion here ends only this helper; the calling test goes on.
        ASSERT_TRUE(gcloud_voice::voice_file::write(path, tone(frequency, seconds, kRecordRate)));
        voiceFiles.store(fileId, readFile(path));
        // Once its bytes are with the service the scratch file goes, so the voice folder is left
        // without a copy and a row has to fetch the file.
        cocos2d::FileUtils::getInstance()->removeFile(path);
    }
    static std::string heardMark(const std::string& fileId) {
        return UserProfile::getInstance()->getStringForKey("Chat_Message_voice_read_status_" + fileId);
    }
    // What the engine plays next, `seconds` of it.
    static std::vector<std::int16_t> listen(double seconds) {
        // Pulling the samples is what moves playback on, so calls follow one another: after
        // listen(0.4) on a half-second file, listen(0.5) runs past its end.
        std::vector<std::int16_t> played(static_cast<size_t>(seconds * kPlayRate));
        GetVoiceEngine()->messages().pullPlayback(played.data(), static_cast<int>(played.size()));
        return played;
    }
    static void clearToasts() {
        // Both the manager and the toasts already in the scene go, so that the toast of an earlier
        // case is not taken for an answer to the next.
        ToastManager::destroyInstance();
        for (Toast* toast : descendantsOf<Toast>(cocos2d::Director::getInstance()->getRunningScene())) {
            toast->removeFromParent();
        }
    }
    static void pad(int key, bool down) {
        // The device number has to be the one given when the pad was connected.
        cocos2d::Controller::triggerButtonEvent("pad", kPadDevice, static_cast<cocos2d::Controller::Key>(key), down, "");
    }

    // Binding to a member of the base is sound here, because the base is constructed before this
    // class's members are initialised.
    VoiceFileTestServer& voiceFiles = service.voiceFiles();
    // The starting value carries no meaning; only the difference between press and release counts.
    int64_t now = 1000000;  // milliseconds
    std::vector<bool> gameAudio;
    cocos2d::EventListener* gameAudioListener = nullptr;
};

TEST_F(ChatVoice, HeldTwoSecondsTheRecordingIsRecognisedSentAndTheFriendsOneFetchedOnceAndPlayed) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    // Later counts are compared with this one, so rows the conversation already had do not matter.
    const size_t before = rows(dialog).size();

    // The file name uses the real time in seconds, not `now`. The second may tick over during the
    // press, so the time is read on both sides and either value is accepted.
    const int pressedFrom = Utils::getTime();
    press(talk);
    const int pressedTo = Utils::getTime();
    ASSERT_TRUE(dialog->isRecording());
    EXPECT_EQ(talk->getTitleText(), Utils::getString("loosen_send_voice_tips"));
    ASSERT_NE(dialog->getVoiceStatusLayout(), nullptr);
    EXPECT_TRUE(dialog->getVoiceStatusLayout()->isVisible());
    EXPECT_EQ(dialog->getVoiceStatusLayout()->getContentSize(), cocos2d::Size(500, 500));
    EXPECT_EQ(dialog->getVoiceTipText()->getString(), Utils::getString("chat_voice_cancel_tips1"));
    // The recording's file is named by its start second, never by a file id.
    const std::string recording = dialog->getRecordPath();
    // rfind with position 0 looks only at the start of the string, so this checks that the path
    // begins with the voice folder.
    ASSERT_EQ(recording.rfind(NodeUtils::getVoicePath(), 0), 0u);
    // atoi stops at the first character that is not a digit, so whatever follows the number in the
    // name is ignored.
    const int named = std::atoi(recording.c_str() + NodeUtils::getVoicePath().size());
    EXPECT_TRUE(named >= pressedFrom && named <= pressedTo) << recording;
    EXPECT_EQ(gameAudio, std::vector<bool>{false});
    // The level bars fill one by one every 0.3 seconds.
    pump.advance(0.65);
    // Of the ticks at 0.3, 0.6 and 0.9 seconds only the first two fall within the 0.65 just
    // pumped, hence two bars.
    int lit = 0;
    for (cocos2d::Node* bar : dialog->getVoiceLevelLayout()->getChildren()) lit += bar->isVisible() ? 1 : 0;
    EXPECT_EQ(lit, 2);

    speak(2.0);
    // The clock moves by 2000 ms, which makes the message two seconds long.
    now += 2000;
    cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
    pump.frames(1);
    EXPECT_FALSE(dialog->isRecording());
    EXPECT_FALSE(dialog->getVoiceStatusLayout()->isVisible());
    EXPECT_EQ(talk->getTitleText(), Utils::getString("press_hold_voice_tips"));
    EXPECT_EQ(gameAudio, (std::vector<bool>{false, true}));
    // The shade must be seen up before settled() is asked, since a missing shade would satisfy
    // that at once.
    ASSERT_NE(dialog->getSendingShade(), nullptr);
    EXPECT_TRUE(dialog->getSendingShade()->isVisible());

    ASSERT_TRUE(settled(dialog));
    ASSERT_EQ(rows(dialog).size(), before + 1);
    const std::string fileId = voiceFiles.lastFileId();
    ASSERT_FALSE(fileId.empty());
    EXPECT_EQ(voiceFiles.lastLanguage(), "0");
    ChatMessageListDialogItem* own = lastRow(dialog);
    EXPECT_EQ(own->getMessage().type(), "Voice");
    EXPECT_EQ(own->getMessage().uuid(), fileId);
    EXPECT_EQ(own->getMessage().duration(), 2);
    EXPECT_EQ(own->getMessage().text(), "你好");
    EXPECT_FLOAT_EQ(own->getOwnBubble()->getContentSize().width, 263);
    ASSERT_NE(own->getDivider(), nullptr);
    EXPECT_TRUE(own->getDivider()->isVisible());
    // In cocos2d y grows upwards, so the larger value puts the divider above the recognised text.
    EXPECT_GT(own->getDivider()->getPositionY(), own->getSecondLabel()->getPositionY());

    // The friend gets exactly the voice record.
    ASSERT_TRUE(pumpUntil([&] { return !peerVoices().empty(); }));
    const ptc::chat_message_entity arrived = peerVoices().back();
    EXPECT_EQ(arrived.from(), kDemoPlayer);
    EXPECT_EQ(arrived.to(), kFriend);
    EXPECT_EQ(arrived.uuid(), fileId);
    EXPECT_EQ(arrived.duration(), 2);
    EXPECT_EQ(arrived.text(), "你好");
    // The record as the friend receives it carries -1 here, whereas the row of an incoming message
    // below reads 0.
    EXPECT_EQ(arrived.isSelf(), -1);

    // The uploaded file holds what was spoken.
    const std::string copy = NodeUtils::getVoicePath() + "uploaded";
    {
        // The enclosing block ends the stream's life, so the bytes are flushed and the file closed
        // before it is read back.
        std::ofstream out(copy, std::ios::binary);
        out << voiceFiles.stored(fileId);
    }
    std::vector<std::int16_t> decoded;
    ASSERT_TRUE(gcloud_voice::voice_file::read(copy, &decoded));
    // The sound has been through encoding and decoding, so the share of the tone is measured
    // instead of comparing samples one by one.
    EXPECT_GT(voice_test::toneShare(decoded, 440, kPlayRate), 0.5);

    // The friend answers with a voice message of that file: its row shows
    // the red dot until it is clicked.
    peerSendsVoice(fileId, 2);
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == before + 2; }));
    ChatMessageListDialogItem* heard = lastRow(dialog);
    EXPECT_EQ(heard->getMessage().isSelf(), 0);
    EXPECT_TRUE(heard->getVoiceRedDot()->isVisible());
    webapi_test::touchCentre(pump, heard);
    // The dot and the mark change with the click itself, before the file has been fetched.
    EXPECT_FALSE(heard->getVoiceRedDot()->isVisible());
    EXPECT_EQ(heardMark(fileId), "1");
    ASSERT_TRUE(pumpUntil([&] { return GetVoiceEngine()->messages().isPlaying(); }));
    // One download, although this very dialog uploaded the file: the recording was named by its
    // start second, so nothing was found locally under the file id.
    EXPECT_EQ(voiceFiles.downloads(), 1);
    pump.frames(1);
    EXPECT_TRUE(heard->isVoicePlaying());
    EXPECT_TRUE(heard->getPeerPlayingNode()->isVisible());
    EXPECT_FALSE(heard->getVoiceIcon()->isVisible());
    EXPECT_GT(voice_test::toneShare(listen(1.0), 440, kPlayRate), 0.5);
    EXPECT_TRUE(cocos2d::FileUtils::getInstance()->isFileExist(ChatMessageListDialogItem::localVoicePath(fileId)));

    // The heard mark is kept with the profile.
    UserProfile::destroyInstance();
    // Asking again builds a new profile object, so the mark can only come from what was stored.
    EXPECT_EQ(heardMark(fileId), "1");

    // A second click plays the local copy at once, without a request.
    GetVoiceEngine()->StopPlayFile();
    webapi_test::touchCentre(pump, heard);
    // There is no waiting here on purpose: a playback that needed the service would not have
    // started yet.
    EXPECT_TRUE(GetVoiceEngine()->messages().isPlaying());
    EXPECT_TRUE(heard->isVoicePlaying());
    EXPECT_EQ(voiceFiles.downloads(), 1);
    // The animation lasts the message's length.
    pump.advance(2.1);
    // Nothing was pulled from the engine since the second click, so no end of playback can have
    // stopped the row. 2.1 seconds is simply past the message's two.
    EXPECT_FALSE(heard->isVoicePlaying());
    EXPECT_TRUE(heard->getVoiceIcon()->isVisible());
}

TEST_F(ChatVoice, SlidingFarAboveAndLettingGoThereCancelsAnyOtherReleaseSends) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    // The cancel line lies kCancelRise above the button's top edge. The points below are 30 over
    // that line, 20 under it, and 40 to the right of the button at its own height.
    const float top = topOf(talk);
    const Vec2 centre = centreOf(talk);
    const Vec2 farAbove(centre.x, top + ChatMessageDialog::kCancelRise + 30);
    const Vec2 justAbove(centre.x, top + ChatMessageDialog::kCancelRise - 20);
    const Vec2 outsideBeside(NodeUtils::getWorldFrame(talk).right + 40, centre.y);
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        bool sent;
    };
    // The cases share one dialog and the counts add up: the first leaves both as they were, the
    // other three raise uploads to 3 and the rows by 3.
    const Case cases[] = {
        {"far above, let go there", {farAbove}, farAbove, false},
        {"far above, then back under the line, let go beside the button", {farAbove, outsideBeside}, outsideBeside, true},
        {"just under the line, let go there", {justAbove}, justAbove, true},
        {"far above, then back over the button", {farAbove, centre}, centre, true},
    };
    size_t shown = rows(dialog).size();
    int uploads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the pair checked below belongs to this press alone.
        gameAudio.clear();
        cocos2d::InputInjector::getInstance()->touchBegan(0, centre);
        pump.frames(1);
        ASSERT_TRUE(dialog->isRecording());
        for (const Vec2& at : c.moves) {
            cocos2d::InputInjector::getInstance()->touchMoved(0, at);
            pump.frames(1);
        }
        // Only the last position decides. In the second case the finger was over the line and came
        // back, so the cancel is disarmed again although it was armed a frame earlier.
        const bool armed = c.moves.back().y > top + ChatMessageDialog::kCancelRise;
        EXPECT_EQ(dialog->isVoiceCancelArmed(), armed);
        EXPECT_EQ(dialog->getVoiceCancelIcon()->isVisible(), armed);
        EXPECT_EQ(dialog->getVoiceStatusIcon()->isVisible(), !armed);
        EXPECT_EQ(dialog->getVoiceTipText()->getString(),
                  Utils::getString(armed ? "chat_voice_cancel_tips2" : "chat_voice_cancel_tips1"));
        speak(1.0);
        now += 1000;
        cocos2d::InputInjector::getInstance()->touchEnded(0, c.release);
        pump.frames(1);
        EXPECT_FALSE(dialog->isRecording());
        // A cancelled recording gives the game its sound back just as a sent one does.
        EXPECT_EQ(gameAudio, (std::vector<bool>{false, true}));
        ASSERT_TRUE(settled(dialog));
        if (c.sent) {
            ++uploads;
            ++shown;
        }
        EXPECT_EQ(voiceFiles.uploads(), uploads);
        EXPECT_EQ(rows(dialog).size(), shown);
    }
}

TEST_F(ChatVoice, TheGamepadsAHoldsToTalkAndBCancelsWithoutTouchingTheGamesSound) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::Controller::triggerConnectEvent("pad", kPadDevice, "fp");
    // The A button acts on the focused widget, so without this the pad would not reach the talk
    // button.
    FocusManager::setFocus(dialog->getHoldToTalkButton());
    pump.frames(1);
    const size_t before = rows(dialog).size();

    pad(cocos2d::Controller::BUTTON_A, true);
    pump.frames(1);
    ASSERT_TRUE(dialog->isRecording());
    speak(1.0);
    now += 1000;
    pad(cocos2d::Controller::BUTTON_A, false);
    pump.frames(1);
    EXPECT_FALSE(dialog->isRecording());
    ASSERT_TRUE(settled(dialog));
    ASSERT_EQ(rows(dialog).size(), before + 1);
    EXPECT_EQ(lastRow(dialog)->getMessage().duration(), 1);

    pad(cocos2d::Controller::BUTTON_A, true);
    pump.frames(1);
    ASSERT_TRUE(dialog->isRecording());
    // Three seconds is long enough to be sent, so it is B that stops this recording and not the
    // refusal of short presses.
    now += 3000;
    pad(cocos2d::Controller::BUTTON_B, true);
    pump.frames(1);
    EXPECT_FALSE(dialog->isRecording());
    EXPECT_FALSE(dialog->getVoiceStatusLayout()->isVisible());
    // B while recording is the recording's: the dialog stays, also after
    // B's release.
    pad(cocos2d::Controller::BUTTON_B, false);
    pad(cocos2d::Controller::BUTTON_A, false);
    pump.frames(2);
    EXPECT_TRUE(dialog->isRunning());
    // The one upload is from the first recording. Neither B nor the release of A after it has sent
    // the second.
    EXPECT_EQ(voiceFiles.uploads(), 1);
    EXPECT_EQ(rows(dialog).size(), before + 1);
    // Holding by gamepad posts no sound switch at all, unlike holding by touch, which posts false
    // and then true.
    EXPECT_TRUE(gameAudio.empty());
}

TEST_F(ChatVoice, HeldPastFiftyNineSecondsItIsSentAtTheLimitAndTheLateReleaseOnlyResetsTheButton) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    const size_t before = rows(dialog).size();
    press(talk);
    ASSERT_TRUE(dialog->isRecording());
    // Only three seconds are spoken, yet the message will carry the full limit, as its length is
    // taken from the clock.
    speak(3.0);
    // Both times have to pass the limit. The pump runs 58.5 and then 0.6 seconds, 59.1 together,
    // while `now` first gains 58000 ms and then 1000 more. At 58 seconds the recording must still
    // be running.
    pump.advance(58.5);
    now += 58000;
    EXPECT_TRUE(dialog->isRecording());
    now += 1000;
    pump.advance(0.6);
    EXPECT_FALSE(dialog->isRecording());
    EXPECT_FALSE(dialog->getVoiceStatusLayout()->isVisible());
    ASSERT_TRUE(settled(dialog));
    ASSERT_EQ(rows(dialog).size(), before + 1);
    EXPECT_EQ(lastRow(dialog)->getMessage().duration(), ChatMessageDialog::kRecordLimitSeconds);

    // Drops the switches posted up to the limit, so the single true checked below comes from the
    // late release.
    gameAudio.clear();
    cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
    pump.frames(2);
    EXPECT_EQ(talk->getTitleText(), Utils::getString("press_hold_voice_tips"));
    EXPECT_EQ(gameAudio, std::vector<bool>{true});
    EXPECT_EQ(voiceFiles.uploads(), 1);
    EXPECT_EQ(rows(dialog).size(), before + 1);
}

TEST_F(ChatVoice, EachRefusalShowsItsToastAndLowersTheShade) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    using Refusal = VoiceFileTestServer::Refusal;
    struct Case {
        const char* name;
        // Runs ahead of clearing the toasts and of the press, so it can set up the engine, the
        // folder or the service for this case.
        std::function<void()> before;  // before the press
        std::function<void()> during;  // while recording
        int seconds;
        const char* toast;  // "" for none
        bool sent;
        const char* text;  // of the sent message
    };
    const std::string folder = NodeUtils::getVoicePath();
    // Recorded straight through the engine and not the dialog, so that the dialog's own start is
    // turned down.
    const std::string otherRecording = folder + "held-elsewhere";
    // The order matters, because each case starts from what the last one left. The third stops the
    // recording the second began and deletes the folder, the fourth makes the folder again, and a
    // refusal of uploads stays in force until another value replaces it. Moving a case means
    // moving its set-up too.
    const Case cases[] = {
        {"a press within one second", [] {}, [] {}, 0, "chat_voice_msg_to_short_tips", false, ""},
        {"the engine already records",
         [&] { ASSERT_EQ(GetVoiceEngine()->StartRecording(otherRecording.c_str()), 0); }, [] {}, 1,
         "chat_record_fail_tips", false, ""},
        {"the recording cannot be written",
         [&] { GetVoiceEngine()->StopRecording(); },
         [&] { cocos2d::FileUtils::getInstance()->removeDirectory(folder); }, 1, "chat_record_fail_tips", false, ""},
        {"the service refuses the upload",
         [&] {
             cocos2d::FileUtils::getInstance()->createDirectory(folder);
             voiceFiles.refuseUploads(Refusal::Status);
         },
         [] {}, 2, "chat_voice_upload_fail_tips", false, ""},
        {"the service answers the upload with a refusal", [&] { voiceFiles.refuseUploads(Refusal::Answer); }, [] {}, 2,
         "chat_voice_upload_fail_tips", false, ""},
        {"the service cannot recognise it",
         [&] {
             // Uploads have to work again, otherwise the recording would fail before recognition
             // is reached.
             voiceFiles.refuseUploads(Refusal::None);
             // Failed recognition does not hold the message back: it is sent without text and no
             // toast appears.
             voiceFiles.refuseRecognition(Refusal::Answer);
         },
         [] {}, 2, "", true, ""},
    };
    size_t shown = rows(dialog).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        clearToasts();
        pump.frames(1);
        press(talk);
        c.during();
        // A full second is spoken in every case, even the one with 0 seconds held. That one is
        // refused by the clock, not for lack of sound.
        speak(1.0);
        now += c.seconds * 1000;
        cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
        pump.frames(1);
        ASSERT_TRUE(settled(dialog));
        EXPECT_FALSE(dialog->isRecording());
        if (c.sent) ++shown;
        ASSERT_EQ(rows(dialog).size(), shown);
        if (c.sent) {
            EXPECT_EQ(lastRow(dialog)->getMessage().text(), c.text);
        }
        // A case without a toast expects none to be showing; its empty key is not looked up as a
        // string.
        EXPECT_EQ(toastText(), std::string(c.toast).empty() ? std::string() : Utils::getString(c.toast));
    }
}

// The microphone gave nothing before the release (a press too quick for its
// first samples, a device that stays silent): no file, no upload, no
// message, only the refusal; then a spoken recording goes as ever.
TEST_F(ChatVoice, AReleaseBeforeTheMicrophonesFirstSamplesSendsNothing) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    struct Case {
        const char* name;
        int seconds;
        const char* toast;
    };
    // Neither case has any samples, so the toast depends on the time held: a press under a second
    // is called too short first, and only the longer one reports a failed recording.
    const Case cases[] = {
        {"within one second", 0, "chat_voice_msg_to_short_tips"},
        {"held two seconds", 2, "chat_record_fail_tips"},
    };
    const size_t shown = rows(dialog).size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        press(talk);
        ASSERT_TRUE(dialog->isRecording());
        // Taken while the recording runs, to look for that same file after the release.
        const std::string path = dialog->getRecordPath();
        now += c.seconds * 1000;
        cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
        pump.frames(1);
        ASSERT_TRUE(settled(dialog));
        EXPECT_FALSE(dialog->isRecording());
        // The engine itself must have stopped as well. If it were still recording, the next press
        // would be refused.
        EXPECT_FALSE(GetVoiceEngine()->messages().isRecording());
        EXPECT_EQ(toastText(), Utils::getString(c.toast));
        EXPECT_FALSE(cocos2d::FileUtils::getInstance()->isFileExist(path));
        EXPECT_EQ(voiceFiles.uploads(), 0);
        EXPECT_EQ(rows(dialog).size(), shown);
    }

    press(talk);
    speak(1.0);
    now += 1000;
    cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
    pump.frames(1);
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(voiceFiles.uploads(), 1);
    EXPECT_EQ(rows(dialog).size(), shown + 1);
}

// The press is timed on a steady clock in milliseconds: where the seconds
// of the clock fall does not matter, only how long the finger stayed.
TEST_F(ChatVoice, APressIsTimedInMillisecondsWhicheverSecondsItCrosses) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    struct Case {
        const char* name;
        int64_t pressedAt;  // the clock at the press, milliseconds
        int64_t heldMs;
        int sentSeconds;  // 0: refused as too short
    };
    // The time held is rounded to the nearest second, but anything under 1000 ms is refused before
    // that. From 2000995, 10 ms leads to 2001005: the second changes, yet the press is too short.
    // 999 is refused although it would round to 1, 1499 gives 1, 1500 gives 2 and 2400 gives 2.
    const Case cases[] = {
        {"a few milliseconds across a second's edge", 2000995, 10, 0},
        {"just under a second, across an edge", 3000500, 999, 0},
        {"one second", 4000000, 1000, 1},
        {"just under a second and a half", 5000700, 1499, 1},
        {"a second and a half", 6000000, 1500, 2},
        {"two seconds and a bit, inside one edge", 7000001, 2400, 2},
    };
    size_t shown = rows(dialog).size();
    int uploads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        // Each case starts later than the one before ended, so the clock never runs backwards.
        now = c.pressedAt;
        press(talk);
        ASSERT_TRUE(dialog->isRecording());
        speak(1.0);
        now += c.heldMs;
        cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
        pump.frames(1);
        ASSERT_TRUE(settled(dialog));
        EXPECT_FALSE(dialog->isRecording());
        if (c.sentSeconds == 0) {
            EXPECT_EQ(toastText(), Utils::getString("chat_voice_msg_to_short_tips"));
            EXPECT_EQ(voiceFiles.uploads(), uploads);
            EXPECT_EQ(rows(dialog).size(), shown);
            continue;
        }
        // The counter goes up within the check, which gtest evaluates once. Refused presses leave
        // through the `continue` above and do not count.
        EXPECT_EQ(voiceFiles.uploads(), ++uploads);
        ASSERT_EQ(rows(dialog).size(), ++shown);
        EXPECT_EQ(lastRow(dialog)->getMessage().duration(), c.sentSeconds);
    }
}

// What a press leaves in the voice folder: nothing, whether its recording
// was sent, too short, thrown away or refused by the service. Only copies
// downloaded to play stay there.
TEST_F(ChatVoice, ARecordingsFileGoesOnceItIsSentOrRefused) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    const Vec2 farAbove(centreOf(talk).x, topOf(talk) + ChatMessageDialog::kCancelRise + 30);
    using Refusal = VoiceFileTestServer::Refusal;
    struct Case {
        const char* name;
        std::function<void()> before;  // before the press
        int64_t heldMs;
        bool slideAway;  // let go far above the button
        bool sent;
    };
    // Two of the five are sent, the first and the last. The last one lifts the refusal of uploads
    // set by the case before it, so that the recording gets as far as recognition.
    const Case cases[] = {
        {"sent", [] {}, 2000, false, true},
        {"too short", [] {}, 400, false, false},
        {"thrown away by sliding off", [] {}, 2000, true, false},
        {"the service refuses the upload", [&] { voiceFiles.refuseUploads(Refusal::Status); }, 2000, false, false},
        {"the service cannot recognise it",
         [&] {
             voiceFiles.refuseUploads(Refusal::None);
             voiceFiles.refuseRecognition(Refusal::Answer);
         },
         2000, false, true},
    };
    const size_t before = rows(dialog).size();
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        press(talk);
        ASSERT_TRUE(dialog->isRecording());
        const std::string recording = dialog->getRecordPath();
        speak(1.0);
        now += c.heldMs;
        if (c.slideAway) {
            cocos2d::InputInjector::getInstance()->touchMoved(0, farAbove);
            // The move gets a frame of its own, so the cancel is armed before the finger lifts.
            pump.frames(1);
            cocos2d::InputInjector::getInstance()->touchEnded(0, farAbove);
        } else {
            cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
        }
        pump.frames(1);
        ASSERT_TRUE(settled(dialog));
        if (c.sent) ++sent;
        ASSERT_EQ(rows(dialog).size(), before + sent);
        // Looked at only after settling, because the upload reads from this file until then.
        EXPECT_FALSE(cocos2d::FileUtils::getInstance()->isFileExist(recording)) << recording;
    }
    std::string left;
    // The loop above looks only for the recording's own name; listing the folder also finds
    // anything written under another. No message is played in this test, so no downloaded copy
    // belongs here.
    for (const auto& entry : std::filesystem::directory_iterator(NodeUtils::getVoicePath())) {
        left += " " + entry.path().filename().string();
    }
    EXPECT_EQ(left, "") << "left in the voice folder";
}

TEST_F(ChatVoice, ABannedUserSeesTheNoticeAndNothingIsRecordedWhileTheGameIsQuiet) {
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    // This flag is shared by the whole program and TearDown does not reset it, so the last line
    // does. Only EXPECTs stand in between, so a failed check cannot skip the reset.
    MyUser::setForbiddenSpeak(1);
    cocos2d::ui::Button* talk = dialog->getHoldToTalkButton();
    press(talk);
    EXPECT_FALSE(dialog->isRecording());
    EXPECT_FALSE(GetVoiceEngine()->messages().isRecording());
    EXPECT_FALSE(descendantsOf<BanTipDialog>(cocos2d::Director::getInstance()->getRunningScene()).empty());
    // The press silences the game even though the ban stops the recording, so the release has to
    // bring the sound back.
    EXPECT_EQ(gameAudio, std::vector<bool>{false});
    // Held well over a second, so nothing being sent is due to the ban and not to a short press.
    now += 2000;
    cocos2d::InputInjector::getInstance()->touchEnded(0, centreOf(talk));
    pump.frames(2);
    EXPECT_EQ(gameAudio, (std::vector<bool>{false, true}));
    EXPECT_EQ(voiceFiles.uploads(), 0);
    MyUser::setForbiddenSpeak(0);
}

TEST_F(ChatVoice, AnotherFilesReportEndsARowsAnimationAndClosingTheDialogStopsEverything) {
    connectPeer(kFriend);
    storeTone("voice-a", 440, 1.0);
    storeTone("voice-b", 660, 0.5);
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    const size_t before = rows(dialog).size();
    // The messages claim five seconds while the files last 1.0 and 0.5, so no animation runs out
    // on its own during this test. The first row is awaited before the second message is sent,
    // which fixes their order.
    peerSendsVoice("voice-a", 5);
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == before + 1; }));
    peerSendsVoice("voice-b", 5);
    ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == before + 2; }));
    // The references keep both rows alive, so they can still be asked after the dialog that owns
    // them is dismissed.
    cocos2d::RefPtr<ChatMessageListDialogItem> a(rows(dialog)[before]);
    cocos2d::RefPtr<ChatMessageListDialogItem> b(rows(dialog)[before + 1]);

    webapi_test::touchCentre(pump, a.get());
    ASSERT_TRUE(pumpUntil([&] { return a->isVoicePlaying(); }));
    webapi_test::touchCentre(pump, b.get());
    ASSERT_TRUE(pumpUntil([&] { return b->isVoicePlaying(); }));
    // A's sound stopped at B's click; its animation waits for a report.
    EXPECT_TRUE(a->isVoicePlaying());
    EXPECT_GT(voice_test::toneShare(listen(0.4), 660, kPlayRate), 0.5);
    // B plays to its end: its report ends A's animation, not its own.
    listen(0.5);
    // Of B's half second 0.4 was heard before, so the last pull ran past its end and the engine
    // has something to report.
    ASSERT_TRUE(pumpUntil([&] { return !a->isVoicePlaying(); }));
    EXPECT_TRUE(b->isVoicePlaying());

    // A again, from its local copy, then the dialog goes.
    webapi_test::touchCentre(pump, a.get());
    EXPECT_TRUE(a->isVoicePlaying());
    // One download for each file; the second click on A added none.
    EXPECT_EQ(voiceFiles.downloads(), 2);
    dialog->dismiss();
    pump.frames(2);
    EXPECT_FALSE(GetVoiceEngine()->messages().isPlaying());
    EXPECT_FALSE(a->isVoicePlaying());
    EXPECT_FALSE(b->isVoicePlaying());
    // The cast gives the address of the dialog's notify part, which is the form in which the
    // engine holds its receiver.
    EXPECT_NE(GetVoiceEngine()->GetNotify(), static_cast<gcloud_voice::IGCloudVoiceNotify*>(dialog));
}

TEST_F(ChatVoice, AMessageWithoutFileIdOrWhoseDownloadFailsIsStillMarkedHeard) {
    connectPeer(kFriend);
    ChatMessageDialog* dialog = openVoiceInput();
    ASSERT_NE(dialog, nullptr);
    const size_t before = rows(dialog).size();
    struct Case {
        const char* name;
        std::string fileId;
        const char* toast;
    };
    const Case cases[] = {
        {"no file id", "", "chat_voice_uuid_empty_tips"},
        {"unknown to the service", "voice-gone", "chat_voice_down_fail_tips2"},
    };
    size_t shown = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peerSendsVoice(c.fileId, 3);
        ASSERT_TRUE(pumpUntil([&] { return rows(dialog).size() == shown + 1; }));
        ++shown;
        ChatMessageListDialogItem* row = lastRow(dialog);
        clearToasts();
        webapi_test::touchCentre(pump, row);
        // The download fails only after the service has answered, so the toast is awaited. With
        // this the mark and the row are checked after the failure and not before it.
        ASSERT_TRUE(pumpUntil([&] { return toastText() == Utils::getString(c.toast); }));
        EXPECT_EQ(heardMark(c.fileId), "1");
        EXPECT_FALSE(row->getVoiceRedDot()->isVisible());
        // Although the message now counts as heard, the row must not animate, as there is nothing
        // to play.
        EXPECT_FALSE(row->isVoicePlaying());
    }
}

}  // namespace
