// The lobby server's payment notice: event 6 of "GLS_EventCuscomName" with
// push type 5, whose text is JSON {"order_id", "status"}. A notice only says
// that an order may have been paid; the order-state check decides.
#pragma once

#include <functional>

#include "api/records/messages.h"

namespace cocos2d {
class EventCustom;
class EventListenerCustom;
class Node;
}  // namespace cocos2d

namespace PaymentPush {

constexpr int kLobbyPushEvent = 6;
constexpr int kPaymentPushType = 5;
constexpr int kPaid = 1;

// The notice an event carries: false for any other lobby event and for a
// text that does not read as a notice (then `notice` stays unset).
bool read(cocos2d::EventCustom* event, ptc::order_status_entity& notice);

// Calls `onNotice` with every notice that reports an order paid, while
// `owner` is running (the listener has the node's scene-graph priority and
// goes with it).
cocos2d::EventListenerCustom* listen(cocos2d::Node* owner,
                                     std::function<void(const ptc::order_status_entity&)> onNotice);

}  // namespace PaymentPush
