#include "start/QueueInfoStatusLabel.h"

#include <new>

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"

namespace {
constexpr float kFontSize = 26;
}

QueueInfoStatusLabel* QueueInfoStatusLabel::create() {
    return createNode<QueueInfoStatusLabel>();
}

bool QueueInfoStatusLabel::init() {
    // The label's own init: centred on its position like every label of the
    // panel, not hanging right of it into the next panel.
    if (!Label::init()) return false;
    setSystemFontSize(kFontSize);
    return true;
}

std::string QueueInfoStatusLabel::statusText(const Tarnix::GlsQueueEntry& entry, bool svip, bool vip) {
    const int svipCount = entry.svipValue;
    const int vipCount = entry.vipValue;
    const int rest = entry.total - svipCount - vipCount;
    if (svip) {
        if (vipCount > 0 && rest > 0) return Utils::formatLocalized("game_queue_status_svip_3", rest, vipCount);
        if (vipCount > 0) return Utils::formatLocalized("game_queue_status_svip_2", vipCount);
        if (rest > 0) return Utils::formatLocalized("game_queue_status_svip_1", rest);
        return {};
    }
    if (vip) {
        // The single-count lines of a VIP user share the SVIP user's texts.
        if (svipCount > 0 && rest > 0) return Utils::formatLocalized("game_queue_status_vip_3", rest, svipCount);
        if (svipCount > 0) return Utils::formatLocalized("game_queue_status_svip_1", svipCount);
        if (rest > 0) return Utils::formatLocalized("game_queue_status_svip_2", rest);
        return {};
    }
    if (svipCount + vipCount > 0) return Utils::formatLocalized("game_queue_status_1", svipCount + vipCount);
    return Utils::getString("game_queue_status_2");
}

void QueueInfoStatusLabel::setQueueEntry(const Tarnix::GlsQueueEntry* entry) {
    setString("");
    if (!entry) return;
    setString(statusText(*entry, MyUser::isSvip(), MyUser::isVip()));
}
