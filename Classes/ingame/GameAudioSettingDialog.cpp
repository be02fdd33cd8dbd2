/*
 * Builds the audio settings: two volume bars, a row that closes the voice, two microphone choices
 * and a confirm button. The bars write straight to System while the dialog is open, and onExit
 * copies the final levels into UserProfile. Speaker and microphone choices go to the profile at
 * once, with a scene event on a change, and every such click also sends both levels to the game.
 * Volume key events arrive through onVolumeKey and move both bars together.
 */
#include "ingame/GameAudioSettingDialog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameCommands.h"
#include "ingame/AudioSelectLayout.h"
#include "ingame/InGameWidgets.h"
#include "ingame/SettingBtn.h"
#include "platform/System.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ProgressBar.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kLeft = 70;
constexpr float kBarWidth = 1008;
constexpr float kBarHeight = 40;
// The step methods look the bars up by these names, so a bar must carry its name to follow the
// volume keys.
constexpr char kGameBar[] = "gameVolumeBar";
constexpr char kVoiceBar[] = "voiceVolumeBar";
constexpr char kVolumeKeyEvent[] = "VOLUME_KEY_CAPTURE";
constexpr char kVolumeUp[] = "VOLUME_KEY_UP";
constexpr char kVolumeDown[] = "VOLUME_KEY_DOWN";
// Interval between steps while a volume key is held.
constexpr float kStepSeconds = 0.3f;
const cocos2d::Color4B kGrey(188, 188, 188, 255);

cocos2d::ui::Text* rowLabel(cocos2d::Node* content, const char* key, int size, float x, float y) {
    auto* label = cocos2d::ui::Text::create(Utils::getString(key), "", static_cast<float>(size));
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(Vec2(x, y));
    content->addChild(label);
    return label;
}

ProgressBar* volumeBar(cocos2d::Node* content, const char* name, float y, int level) {
    ProgressBar* bar = ProgressBar::create();
    bar->setName(name);
    bar->setContentSize(Size(kBarWidth, kBarHeight));
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setPosition(Vec2(kLeft, y));
    // The level is set before the caller attaches its change callback, so showing it writes
    // nothing back to System.
    bar->setPercent(static_cast<float>(level));
    content->addChild(bar);
    return bar;
}

// Microphone and speaker as the game server hears them: open is 100.
void sendVolumeLevels(bool microphone, bool speaker) {
    // Each message carries both levels, so a caller that changes one has to pass the other's
    // current setting along.
    GameVolumeLevels levels{microphone ? 100 : 0, speaker ? 100 : 0};
    ingame_widgets::dispatchPayload(GameEvents::kCommandEvent, GameEvents::kVolumeChange, levels);
}

} // namespace

GameAudioSettingDialog* GameAudioSettingDialog::create() {
    return createNode<GameAudioSettingDialog>();
}

bool GameAudioSettingDialog::init() {
    if (!BigDialog::init()) return false;
    const int gameLevel = System::getGameVolume();
    const int voiceLevel = System::getVoiceVolume();
    // The voice bar's level kept while the voice is closed.
    auto savedVoiceLevel = std::make_shared<int>(voiceLevel);
    setTitle(Utils::getString("game_audio_setting"));
    cocos2d::ui::Layout* content = getContentLayout();
    UserProfile* profile = UserProfile::getInstance();

    rowLabel(content, "game_volume", 36, kLeft, 650);
    ProgressBar* gameBar = volumeBar(content, kGameBar, 595, gameLevel);
    // Rounding matters for a percent just under a whole number: 49.99 becomes 50, where a plain
    // cast would give 49.
    gameBar->setOnPercentChanged([](float percent) { System::setGameVolume(static_cast<int>(std::lround(percent))); });

    AudioSelectLayout* voiceRow = AudioSelectLayout::create();
    voiceRow->setPosition(Vec2(kLeft, 505));
    content->addChild(voiceRow);
    ProgressBar* voiceBar = volumeBar(content, kVoiceBar, 455, voiceLevel);
    voiceBar->setOnPercentChanged([](float percent) { System::setVoiceVolume(static_cast<int>(std::lround(percent))); });
    // Speaker off in the profile means voice closed: the row is checked and the bar locked at 0.
    // setSelected does not run the select callback, which is attached only afterwards.
    if (!profile->getCustomDefaultOpenSpeaker()) {
        voiceRow->setSelected(true);
        voiceBar->setSlideEnabled(false);
        voiceBar->setPercent(0);
    }
    // Closing at 75 saves 75 and then moves the bar to 0; opening again puts it back to 75. The
    // save has to come before the bar is reset. The saved level lives in shared memory because the
    // callback outlives init.
    voiceRow->setSelectCallback([voiceBar, savedVoiceLevel](bool closed) {
        // Rounded: the bar reads a level back a hair under where it was set.
        if (closed) *savedVoiceLevel = static_cast<int>(std::lround(voiceBar->getPercent()));
        voiceBar->setSlideEnabled(!closed);
        voiceBar->setPercent(closed ? 0.0f : static_cast<float>(*savedVoiceLevel));
        UserProfile* user = UserProfile::getInstance();
        bool speaker = !closed;
        // The preference and the scene event are skipped if nothing changed, but the levels go out
        // on every click.
        if (speaker != user->getCustomDefaultOpenSpeaker()) {
            user->setCustomDefaultOpenSpeaker(speaker);
            ingame_widgets::dispatchPayload(GameEvents::kSceneEvent, "GAME_SCENE_GVOICE_SPEAKER", speaker);
        }
        sendVolumeLevels(user->getCustomDefaultOpenMic(), speaker);
    });

    cocos2d::ui::Text* micLabel = rowLabel(content, "game_in_room_microphone_volume", 36, kLeft, 375);
    rowLabel(content, "game_in_room_microphone_tip", 26, kLeft + micLabel->getContentSize().width + 3, 375)
        ->setTextColor(kGrey);
    const bool micOpen = profile->getCustomDefaultOpenMic();
    const char* const micTitles[] = {"game_voice_open_voice_on", "game_voice_open_voice_off"};
    SettingBtn* micChoices[2] = {};
    for (int i = 0; i < 2; ++i) {
        SettingBtn* choice = micChoices[i] = SettingBtn::create();
        choice->setTitleText(Utils::getString(micTitles[i]));
        choice->setPosition(Vec2(29 + static_cast<float>(i) * 546, 175));
        // Choice 0 is on and choice 1 is off: with the microphone closed, false == (1 == 0) holds
        // and the second one is ticked.
        choice->setTicked(micOpen == (i == 0));
        content->addChild(choice);
    }

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto* microphone = cocos2d::EventListenerCustom::create(SettingBtn::kClickEvent, [](cocos2d::EventCustom* event) {
        auto* clicked = static_cast<SettingBtn*>(event->getUserData());
        if (!clicked) return;
        // The clicked button is told apart by its title, so this key has to stay the one choice 0
        // was created with.
        bool open = clicked->getTitleText() == Utils::getString("game_voice_open_voice_on");
        UserProfile* user = UserProfile::getInstance();
        if (open != user->getCustomDefaultOpenMic()) {
            user->setCustomDefaultOpenMic(open);
            ingame_widgets::dispatchPayload(GameEvents::kSceneEvent, "GAME_SCENE_MICROPHONE", open);
        }
        sendVolumeLevels(open, user->getCustomDefaultOpenSpeaker());
    });
    dispatcher->addEventListenerWithSceneGraphPriority(microphone, this);
    auto* volumeKeys = cocos2d::EventListenerCustom::create(kVolumeKeyEvent, [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<ZervaEventData*>(event->getUserData());
        // The payload says whether the key went down (true) or up (false); other payload types are
        // ignored.
        if (!data || !data->holds<bool>()) return;
        onVolumeKey(data->key, *data->payload<bool>());
    });
    // Scene graph priority ties the listener to this node: the dispatcher drops it when the dialog
    // is destroyed, so the captured this stays valid.
    dispatcher->addEventListenerWithSceneGraphPriority(volumeKeys, this);

    cocos2d::ui::Button* sure =
        addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { dismissLater(this); }, false);
    linkControls({gameBar, voiceRow, voiceBar, micChoices[0], micChoices[1], sure});
    // The keys begin on the first bar: with no focus, a first Down would go
    // to whatever a search from the screen's corner finds, past both bars.
    FocusManager::setFocus(gameBar);
    return true;
}

// Down and Up walk the rows in their order, each bar a stop of its own,
// whatever a search by distance would make of the thin bars as wide as the
// panel; Left and Right belong to a bar (they step it) and move the focus
// only between the two microphone choices.
void GameAudioSettingDialog::linkControls(const Controls& controls) {
    using cocos2d::ui::Widget;
    Widget* const rows[] = {controls.gameBar, controls.voiceRow, controls.voiceBar};
    Widget* const invalid = Widget::INVALIDP;
    for (int i = 0; i < 3; ++i) {
        rows[i]->setUpFocusWidget(i == 0 ? invalid : rows[i - 1]);
        // Down from the voice bar enters the microphone choices at the first one; both of them
        // lead up to the voice bar and down to the confirm button.
        rows[i]->setDownFocusWidget(i == 2 ? controls.micOn : rows[i + 1]);
        rows[i]->setLeftFocusWidget(invalid);
        rows[i]->setRightFocusWidget(invalid);
    }
    for (Widget* choice : {controls.micOn, controls.micOff}) {
        choice->setUpFocusWidget(controls.voiceBar);
        choice->setDownFocusWidget(controls.sure);
    }
    controls.micOn->setLeftFocusWidget(invalid);
    controls.micOn->setRightFocusWidget(controls.micOff);
    controls.micOff->setLeftFocusWidget(controls.micOn);
    controls.micOff->setRightFocusWidget(invalid);
    controls.sure->setUpFocusWidget(controls.micOn);
    controls.sure->setDownFocusWidget(invalid);
    controls.sure->setLeftFocusWidget(invalid);
    controls.sure->setRightFocusWidget(invalid);
}

// Stored once the dialog goes rather than on every step of a drag: each
// preference write flushes the file.
void GameAudioSettingDialog::onExit() {
    UserProfile* profile = UserProfile::getInstance();
    // Unchanged levels are not written, which saves the flush.
    if (profile->getCustomGameVolume() != System::getGameVolume()) profile->setCustomGameVolume(System::getGameVolume());
    if (profile->getCustomVoiceVolume() != System::getVoiceVolume()) {
        profile->setCustomVoiceVolume(System::getVoiceVolume());
    }
    BigDialog::onExit();
}

// The reverse of onExit: the stored levels overwrite what System has now, including changes not
// yet stored.
void GameAudioSettingDialog::restoreSavedLevels() {
    UserProfile* profile = UserProfile::getInstance();
    System::setGameVolume(profile->getCustomGameVolume());
    System::setVoiceVolume(profile->getCustomVoiceVolume());
}

void GameAudioSettingDialog::onVolumeKey(const std::string& key, bool down) {
    if (key != kVolumeUp && key != kVolumeDown) return;
    const bool up = key == kVolumeUp;
    if (!down) {
        if (isScheduled(key)) unschedule(key);
        return;
    }
    // The first step comes at once and then one every 0.3 s until the release. The key name is
    // also the schedule's name, so up and down are stopped separately.
    up ? stepVolumeUp() : stepVolumeDown();
    if (isScheduled(key)) return;  // a repeated key-down keeps the one schedule
    schedule([this, up](float) { up ? stepVolumeUp() : stepVolumeDown(); }, kStepSeconds, key);
}

void GameAudioSettingDialog::stepVolumeUp() {
    auto* game = dynamic_cast<ProgressBar*>(getContentLayout()->getChildByName(kGameBar));
    auto* voice = dynamic_cast<ProgressBar*>(getContentLayout()->getChildByName(kVoiceBar));
    if (!game || !voice) return;
    // Stops only when both bars are full; otherwise each one is capped by itself: 95 and 60 become
    // 100 and 85. The 99.9 allows for a bar that reads back slightly under 100.
    if (game->getPercent() > 99.9f && voice->getPercent() > 99.9f) return;
    game->setPercent(std::min(100.0f, game->getPercent() + 10));
    voice->setPercent(std::min(100.0f, voice->getPercent() + 25));
}

void GameAudioSettingDialog::stepVolumeDown() {
    auto* game = dynamic_cast<ProgressBar*>(getContentLayout()->getChildByName(kGameBar));
    auto* voice = dynamic_cast<ProgressBar*>(getContentLayout()->getChildByName(kVoiceBar));
    if (!game || !voice) return;
    if (game->getPercent() < 0.1f && voice->getPercent() < 0.1f) return;
    // Anything that would land under 0.1 snaps to 0, negative results included: 5 less 10 gives 0,
    // and 30 less 25 gives 5.
    const auto lowered = [](float value, float step) { return value - step < 0.1f ? 0.0f : value - step; };
    game->setPercent(lowered(game->getPercent(), 10));
    voice->setPercent(lowered(voice->getPercent(), 25));
}
