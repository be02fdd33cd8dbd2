#pragma once

#include <string>

#include "ui/UILayout.h"

// One 1006 x 100 option row of the option dialogs: a title, a selection
// frame shown while the row is pressed or focused, a bottom line and a right
// arrow. The right key acts like a click. It takes touches without
// swallowing them, so a list around it still scrolls.
class GameVieoMoreOptionDilaogItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1006;
    static constexpr float kHeight = 100;
    // Children by tag.
    static constexpr int kTagSelection = 1;
    static constexpr int kTagLeftArrow = 7;
    static constexpr int kTagRightArrow = 8;

    static GameVieoMoreOptionDilaogItem* create(std::string title);

    bool init() override;

    const std::string& getTitle() const { return title; }

protected:
    explicit GameVieoMoreOptionDilaogItem(std::string text) : title(std::move(text)) {}
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void showSelection(bool shown);

    std::string title;
};
