#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
} // namespace cocos2d

// One seat's row in the position dialog (410 x 180): open (nobody chose the
// seat yet), waiting (the next START takes it) or seated (a controller's
// name).
class ControllerManagementDialogItem : public cocos2d::ui::Layout {
public:
    static ControllerManagementDialogItem* create();
    bool init() override;

    // The seat's pictures, plain and lit, and its mark.
    void setSeat(int seat);
    // By the name rule of the seat cards.
    void setName(const std::string& name);
    void showWaiting();
    void showSeated(const std::string& deviceName);

    cocos2d::Label* getNameLabel() const { return nameLabel; }
    cocos2d::ui::ImageView* getPlayerImage() const { return playerImage; }
    cocos2d::ui::ImageView* getPlayerImageSelected() const { return playerImageSelected; }

private:
    cocos2d::Label* nameLabel = nullptr;
    cocos2d::Label* seatMark = nullptr;
    cocos2d::ui::ImageView* playerImage = nullptr;
    cocos2d::ui::ImageView* playerImageSelected = nullptr;
};
