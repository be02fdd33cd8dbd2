#pragma once

#include <string>
#include <vector>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// The footer content of a paged list: a small image and a loading text
// whose trailing dots cycle every half second.
class LoadMoreLayout : public cocos2d::ui::Layout {
public:
    static LoadMoreLayout* create();
    bool init() override;

    const std::string& getShownTip() const;

private:
    void rotateTip();

    int tipIndex = 0;
    std::vector<std::string> tips;
    cocos2d::ui::ImageView* image = nullptr;
    cocos2d::ui::Text* text = nullptr;
};
