/*
 * Shows a tip with a "no more" box and one button, and stores the state of the box in the user
 * profile when that button is pressed.
 */
#include "vgc/TouchModeTipDialog.h"

#include "core/CreateNode.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/CheckBoxItem.h"
#include "vgc/EditorDialogs.h"

#include "ui/UILayout.h"

#include <new>

USING_NS_CC;

TouchModeTipDialog* TouchModeTipDialog::create() {
    return createNode<TouchModeTipDialog>();
}

bool TouchModeTipDialog::init() {
    if (!DialogMessage::init()) return false;
    setMessage(Utils::getString("virtual_controller_right_joystick_touch_mode_tip"));
    noMore = CheckBoxItem::create(Utils::getString("virutal_controller_no_more_tip"));
    if (!noMore) return false;
    noMore->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    noMore->setPosition(Vec2(contentLayout->getContentSize().width / 2, 225));
    contentLayout->addChild(noMore);
    // B, Escape or a touch outside store nothing; only the button answers.
    addButton(Utils::getString("virtual_controller_know"),
              [this](Ref*) {
                  // The box is written either way, so confirming without a tick stores false. It
                  // must be read before the dialog closes.
                  UserProfile::getInstance()->setCustomRightJoystickTip(noMore->isChecked());
                  vgc_editor::close(this);
              },
              true);
    return true;
}
