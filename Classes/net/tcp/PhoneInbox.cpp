/*
 * Merges a phone's messages into one pending batch and tells the caller when to wake a consumer.
 * awake is set by the first accepted put and cleared by take, both under the lock, so one Wake is
 * returned per batch.
 */
#include "net/tcp/PhoneInbox.h"

#include <utility>

PhoneInbox::Put PhoneInbox::woken() {
    if (awake) return Put::Queued;
    awake = true;
    return Put::Wake;
}

PhoneInbox::Put PhoneInbox::putJoystick(const HelperJoystickState& state) {
    std::lock_guard<std::mutex> guard(lock);
    if (pending.hasJoystick) {
        const auto replaced = static_cast<uint32_t>(pending.joystick.Buttons());
        // With button states 0, 1, 0 the last put records bit 0 in pressedBetween, so the tap
        // survives although the latest state shows nothing held.
        pending.pressedBetween |= replaced;
        pending.releasedBetween |= ~replaced;
    }
    pending.joystick = state;
    pending.hasJoystick = true;
    return woken();
}

PhoneInbox::Put PhoneInbox::putRequest(Request request) {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<Request>& queue = pending.requests;
    const bool repeatsStatus = request.kind == Request::Kind::Status && !queue.empty() &&
                               queue.back().kind == Request::Kind::Status;
    if (!repeatsStatus) {
        // Returns before woken, so a refused request leaves awake as it was.
        if (queue.size() >= kMaxRequests) return Put::Overflow;
        queue.push_back(std::move(request));
    }
    return woken();
}

PhoneInbox::Batch PhoneInbox::take() {
    std::lock_guard<std::mutex> guard(lock);
    Batch batch = std::move(pending);
    // Moving copies the plain flags and masks, so without a fresh Batch the old joystick state
    // would be delivered again.
    pending = Batch();
    awake = false;
    return batch;
}
