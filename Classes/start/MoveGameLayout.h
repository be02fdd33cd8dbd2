// The move-game dialog's content for a game that runs (or is watched)
// elsewhere: stop it there, or receive it on this device once the client
// knows a measured connection to the game's server region.
#pragma once

#include "api/records/calls_social.h"
#include "start/MoveGameContentBase.h"

namespace cocos2d {
class Ref;
}

class MoveGameLayout : public MoveGameContentBase {
public:
    static MoveGameLayout* create(const Tarnix::GlsRunningGames& games, const std::string& name);

    bool init() override;

    // The receive button: a known region decides at once; an unknown one
    // is asked of the web API behind a waiting dialog.
    void onReceive(cocos2d::Ref* sender);
    // The answer of that request (UI thread).
    void onRegionInfo(int code, ptc::GetRegionInfo::response* response);

    // The region the request names: the running game's, else the watched one's.
    int askedRegionId() const;

private:
    using MoveGameContentBase::MoveGameContentBase;

    void onStop(cocos2d::Ref* sender);
};

// A region counts as measured when its last speed test has a kbps and a ping
// of at least 0.
bool isRegionMeasured(const ptc::Region& region);
// The notice that the region has no speed measurement, offering the test.
void showNoSpeedNotice(const ptc::Region& region);
