#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// A speech bubble with one white text, shown beside a question-mark button.
// `down` picks the bubble whose pointer is below the text (12 extra points
// above the text) instead of above it. Positioned by its bottom-left corner.
class TipsLayout : public cocos2d::ui::Layout {
public:
    static TipsLayout* create(std::string text, bool down);
    static TipsLayout* create(std::string text);

    bool init() override;
    void setText(std::string text);

    cocos2d::ui::Text* getLabel() const { return label; }
    cocos2d::ui::ImageView* getBubble() const { return bubble; }

private:
    friend struct CreateNodeAccess;
    TipsLayout(std::string text, bool down);
    void fitBubble();

    std::string text;
    bool down = false;
    cocos2d::ui::Text* label = nullptr;
    cocos2d::ui::ImageView* bubble = nullptr;
};
