#pragma once
// The queue information panel's position line: the user's place among those
// who go before him, which depends on his own membership level.

#include "2d/CCLabel.h"
#include "tarnix/lobby/GlsRecords.h"

class QueueInfoTipsLabel : public cocos2d::Label {
public:
    static QueueInfoTipsLabel* create();
    bool init() override;

    // Null: the user is in no queue.
    void setQueueEntry(const Tarnix::GlsQueueEntry* entry);
    // The shown place: SVIP members go first, then VIP members, then all
    // others, so a user's place leaves out the levels ahead of his.
    static int shownPosition(const Tarnix::GlsQueueEntry& entry, bool svip, bool vip);
};
