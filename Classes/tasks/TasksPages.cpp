#include "tasks/TasksPages.h"

#include "api/records/messages.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQScene.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/TasksScene.h"
#include "ui/PageRegistry.h"

void registerTasksPages() {
    // 14: the feedback page; 15: the questions and answers.
    registerPage(14, [](const PageParams&) { return AdviseScene::create(); });
    // 15: the questions and answers; a "sub_id" of 0 or more opens that
    // question's answer once the list is there.
    registerPage(15, [](const PageParams& p) {
        ptc::sub_id_entity target;
        if (!p.json.empty() && target.parse(p.json) && target.has_sub_id() && target.sub_id() >= 0) {
            return FAQScene::create(p.json);
        }
        return FAQScene::create();
    });
    // 22: the task list. A task type record sets the type shown (-1 when
    // it lacks the key); without a text the page keeps its own choice.
    registerPage(22, [](const PageParams& p) {
        TasksScene* tasks = TasksScene::create();
        ptc::tasktype_id_entity type;
        if (tasks && !p.json.empty() && type.parse(p.json)) tasks->setTaskTypeId(type.tasktype_id());
        return tasks;
    });
    // 63: the achievements of an account.
    registerPage(63, [](const PageParams& p) { return GameAchievementScene::create(p.params.account_id()); });
}
