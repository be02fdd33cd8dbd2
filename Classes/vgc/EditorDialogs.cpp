/*
 * Wraps the shared event dispatcher and the message box so the editor's dialogs can send events,
 * ask two-way questions and close themselves from their own handlers. Each answer handed to ask
 * becomes a button whose click runs its action and then goes through close.
 */
#include "vgc/EditorDialogs.h"

#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "userinfo/EditDialogFrame.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"

namespace vgc_editor {

void send(const char* name, void* payload) {
    ui_thread::dispatch(name, payload);
}

void close(Dialog* dialog) { edit_dialog::closeSoon(dialog); }

std::string percentText(float percent) { return std::to_string(static_cast<int>(percent)) + "%"; }

DialogMessage* ask(const std::string& message, Answer first, Answer second, Unmarked unmarked) {
    auto* question = DialogMessage::create(nullptr);
    if (!question) return nullptr;
    question->setMessage(message);
    if (unmarked == Unmarked::kLightNone) question->lightNoButton();
    // first and second are the function's own copies, so moving their actions out leaves the
    // caller's untouched.
    for (Answer* answer : {&first, &second}) {
        question->addButton(
            Utils::getString(answer->titleKey),
            [question, action = std::move(answer->onClick)](cocos2d::Ref*) {
                if (action) action();
                close(question);
            },
            answer->focused);
    }
    question->show();
    return question;
}

} // namespace vgc_editor
