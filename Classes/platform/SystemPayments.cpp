/*
 * Stands in for the payment components: each pay or init call packs its arguments, as strings in
 * its own parameter order, into record(), which logs the operation and appends an entry to one
 * process-wide list. paymentCalls() and clearPaymentCalls() read and empty that list under the
 * same mutex. No result goes back to the caller.
 */
#include "platform/System.h"

#include <glog/logging.h>

#include <cstdio>
#include <mutex>

// The desktop has none of the payment components: what they were handed is
// kept for the tests, and only the order number reaches the log (the other
// arguments carry app secrets, tokens and notification addresses).

namespace {

std::mutex callsMutex;
std::vector<System::PaymentCall> calls;

// Two decimals, so 6.5 is stored as "6.50". snprintf cuts a huge price to the buffer's 31
// characters instead of overrunning it.
std::string priceText(float price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
    return text;
}

// The order number is passed apart from the arguments because its place in them varies: index 2
// for payByPindrel, 1 for payByKalvento, 5 for payByVorbatv.
void record(const char* operation, std::vector<std::string> arguments, const std::string& orderNo) {
    if (orderNo.empty()) {
        LOG(INFO) << "System::" << operation << ": no payment component on this platform";
    } else {
        LOG(INFO) << "System::" << operation << "(order " << orderNo << "): no payment component on this platform";
    }
    // Taken after logging, so the mutex covers only the append.
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.push_back({operation, std::move(arguments)});
}

}  // namespace

void System::payByPindrel(std::string goodsName, std::string notifyUrl, std::string orderNo, float price) {
    record("payByPindrel", {goodsName, notifyUrl, orderNo, priceText(price)}, orderNo);
}

void System::initKalventoPay(std::string appKey, std::string appSecret) {
    // No order exists yet; the empty string selects the log line without one.
    record("initKalventoPay", {appKey, appSecret}, "");
}

void System::payByKalvento(std::string goodsName, std::string orderNo, float price) {
    record("payByKalvento", {goodsName, orderNo, priceText(price)}, orderNo);
}

void System::payByMorvish(std::string goodsName, std::string orderNo, std::string notifyUrl, std::string goodsText,
                          int rmb) {
    record("payByMorvish", {goodsName, orderNo, notifyUrl, goodsText, std::to_string(rmb)}, orderNo);
}

void System::payByVorbatv(std::string appKey, std::string appSecret, std::string notifyUrl, std::string goodsName,
                          std::string price, std::string orderNo) {
    record("payByVorbatv", {appKey, appSecret, notifyUrl, goodsName, price, orderNo}, orderNo);
}

void System::payByPayPal(std::string totalFee, std::string currency, std::string goodsName, std::string orderNo) {
    record("payByPayPal", {totalFee, currency, goodsName, orderNo}, orderNo);
}

void System::payByGooglePlay(std::string code, std::string orderNo, std::string verifyUrl, std::string loginToken,
                             std::string deviceId, std::string language) {
    record("payByGooglePlay", {code, orderNo, verifyUrl, loginToken, deviceId, language}, orderNo);
}

void System::initGooglePay(std::string pem, std::string verifyUrl, std::string loginToken, std::string deviceId,
                           std::string language) {
    record("initGooglePay", {pem, verifyUrl, loginToken, deviceId, language}, "");
}

// The copy is made while the lock is held, so the caller's vector is unaffected by later calls or
// a clear.
std::vector<System::PaymentCall> System::paymentCalls() {
    std::lock_guard<std::mutex> lock(callsMutex);
    return calls;
}

void System::clearPaymentCalls() {
    std::lock_guard<std::mutex> lock(callsMutex);
    calls.clear();
}
