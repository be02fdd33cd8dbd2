#pragma once

#include <string>
#include <vector>

#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {
class ImageView;
class Text;
} // namespace ui
} // namespace cocos2d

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
