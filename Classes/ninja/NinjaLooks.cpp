#include "ninja/NinjaLooks.h"

#include "core/Utils.h"
#include "ui/UIButton.h"

namespace ninja_looks {

std::string levelBackground(int starLevel) {
    if (starLevel < 1 || starLevel > 5) return "image/ninja_no_person.png";
    return "image/ninja_background_level_" + std::to_string(starLevel) + ".png";
}

std::string levelBackground200(int starLevel) {
    if (starLevel < 1 || starLevel > 5) return "image/ninja_background_default_200.png";
    return "image/ninja_background_level_" + std::to_string(starLevel) + "_200.png";
}

bool isSkinOwned(const ptc::ninja_skin_entity& skin) {
    return skin.default_() == 1 || skin.permanent() == 1 || skin.valid_time() > 0;
}

bool isSkinBuyable(const ptc::ninja_skin_entity& skin) { return skin.default_() != 1 && skin.permanent() != 1; }

cocos2d::ui::Button* button(const std::string& titleKey, Disabled disabled) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png",
                                               disabled == Disabled::Picture ? "button_disenable.png" : "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    // The frames are drawn nine-sliced at the size of the ninja pages' buttons.
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

}  // namespace ninja_looks
