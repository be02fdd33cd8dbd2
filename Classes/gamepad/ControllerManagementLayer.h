#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Controller;
} // namespace cocos2d

class ControllerManagementItem;

// The controller management page while seats are held: the four seat cards
// (1P, 2P top, 3P, 4P below), live feedback of what each seat's controller
// holds, the sort button of the position dialog, and the way to a seat's
// advanced settings.
class ControllerManagementLayer : public cocos2d::Layer {
public:
    static constexpr int kSeats = 4;
    // Above these an analog value counts as held.
    static constexpr int kTriggerThreshold = 100;
    static constexpr int kStickThreshold = 20000;
    static constexpr float kPulseSeconds = 0.4f;
    static constexpr float kPulseScale = 1.6f;

    static ControllerManagementLayer* create();
    bool init() override;
    void update(float dt) override;

    ControllerManagementItem* getItem(int seat) const { return items[static_cast<size_t>(seat)]; }
    cocos2d::ui::Button* getSortButton() const { return sortButton; }
    void onSortClicked();

private:
    using HeldKeys = std::array<std::set<int>, kSeats>;
    using AxisStates = std::array<int, kSeats>;

    void addFeedbackListener();
    void highlight(int seat);
    void pulse(int seat);
    // The seat of a controller that holds one, else -1.
    static int seatOf(cocos2d::Controller* controller);
    // Each seat as its card shows it: empty when free, else "+" and the
    // controller's name.
    static std::vector<std::string> currentSeats();

    cocos2d::ui::ImageView* logo = nullptr;
    std::vector<ControllerManagementItem*> items;
    // The seats the cards were last written for.
    std::vector<std::string> shownSeats;
    cocos2d::ui::Button* sortButton = nullptr;
    // Shared with the controller callbacks, which keep them alive.
    std::shared_ptr<HeldKeys> pressedKeys;
    std::shared_ptr<AxisStates> axisStates;
};
