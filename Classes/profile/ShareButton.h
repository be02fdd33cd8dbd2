#pragma once

#include <functional>
#include <string>

#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"

// A social network's share tile, 200 x 210: its 140 x 140 icon above its
// grey name. A click on either runs the tile's handler.
class ShareButton : public cocos2d::ui::Widget {
public:
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 210;

    static ShareButton* create(std::string image, std::string title);

    bool init() override;
    void addClickEventListener(const std::function<void(cocos2d::Ref*)>& handler);

    cocos2d::ui::ImageView* getIcon() const { return icon; }
    cocos2d::ui::Text* getLabel() const { return label; }

private:
    friend struct CreateNodeAccess;
    ShareButton(std::string image, std::string title) : imageName(std::move(image)), title(std::move(title)) {}

    std::string imageName;
    std::string title;
    cocos2d::ui::ImageView* icon = nullptr;
    cocos2d::ui::Text* label = nullptr;
};
