/*
 * Runs a jump at once unless the profile's VR mode is on, in which case a message box decides:
 * cancel keeps the mode, and confirm turns it off and then jumps.
 */
#include "ui/VRModeConfirm.h"

#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"

namespace VRModeConfirm {

namespace {
constexpr int kVRModeOn = 2;
constexpr int kVRModeOff = 1;
// No gamepad key has this code, so no chord closes the box.
constexpr int kNoBackKey = 1024;
} // namespace

void confirmQuitVRMode(std::function<void()> cancel, std::function<void()> go) {
    if (UserProfile::getInstance()->getCustomVRMode() != kVRModeOn) {
        if (go) go();
        return;
    }
    DialogMessage* box = DialogMessage::create(nullptr);
    if (!box) {
        // Without a box neither callback runs, and VR mode stays on.
        return;
    }
    box->setDismissOnBack(false);
    box->setDismissOnTouchOutside(false);
    box->setBackKeys({kNoBackKey});
    box->setMessage(Utils::getString("advset_vrmodetips_quit_msg"));
    box->addButton(
        Utils::getString("common_cancel"),
        [box, cancel](cocos2d::Ref*) {
            if (cancel) cancel();
            box->dismiss();
        },
        false);
    box->addButton(
        Utils::getString("advset_vrmodetips_quit_vr"),
        [box, go](cocos2d::Ref*) {
            // The mode is switched before `go` runs, so the page it opens already reads VR as off.
            UserProfile::getInstance()->setCustomVRMode(kVRModeOff);
            if (go) go();
            box->dismiss();
        },
        true);
    box->show();
}

// Cancelling here just closes the box.
void quitVRModeBeforeJump(std::function<void()> go) { confirmQuitVRMode([] {}, std::move(go)); }

} // namespace VRModeConfirm
