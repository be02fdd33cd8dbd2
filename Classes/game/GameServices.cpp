/*
 * Registers factories with the platform layer; the players and the cursor are made when that layer
 * calls them, not here.
 */
#include "game/GameServices.h"

#include "game/TarnixAudioPlayer.h"
#include "game/TarnixVideoPlayer.h"
#include "game/VirtualCursor_Win32.h"
#include "platform/System.h"

void registerGameServices() {
    System::setStreamSinkMakers([](int width, int height) { return TarnixVideoPlayer::createShared(width, height); },
                                [] { return std::make_unique<TarnixAudioPlayer>(); },
                                [] { return static_cast<int>(TarnixVideoPlayer::pictureKind()); });
    System::setVirtualCursorFactory([](int width, int height) -> cocos2d::Node* {
        auto* cursor = VirtualCursor_Win32::create();
        // A failed create skips the resolution and hands null on to the caller.
        if (cursor) cursor->setGameResolution(width, height);
        return cursor;
    });
}
