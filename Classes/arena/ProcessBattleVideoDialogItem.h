#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One action row of the battle video actions dialog, 1017 x 102: its title,
// the highlight while pressed or focused, a separator and the right arrow.
// The right arrow key (keyboard or D-pad) on the focused row acts as a click.
class ProcessBattleVideoDialogItem : public cocos2d::ui::Layout {
public:
    static constexpr int kHighlightTag = 1;

    static ProcessBattleVideoDialogItem* create(const std::string& title);

    bool init() override;

    const std::string& getTitle() const { return title; }
    cocos2d::ui::Text* getLabel() const { return label; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    explicit ProcessBattleVideoDialogItem(std::string text) : title(std::move(text)) {}
    void activate();

    std::string title;
    cocos2d::ui::Text* label = nullptr;
};
