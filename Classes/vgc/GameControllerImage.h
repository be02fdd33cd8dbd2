#pragma once

#include "ui/UIImageView.h"

namespace cocos2d {
namespace ui {

// A picture of the on-screen controller: takes no touches, so what lies
// beneath it still gets them.
class GameControllerImage : public ImageView {
public:
    static GameControllerImage* create();

    bool init() override;
};

} // namespace ui
} // namespace cocos2d
