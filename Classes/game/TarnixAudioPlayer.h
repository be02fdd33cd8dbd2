#pragma once

#include "game/WindowsAudioPlayer.h"
#include "tarnix/decoder/MediaTypes.h"

#include <atomic>
#include <memory>

// The streaming layer's sound output. The device player is made with the
// first block outside a pause, in that block's format, which it keeps for
// its life. While paused the blocks are lost and the device plays what it
// still holds, then silence.
class TarnixAudioPlayer : public Tarnix::I_AudioPlayer {
public:
    TarnixAudioPlayer() = default;
    ~TarnixAudioPlayer() override = default;

    // UI thread.
    void PauseAudio() override { paused = true; }
    void ResumeAudio() override { paused = false; }
    // The streaming layer's audio thread, always the same one.
    void PlayAudio(const Tarnix::Audio_DATA_OUT* block) override;

    bool isPaused() const { return paused.load(); }
    // The device player, null before the first block (same thread as PlayAudio).
    const WindowsAudioPlayer* getDevicePlayer() const { return device.get(); }
    WindowsAudioPlayer* getDevicePlayer() { return device.get(); }

private:
    std::unique_ptr<WindowsAudioPlayer> device;
    std::atomic<bool> paused{false};
};
