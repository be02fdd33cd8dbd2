// What the controller editor's dialogs share: sending an edit event and the
// two-button questions they ask.
#pragma once

#include <functional>
#include <string>

class Dialog;
class DialogMessage;

namespace vgc_editor {

void send(const char* name, void* payload = nullptr);

struct Answer {
    std::string titleKey;
    bool focused = false;
    // Runs before the question closes; empty: the button only closes it.
    std::function<void()> onClick;
};

// How a question whose answers are both unmarked opens: with the last lit, as
// every message box does, or with none, for one that overwrites.
enum class Unmarked { kLightLast, kLightNone };

// A message (already localized) on the running scene with two buttons;
// each closes the question at the end of the frame after its action.
DialogMessage* ask(const std::string& message, Answer first, Answer second,
                   Unmarked unmarked = Unmarked::kLightLast);

// Dismisses a dialog from inside one of its own handlers: it is freed at
// the end of the frame, not under the handler.
void close(Dialog* dialog);

// "69%" for 69.9: the sliders' labels show whole percents, truncated.
std::string percentText(float percent);

} // namespace vgc_editor
