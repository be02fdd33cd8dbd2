/*
 * Posts the password question to the UI thread and reports from the dialogs' callbacks, so Do
 * itself returns without a result.
 */
#include "start/GamePrecedeJoinGamePasswdItem.h"

#include <string>

#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/RoomPasswdInputDialog.h"

void GamePrecedeJoinGamePasswdItem::Do(PrecedeParam*) {
    const Reporter done = reporter();
    // Copied out so that the posted job does not capture the item itself.
    DialogWaiting* waiting = waitingDialog;
    ui_thread::post([done, waiting] {
        RoomPasswdInputDialog* input =
            RoomPasswdInputDialog::create(std::string(), Utils::getString("room_passwd_enter_room"));
        if (!input) {
            done(false);
            return;
        }
        // Hidden only once the input dialog exists; a failed creation leaves the waiting dialog as
        // it was.
        setWaitingVisible(waiting, false);
        input->setResultCallback([done, waiting](bool ok, std::string password) {
            // A further call after the result was reported is ignored.
            if (done.isDone()) return;
            if (!ok) {
                done(false);
                return;
            }
            if (!password.empty()) {
                // Shown again only for an entered password, as the start goes on; after a cancel
                // it stays hidden.
                setWaitingVisible(waiting, true);
                done(true, &password);
                return;
            }
            // Nothing entered: the user is told, and the start ends as he closes it.
            DialogMessage* empty = DialogMessage::create(nullptr);
            if (!empty) {
                done(false);
                return;
            }
            empty->setMessage(Utils::getString("room_passwd_empty"));
            empty->setDismissCallback([done](Dialog*) {
                done(false);
                return true;
            });
            empty->show();
        });
        input->show();
    });
}
