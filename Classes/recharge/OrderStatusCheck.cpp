#include "recharge/OrderStatusCheck.h"

#include <glog/logging.h>

#include "api/CallPipeline.h"
#include "api/social/CommonKeys.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"

namespace {

constexpr int kActionOrderPaid = 51;
constexpr const char* kRetryKey = "OrderStatusCheck.retry";

}  // namespace

std::shared_ptr<OrderStatusCheck> OrderStatusCheck::create(Handler handler) {
    return std::shared_ptr<OrderStatusCheck>(new OrderStatusCheck(std::move(handler)));
}

std::set<std::string>& OrderStatusCheck::reportedSuccesses() {
    static std::set<std::string> orders;
    return orders;
}

bool OrderStatusCheck::claimSuccess(const std::string& orderNo) { return reportedSuccesses().insert(orderNo).second; }

void OrderStatusCheck::forgetSuccesses() { reportedSuccesses().clear(); }

void OrderStatusCheck::applyBalances(const ptc::get_order_data::order_status_entity& order) {
    // An absent balance reads as -1: stored, it would show the user a
    // negative wallet until the next sign-in.
    if (!order.has_gold() && !order.has_coin() && !order.has_bean()) return;
    MyUser::beginUpdate();
    if (order.has_gold()) MyUser::setGold(order.gold());
    if (order.has_coin()) MyUser::setCoin(order.coin());
    if (order.has_bean()) MyUser::setBean(order.bean());
    MyUser::endUpdate();
}

void OrderStatusCheck::run(const std::string& orderNo, Reason reason) {
    if (orderNo.empty()) return;
    if (inFlight) {
        queued = true;
        queuedOrderNo = orderNo;
        queuedReason = reason;
        queuedAttempt = 0;
        return;
    }
    send(orderNo, reason, 0);
}

void OrderStatusCheck::release() {
    released = true;
    queued = false;
}

void OrderStatusCheck::send(const std::string& orderNo, Reason reason, int noticeAttempt) {
    auto request = ptc::withCommonKeys<ptc::get_order_data::request>(ptc::get_order_data::kModule,
                                                                    ptc::get_order_data::kAction);
    request.set_order_id(orderNo);
    inFlight = true;
    std::shared_ptr<OrderStatusCheck> self = shared_from_this();
    request.send(
        [self, orderNo, reason, noticeAttempt](int code, const std::string&, ptc::get_order_data::response* answer) {
            self->onAnswer(orderNo, reason, noticeAttempt, code, answer);
        },
        HTTP_REQUEST_TIMEOUT);
}

void OrderStatusCheck::onAnswer(const std::string& orderNo, Reason reason, int noticeAttempt, int code,
                                const ptc::get_order_data::response* answer) {
    inFlight = false;
    Result result;
    result.reason = reason;
    result.orderNo = orderNo;
    result.code = code;
    if (code != 0 || !answer) {
        result.state = State::NoAnswer;
    } else {
        result.ret = answer->ret();
        result.msg = answer->msg();
        if (answer->ret() != 0) {
            result.state = State::Refused;
            ToastManager::showText(answer->msg());
        } else {
            result.order = answer->order();
            applyBalances(result.order);
            result.state = result.order.status() == kStatusPaid ? State::Paid : State::Unpaid;
        }
    }
    if (result.state == State::Paid) {
        result.firstSuccess = claimSuccess(orderNo);
        if (result.firstSuccess) {
            Utils::reportAction(kActionOrderPaid, Global::getChannelName() + "-" + result.order.good_name() + "-" +
                                                      result.order.pay_channel());
        }
        queued = false;
    } else if (reason == Reason::Notified && result.state != State::Refused && noticeAttempt < kNoticeRetries) {
        // The notice said paid; the web side may not know it yet.
        scheduleRetry(orderNo, noticeAttempt + 1);
        result.retrying = true;
    }
    LOG(INFO) << "OrderStatusCheck[order " << orderNo << ": code " << code << ", ret " << result.ret << ", status "
              << result.order.status() << (result.retrying ? ", retrying" : "") << "]";
    result.ownerGone = released;
    if (released && result.firstSuccess) ToastManager::showKey("game_menu_move_game_zhifubao_success_tips");
    if (handler) handler(result);
    if (queued && !released) {
        queued = false;
        send(queuedOrderNo, queuedReason, queuedAttempt);
    }
}

void OrderStatusCheck::scheduleRetry(const std::string& orderNo, int nextAttempt) {
    const float delay = kFirstRetrySeconds * static_cast<float>(1 << (nextAttempt - 1));
    std::shared_ptr<OrderStatusCheck> self = shared_from_this();
    cocos2d::Director::getInstance()->getScheduler()->schedule(
        [self, orderNo, nextAttempt](float) {
            if (self->inFlight) {
                self->queued = true;
                self->queuedOrderNo = orderNo;
                self->queuedReason = Reason::Notified;
                self->queuedAttempt = nextAttempt;
                return;
            }
            self->send(orderNo, Reason::Notified, nextAttempt);
        },
        this, delay, 0, 0, false, kRetryKey);
}
