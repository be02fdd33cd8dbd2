#include "start/QueueInfoTipsLabel.h"

#include <new>

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"

namespace {
constexpr float kFontSize = 26;
}

QueueInfoTipsLabel* QueueInfoTipsLabel::create() {
    return createNode<QueueInfoTipsLabel>();
}

bool QueueInfoTipsLabel::init() {
    // The label's own init: centred on its position like every label of the
    // panel, not hanging right of it into the next panel.
    if (!Label::init()) return false;
    setSystemFontSize(kFontSize);
    return true;
}

int QueueInfoTipsLabel::shownPosition(const Tarnix::GlsQueueEntry& entry, bool svip, bool vip) {
    if (svip) return entry.position + 1;
    if (vip) return entry.position - entry.svipValue + 1;
    return entry.position - entry.svipValue - entry.vipValue + 1;
}

void QueueInfoTipsLabel::setQueueEntry(const Tarnix::GlsQueueEntry* entry) {
    if (!entry) {
        setString(Utils::getString("game_queue_not_in_queue_success"));
        return;
    }
    const bool svip = MyUser::isSvip();
    const bool vip = MyUser::isVip();
    const char* key = svip ? "game_queue_position_svip" : vip ? "game_queue_position_vip" : "game_queue_position";
    setString(Utils::formatLocalized(key, shownPosition(*entry, svip, vip)));
}
