#pragma once

#include "2d/CCNode.h"

namespace cocos2d {
namespace extension {

// A row of a table view; the table recycles it once it scrolls away.
class TableViewCell : public Node {
public:
    CREATE_FUNC(TableViewCell);

    TableViewCell() = default;
    ~TableViewCell() override = default;

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Called when the cell goes to the free list.
    void reset() { _idx = -1; }
    ssize_t getObjectID() const { return _idx; }
    void setObjectID(ssize_t idx) { _idx = idx; }

private:
    ssize_t _idx = -1;
};

} // namespace extension
} // namespace cocos2d
