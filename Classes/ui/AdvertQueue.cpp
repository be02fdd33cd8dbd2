/*
 * Hands advert records from whichever thread pushes them to the lists that show them. One mutex
 * guards the queue, and fillVideoAdvertSlots draws from it through popAdvertRecord.
 */
#include "ui/AdvertQueue.h"

#include <deque>
#include <mutex>
#include <utility>

#include "core/Utils.h"
#include "platform/System.h"
#include "ui/ToastManager.h"

namespace {

std::mutex& advertQueueMutex() {
    static std::mutex lock;
    return lock;
}

// Built on first use, so a push during program start finds it ready. Callers must hold
// advertQueueMutex for as long as they use the reference.
std::deque<AdvertRecord>& advertQueue() {
    static std::deque<AdvertRecord> records;
    return records;
}

}  // namespace

const std::string& AdvertRecord::text(const std::optional<std::string>& field) {
    // Static, so the reference returned for an absent text stays valid after the call.
    static const std::string none;
    return field ? *field : none;
}

AdvertRecord popAdvertRecord() {
    AdvertRecord first;
    std::string shown;
    {
        std::lock_guard<std::mutex> hold(advertQueueMutex());
        if (advertQueue().empty()) return first;
        first = std::move(advertQueue().front());
        advertQueue().pop_front();
        // Copied while locked for the hook below; std::mutex is not recursive, so a push from the
        // hook under the lock would hang.
        shown = AdvertRecord::text(first.picture);
    }
    // The hook runs outside the lock: a provider answering it may push.
    if (!shown.empty()) System::platformStubString(shown);
    return first;
}

void pushAdvertRecord(AdvertRecord record) {
    std::lock_guard<std::mutex> hold(advertQueueMutex());
    advertQueue().push_back(std::move(record));
}

void clearAdvertRecords() {
    std::lock_guard<std::mutex> hold(advertQueueMutex());
    advertQueue().clear();
}

std::vector<ptc::short_video_entity> fillVideoAdvertSlots(std::vector<ptc::short_video_entity> page, int shownFlow) {
    std::vector<ptc::short_video_entity> kept;
    kept.reserve(page.size());
    for (ptc::short_video_entity& entry : page) {
        if (entry.id() == -1) {
            const AdvertRecord advert = popAdvertRecord();
            // The popped record is used up even when it fills nothing. With an empty queue, ids 5,
            // -1, 8 come out as 5, 8.
            if (!advert.usable()) continue;
            entry.set_title_pic(AdvertRecord::text(advert.picture));
            entry.set_short_pic(AdvertRecord::text(advert.picture));
            entry.set_short_game_name(AdvertRecord::text(advert.headline));
            entry.set_video_name(AdvertRecord::text(advert.second_line));
            entry.set_vip_level(0);
            Utils::reportAdFlow(shownFlow);
        }
        kept.push_back(std::move(entry));
    }
    return kept;
}

void requestVideoAdvert(int, int, int) {
    ToastManager::showKey("video_not_support_tips");
}
