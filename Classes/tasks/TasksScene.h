// Placeholder: the task list and its rewards; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class TasksScene : public ZervaScene {
public:
    static TasksScene* create();
    // Chooses the task type shown; called before the page is pushed.
    void setTaskTypeId(int id) { taskTypeId_ = id; }
    int getTaskTypeId() const { return taskTypeId_; }

private:
    static TasksScene* createPage();
    int taskTypeId_ = -1;
};
