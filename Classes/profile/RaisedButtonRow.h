// The follow and remark dialogs stand their two buttons higher than a
// message box does, above the space their inputs leave free.
#pragma once

#include "ui/BigDialogMessage.h"
#include "ui/UIButton.h"

namespace profile_dialog {

constexpr float kButtonRowY = 129;

inline void raiseButtonRow(BigDialogMessage& dialog) {
    for (int i = 0; i < 2 && i < static_cast<int>(dialog.getButtonCount()); ++i) {
        dialog.getButton(i)->setPositionY(kButtonRowY);
    }
}

}  // namespace profile_dialog
