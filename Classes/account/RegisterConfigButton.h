// The country-code selector beside an account field: the chosen country's
// flag and dialling code (or the e-mail entry's icon and label) on an input
// frame, with the drop-down mark at its right end. The registration steps
// and the wide login panel use it; a click opens its owner's list.
#pragma once

#include <string>

#include "account/PressHighlightLayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class Sprite;
}  // namespace cocos2d

class RegisterConfigButton : public PressHighlightLayout {
public:
    static constexpr float kWidth = 380;
    static constexpr float kHeight = 75;

    static RegisterConfigButton* create();
    bool init() override;

    // Content (width, 75), the mark at the right end, the frames stretched.
    void setWidth(int width);
    // The icon is a sheet frame's name when `iconIsFrame`, else a picture's
    // address (none for an empty one); the label is shown as given.
    void setContent(std::string icon, std::string label, bool iconIsFrame);

    std::string getLabelText() const;
    const std::string& getIcon() const { return icon; }
    cocos2d::ui::Scale9Sprite* getSelectedBackground() const { return selectedBackground; }

private:
    friend struct CreateNodeAccess;
    RegisterConfigButton() = default;

    cocos2d::Sprite* triangle = nullptr;
    AnyImageView* iconView = nullptr;
    cocos2d::ui::Text* label = nullptr;
    cocos2d::ui::Scale9Sprite* normalBackground = nullptr;
    cocos2d::ui::Scale9Sprite* selectedBackground = nullptr;
    std::string icon;
};
