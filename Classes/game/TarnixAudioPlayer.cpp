/*
 * Passes blocks on to a device player made on first need; blocks that are null or come during a
 * pause are dropped.
 */
#include "game/TarnixAudioPlayer.h"

void TarnixAudioPlayer::PlayAudio(const Tarnix::Audio_DATA_OUT* block) {
    if (paused || !block) return;
    if (!device) {
        device = std::make_unique<WindowsAudioPlayer>(static_cast<std::uint16_t>(block->nChannels & 0xffff),
                                                      static_cast<std::uint32_t>(block->nSampleRate));
    }
    device->push(block);
}
