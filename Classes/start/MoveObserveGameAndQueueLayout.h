// The move-game dialog's content for an account that watches or plays a
// game and at the same time queues or waits for an arena match: go to the
// queue or the match, or keep watching (SVIP) or buy SVIP.
#pragma once

#include "start/MoveGameContentBase.h"

class MoveObserveGameAndQueueLayout : public MoveGameContentBase {
public:
    static constexpr float kWidth = 1150;
    static constexpr float kHeight = 785;

    static MoveObserveGameAndQueueLayout* create(const Tarnix::GlsRunningGames& games, const std::string& name);

    bool init() override;

private:
    using MoveGameContentBase::MoveGameContentBase;

    cocos2d::Node* addPictureButton(const std::string& normal, const std::string& pressed,
                                    const cocos2d::Vec2& position, std::function<void()> onClick);
};
