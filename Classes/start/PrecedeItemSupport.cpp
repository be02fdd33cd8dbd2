/*
 * Implements the helpers that pre-start items use to load pictures, read value vectors, ask the
 * user and show lobby notices. Work that touches the interface is posted to the UI thread, and its
 * outcome returns through the item's reporter. The lobby wait limit is the one piece of shared
 * state.
 */
#include "start/PrecedeItemSupport.h"

#include <atomic>

#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/NetImageCache.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace precede {
namespace {
// Atomic because a chain's worker reads the limit while another thread may set it.
std::atomic<long long> waitLimitMs{10000};
}  // namespace

void warmImageCache(const std::string& url, PrecedeListItem::Reporter report) {
    if (url.empty()) {
        report(true);
        return;
    }
    ui_thread::post([url, report] {
        NetImageCache::getInstance()->load(
            url, NetImageCache::newListenerId(),
            [report, url](int code, const std::string&) {
                // A failed download is only logged, since a missing picture is no reason to stop
                // the start.
                if (code != 0) LOG(INFO) << report.name() << ": " << url << " not loaded (" << code << ")";
                report(true);
            },
            [](int, int, float) {}, true);
    });
}

int intAt(const cocos2d::Value& values, size_t index) {
    if (values.getType() != cocos2d::Value::Type::VECTOR) return -1;
    const cocos2d::ValueVector& list = values.asValueVector();
    // For a vector of 7 and 12, index 1 gives 12 and index 2 gives -1, so a stored -1 cannot be
    // told from a missing entry.
    return index < list.size() ? list[index].asInt() : -1;
}

std::string stringAt(const cocos2d::Value& values, size_t index) {
    if (values.getType() != cocos2d::Value::Type::VECTOR) return {};
    const cocos2d::ValueVector& list = values.asValueVector();
    return index < list.size() ? list[index].asString() : std::string();
}

void confirm(Confirmation confirmation, PrecedeListItem::Reporter report, DialogWaiting* waiting) {
    ui_thread::post([confirmation, report, waiting] {
        DialogMessage* dialog = DialogMessage::create(nullptr);
        if (!dialog) {
            report(false);
            return;
        }
        // Remembered for the closing paths, so they show the waiting dialog again only if it was
        // hidden here.
        const bool hide = confirmation.hideWaiting && waiting;
        if (hide) waiting->setVisible(false);
        const auto answer = [report, waiting, hide, dialog](bool ok) {
            if (report.isDone()) return;
            if (hide) waiting->setVisible(true);
            // Reported before dismiss(): the dismiss callback checks isDone() and would otherwise
            // report false for an accepted message.
            report(ok);
            dialog->dismiss();
        };
        dialog->setMessage(confirmation.message);
        dialog->setDismissOnBack(false);
        dialog->setDismissOnTouchOutside(false);
        dialog->addButton(confirmation.cancelTitle, [answer](cocos2d::Ref*) { answer(false); }, false);
        dialog->addButton(confirmation.goOnTitle, [answer](cocos2d::Ref*) { answer(true); }, confirmation.focusGoOn);
        // Closed any other way: the start does not wait for good.
        dialog->setDismissCallback([report, waiting, hide](Dialog*) {
            if (!report.isDone()) {
                if (hide) waiting->setVisible(true);
                report(false);
            }
            return true;
        });
        dialog->show();
    });
}

void toastOnUiThread(std::function<std::string()> text) {
    ui_thread::post([text] { ToastManager::showText(text()); });
}

void showLobbyUnreachable() {
    ui_thread::post([] {
        ToastManager::showKey("gls_unconnect_tips");
        Utils::reportAction(91, "");
    });
}

void showLobbySilent() {
    toastOnUiThread([] { return Utils::getString("gls_request_server_timeout"); });
}

std::chrono::milliseconds lobbyWaitLimit() { return std::chrono::milliseconds(waitLimitMs.load()); }

// A wait already in progress keeps the limit it began with; the new one applies to later waits.
void setLobbyWaitLimit(std::chrono::milliseconds limit) { waitLimitMs = limit.count(); }

}  // namespace precede
