/*
 * Keeps one random text per sign-in attempt and spends it on the first callback that matches. An
 * empty pending_ means no attempt is open, and mutex_ guards it in every method that touches it.
 */
#include "net/localserver/WechatLoginState.h"

#include <cstdint>
#include <random>

WechatLoginState& WechatLoginState::getInstance() {
    static WechatLoginState instance;
    return instance;
}

std::string WechatLoginState::beginAttempt() {
    // std::random_device reads the kernel's random source here.
    std::random_device source;
    static const char kHex[] = "0123456789abcdef";
    std::string state;
    state.reserve(32);
    for (int i = 0; i < 4; ++i) {
        const uint32_t word = source();
        // Each 32-bit word gives eight digits, lowest four bits first: 0x1234abcd is appended as
        // "dcba4321".
        for (int shift = 0; shift < 32; shift += 4) state.push_back(kHex[(word >> shift) & 0xf]);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = state;
    return state;
}

void WechatLoginState::cancel() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

bool WechatLoginState::isPending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_.empty();
}

bool WechatLoginState::acceptCallback(const std::string& state) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The empty test is needed because two empty texts compare equal. A mismatch leaves the
    // attempt pending; comparing and clearing under one lock lets only one of two equal callbacks
    // through.
    if (pending_.empty() || !equalInConstantTime(pending_, state)) return false;
    pending_.clear();
    return true;
}

bool WechatLoginState::equalInConstantTime(const std::string& a, const std::string& b) {
    // The length of our own state is not secret; the bytes are.
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}
