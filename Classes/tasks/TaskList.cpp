/*
 * Fills a bouncing list view with one TaskItem row per task of a single type, so several lists can
 * each take their share of the same response.
 */
#include "tasks/TaskList.h"

#include <new>

#include "core/CreateNode.h"
#include "tasks/TaskItem.h"
#include "ui/ListScroll.h"

TaskList* TaskList::create() {
    return createNode<TaskList>();
}

TaskList::~TaskList() = default;

bool TaskList::init() {
    if (!cocos2d::ui::ListView::init()) return false;
    setBounceEnabled(true);
    setGravity(Gravity::LEFT);
    setMagneticType(MagneticType::BOTH_END);
    setItemsMargin(kItemsMargin);
    list_scroll::followWheel(this, kWheelStep);
    return true;
}

void TaskList::update(float dt) { cocos2d::ui::ScrollView::update(dt); }

void TaskList::loadTasks(const std::string& taskType, ptc::tasklist::response* response) {
    if (!response) return;
    for (const ptc::task_entity& task : response->task_list()) {
        // The comparison is on text: TasksScene passes std::to_string(kind), so "2" picks the
        // daily tasks, while a task typed "02" would be left out.
        if (task.task_type() != taskType) continue;
        TaskItem* row = TaskItem::create();
        if (!row) continue;
        row->setTask(task);
        pushBackCustomItem(row);
    }
}
