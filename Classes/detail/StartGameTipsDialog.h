#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;

namespace cocos2d {
class Ref;
}  // namespace cocos2d

// A game's start hint before it starts or is bought: a title, the hint's
// text and a check box that stops the hint from now on. The opener fills in
// the texts, hooks the check box to its preference and adds the buttons that
// go on; shown without any, the dialog offers one "common_sure" that closes.
class StartGameTipsDialog : public Dialog {
public:
    static constexpr float kWidth = 1152;
    static constexpr float kHeight = 788;
    static constexpr float kButtonBottom = 70;

    // A null parent: the running scene.
    static StartGameTipsDialog* create(cocos2d::Node* parent);

    bool init() override;
    void onEnter() override;

    void setTitle(const std::string& title);
    void setMessage(const std::string& message);
    // A button of the row, at least 303 wide; it takes the focus when asked
    // and no button of the row has it yet.
    cocos2d::ui::Button* addButton(const std::string& title, std::function<void(cocos2d::Ref*)> onClick,
                                   bool focus);
    // One row, equal gaps before, between and after the buttons.
    void layoutButtons();

    CheckBoxItem* getCheckBox() const { return checkBox; }
    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }
    const std::vector<cocos2d::ui::Button*>& getButtons() const { return buttons; }

private:
    friend struct CreateNodeAccess;
    explicit StartGameTipsDialog(cocos2d::Node* parent) : Dialog(parent) {}

    CheckBoxItem* checkBox = nullptr;
    cocos2d::ui::Layout* contentLayout = nullptr;
    std::vector<cocos2d::ui::Button*> buttons;
};
