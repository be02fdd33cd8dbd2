#pragma once

#include <functional>

// Leaving VR mode before a jump to another page: with VR on (mode 2) the user
// confirms in a message box; in any other mode the jump runs at once.
namespace VRModeConfirm {

void confirmQuitVRMode(std::function<void()> cancel, std::function<void()> go);
void quitVRModeBeforeJump(std::function<void()> go);

} // namespace VRModeConfirm
