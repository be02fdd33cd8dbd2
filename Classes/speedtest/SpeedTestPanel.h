#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class Dialog;

// What the speed-test panels share: 1100 x 735 in design pixels with the
// dialog's content and title backgrounds, a title, and the row of two
// buttons at y 140.
class SpeedTestPanel : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1100;
    static constexpr float kHeight = 735;
    // The button row: left and right button, both centred at y 140.
    static const cocos2d::Vec2 kFirstButton;
    static const cocos2d::Vec2 kSecondButton;
    static const cocos2d::Vec2 kMiddleButton;

    // A bare panel: the backgrounds only.
    static SpeedTestPanel* create();
    bool init() override;

    // Adds a 36-point title centred on the title strip.
    void setTitle(const std::string& text);
    // A button of the sheet's "button_normal.png" and "button_select.png"
    // with a 36-point title, centred at the position. The one that takes the
    // focus gets it once the panel stands in its dialog (takeFocus).
    enum class Focus { None, Take };
    cocos2d::ui::Button* addButton(const std::string& title, const cocos2d::Vec2& position, Focus focus,
                                   std::function<void()> onClick);
    // Gives the keyboard and gamepad focus to the button that takes it; call
    // once the panel is a dialog's content, so the page below keeps its own.
    // The focused button shows its frame also while the mouse is in use, as
    // does a button the pointer passes over or clicks.
    void takeFocus();
    // Focuses one of the panel's buttons with its frame shown.
    void showFocus(cocos2d::ui::Button* button);

    // The panel in a new plain dialog over the scene on screen, with the
    // full-screen shade, that neither the back keys nor a touch outside
    // close; shown.
    Dialog* showInDialog();

protected:
    friend struct CreateNodeAccess;
    SpeedTestPanel() = default;

    cocos2d::ui::Button* focusTarget = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;

    void onPointerMoved(const cocos2d::Vec2& location);

    // The result panels' message: 36 points, centred across 850 x 150 at
    // (125, 225), from the top.
    void addResultMessage(const std::string& text);
    // A text of the system font in a box, its bottom left at the position.
    cocos2d::ui::Text* addBoxedText(const std::string& text, float fontSize, const cocos2d::Size& box,
                                    const cocos2d::Vec2& position, cocos2d::TextHAlignment horizontal,
                                    cocos2d::TextVAlignment vertical);
};
