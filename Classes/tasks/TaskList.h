#pragma once

#include <string>

#include "api/records/calls_catalogue.h"
#include "ui/UIListView.h"

// The rows of one kind of task on the task page; consecutive rows overlap
// by 54 units, so their frames share an edge.
class TaskList : public cocos2d::ui::ListView {
public:
    static constexpr float kItemsMargin = -54;
    // A notch of the mouse wheel moves the rows by about half a row.
    static constexpr float kWheelStep = 120;

    static TaskList* create();

    bool init() override;
    void update(float dt) override;

    // Appends a row for every task whose "task_type" is exactly taskType,
    // in the server's order; the list is not cleared first.
    void loadTasks(const std::string& taskType, ptc::tasklist::response* response);

protected:
    friend struct CreateNodeAccess;
    TaskList() = default;
    ~TaskList() override;
};
