#pragma once

#include <string>

namespace cocos2d {

// A modal message with one OK button: the desktop's dialog program (zenity)
// where there is a display, SDL's message box where that program cannot
// run (owned by the program's window when there is one). The message also
// goes to standard error, the one place it reaches headless or without a
// display. Returns true when a box was shown.
bool MessageBox(const std::string& message, const std::string& title);

// OK and Cancel; true for OK. Headless it prints and answers false.
bool MessageBoxConfirm(const std::string& message, const std::string& title);

} // namespace cocos2d
