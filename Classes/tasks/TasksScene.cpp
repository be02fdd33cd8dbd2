/*
 * Runs the task page as a chain of requests and events. Entering the page asks for the whole task
 * list; the answer comes back as an event, refills the three lists and shows one. Showing a list
 * that has rows reports it as viewed, an accepted report asks for the red points, and their answer
 * sets the marks on the tabs. A claim in a row sends the refresh event, which starts the chain
 * again. The visible list is the state that focus, timer and back handling read, so at most one
 * may be visible, and showTaskList makes the switch.
 */
#include "tasks/TasksScene.h"

#include <cstdint>
#include <memory>
#include <new>

#include "api/records/calls_pages.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "tasks/ListPaging.h"
#include "tasks/PageColumn.h"
#include "tasks/TaskItem.h"
#include "tasks/TaskList.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;
const Color3B kTabNormal(188, 188, 188);
const Color3B kTabSelected(35, 170, 55);
const Size kListSize(1370, 846);
const Vec2 kListOrigin(465, 152);
// Loops over this array use the results of tabOf and listOf without a null check, so a kind added
// here also needs its case in the lookup switches and its tab built in init.
constexpr int kKinds[] = {TasksScene::kGrow, TasksScene::kDaily, TasksScene::kPromotion};

// The number itself travels as the pointer value (kind 2 becomes address 2), so there is nothing
// to free and a receiver must cast it back, not dereference it.
void* kindData(int kind) { return reinterpret_cast<void*>(static_cast<intptr_t>(kind)); }

}  // namespace

TasksScene* TasksScene::create() {
    return createNode<TasksScene>();
}

TasksScene::~TasksScene() = default;

Button* TasksScene::tabOf(int kind) const {
    switch (kind) {
        case kGrow: return growTab;
        case kDaily: return dailyTab;
        case kPromotion: return promotionTab;
        default: return nullptr;
    }
}

cocos2d::ui::ImageView* TasksScene::redPointOf(int kind) const {
    switch (kind) {
        case kGrow: return growRedPoint;
        case kDaily: return dailyRedPoint;
        case kPromotion: return promotionRedPoint;
        default: return nullptr;
    }
}

// Null for an unknown kind matters here: onTaskListOk passes a type number set from outside the
// page and relies on null to reject it.
TaskList* TasksScene::listOf(int kind) const {
    switch (kind) {
        case kGrow: return growList;
        case kDaily: return dailyList;
        case kPromotion: return promotionList;
        default: return nullptr;
    }
}

int TasksScene::kindOf(const TaskList* list) const {
    for (int kind : kKinds) {
        // Without the test of list, a null argument would match a kind whose list has not been
        // built yet.
        if (list && listOf(kind) == list) return kind;
    }
    return 0;
}

bool TasksScene::init() {
    if (!ZervaScene::init()) return false;

    // The column first: its shade would dim the header over it.
    page_column::addLeftColumn(this);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("tasks_title")));

    struct TabPlace {
        int kind;
        const char* title;
        float y;
    };
    // The order on screen comes from y, with daily highest at 890, then grow, then promotion; the
    // order of the entries only decides which is built first.
    const TabPlace places[] = {{kGrow, "tasks_task_grow", 801}, {kDaily, "tasks_task_daily", 890},
                               {kPromotion, "tasks_task_promotion", 712}};
    for (const TabPlace& place : places) addTab(place.kind, place.title, place.y);
    // Added after the lists, which occupy the same rectangle, so the empty view is drawn over
    // them.
    addEmptyView();

    page_header::addKeyHints(this, {kKeyLT, 1004, 1005, 1016, kKeyRT});

    setBackEnabled(true);
    setColumnReturn([this] { return returnToColumn(); });
    // Needs the tabs from addTab. No list is visible yet; the first one appears when the server's
    // answer arrives.
    FocusManager::setFocus(dailyTab);
    Utils::reportAction(kPageBuiltAction, "");

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller* controller, int key, cocos2d::Event* event) {
        onControllerKeyUp(controller, key, event);
    };
    // This listener is bound to the page node, so it pauses and goes with it; onExit has to remove
    // only the custom event listeners.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

// A tab of the left column with its red point, and the list it shows.
void TasksScene::addTab(int kind, const char* title, float y) {
    Button* tab = Button::create("", "tasksscene_task_press.png", "", Widget::TextureResType::PLIST);
    tab->setScale9Enabled(true);
    tab->setCapInsets(cocos2d::Rect(30, 26, 80, 13));
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(252, 78));
    tab->setTitleFontSize(36);
    tab->setTitleAlignment(cocos2d::TextHAlignment::CENTER, cocos2d::TextVAlignment::CENTER);
    tab->setTitleColor(kTabNormal);
    tab->setTitleText(Utils::getString(title));
    tab->setPosition(Vec2(230, y));
    // Both handlers carry the kind rather than the widgets and look up tab and list when they run,
    // through the fields filled at the end of this method.
    tab->addClickEventListener([this, kind](cocos2d::Ref*) { onTabClicked(kind); });
    tab->onFocusChanged = [this, kind](Widget* lost, Widget* gained) { onTabFocusChanged(kind, lost, gained); };
    addChild(tab);

    auto* redPoint = cocos2d::ui::ImageView::create("redpoint_img.png", Widget::TextureResType::PLIST);
    // Relative to the tab, since the point is its child: towards the right end of the 252 by 78
    // button, a little above its middle.
    redPoint->setPosition(Vec2(210, 50));
    redPoint->setVisible(false);
    tab->addChild(redPoint);

    TaskList* list = TaskList::create();
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(kListSize);
    list->setAnchorPoint(Vec2(0, 0));
    list->setPosition(kListOrigin);
    // Starts hidden because visibility is the record of what is shown: shownKind and shownTab
    // would take a list left visible here for the user's choice.
    list->setVisible(false);
    addChild(list);

    if (kind == kGrow) {
        growTab = tab;
        growRedPoint = redPoint;
        growList = list;
    } else if (kind == kDaily) {
        dailyTab = tab;
        dailyRedPoint = redPoint;
        dailyList = list;
        dailyTip = cocos2d::ui::Text::create(Utils::getString("tasks_task_dailytip"), "", 30);
        dailyTip->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
        dailyTip->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
        // Centred under the list: half of the width 1370 is 685, so x is 465 + 685 = 1150, and y
        // is 152 - 30 = 122.
        dailyTip->setPosition(Vec2(kListOrigin.x + 685, kListOrigin.y - 30));
        dailyTip->setVisible(false);
        addChild(dailyTip);
    } else {
        promotionTab = tab;
        promotionRedPoint = redPoint;
        promotionList = list;
    }
}

// What stands in the list's place when a kind has no task.
void TasksScene::addEmptyView() {
    emptyView = cocos2d::ui::Layout::create();
    emptyView->ignoreContentAdaptWithSize(false);
    emptyView->setContentSize(kListSize);
    emptyView->setAnchorPoint(Vec2(0, 0));
    emptyView->setPosition(kListOrigin);
    emptyView->setVisible(false);
    auto* emptyPicture = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyPicture->setPosition(Vec2(685, 423));
    emptyView->addChild(emptyPicture);
    auto* emptyText = cocos2d::ui::Text::create(Utils::getString("tasks_notask"), "", 36);
    emptyText->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    // Leaves 30 units between picture and text, both placed by their centres. With a picture 200
    // high and a text 40 high, y is 423 - 100 - 30 - 20 = 273.
    emptyText->setPosition(Vec2(685, 423 - emptyPicture->getContentSize().height / 2 - 30 -
                                         emptyText->getContentSize().height / 2));
    emptyView->addChild(emptyText);
    addChild(emptyView);
}

// Runs on each entry, also on the return from a page opened above this one, so the list is asked
// for again and rewards gained elsewhere show up. The listeners added here belong to no node and
// hold a bare this; onExit must remove each of them.
void TasksScene::onEnter() {
    ZervaScene::onEnter();
    auto* dispatcher = getEventDispatcher();
    dispatcher->addCustomEventListener(kRefreshEvent, [this](cocos2d::EventCustom*) { requestTaskList(); });
    dispatcher->addCustomEventListener(kListOkEvent, [this](cocos2d::EventCustom* event) {
        onTaskListOk(static_cast<ptc::tasklist::response*>(event->getUserData()));
    });
    dispatcher->addCustomEventListener(kListFailedEvent, [this](cocos2d::EventCustom*) {
        // A page with no list yet would stand empty: it offers to ask again.
        waiting_request::showFailure(Utils::getString("tasks_task_getlistfailed"),
                                     listShown ? kRequestErrorToast : kRequestErrorRetry, this,
                                     [this] { requestTaskList(); });
    });
    // May come before the remaining listeners: the answer is posted to a later pass, and red
    // points are asked for only after a viewed report was accepted.
    requestTaskList();
    dispatcher->addCustomEventListener(kRedPointOkEvent, [this](cocos2d::EventCustom* event) {
        onRedPointOk(static_cast<ptc::get_reddot_list::response*>(event->getUserData()));
    });
    dispatcher->addCustomEventListener(kRedPointFailedEvent, [](cocos2d::EventCustom*) {});
    dispatcher->addCustomEventListener(kViewOkEvent, [this](cocos2d::EventCustom*) { requestRedPoints(); });
    // A report that failed stays silent and the red points keep their state; the next showing or
    // refresh of the list reports again.
    dispatcher->addCustomEventListener(kViewFailedEvent, [](cocos2d::EventCustom*) {});
}

void TasksScene::onExit() {
    // Leaving pauses a node's timers rather than ending them, so a pending change would otherwise
    // fire after the user comes back.
    unschedule(kChangeListTimer);
    auto* dispatcher = getEventDispatcher();
    for (const char* event : {kRefreshEvent, kListOkEvent, kListFailedEvent, kRedPointOkEvent, kRedPointFailedEvent,
                              kViewOkEvent, kViewFailedEvent}) {
        // Removal goes by name and takes every listener of that event, not just the page's own. An
        // event newly listened to in onEnter must join this array, or each entry adds one more
        // listener.
        dispatcher->removeCustomEventListeners(event);
    }
    ZervaScene::onExit();
}

void TasksScene::update(float dt) { cocos2d::Node::update(dt); }

void TasksScene::requestTaskList() {
    auto request = ptc::withCommonKeys<ptc::tasklist::request>("Task", "get_task_list");
    request.set_pid(Global::getChannelName());
    request.set_version(Global::getVersionCode());
    // The answer goes out as an event on a later pass, so it holds a copy:
    // the callback's own response ends with the callback. A page that has
    // left by then hears nothing, and the copy goes with the posted task.
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::tasklist::response* answer) {
            auto copy = std::make_shared<ptc::tasklist::response>();
            if (answer) *copy = *answer;
            // Only the transfer is judged here. A refusal by the server (code 0, ret not 0) still
            // goes out as the ok event and is sorted out in onTaskListOk.
            const char* event = code == 0 ? kListOkEvent : kListFailedEvent;
            // The posted task owns the copy through the shared pointer, so handlers may use the
            // raw pointer during the dispatch but must not keep it.
            ui_thread::post([event, copy] { ui_thread::dispatch(event, copy.get()); });
        },
        kRequestErrorSilent, this);
}

void TasksScene::onTaskListOk(ptc::tasklist::response* response) {
    if (!response) return;
    // A refusal keeps the old rows and a still unused taskTypeId. With the message "Busy" and ret
    // 7 the toast reads "Busy(code:7)".
    if (response->ret() != 0) {
        const std::string msg = response->msg().empty() ? Utils::getString("tasks_task_getlistfailed") : response->msg();
        ToastManager::showText(msg + "(code:" + std::to_string(response->ret()) + ")");
        return;
    }
    listShown = true;
    for (int kind : kKinds) {
        // loadTasks only appends, so without this every refresh would show each task once more.
        listOf(kind)->removeAllItems();
        listOf(kind)->loadTasks(std::to_string(kind), response);
    }
    if (taskTypeId > 0) {
        for (int kind : kKinds) FocusManager::clearFocus(tabOf(kind));
        if (TaskList* requested = listOf(taskTypeId)) {
            FocusManager::setFocus(tabOf(taskTypeId));
            showTaskList(requested);
        }
        // The wanted tab counts once; later answers fall through to the branch that keeps the list
        // the user has chosen since.
        taskTypeId = 0;
        return;
    }
    // A refresh or a return keeps the shown list and tells the server again.
    if (const int shown = shownKind()) {
        // showTaskList would return at once for a visible list, so the report, and with it the red
        // point update, is started directly.
        reportTaskListViewed(shown);
        return;
    }
    showTaskList(dailyList);
}

int TasksScene::shownKind() const {
    for (int kind : kKinds) {
        if (listOf(kind)->isVisible()) return kind;
    }
    return 0;
}

void TasksScene::colourTabs(int selectedKind) {
    for (int kind : kKinds) tabOf(kind)->setTitleColor(kind == selectedKind ? kTabSelected : kTabNormal);
}

void TasksScene::showTaskList(TaskList* list) {
    // Choosing the list already shown does nothing, which saves a second viewed report; callers
    // that need one call reportTaskListViewed themselves.
    if (!list || list->isVisible()) return;
    currentList = list;
    // Hiding all three first keeps at most one list visible, whichever was shown before.
    for (int kind : kKinds) listOf(kind)->setVisible(false);
    dailyTip->setVisible(false);
    const int kind = kindOf(list);
    colourTabs(kind);
    reportTaskListViewed(kind);
    list->setVisible(true);
    if (list == dailyList) dailyTip->setVisible(true);
    emptyView->setVisible(list->getItems().empty());
}

void TasksScene::reportTaskListViewed(int kind) {
    TaskList* list = listOf(kind);
    if (!list) return;
    // Nothing to view means no request, and so no fresh red points either; the mark is cleared
    // locally instead.
    if (list->getItems().empty()) {
        redPointOf(kind)->setVisible(false);
        return;
    }
    auto request = ptc::withCommonKeys<ptc::taskviewed::request>("Task", "view_task_list");
    request.set_task_type(kind);
    // The callback captures the kind and not the page, so an answer that arrives after the page
    // has left just finds no listener of it.
    request.send(
        [kind](int code, const std::string&, ptc::taskviewed::response* answer) {
            const bool seen = code == 0 && answer && answer->ret() == 0;
            ui_thread::dispatch(seen ? kViewOkEvent : kViewFailedEvent, kindData(kind));
        },
        kRequestTimeoutMs);
}

void TasksScene::requestRedPoints() {
    auto request = ptc::withCommonKeys<ptc::get_reddot_list::request>("Banner", "get_reddot_list");
    // The type asked for here must match the type5 group that onRedPointOk reads.
    request.set_type(kTaskRedPoints);
    request.send(
        [](int code, const std::string&, ptc::get_reddot_list::response* answer) {
            // A failed transfer's body is empty or a gateway's error page:
            // the user gets the error with its code instead.
            if (code != 0 || !answer) {
                ToastManager::showText(httpFailureText(code));
                return;
            }
            if (answer->ret() != 0) {
                ToastManager::showText(answer->msg());
                ui_thread::dispatch(kRedPointFailedEvent, nullptr);
                return;
            }
            // Handed on without a copy, so a handler has to finish with the answer before the
            // dispatch returns.
            ui_thread::dispatch(kRedPointOkEvent, answer);
        },
        kRequestTimeoutMs);
}

void TasksScene::onRedPointOk(ptc::get_reddot_list::response* response) {
    if (!response) return;
    const ptc::reddot_task_entity& counts = response->red_dot_list().type5();
    growRedPoint->setVisible(counts.grow_task_unreward_count() > 0 || counts.grow_task_unread() > 0);
    dailyRedPoint->setVisible(counts.daily_task_unreward_count() > 0 || counts.daily_task_unread() > 0);
    // The server's "activity" counters belong to the promotion tab. As for the others, one count
    // is enough: 0 unclaimed and 2 unread lights the point.
    promotionRedPoint->setVisible(counts.activity_task_unreward_count() > 0 || counts.activity_task_unread() > 0);
}

// A click shows the list at once, without the delay that walking the column has. If a timer is
// still pending, it finds the focus on a row and changes nothing.
void TasksScene::onTabClicked(int kind) {
    TaskList* list = listOf(kind);
    colourTabs(kind);
    showTaskList(list);
    // A claimed grow task stays in the list hidden: the focus goes to the
    // first row one can see.
    for (cocos2d::ui::Widget* row : list->getItems()) {
        if (!row->isVisible()) continue;
        // The cast holds because loadTasks puts only TaskItem rows into these lists. When no row
        // is visible, the focus is not moved.
        FocusManager::setFocus(static_cast<TaskItem*>(row)->getButton());
        break;
    }
    if (kind == kGrow) list->scrollToTop(0, false);
}

int TasksScene::focusedTabKind() const {
    for (int kind : kKinds) {
        if (tabOf(kind)->isFocused()) return kind;
    }
    return 0;
}

Button* TasksScene::shownTab(int kind) const {
    // From a tab, the other two in column order; else all three.
    for (int other : kKinds) {
        if (other != kind && listOf(other)->isVisible()) return tabOf(other);
    }
    return nullptr;
}

// Tells walking the column from entering it. With the grow list shown, a step from a row onto the
// daily tab is sent on to the grow tab, while a step from the grow tab to the daily tab starts the
// delayed change.
void TasksScene::onTabFocusChanged(int kind, Widget* lost, Widget* gained) {
    Button* tab = tabOf(kind);
    if (gained != tab) return;
    const bool fromTab = lost && (lost == growTab || lost == dailyTab || lost == promotionTab);
    if (fromTab) {
        scheduleChangeTaskList();
        return;
    }
    // Coming into the column from a row: back to the shown list's tab, once
    // the focus change under way has finished. Not under a pointer: the tab
    // pressed is the one the user means, and taking its focus (and with it
    // its highlight) in the middle of the press would turn the click into a
    // cancel.
    if (listOf(kind)->isVisible() || FocusManager::getInputMode() == 0) return;
    Button* shown = shownTab(kind);
    if (!shown) return;
    // The references keep page and tab alive until the task runs, but not on screen; the isRunning
    // test stops a page already left from taking the focus.
    ui_thread::post(
        [page = cocos2d::RefPtr<TasksScene>(this), shown = cocos2d::RefPtr<Button>(shown)] {
            if (page->isRunning()) FocusManager::setFocus(shown.get());
        });
}

void TasksScene::scheduleChangeTaskList() {
    // Each step restarts the wait: with moves at 0, 0.3 and 0.6 seconds, one change happens, at
    // about 1.4 seconds.
    unschedule(kChangeListTimer);
    scheduleOnce(
        [this](float) {
            // Read when the timer fires, not when it is set, so the tab the focus rests on wins;
            // if it has moved to a row, the kind is 0 and the list stays.
            const int kind = focusedTabKind();
            if (kind) showTaskList(listOf(kind));
        },
        kChangeListDelay, kChangeListTimer);
}

bool TasksScene::returnToColumn() {
    // False hands the back key on, so from a tab the page is left, while from a row true reports
    // that the focus move used it up.
    if (focusedTabKind()) return false;
    Button* shown = shownTab(0);
    // Before any list is shown there is no tab to return to: the page is
    // left at once rather than holding the user.
    if (!shown) return false;
    FocusManager::setFocus(shown);
    return true;
}

void TasksScene::onControllerKeyUp(cocos2d::Controller*, int key, cocos2d::Event*) {
    // currentList is null until showTaskList has run once, so the paging keys do nothing while the
    // first answer is awaited.
    if ((key != kKeyLT && key != kKeyRT) || !currentList) return;
    list_paging::pageByViewHeight(currentList, key == kKeyRT);
}
