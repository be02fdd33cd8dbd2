/*
 * Delivers an item's result to the chain's callback, letting through just the first report among
 * all copies of a reporter.
 */
#include "start/PrecedeListItem.h"

#include <glog/logging.h>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "ui/DialogWaiting.h"

void PrecedeListItem::Reporter::operator()(bool ok, void* data) const {
    if (!callback_) {
        LOG(WARNING) << "PrecedeListItem " << name_ << " reported outside a chain";
        return;
    }
    // exchange returns the old mark: the first caller gets false and goes on, a second gets true
    // and stops, even if both arrive at once.
    if (done_ && done_->exchange(true)) {
        LOG(WARNING) << "PrecedeListItem " << name_ << " reported again, dropped";
        return;
    }
    callback_(ok, name_, data);
}

void PrecedeListItem::setWaitingVisible(DialogWaiting* dialog, bool visible) {
    if (dialog) dialog->setVisible(visible);
}
