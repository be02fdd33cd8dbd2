#pragma once

#include <functional>
#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
} // namespace cocos2d

// One seat's card on the controller management page (400 x 225): the seat
// picture, lit while the seat's controller is held, and its device name.
// The background takes the clicks and the gamepad focus.
class ControllerManagementItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 400;
    static constexpr float kHeight = 225;
    static constexpr size_t kMaxNameBytes = 16;

    static ControllerManagementItem* create();
    bool init() override;

    // Names of up to 16 bytes as they are; longer ones cut to at most 15
    // bytes at a character boundary, with "..." after them.
    static std::string displayName(const std::string& name);

    void setName(const std::string& name);
    // The picture of seat 0..3, plain and lit, with the seat's mark.
    void setSeat(int seat);
    virtual void setClickCallback(std::function<void(cocos2d::Ref*)> callback);

    cocos2d::Label* getNameLabel() const { return nameLabel; }
    cocos2d::ui::Button* getPlayerButton() const { return playerButton; }
    cocos2d::ui::Button* getBackground() const { return background; }

private:
    cocos2d::Label* nameLabel = nullptr;
    cocos2d::ui::Button* playerButton = nullptr;
    cocos2d::ui::Button* background = nullptr;
    cocos2d::ui::Layout* content = nullptr;
};
