// Voice messages in the chat dialog: hold to talk, the recording overlay,
// the sending shade, and the voice engine's outcomes of uploads,
// recognition, downloads and playback.
#include <glog/logging.h>

#include <algorithm>
#include <cstdint>

#include "base/CCDirector.h"
#include "base/CCEventController.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCScheduler.h"
#include "chat/ChatMessageDialog.h"
#include "core/GTimer.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "platform/CCFileUtils.h"
#include "ui/FocusManager.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using gcloud_voice::GCloudVoiceCompleteCode;
using gcloud_voice::GetVoiceEngine;

namespace {

constexpr int kPadA = 1004;
constexpr int kPadB = 1005;
// The timeouts are in milliseconds: ten seconds for the key, one minute for an upload and ten
// minutes for recognition.
constexpr int kMessageKeyTimeoutMs = 10000;
constexpr int kUploadTimeoutMs = 60000;
constexpr int kSpeechToTextTimeoutMs = 600000;
constexpr int kLanguage = 0;
// Six bars at one step each 0.3 seconds make a round of about 1.8 seconds.
constexpr int kLevelBars = 6;
constexpr float kLevelStepSeconds = 0.3f;
// Shorter than this a press is refused, however the clock's seconds fall.
constexpr int64_t kShortestRecordingMs = 1000;

// The voice engine reports C strings; a null one becomes an empty string here, as constructing
// std::string from null is undefined.
std::string textOf(const char* text) { return text ? text : ""; }

// Process-wide, so that two dialogs in one second do not share a file.
int nextRecordNumber() {
    static int counter = 0;
    return ++counter;
}

// Ten thousand of the timer's ticks make one millisecond: 25,000,000 ticks give 2500. Only
// differences between two readings are used.
int64_t steadyMilliseconds() { return GTimer::now() / 10000; }

// A recording's file lives until the voice service has it or it is
// refused: the folder keeps only the copies that were downloaded to play.
void removeRecording(const std::string& path) {
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    // The rfind at position 0 tests whether the path begins with the voice folder, so a file
    // elsewhere is left alone. A file already gone is no error, which lets several end paths call
    // this for the same recording.
    if (path.rfind(NodeUtils::getVoicePath(), 0) == 0 && files->isFileExist(path)) files->removeFile(path);
}

} // namespace

// ---- the engine --------------------------------------------------------------

void ChatMessageDialog::takeVoiceEngine() {
    gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
    // The previous target is saved only when it is another one. Without this test a second call
    // would save the dialog as its own predecessor, and releaseVoiceEngine would hand the engine
    // back to the dialog that is letting go of it.
    if (engine->GetNotify() != this) {
        m_previousVoiceTarget = engine->GetNotify();
        engine->SetNotify(this);
    }
    engine->SetMode(gcloud_voice::Messages);
}

void ChatMessageDialog::releaseVoiceEngine() {
    gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
    // Given back only while the dialog still holds it; a target that someone else has set since
    // then stays.
    if (engine->GetNotify() == this) engine->SetNotify(m_previousVoiceTarget);
    m_previousVoiceTarget = nullptr;
}

void ChatMessageDialog::update(float dt) {
    Dialog::update(dt);
    // A game that started or ended meanwhile may have taken the target:
    // while the dialog shows, its outcomes come here.
    if (GetVoiceEngine()->GetNotify() != this) takeVoiceEngine();
    // Polling is what makes the engine deliver its outcomes to the On... methods. Uploads,
    // recognition and playback therefore report only while this update runs, and they do so on the
    // thread that runs it.
    GetVoiceEngine()->Poll();
}

void ChatMessageDialog::OnApplyMessageKey(GCloudVoiceCompleteCode code) {
    LOG(INFO) << "OnApplyMessageKey  CODE==>" << static_cast<int>(code);
}

void ChatMessageDialog::sendGameAudio(bool on) {
    // Read by the game layer during this synchronous dispatch.
    ui_thread::dispatch("GAMELAYER_EVENTCUSCOMNAME", ZervaEventData::createWithPayload("GAME_SCENE_GAME_AUDIO", on));
}

// ---- holding to talk -----------------------------------------------------------

void ChatMessageDialog::installVoiceInput() {
    // A clock set before this call is kept, so the time source can be exchanged;
    // startVoiceRecording and finishVoiceRecording must read the same one.
    if (!m_clock) m_clock = steadyMilliseconds;
    // Requested ahead of the first recording, because the engine's message mode needs the key for
    // its files. The answer arrives in OnApplyMessageKey.
    GetVoiceEngine()->ApplyMessageKey(kMessageKeyTimeoutMs);
    m_holdToTalkButton->addTouchEventListener(
        [this](cocos2d::Ref*, Widget::TouchEventType type) { onHoldToTalkTouch(type); });
    auto* pad = cocos2d::EventListenerController::create();
    // The pad mirrors the touch: A held down records and A released sends, while B throws the
    // recording away.
    pad->onKeyDown = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == kPadA) {
            startVoiceRecording();
        } else if (key == kPadB && m_isRecording) {
            event->stopPropagation();
            // The cancel below clears m_isRecording, so by the time B is released nothing else
            // would tell that this B belonged to a recording. The flag carries that from key down
            // to key up.
            m_padCancelPending = true;
            cancelVoiceRecording();
        }
    };
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == kPadA && m_isRecording) finishVoiceRecording();
        // The B that threw a recording away does not close the dialog too.
        if (key == kPadB && m_padCancelPending) {
            m_padCancelPending = false;
            event->stopPropagation();
        }
    };
    FocusManager::getInstance()->addListener(m_holdToTalkButton, pad);
}

void ChatMessageDialog::onHoldToTalkTouch(Widget::TouchEventType type) {
    switch (type) {
    case Widget::TouchEventType::BEGAN:
        // The game is silenced for as long as the finger is down. Both ways a touch can end, ENDED
        // and CANCELED, must switch the sound on again.
        sendGameAudio(false);
        // A recording already started from the pad keeps running; the touch does not start a
        // second one over it.
        if (!m_isRecording) {
            m_voiceCancelArmed = false;
            m_holdToTalkButton->setTitleText(Utils::getString("loosen_send_voice_tips"));
            startVoiceRecording();
        }
        break;
    case Widget::TouchEventType::MOVED: {
        const float top = NodeUtils::getWorldFrame(m_holdToTalkButton).top;
        const float y = m_holdToTalkButton->getTouchMovePosition().y;
        // Recomputed on each move, so sliding back down disarms the cancel. If the button's top
        // were 200 and kCancelRise 50, y = 250 would still send and 251 would cancel.
        m_voiceCancelArmed = y > top + kCancelRise;
        // The overlay is built when a recording first starts successfully. After a refused start
        // there may be none, yet the touch still reports its moves.
        if (m_voiceStatusLayout) {
            m_voiceLevelLayout->setVisible(!m_voiceCancelArmed);
            m_voiceStatusIcon->setVisible(!m_voiceCancelArmed);
            m_voiceCancelIcon->setVisible(m_voiceCancelArmed);
            m_voiceTipText->setString(
                Utils::getString(m_voiceCancelArmed ? "chat_voice_cancel_tips2" : "chat_voice_cancel_tips1"));
        }
        break;
    }
    // The finger was lifted on the button itself, so the recording is sent without asking for the
    // armed cancel.
    case Widget::TouchEventType::ENDED:
        sendGameAudio(true);
        m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
        finishVoiceRecording();
        break;
    case Widget::TouchEventType::CANCELED:
        sendGameAudio(true);
        m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
        // Lifting the finger off the button also arrives as CANCELED, so the type alone does not
        // mean the user wants to discard. Only a finger high enough above the button does; one
        // that slid off sideways still sends.
        if (m_voiceCancelArmed) {
            cancelVoiceRecording();
        } else {
            finishVoiceRecording();
        }
        break;
    }
}

void ChatMessageDialog::startVoiceRecording() {
    // The ban is tested before any timer, flag or file is touched, so a refused start leaves
    // nothing to undo.
    if (MyUser::getForbiddenSpeak() == 1) {
        showChatBanTip();
        return;
    }
    // At the limit the timer finishes the recording, which sends it instead of discarding it. Each
    // way a recording ends must unschedule it, or it would cut a later recording short.
    schedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::onVoiceRecordTimeout), static_cast<float>(kRecordLimitSeconds));
    m_holdToTalkButton->setTitleText(Utils::getString("loosen_send_voice_tips"));
    // This flag marks a recording as open. The end paths test it first and clear it, so one
    // recording is finished or cancelled once.
    m_isRecording = true;
    m_recordStartMs = m_clock();
    // The start second and a running number: the file id never names a
    // file, and two recordings of one second keep their own.
    m_recordPath = NodeUtils::getVoicePath() + Utils::format("%d-%d", Utils::getTime(), nextRecordNumber());
    const int code = GetVoiceEngine()->StartRecording(m_recordPath.c_str());
    // The engine refused, so the timer and the flag are taken back; otherwise the release would
    // finish a recording that never began. The overlay has not been shown yet.
    if (code != 0) {
        unschedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::onVoiceRecordTimeout));
        m_isRecording = false;
        ToastManager::showKey("chat_record_fail_tips");
        LOG(ERROR) << Utils::format("StartRecording Error %d", code) << "    Path=>" << m_recordPath;
        return;
    }
    showVoiceStatus(true);
}

void ChatMessageDialog::onVoiceRecordTimeout(float) {
    // The finger may still be down at this point. Its later release calls finishVoiceRecording
    // again, which then finds no open recording and returns.
    if (m_isRecording) finishVoiceRecording();
}

void ChatMessageDialog::cancelVoiceRecording() {
    if (!m_isRecording) return;
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::onVoiceRecordTimeout));
    m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
    showVoiceStatus(false);
    m_isRecording = false;
    // Stopped before the file is removed, since the engine writes to it until then. A failed stop
    // is only logged and the file goes all the same.
    const int code = GetVoiceEngine()->StopRecording();
    if (code != 0) LOG(WARNING) << Utils::format("StopRecording Error %d", code);
    removeRecording(m_recordPath);
}

void ChatMessageDialog::finishVoiceRecording() {
    // Release, timeout and pad can all end the same recording; the first one to come wins.
    if (!m_isRecording) return;
    unschedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::onVoiceRecordTimeout));
    m_isRecording = false;
    m_holdToTalkButton->setTitleText(Utils::getString("press_hold_voice_tips"));
    showVoiceStatus(false);
    // Timed in milliseconds and carried in whole seconds, to the nearest.
    const int64_t heldMs = m_clock() - m_recordStartMs;
    // 999 ms gives 0 and is refused below, 1000 and 1499 ms give 1, and 1500 ms gives 2. The cap
    // keeps a late timer from reporting more than the limit. sendVoiceMessage reads the member
    // once the upload is done.
    m_recordDuration = heldMs < kShortestRecordingMs
                           ? 0
                           : static_cast<int>(std::min<int64_t>((heldMs + 500) / 1000, kRecordLimitSeconds));
    gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
    if (m_recordDuration < 1) {
        engine->StopRecording();
        removeRecording(m_recordPath);
        ToastManager::showKey("chat_voice_msg_to_short_tips");
        return;
    }
    // Shown before the engine is stopped and kept through upload and recognition, so that touches
    // cannot start another recording while this one's duration and file id are still needed. Each
    // outcome has to hide it.
    showSendingShade();
    int code = engine->StopRecording();
    if (code != 0) {
        ToastManager::showKey("chat_record_fail_tips");
        hideSendingShade();
        LOG(ERROR) << Utils::format("StopRecording Error %d", code);
        removeRecording(m_recordPath);
        return;
    }
    // Zero means only that the upload has begun: the file must stay until OnUploadFile reports. On
    // an immediate error the cleanup is done right here.
    code = engine->UploadRecordedFile(m_recordPath.c_str(), kUploadTimeoutMs);
    if (code != 0) {
        LOG(ERROR) << Utils::format("UploadRecordedFile Error %d", code);
        ToastManager::showKey("chat_voice_upload_fail_tips");
        hideSendingShade();
        removeRecording(m_recordPath);
    }
}

// ---- uploading, recognising, sending ---------------------------------------------

void ChatMessageDialog::OnUploadFile(GCloudVoiceCompleteCode code, const char* filePath, const char* fileID) {
    // Sent or refused, the service's answer ends the upload's reading of it.
    removeRecording(textOf(filePath));
    if (code != gcloud_voice::GV_ON_UPLOAD_RECORD_DONE) {
        hideSendingShade();
        ToastManager::showKey("chat_voice_upload_fail_tips");
        return;
    }
    const std::string fileId = textOf(fileID);
    LOG(INFO) << "OnUploadFile success" << fileId;
    // Remembered because a failed recognition may come back without a file id; OnSpeechToText then
    // falls back on this one.
    m_uploadedFileId = fileId;
    // When recognition has started, the message waits for its text and the shade stays up until
    // OnSpeechToText. When it cannot start, the recording is sent anyway, with a single blank as
    // its text.
    if (GetVoiceEngine()->SpeechToText(fileId.c_str(), kSpeechToTextTimeoutMs, kLanguage) == 0) return;
    ToastManager::showKey("chat_voice_tran_fail_tips");
    sendVoiceMessage(" ", fileId);
    hideSendingShade();
    LOG(WARNING) << "SpeechToText error" << fileId;
}

void ChatMessageDialog::OnSpeechToText(GCloudVoiceCompleteCode code, const char* fileID, const char* result) {
    if (code == gcloud_voice::GV_ON_STT_SUCC) {
        const std::string text = textOf(result);
        LOG(INFO) << "OnSpeechToText success " << text;
        sendVoiceMessage(text, textOf(fileID));
        hideSendingShade();
        return;
    }
    hideSendingShade();
    // The id in the answer wins over the remembered one. Failed recognition does not lose the
    // message: it goes out as voice with an empty text.
    if (!textOf(fileID).empty()) m_uploadedFileId = fileID;
    sendVoiceMessage("", m_uploadedFileId);
    LOG(WARNING) << "OnSpeechToText error " << static_cast<int>(code);
}

void ChatMessageDialog::sendVoiceMessage(std::string text, std::string fileId) {
    // Without a file id the receiver would have no recording to fetch, so nothing is sent.
    if (fileId.empty()) {
        ToastManager::showKey("chat_voice_tran_fail_tips");
        return;
    }
    if (m_recordDuration < 1) {
        ToastManager::showKey("chat_voice_msg_to_short_tips");
        return;
    }
    // Tested after the upload, so the relation at the time of sending decides. The value 2 refuses
    // the message.
    if (friendOnlineStatus[m_peerId].relation == 2) {
        ToastManager::showKey("chat_msg_cannot_send");
        return;
    }
    ptc::chat_message_entity record;
    record.set_from(MyUser::getAccountId());
    record.set_to(m_peerId);
    record.set_type("Voice");
    // The uuid field carries the voice service's file id; the message holds no audio itself.
    record.set_uuid(fileId);
    record.set_duration(static_cast<int64_t>(m_recordDuration));
    record.set_text(text);
    sendRecord(record, false);
}

// ---- the overlay and the shade -----------------------------------------------------

void ChatMessageDialog::showVoiceStatus(bool show) {
    // Built on first use and then only shown and hidden. The content layout owns the nodes, and
    // the members are plain handles for changing their look later.
    if (!m_voiceStatusLayout) {
        m_voiceStatusLayout = cocos2d::ui::Layout::create();
        m_voiceStatusLayout->setContentSize(Size(500, 500));
        m_voiceStatusLayout->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_voiceStatusLayout->setPosition(Vec2(m_content->getContentSize() / 2));
        auto* background = cocos2d::ui::ImageView::create("chat_voice_status_layout_bk.png", Widget::TextureResType::PLIST);
        background->setScale9Enabled(true);
        background->setCapInsets(cocos2d::Rect(25, 20, 25, 20));
        // Without this the picture would keep its texture's size and ignore the content size set
        // next.
        background->ignoreContentAdaptWithSize(false);
        background->setContentSize(Size(500, 500));
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(Vec2(250, 250));
        m_voiceStatusLayout->addChild(background);
        auto picture = [this](const char* name, const Vec2& anchor, const Vec2& at) {
            auto* image = cocos2d::ui::ImageView::create(name, Widget::TextureResType::PLIST);
            image->setAnchorPoint(anchor);
            image->setPosition(at);
            m_voiceStatusLayout->addChild(image);
            return image;
        };
        m_voiceStatusIcon = picture("chat_voice_status_voiceicon.png", Vec2::ZERO, Vec2(181, 253));
        m_voiceCancelIcon = picture("chat_voice_status_cancel.png", Vec2(0.5f, 0), Vec2(250, 253));
        m_voiceCancelIcon->setVisible(false);
        m_voiceLevelLayout = cocos2d::ui::Layout::create();
        m_voiceLevelLayout->setContentSize(Size(41, 120));
        m_voiceLevelLayout->setAnchorPoint(Vec2::ZERO);
        m_voiceLevelLayout->setPosition(Vec2(278, 253));
        m_voiceLevelLayout->setVisible(false);
        for (int i = 0; i < kLevelBars; ++i) {
            auto* bar = cocos2d::ui::ImageView::create("chat_voice_status_progress.png", Widget::TextureResType::PLIST);
            bar->setAnchorPoint(Vec2::ZERO);
            // The bars stack upwards 21 units apart, from 0 for the first to 105 for the sixth.
            // The tag is the index by which stepVoiceLevel finds a bar again.
            bar->setPosition(Vec2(0, 21.0f * static_cast<float>(i)));
            bar->setTag(i);
            bar->setVisible(false);
            m_voiceLevelLayout->addChild(bar);
        }
        m_voiceStatusLayout->addChild(m_voiceLevelLayout);
        auto line = [this](const char* key, float y) {
            auto* text = cocos2d::ui::Text::create(Utils::getString(key), "", 36);
            text->setTextColor(cocos2d::Color4B::WHITE);
            text->setAnchorPoint(Vec2(0.5f, 0));
            text->setPosition(Vec2(250, y));
            m_voiceStatusLayout->addChild(text);
            return text;
        };
        m_voiceTipText = line("chat_voice_cancel_tips1", 167);
        m_voiceHintText = line("chat_voice_cancel_tips3", 107);
        m_content->addChild(m_voiceStatusLayout);
    }
    // The last touch may have left the overlay in its cancel look, so the recording look is
    // restored on each call, before showing as well as hiding.
    m_voiceTipText->setString(Utils::getString("chat_voice_cancel_tips1"));
    m_voiceLevelLayout->setVisible(true);
    m_voiceStatusIcon->setVisible(true);
    m_voiceCancelIcon->setVisible(false);
    if (show) {
        // Each recording starts its level display from the lowest bar with all bars dark, whatever
        // step the previous one stopped at.
        m_voiceLevelStep = 0;
        for (cocos2d::Node* bar : m_voiceLevelLayout->getChildren()) bar->setVisible(false);
        schedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::stepVoiceLevel), kLevelStepSeconds);
    } else {
        unschedule(CC_SCHEDULE_SELECTOR(ChatMessageDialog::stepVoiceLevel));
    }
    m_voiceStatusLayout->setVisible(show);
}

void ChatMessageDialog::stepVoiceLevel(float) {
    if (cocos2d::Node* bar = m_voiceLevelLayout->getChildByTag(m_voiceLevelStep)) bar->setVisible(true);
    // After the last bar the round starts over from dark. The bars follow the timer and not the
    // loudness of the voice.
    if (++m_voiceLevelStep >= kLevelBars) {
        m_voiceLevelStep = 0;
        for (cocos2d::Node* bar : m_voiceLevelLayout->getChildren()) bar->setVisible(false);
    }
}

void ChatMessageDialog::showSendingShade() {
    if (!m_sendingShade) {
        const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
        m_sendingShade = cocos2d::ui::Layout::create();
        m_sendingShade->setContentSize(visible);
        m_sendingShade->setAnchorPoint(Vec2(0.5f, 0.5f));
        m_sendingShade->setPosition(Vec2(m_content->getContentSize() / 2));
        auto* shade = cocos2d::ui::ImageView::create("general_shade.png", Widget::TextureResType::PLIST);
        shade->setScale9Enabled(true);
        shade->ignoreContentAdaptWithSize(false);
        shade->setContentSize(visible);
        shade->setAnchorPoint(Vec2(0.5f, 0.5f));
        shade->setPosition(Vec2(visible / 2));
        shade->setTouchEnabled(true);
        // The picture covers the visible area and swallows touches, which is what locks the dialog
        // below while a message is on its way.
        shade->setSwallowTouches(true);
        m_sendingShade->addChild(shade);
        // The busy sign is optional: if it cannot be created, the shade still blocks touches.
        if (ProcessWidget* busy = ProcessWidget::create(ProcessWidget::kShade)) {
            busy->setPosition(Vec2(visible / 2));
            busy->setTouchEnabled(true);
            busy->setSwallowTouches(true);
            m_sendingShade->addChild(busy);
        }
        m_content->addChild(m_sendingShade);
    }
    m_sendingShade->setVisible(true);
}

void ChatMessageDialog::hideSendingShade() {
    if (m_sendingShade) m_sendingShade->setVisible(false);
}

// ---- playing -------------------------------------------------------------------

void ChatMessageDialog::OnDownloadFile(GCloudVoiceCompleteCode code, const char* filePath, const char*) {
    if (code != gcloud_voice::GV_ON_DOWNLOAD_RECORD_DONE) {
        ToastManager::showKey("chat_voice_down_fail_tips2");
        return;
    }
    LOG(INFO) << "OnDownloadFile success";
    gcloud_voice::GCloudVoiceEngine* engine = GetVoiceEngine();
    // Whatever is playing is stopped first, so that two messages do not sound together.
    engine->StopPlayFile();
    const std::string path = textOf(filePath);
    const int played = engine->PlayRecordedFile(path.c_str());
    if (played != 0) {
        ToastManager::showText(Utils::formatLocalized("chat_voice_play_error_tips", played));
        return;
    }
    // The listeners get a pointer into a local string. It is valid only during this synchronous
    // dispatch, so they must copy the path to keep it, and the cast does not permit writing to it.
    ui_thread::dispatch("update_chat_voice_msg_playing_run_action", const_cast<char*>(path.c_str()));
}

void ChatMessageDialog::OnPlayRecordedFile(GCloudVoiceCompleteCode, const char* filePath) {
    // The completion code is not looked at: however playback ended, the listeners are told which
    // file it was, under the same pointer rule as in OnDownloadFile.
    std::string path = textOf(filePath);
    ui_thread::dispatch("update_chat_voice_msg_playing_status", const_cast<char*>(path.c_str()));
}
