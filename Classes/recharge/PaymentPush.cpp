/*
 * Turns lobby events into payment notices: read() unpacks and checks one event, and listen() hooks
 * it to the event dispatcher and passes on only paid notices that name an order.
 */
#include "recharge/PaymentPush.h"

#include <utility>

#include "2d/CCNode.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "lobby/GLS.h"
#include "lobby/GLSEventData.h"
#include "tarnix/lobby/GlsRecords.h"

namespace PaymentPush {

bool read(cocos2d::EventCustom* event, ptc::order_status_entity& notice) {
    auto* data = event ? static_cast<GLSEventData*>(event->getUserData()) : nullptr;
    // The code is checked before the payload is cast, because the cast below is unchecked and
    // relies on the event being a push.
    if (!data || data->code != kLobbyPushEvent || !data->data) return false;
    const auto* push = static_cast<const Tarnix::GlsPush*>(data->data);
    if (push->type != kPaymentPushType) return false;
    // Parsed into a local first, so a text that fails halfway leaves the caller's notice
    // untouched.
    ptc::order_status_entity parsed;
    if (!parsed.parse(push->content)) return false;
    notice = parsed;
    return true;
}

cocos2d::EventListenerCustom* listen(cocos2d::Node* owner,
                                     std::function<void(const ptc::order_status_entity&)> onNotice) {
    auto* listener = cocos2d::EventListenerCustom::create(
        GLS::EventCuscomName, [onNotice = std::move(onNotice)](cocos2d::EventCustom* event) {
            ptc::order_status_entity notice;
            if (read(event, notice) && notice.status() == kPaid && !notice.order_id().empty()) onNotice(notice);
        });
    // The dispatcher keeps the listener and drops it with the owner; the returned pointer is only
    // for removing it earlier.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

}  // namespace PaymentPush
