#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// One 1006 x 100 option row of the option dialogs: a title, a selection
// frame shown while the row is pressed or focused, a bottom line and a right
// arrow. The right key acts like a click. It takes touches without
// swallowing them, so a list around it still scrolls. With choices it is a
// horizontal choice instead: left and right turn its pages (the arrows show
// where the end is) and every turn is reported to the choice handler.
class GameVieoMoreOptionDilaogItem : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1006;
    static constexpr float kHeight = 100;
    // Children by tag.
    static constexpr int kTagSelection = 1;
    // The selection frame stands this much above the row's bottom, clear of
    // its divider, and that much shorter than the row: a frame over the row's
    // top would be clipped on a list's first row.
    static constexpr float kFrameRise = 2;
    static constexpr int kTagLeftArrow = 7;
    static constexpr int kTagRightArrow = 8;
    static constexpr int kTagPageView = 9;

    static GameVieoMoreOptionDilaogItem* create(std::string title);

    bool init() override;

    const std::string& getTitle() const { return title; }
    cocos2d::ui::Text* getTitleLabel() const { return titleLabel; }

    // Turns the row into a horizontal choice showing choices[index].
    void setChoices(const std::vector<std::string>& choices, int index);
    // Runs after each turn with the page now shown.
    void setChoiceHandler(std::function<void(int page)> handler) { onChoice = std::move(handler); }
    bool hasChoices() const { return getChildByTag(kTagPageView) != nullptr; }
    int getChoice() const;
    void previousChoice();
    void nextChoice();
    void toggleChoice();
    void updateArrows();

protected:
    friend struct CreateNodeAccess;
    explicit GameVieoMoreOptionDilaogItem(std::string text) : title(std::move(text)) {}
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void showSelection(bool shown);
    void onPageChanged();
    // The key handlers: true when the key was the row's.
    bool onRight();
    bool onLeft();

    std::string title;
    cocos2d::ui::Text* titleLabel = nullptr;
    std::function<void(int page)> onChoice;
};
