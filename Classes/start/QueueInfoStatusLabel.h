#pragma once
// The queue information panel's level line: how many members of the paid
// levels wait in the same queue, told from the user's own level.

#include "2d/CCLabel.h"
#include "tarnix/lobby/GlsRecords.h"

class QueueInfoStatusLabel : public cocos2d::Label {
public:
    static QueueInfoStatusLabel* create();
    bool init() override;

    // Null: the user is in no queue, and the line stays empty.
    void setQueueEntry(const Tarnix::GlsQueueEntry* entry);
    static std::string statusText(const Tarnix::GlsQueueEntry& entry, bool svip, bool vip);
};
