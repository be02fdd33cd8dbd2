// The game layer's video output: the decoder and picture of a cycle, their
// replacement on a resolution change and the fallback after H.265 failures.
#include "game/GameLayer.h"

#include "core/GameStreamUtils.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameBitrateChange.h"
#include "game/GameCommands.h"
#include "game/GameLayerSession.h"
#include "game/TarnixVideoPlayer.h"
#include "ui/ToastManager.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

#include <glog/logging.h>

#include <algorithm>

int GameLayer::decoderChoice(int decodeType) {
    // Decode type 2 outranks the user's decoder option, and installVideo later tests for the same
    // 300 when it reports the codec.
    if (decodeType == 2) return 300;
    switch (UserProfile::getInstance()->getOptionDecoderType()) {
    case 2: return 3;
    case 1: return 1;
    // Option 3 lands here too, so it gives 0 just like an unset choice.
    default: return 0;
    }
}

// Widths other than 1280 and 1024, such as 1920, share level 1.
int GameLayer::widthLevel(int width) {
    if (width == 1280) return 3;
    if (width == 1024) return 2;
    return 1;
}

int GameLayer::scaleBitrate(int bitrate, int fromWidth, int toWidth) {
    // In single precision, as the bitrate tables are: 10000 at 1280 is 6400 at 1024.
    const float from = GameStreamUtils::getDisplaySizeFactor(widthLevel(fromWidth));
    const float to = GameStreamUtils::getDisplaySizeFactor(widthLevel(toWidth));
    // The cast drops the fraction, so the result is rounded down for a positive bitrate.
    return static_cast<int>(static_cast<float>(bitrate) / from * to);
}

// Builds the decoder and picture from startInfo's current size, hands both to the connection, and
// only then lets go of the previous pair. The same path serves a cycle's first output and a later
// resolution change; firstOfCycle picks the toasts, the logging and the one-time calls at the end.
void GameLayer::installVideo(const std::shared_ptr<Tarnix::GsConnect>& connection, bool firstOfCycle) {
    if (connection != session->current()) return; // a cycle that has ended meanwhile
    if (!firstOfCycle) ToastManager::showKey("game_menu_change_resolution_ing");
    const int choice = decoderChoice(session->decodeType);
    if (firstOfCycle) LOG(INFO) << "GameLayer CreateVideo With DecodeType===>" << choice;
    const int width = startInfo->desc.width;
    const int height = startInfo->desc.height;
    int error = 0;
    System::VideoOutput pair = System::createVideoOutput(choice, width, height, std::max(1, startInfo->adviceValue), error);
    // Leaving here, before the generation moves on, keeps the previous pair, its picture and its
    // error callback in force.
    if (!pair.first) {
        LOG(ERROR) << "GameLayer no video decoder for " << choice << ", error " << error;
        return;
    }
    // Failures of every older decoder stop counting from here on.
    const unsigned generation = ++session->videoGeneration;
    // The session keeps the pair, and the pair's decoder keeps this callback: a shared pointer
    // here would make a ring that never frees itself. Once the session is gone the callback does
    // nothing.
    std::weak_ptr<Session> weak = session;
    pair.first->setDeocdeErrorCallback([weak, generation, firstOfCycle](int code) {
        if (firstOfCycle) LOG(ERROR) << "setDeocdeErrorCallback===>" << code;
        auto s = weak.lock();
        // A decoder made with generation 2 is ignored as soon as the counter reaches 3, so a late
        // error from a replaced decoder can't trigger the fallback. The callback itself only
        // queues a token.
        if (s && code != 0 && s->videoGeneration == generation) s->queue.push(GameCommandQueue::kHevcFailureToken);
    });
    connection->ResetDevices(pair.first.get());
    connection->ResetDevices(pair.second.get());
    // The connection holds the new pair now: the old one and its picture can go.
    removeChildByName(kVideoRenderName);
    // Only an output that is a TarnixVideoPlayer is put on the layer; with another kind no picture
    // node is added.
    if (auto* player = dynamic_cast<TarnixVideoPlayer*>(pair.second.get())) {
        player->setName(kVideoRenderName);
        // Stretches the picture to the 1920 by 1080 design size: 1280 by 720 gives a scale of 1.5
        // both ways. The axes are scaled separately, so another aspect ratio is distorted to fill
        // the area.
        player->setScale(1920.0f / static_cast<float>(width), 1080.0f / static_cast<float>(height));
        player->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        player->setPosition(cocos2d::Vec2(960.0f, 540.0f));
        addChild(player, -1);
    }
    // The connection was given bare pointers, so the session has to own the pair from here on. The
    // former pair comes back as a temporary and is released at the end of this statement; pair
    // must not be used below.
    session->swapVideo(std::move(pair));
    if (firstOfCycle) {
        connection->SwitchAVC(true, true, !spectating);
        auto* codec = ZervaEventData::create(GameEvents::kSceneCodec, choice == 300 ? 1 : 0);
        ui_thread::dispatch(GameEvents::kSceneEvent, codec);
    } else {
        ToastManager::showKey("game_menu_change_resolution_success");
    }
}

void GameLayer::onResolutionNotified(int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Must run before desc.width is overwritten, because the old width is the base of the scaling.
    bitrate = scaleBitrate(bitrate, startInfo->desc.width, width);
    GameBitrateChange change{false, false, bitrate};
    ui_thread::dispatch(GameEvents::kSceneEvent,
                        ZervaEventData::createWithPayload(GameEvents::kSceneChangeBitrate, change));
    startInfo->desc.width = width;
    startInfo->desc.height = height;
    publishStartInfo();
    // Queued last, so that the new size is already in startInfo and published when the token is
    // taken.
    session->queue.push(GameCommandQueue::kResolutionToken);
}

// The count is kept in the profile. Starting from 0, the first four failures raise it to 4, and
// the fifth finds 4 > 3 and turns H.265 support off.
void GameLayer::recordHevcFailure() {
    auto* profile = UserProfile::getInstance();
    const int failures = profile->getCustomHevcVideoError();
    if (failures > 3) {
        profile->setCustomDevicesSupportHevc(false);
    } else {
        profile->setCustomHevcVideoError(failures + 1);
    }
    // Happens at the first failure already, without waiting for the count.
    if (profile->getOptionDecoderType() == 3) profile->setOptionDecoderType(0);
}

void GameLayer::onHevcFailure() {
    // The reconnect asks for H.264.
    startInfo->desc.videoDecodeFormat = 1;
    recordHevcFailure();
    ToastManager::showKey("use_h265_not_support_tips");
    // Sent after the format was changed above, so the restart finds the new value.
    ui_thread::dispatch(GameEvents::kCommandEvent, ZervaEventData::create(GameEvents::kRestart, 0));
}
