// The state of one order as the web API tells it ("payment" /
// "get_order_status"): the one check behind the order pages' refresh button
// and their payment notices, the in-game payment dialogs' paid button and the
// Google Play purchase.
//
// Only the server's word counts: an order is paid when the answer's `status`
// is 1, and a payment notice of the lobby merely starts a check. A paid
// answer is reported as the first success of its order once per process, so
// however many checks, notices and buttons meet one order, its success page
// or game event comes once. After a notice the server may still lag behind
// its own notice: a check that then fails in transport or still reads unpaid
// is repeated at most three times, 2, 4 and 8 s apart; nothing else polls.
//
//   check = OrderStatusCheck::create([this](const OrderStatusCheck::Result& r) {
//       if (r.ownerGone) return;        // the page has gone: touch nothing of it
//       ...
//   });
//   check->run(orderNo, OrderStatusCheck::Reason::Asked);
//   ~Page() { check->release(); }
//
// UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "api/records/calls_orders.h"

class OrderStatusCheck : public std::enable_shared_from_this<OrderStatusCheck> {
public:
    // Why the order is asked for: the user pressed a button, or the lobby
    // announced the order paid.
    enum class Reason { Asked, Notified };
    enum class State { NoAnswer, Refused, Unpaid, Paid };

    struct Result {
        State state = State::NoAnswer;
        Reason reason = Reason::Asked;
        std::string orderNo;
        int code = 0;  // the transfer's code; 0 with an answer
        int ret = 0;
        std::string msg;
        ptc::get_order_data::order_status_entity order;
        // Paid, and no earlier answer of this process reported the order paid.
        bool firstSuccess = false;
        // A retry of this notice's check is already scheduled.
        bool retrying = false;
        // The owner has released the check: its handler touches nothing of it.
        bool ownerGone = false;
    };
    using Handler = std::function<void(const Result&)>;

    static constexpr int kNoticeRetries = 3;
    static constexpr float kFirstRetrySeconds = 2;
    static constexpr int kStatusPaid = 1;

    // The handler runs after the common part of every answer: the balances
    // of an answered check (only the fields it has), a toast of a refusal's
    // message, the statistic of a first success and, for an owner that has
    // gone, a toast of it.
    static std::shared_ptr<OrderStatusCheck> create(Handler handler);

    // Asks for the state of the order; nothing for an empty number. While a
    // check is under way the next one waits for its answer and is sent after
    // it, unless that answer found the order paid.
    void run(const std::string& orderNo, Reason reason);
    // The owner has gone. Answers still under way update the balances and
    // toast a success; the handler hears them with ownerGone set.
    void release();

    bool isInFlight() const { return inFlight; }

    // The balances of a checked order into the current user, in one batch;
    // a balance the answer lacks stays as it was.
    static void applyBalances(const ptc::get_order_data::order_status_entity& order);
    // True the first time it is asked about an order number.
    static bool claimSuccess(const std::string& orderNo);
    // Forgets every reported success (tests).
    static void forgetSuccesses();

private:
    explicit OrderStatusCheck(Handler handler) : handler(std::move(handler)) {}

    void send(const std::string& orderNo, Reason reason, int noticeAttempt);
    void onAnswer(const std::string& orderNo, Reason reason, int noticeAttempt, int code,
                  const ptc::get_order_data::response* answer);
    void scheduleRetry(const std::string& orderNo, int nextAttempt);

    Handler handler;
    bool released = false;
    bool inFlight = false;
    // The check asked for while one was under way.
    bool queued = false;
    std::string queuedOrderNo;
    Reason queuedReason = Reason::Asked;
    int queuedAttempt = 0;

    static std::set<std::string>& reportedSuccesses();
};
