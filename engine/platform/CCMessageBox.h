#pragma once

#include <string>

namespace cocos2d {

// A modal message with one OK button: SDL's message box, owned by the
// program's window when there is one and on its own before any window
// exists; headless or without a display the message goes to standard
// error. Returns true when a box was shown.
bool MessageBox(const std::string& message, const std::string& title);

// OK and Cancel; true for OK. Headless it prints and answers false.
bool MessageBoxConfirm(const std::string& message, const std::string& title);

} // namespace cocos2d
