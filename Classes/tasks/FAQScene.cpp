/*
 * Loads the FAQ catalogue and shows it as category buttons, each tied through its user data to its
 * own FAQList. The reply to requestList comes back as a custom event, whose listener in onEnter
 * calls setFaqList to build the widgets, selects the first category and then opens a question
 * asked for at creation. Moving through the buttons switches lists after a delay, a click at once;
 * both end in selectCategory, which keeps currentList for paging and for the way back to the
 * column. Card clicks arrive as another event and lead to showFaqContent, which searches the kept
 * listResponse.
 */
#include "tasks/FAQScene.h"

#include <cstdint>
#include <memory>
#include <new>

#include <glog/logging.h>

#include <algorithm>

#include "api/records/messages.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpFailureText.h"
#include "tasks/FAQContentDialog.h"
#include "tasks/FAQItem.h"
#include "tasks/FAQList.h"
#include "tasks/ListPaging.h"
#include "tasks/PageColumn.h"
#include "ui/PageHeader.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;
const cocos2d::Color3B kCategoryNormal(188, 188, 188);
const cocos2d::Color3B kCategorySelected(35, 170, 55);

// Hands the list to the page on a later pass of the main loop; a page that
// has left the screen by then has no listener, and the list is dropped.
void postList(const char* event, std::shared_ptr<ptc::faqlist::response> list) {
    // The event carries a bare pointer. The captured shared_ptr keeps the list alive while the
    // listeners run, so a listener has to copy what it wants to keep.
    ui_thread::post([event, list] { ui_thread::dispatch(event, list.get()); });
}

}  // namespace

FAQScene* FAQScene::create() { return create(std::string()); }

FAQScene* FAQScene::create(const std::string& params) {
    return createNodeWith<FAQScene>([&](FAQScene* scene) {
        // The text is only stored here; openPendingQuestion parses it when there is a list to
        // search.
        scene->pendingQuestion = params;
        return scene->init();
    });
}

FAQScene::~FAQScene() = default;

bool FAQScene::init() {
    if (!ZervaScene::init()) return false;
    auto* backdrop = cocos2d::ui::ImageView::create();
    backdrop->ignoreContentAdaptWithSize(false);
    backdrop->setContentSize(Size(1920, 1080));
    backdrop->setPosition(Vec2(960, 540));
    addChild(backdrop);

    // The column first: its shade would dim the header over it.
    page_column::addLeftColumn(this);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("faq_title")));

    categoryList = cocos2d::ui::ListView::create();
    categoryList->setScrollBarOpacity(0);
    categoryList->setBounceEnabled(false);
    categoryList->setGravity(cocos2d::ui::ListView::Gravity::LEFT);
    categoryList->setMagneticType(cocos2d::ui::ListView::MagneticType::BOTH_END);
    categoryList->setItemsMargin(0);
    categoryList->ignoreContentAdaptWithSize(false);
    categoryList->setContentSize(Size(300, 800));
    categoryList->setAnchorPoint(Vec2(0, 0));
    categoryList->setPosition(Vec2(80, 133));
    addChild(categoryList);

    page_header::addKeyHints(this, {kKeyLT, 1004, 1005, 1016, kKeyRT});

    setBackEnabled(true);
    setColumnReturn([this] { return returnToColumn(); });
    Utils::reportAction(44, "");

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event*) { pageList(key); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void FAQScene::onEnter() {
    ZervaScene::onEnter();
    auto* dispatcher = getEventDispatcher();
    // Custom listeners are not tied to a node: the dispatcher holds them until onExit removes
    // them, so each pointer is kept. While the page is off the screen an event for it goes
    // unheard.
    listeners.push_back(dispatcher->addCustomEventListener(kListOkEvent, [this](cocos2d::EventCustom* event) {
        auto* list = static_cast<ptc::faqlist::response*>(event->getUserData());
        if (!list) return;
        setFaqList(*list);
        if (categoryButtons.empty()) return;
        FocusManager::setFocus(categoryButtons.front());
        selectCategory(categoryButtons.front(), static_cast<FAQList*>(categoryButtons.front()->getUserData()));
        openPendingQuestion();
    }));
    // A failure has been shown by the callback; the page stays as it is.
    listeners.push_back(dispatcher->addCustomEventListener(kListFailedEvent, [](cocos2d::EventCustom*) {}));
    listeners.push_back(dispatcher->addCustomEventListener(kShowContentEvent, [this](cocos2d::EventCustom* event) {
        showFaqContent(static_cast<int>(reinterpret_cast<intptr_t>(event->getUserData())));
    }));
    // Every entry retries a list that has not come; a list that is here
    // stays for the page's life.
    if (categoryButtons.empty()) {
        requestList();
    } else {
        // A question can still be pending here only if setFaqList was called before the first
        // entry, since onExit clears it.
        openPendingQuestion();
    }
}

void FAQScene::onExit() {
    unschedule(kChangeListTimer);
    for (cocos2d::EventListenerCustom* listener : listeners) getEventDispatcher()->removeEventListener(listener);
    // The dispatcher has let go of the listeners, so the old pointers must not stay for the next
    // exit.
    listeners.clear();
    // The wish to open a question ends with the first stay on the page; a list that comes on a
    // later visit does not open it.
    pendingQuestion.clear();
    ZervaScene::onExit();
}

void FAQScene::requestList() {
    ptc::faqlist::request request;
    request.set_m("Question");
    request.set_a("get_all_question_v20");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_pid(Global::getChannelName());
    // The callback holds nothing of the page: the list reaches it through
    // its listener, or not at all.
    request.send(
        [](int code, const std::string&, ptc::faqlist::response* answer) {
            auto empty = std::make_shared<ptc::faqlist::response>();
            // A failed call may come without an answer, so that is ruled out before ret is read.
            if (code != 0 || !answer) {
                ToastManager::showText(httpFailureText(code));
                postList(kListFailedEvent, empty);
                return;
            }
            if (answer->ret() != 0) {
                ToastManager::showText(answer->msg());
                postList(kListFailedEvent, empty);
                return;
            }
            postList(kListOkEvent, std::make_shared<ptc::faqlist::response>(*answer));
        },
        kListTimeoutMs);
}

void FAQScene::setFaqList(const ptc::faqlist::response& list) {
    // Copied first: the caller's list may live only as long as the event, while showFaqContent
    // searches this one for the life of the page.
    listResponse = list;
    for (const ptc::question_entity& category : listResponse.question()) {
        FAQList* questions = FAQList::create();
        Button* button = Button::create("", "faqscene_cat_press.png", "", Widget::TextureResType::PLIST);
        // A category is shown only when both halves exist. Every button in categoryButtons
        // therefore has a list in its user data, which the other methods rely on when they cast
        // and use it unchecked.
        if (!questions || !button) {
            LOG(WARNING) << "an FAQ category could not be built";
            continue;
        }
        questions->setData(category, kShowContentEvent);
        questions->ignoreContentAdaptWithSize(false);
        questions->setContentSize(Size(1370, 846));
        questions->setVisible(false);
        questions->setPosition(Vec2(465, 122));
        addChild(questions);

        button->setScale9Enabled(true);
        button->setCapInsets(cocos2d::Rect(30, 26, 80, 13));
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(Size(252, 78));
        button->setTitleAlignment(cocos2d::TextHAlignment::CENTER, cocos2d::TextVAlignment::CENTER);
        button->setTitleFontSize(36);
        button->setTitleColor(kCategoryNormal);
        button->setTitleText(category.title());
        categoryList->pushBackCustomItem(button);
        button->addClickEventListener([this, button](cocos2d::Ref*) { onCategoryClicked(button); });
        button->onFocusChanged = [this, button](Widget* lost, Widget* gained) { onCategoryFocus(button, lost, gained); };
        // A void pointer must be cast back to the type it was stored from, here FAQList and not
        // one of its bases.
        button->setUserData(questions);
        categoryButtons.push_back(button);
    }
    if (!categoryButtons.empty()) FocusManager::setFocus(categoryButtons.front());
}

bool FAQScene::isCategoryButton(const Widget* widget) const {
    for (Button* button : categoryButtons) {
        if (button == widget) return true;
    }
    return false;
}

Button* FAQScene::buttonOf(const FAQList* list) const {
    for (Button* button : categoryButtons) {
        if (button->getUserData() == list) return button;
    }
    return nullptr;
}

// Resets all buttons and lists before it marks one, so the old selection need not be known. With a
// null list all stay hidden and currentList keeps its last value, which is why onCategoryFocus
// also asks whether that list is visible.
void FAQScene::selectCategory(Button* button, FAQList* list) {
    for (Button* each : categoryButtons) {
        each->setTitleColor(kCategoryNormal);
        static_cast<FAQList*>(each->getUserData())->setVisible(false);
    }
    if (!list) return;
    if (button) button->setTitleColor(kCategorySelected);
    list->setVisible(true);
    currentList = list;
}

// Called by the timer. If the focus has moved to a card meanwhile, no button matches and the shown
// list stays.
void FAQScene::showFocusedCategory() {
    for (Button* button : categoryButtons) {
        if (button == FocusManager::getFocusedWidget()) {
            selectCategory(button, static_cast<FAQList*>(button->getUserData()));
            return;
        }
    }
}

// Each move cancels the waiting switch and starts the count again: with moves at 0, 0.5 and 1.0 s
// the list changes once, at about 1.8 s.
void FAQScene::restartChangeListTimer() {
    unschedule(kChangeListTimer);
    scheduleOnce([this](float) { showFocusedCategory(); }, kChangeListDelay, kChangeListTimer);
}

void FAQScene::onCategoryClicked(Button* button) {
    auto* list = static_cast<FAQList*>(button->getUserData());
    selectCategory(button, list);
    // An empty category has no card, and the focus is then left alone.
    if (FAQItem* first = list->firstItem()) FocusManager::setFocus(first->getButton());
}

void FAQScene::onCategoryFocus(Button* button, Widget* lost, Widget* gained) {
    if (gained != button) return;
    if (isCategoryButton(lost)) {
        restartChangeListTimer();
        return;
    }
    // Coming into the column from a card: back to the selected category,
    // once the focus change under way has finished. Not under a pointer,
    // whose press on a category would be cancelled by the focus leaving it.
    auto* own = static_cast<FAQList*>(button->getUserData());
    if (own->isVisible() || !currentList || !currentList->isVisible()) return;
    if (FocusManager::getInputMode() == 0) return;
    Button* selected = buttonOf(currentList);
    if (!selected) return;
    // The references keep page and button alive until the task runs; the page may have left the
    // screen by then, hence isRunning. If the focus is still in the column, this change starts the
    // timer too, which only selects the shown list again.
    ui_thread::post(
        [page = cocos2d::RefPtr<FAQScene>(this), selected = cocos2d::RefPtr<Button>(selected)] {
            if (page->isRunning()) FocusManager::setFocus(selected.get());
        });
}

void FAQScene::pageList(int key) {
    if ((key != kKeyLT && key != kKeyRT) || !currentList) return;
    list_paging::pageByViewHeight(currentList, key == kKeyRT);
}

// True means the step back was used up here. From a card the first press moves the focus to the
// selected category and returns true; a second press finds it there and returns false, and the
// page is left.
bool FAQScene::returnToColumn() {
    if (isCategoryButton(FocusManager::getFocusedWidget())) return false;
    // Before the list has come there is no column to return to, and the
    // page is left at once rather than holding the user.
    Button* selected = currentList ? buttonOf(currentList) : nullptr;
    if (!selected) {
        if (categoryButtons.empty()) return false;
        FocusManager::setFocus(nullptr);
        return true;
    }
    FocusManager::setFocus(selected);
    return true;
}

void FAQScene::openPendingQuestion() {
    if (pendingQuestion.empty()) return;
    ptc::sub_id_entity target;
    const bool parsed = target.parse(pendingQuestion);
    // Cleared whether or not the text parses, so it is tried once.
    pendingQuestion.clear();
    if (parsed && target.has_sub_id()) showFaqContent(target.sub_id());
}

void FAQScene::showFaqContent(int questionId) {
    for (const ptc::question_entity& category : listResponse.question()) {
        for (const ptc::question_detail_entity& question : category.question_detail()) {
            // A card's click sends its id through parseId, so the catalogue's texts are compared
            // as numbers too: "7" and "007" both match 7. The first match in catalogue order wins,
            // and an unknown id opens nothing.
            if (FAQItem::parseId(question.id()) != questionId) continue;
            auto* dialog = createNode<FAQContentDialog>(this);
            if (!dialog) return;
            dialog->setShadeType(Dialog::kShadePicture);
            dialog->setDismissOnBack(true);
            dialog->setBackKeys({kKeyB});
            dialog->setDismissOnTouchOutside(true);
            dialog->setQuestion(questionId, question.title(), question.link_url(), question.desc());
            dialog->show();
            return;
        }
    }
}
