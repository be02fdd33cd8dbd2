#include "game/WindowsAudioPlayer.h"

#include "core/UiThread.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/ToastManager.h"

#include "base/CCDirector.h"
#include "base/CCScheduler.h"

#include <glog/logging.h>

WindowsAudioPlayer::WindowsAudioPlayer(std::uint16_t channels, std::uint32_t sampleRate)
    : channels(channels), sampleRate(sampleRate) {
    LOG(INFO) << "WindowsAudioPlayer Constructor";
    thread = std::thread([this] { run(); });
    LOG(INFO) << "WindowsAudioPlayer Constructor Complete";
}

WindowsAudioPlayer::~WindowsAudioPlayer() {
    LOG(INFO) << "WindowsAudioPlayer Destructor";
    {
        // Seen by the thread whether it waits already or is still opening.
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    quitChanged.notify_all();
    LOG(INFO) << "WindowsAudioPlayer Destructor Wait For Over";
    if (thread.joinable()) thread.join();
    LOG(INFO) << "WindowsAudioPlayer Destructor Complete";
}

void WindowsAudioPlayer::run() {
    // Two blocks (about 43 ms of 48 kHz stereo) ride out the stream's jitter:
    // without them every late block would be a gap.
    output.setPrimeBlocks(kPrimeBlocks);
    if (!output.open(static_cast<int>(sampleRate), static_cast<int>(channels))) {
        const std::string text =
            Utils::format("WindowsAudioPlayer %s execute error, error code[%d]", "SDL_OpenAudioDevice", -1);
        LOG(ERROR) << text;
        ui_thread::post([text] { ToastManager::showText(text); });
        cocos2d::AudioOutput::endThread();
        return;
    }
    closed = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        quitChanged.wait(lock, [this] { return quit; });
    }
    closed = true;
    output.close();
    cocos2d::AudioOutput::endThread();
}

void WindowsAudioPlayer::push(const Tarnix::Audio_DATA_OUT* block) {
    if (closed || !block) return;
    if (block->nDataLen != kBlockBytes || !block->pData) {
        LOG(ERROR) << "WindowsAudioPlayer AudioBufferSize Failure[" << block->nDataLen << "]";
        return;
    }
    // The game's volume bar may move at any time; the next block plays at it.
    output.setVolume(static_cast<float>(System::getGameVolume()) / 100.0f);
    if (output.push(block->pData, static_cast<std::size_t>(kBlockBytes)) == cocos2d::AudioOutput::Push::Overflow) {
        LOG(WARNING) << "WindowsAudioPlayer There is Many Block, Drop All";
    }
}
