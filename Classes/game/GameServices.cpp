#include "game/GameServices.h"

#include "game/TarnixAudioPlayer.h"
#include "game/TarnixVideoPlayer.h"
#include "platform/System.h"

void registerGameServices() {
    System::setStreamSinkMakers([](int width, int height) { return TarnixVideoPlayer::createShared(width, height); },
                                [] { return std::make_unique<TarnixAudioPlayer>(); });
}
