#include "ui/ButtonPlate.h"

#include <algorithm>

#include "core/Utils.h"
#include "ui/UIButton.h"

namespace button_plate {

void fitToTitle(cocos2d::ui::Button* button, const PlateSize& size) {
    if (!button) return;
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    const float text = Utils::getTextWidth(button->getTitleText(), static_cast<int>(button->getTitleFontSize()));
    button->setContentSize(cocos2d::Size(std::max(size.minWidth, text + 2 * size.padding), size.height));
}

}  // namespace button_plate
