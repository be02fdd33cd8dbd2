// Placeholder: the phone country-code button of the registration scene,
// which the wide login panel reuses: a picture and a text on a button,
// until registration and account security build it.
#pragma once

#include <string>

#include "ui/UIButton.h"

namespace cocos2d {
namespace ui {
class ImageView;
}
}  // namespace cocos2d

class RegisterConfigButton : public cocos2d::ui::Button {
public:
    static constexpr float kHeight = 75;

    static RegisterConfigButton* create();
    bool init() override;

    // The code (or the e-mail-or-id label) and its picture: a sprite-sheet
    // frame, or empty for none.
    void setInfo(const std::string& text, const std::string& image);
    // Width by kHeight, the parts centred again.
    void setWidth(int width);

    std::string getInfoText() const { return getTitleText(); }
    const std::string& getInfoImage() const { return image; }

private:
    RegisterConfigButton() = default;

    cocos2d::ui::ImageView* icon = nullptr;
    std::string image;
};
