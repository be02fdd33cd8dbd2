// The welcome scene's opening layer: the opening animation
// ("ZervaWelcomeLayer.csb", frames 0 to 60) while the update check and the
// start-up requests run beside it.
#pragma once

#include "core/CreateNode.h"
#include "signin/WelcomLayer.h"

namespace cocos2d {
class EventListenerCustom;
}
namespace cocostudio {
namespace timeline {
class ActionTimeline;
}
}  // namespace cocostudio

class InitialLayer : public WelcomLayer {
public:
    static constexpr const char* kLayoutFile = "ZervaWelcomeLayer.csb";
    static constexpr const char* kUpdateCheckFinished = "updater_event_checkfinish";
    static constexpr int kLastFrame = 60;
    // After the animation's last frame, before a parked step runs.
    static constexpr float kPendingStepDelay = 1.0f;

    static InitialLayer* create(WelcomMultiplex* multiplex);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    cocos2d::Node* getAnimationNode() const { return animation; }
    cocostudio::timeline::ActionTimeline* getTimeline() const { return timeline; }
    bool isListeningForUpdateCheck() const { return updaterListener != nullptr; }

private:
    friend struct ::CreateNodeAccess;
    explicit InitialLayer(WelcomMultiplex* layers) : WelcomLayer(layers) {}

    void onAnimationEnded();
    void onUpdateCheckFinished();

    cocos2d::EventListenerCustom* updaterListener = nullptr;
    cocos2d::Node* animation = nullptr;
    cocostudio::timeline::ActionTimeline* timeline = nullptr;
    bool animationEnded = false;
    bool startupRequested = false;
};
