/*
 * Shows a slider for the sensitivity factor and sends the chosen percentage as an event when the
 * user confirms. The slider starts from the settings copy passed to create(), a callback keeps the
 * text beside it in step, and cancelling closes the dialog without sending anything.
 */
#include "vgc/SensitivityDialog.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/ProgressBar.h"
#include "vgc/EditorDialogs.h"
#include "vgc/VirtualGameController.h"

#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <new>

USING_NS_CC;

namespace {

ui::Text* label(const std::string& text, const Vec2& anchor, const Vec2& at) {
    auto* label = ui::Text::create(text, "", 30);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}

} // namespace

SensitivityDialog* SensitivityDialog::create(VirtualGameControllerSettings settings) {
    return createNode<SensitivityDialog>(settings);
}

bool SensitivityDialog::init() {
    if (!DialogMessage::init()) return false;
    const float width = contentLayout->getContentSize().width;
    contentLayout->addChild(
        label(Utils::getString("virtual_controller_sensitivity"), Vec2::ANCHOR_MIDDLE_LEFT, Vec2(75, 350)));
    bar = ProgressBar::create();
    if (!bar) return false;
    bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bar->setPosition(Vec2(width / 2, 350));
    bar->setContentSize(Size(480, bar->getContentSize().height));
    // Turns the factor into a percentage: 1.0 gives 0, 1.5 gives 50 and 2.0 gives 100.
    bar->setPercent((settings.sensitivity - 1) * 100);
    contentLayout->addChild(bar);
    value = label(vgc_editor::percentText(bar->getPercent()), Vec2::ANCHOR_MIDDLE_LEFT, Vec2(700, 350));
    contentLayout->addChild(value);
    // Set only after the value label exists, because the callback writes to it; the setPercent()
    // call above therefore cannot reach a null label.
    bar->setOnPercentChanged([this](float percent) { value->setString(vgc_editor::percentText(percent)); });
    auto* tip = label(Utils::getString("virtual_controller_seneitivity_tip"), Vec2::ANCHOR_MIDDLE, Vec2(width / 2, 250));
    tip->setTextColor(Color4B(188, 188, 188, 255));
    contentLayout->addChild(tip);

    addButton(Utils::getString("common_cancel"), [this](Ref*) { vgc_editor::close(this); }, false);
    addButton(Utils::getString("common_sure"),
              [this](Ref*) {
                  float percent = bar->getPercent();
                  // What is sent is the percentage, not the factor. The pointer is to a local
                  // variable, so a listener has to copy the number during the call.
                  vgc_editor::send(cocos2d::ui::VirtualGameController::kEventSensitivity, &percent);
                  vgc_editor::close(this);
              },
              true);
    return true;
}
