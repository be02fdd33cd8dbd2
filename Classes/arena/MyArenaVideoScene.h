// Placeholder: the saved arena battle videos of an account; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MyArenaVideoScene : public ZervaScene {
public:
    // fromShortVideos: opened from the user's short videos page, which it
    // puts back in its place when it is left.
    static MyArenaVideoScene* create(int accountId, bool fromShortVideos);

    int getAccountId() const { return accountId; }
    bool isFromShortVideos() const { return fromShortVideos; }

private:
    MyArenaVideoScene(int account, bool fromShorts) : accountId(account), fromShortVideos(fromShorts) {}

    int accountId;
    bool fromShortVideos;
};
