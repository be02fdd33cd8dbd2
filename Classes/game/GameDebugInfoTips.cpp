#include "game/GameDebugInfoTips.h"

#include <cstring>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GSEventData.h"
#include "game/GameCommands.h"
#include "lobby/GameSceneParam.h"
#include "tarnix/gs/GsNotifyTypes.h"
#include "ui/ToastManager.h"
#include "ui/UIText.h"

using namespace cocos2d;

namespace {
const char* const kRedrawKey = "debugRedraw";
// Past the turn, so the tick the timer wakes finds it due.
constexpr float kRedrawSlack = 0.01f;

constexpr float kWidth = 650.0f;
constexpr float kHeight = 300.0f;
constexpr int kFontSize = 30;
constexpr int kStatisticsCode = 7;

const char* decoderName(int decodeType) { return decodeType == 2 ? "H265" : "H264"; }

// The statistics carry unsigned byte counts: 4294967295 is about 4194304 KB,
// never a negative figure.
float kilobytes(std::uint32_t bytes) { return static_cast<float>(static_cast<double>(bytes) * (1.0 / 1024.0)); }

} // namespace

GameDebugInfoTips* GameDebugInfoTips::create(GameSceneParam* params) {
    return createNode<GameDebugInfoTips>(params);
}

GameDebugInfoTips::GameDebugInfoTips(GameSceneParam* params) {
    if (!params) {
        decoder = decoderName(1);
        return;
    }
    bitrate = params->getBitrate();
    const int hackBitrate = UserProfile::getInstance()->getCustomHackTestBitrate();
    if (hackBitrate > 0) bitrate = hackBitrate;
    decoder = decoderName(params->buildStartInfo().desc.videoDecodeFormat);
}

bool GameDebugInfoTips::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    auto* text = ui::Text::create("", "", kFontSize);
    text->setTag(kTextTag);
    text->setTextHorizontalAlignment(TextHAlignment::LEFT);
    text->setTextVerticalAlignment(TextVAlignment::BOTTOM);
    // The lines wrap inside the block: a long automatic-bitrate state stays
    // on the screen instead of running past its right edge.
    text->setTextAreaSize(Size(kWidth, kHeight));
    text->setAnchorPoint(Vec2(0.0f, 0.0f));
    text->setPosition(Vec2(0.0f, 0.0f));
    addChild(text);
    // Until the voice room says otherwise: no room, microphone and speaker shut.
    voiceRoom = Utils::getString("game_debug_voice_none");
    microphone = Utils::getString("game_debug_voice_off");
    speaker = microphone;
    listen();
    scheduleUpdate();
    // Idle with nothing new to show; a text held back by the redraw's pace
    // sets a timer for its turn (see update).
    getScheduler()->setUpdateIdleTest(this, [this] { return !dirty || !isVisible() || isScheduled(kRedrawKey); });
    return true;
}

void GameDebugInfoTips::onEnter() {
    Layout::onEnter();
    setVisible(isVisible());
}

void GameDebugInfoTips::onExit() {
    ToastManager::setToastBottom(ToastManager::kDefaultBottom);
    Layout::onExit();
}

void GameDebugInfoTips::setVisible(bool visible) {
    Layout::setVisible(visible);
    // The block reaches from y 50 to 350 over the toasts' usual place.
    if (isRunning()) ToastManager::setToastBottom(visible ? kToastBottom : ToastManager::kDefaultBottom);
}

void GameDebugInfoTips::storeText(std::string& field, const void* data) {
    const auto* text = static_cast<const std::string*>(data);
    if (!text || *text == field) return;
    field = *text;
    dirty = true;
}

void GameDebugInfoTips::listen() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    const auto add = [this, dispatcher](const char* name, std::function<void(EventCustom*)> handle) {
        dispatcher->addEventListenerWithSceneGraphPriority(EventListenerCustom::create(name, std::move(handle)), this);
    };
    add(GameEvents::kNotifyEvent, [this](EventCustom* e) {
        const auto* event = static_cast<GSEventData*>(e->getUserData());
        if (event && (event->code == Tarnix::GsNotify_Kicked || event->code == Tarnix::GsNotify_Connecting)) {
            clearFigures();
            return;
        }
        if (!event || event->code != kStatisticsCode) return;
        const auto* stats = event->as<Tarnix::GsStreamStatistics>();
        if (!stats) return;
        const float received = kilobytes(stats->bytesReceivedPerSecond);
        const float sent = kilobytes(stats->bytesSentPerSecond);
        const int counters[] = {static_cast<int>(stats->roundTripMs), static_cast<int>(stats->framesShown),
                                static_cast<int>(stats->framesDropped)};
        if (received != trafficA || sent != trafficB || counters[0] != counterA || counters[1] != counterB ||
            counters[2] != counterC) {
            dirty = true;
        }
        trafficA = received;
        trafficB = sent;
        counterA = counters[0];
        counterB = counters[1];
        counterC = counters[2];
    });
    add(GameEvents::kCommandEvent, [this](EventCustom* e) {
        const auto* command = static_cast<ZervaEventData*>(e->getUserData());
        if (!command || command->key != GameEvents::kChangeBitrate || command->value == 0) return;
        const int value = *reinterpret_cast<const int*>(command->value);
        if (value == bitrate) return;
        bitrate = value;
        dirty = true;
    });
    add(UserProfile::EventCuscomName, [this](EventCustom* e) {
        const auto* key = static_cast<const char*>(e->getUserData());
        if (key && std::strcmp(key, UserProfile::OptionDebugLogPrint) == 0) {
            setVisible(UserProfile::getInstance()->getOptionDebugLogPrint());
        }
    });
    add(GameEvents::kAutoBitrateDebugInfo, [this](EventCustom* e) { storeText(autoBitrate, e->getUserData()); });
    add("GAME_SCENE_GVOICE_JOIN_STATUS", [this](EventCustom* e) { storeText(voiceRoom, e->getUserData()); });
    add("GAME_SCENE_GVOICE_MIC_STATUS", [this](EventCustom* e) { storeText(microphone, e->getUserData()); });
    add("GAME_SCENE_GVOICE_SPEAKER_STATUS", [this](EventCustom* e) { storeText(speaker, e->getUserData()); });
    // A new decoder is shown with the next redraw another change brings.
    add(GameEvents::kDecodeTypeChange, [this](EventCustom* e) {
        if (const auto* type = static_cast<const int*>(e->getUserData())) decoder = decoderName(*type);
    });
}

// The stream stopped (dropped, kicked) or a new connection begins: the
// figures of the last statistics describe nothing any more.
void GameDebugInfoTips::clearFigures() {
    if (trafficA == 0.0f && trafficB == 0.0f && counterA == 0 && counterB == 0 && counterC == 0) return;
    trafficA = 0.0f;
    trafficB = 0.0f;
    counterA = 0;
    counterB = 0;
    counterC = 0;
    dirty = true;
}

void GameDebugInfoTips::update(float) {
    if (!dirty || !isVisible()) return;
    const double left = kRedrawSeconds - redrawTimer.elapsedSeconds();
    if (left >= 0) {
        // Only wakes the loop: the overlay clock decides when the turn is.
        if (!isScheduled(kRedrawKey)) scheduleOnce([](float) {}, static_cast<float>(left) + kRedrawSlack, kRedrawKey);
        return;
    }
    dirty = false;
    redrawTimer.restart();
    auto* text = dynamic_cast<ui::Text*>(getChildByTag(kTextTag));
    if (!text) return;
    // The voice and bitrate texts are arguments, never the pattern.
    text->setString(Utils::formatLocalized("game_debug_tips", static_cast<double>(trafficA),
                                           static_cast<double>(trafficB), counterA, counterB, counterC, bitrate,
                                           autoBitrate, voiceRoom, microphone, speaker, decoder));
}
