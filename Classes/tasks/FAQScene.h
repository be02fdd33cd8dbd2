#pragma once

#include <string>
#include <vector>

#include "api/records/calls_pages.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class FAQList;
namespace cocos2d {
class EventListenerCustom;
}  // namespace cocos2d

// The frequently asked questions by category: a column of category buttons
// on the left, the question cards of the selected category on the right.
// The whole catalogue comes with one call when the page enters without it.
// Walking the column switches the list 0.8 s after the last move; LT and RT
// page the list; a card opens its answer (FAQContentDialog). Created with a
// router's parameter text holding a "sub_id", the page opens that question
// as soon as the list is there, once.
class FAQScene : public ZervaScene {
public:
    static constexpr const char* kListOkEvent = "faq_list_ok";
    static constexpr const char* kListFailedEvent = "faq_list_failed";
    static constexpr const char* kShowContentEvent = "faq_showfaqcontent";
    static constexpr const char* kChangeListTimer = "faq_timer_changefaqlist";
    static constexpr float kChangeListDelay = 0.8f;
    static constexpr int kListTimeoutMs = 10000;

    static FAQScene* create();
    static FAQScene* create(const std::string& params);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setFaqList(const ptc::faqlist::response& list);
    void selectCategory(cocos2d::ui::Button* button, FAQList* list);
    void showFocusedCategory();
    void restartChangeListTimer();
    void showFaqContent(int questionId);

    const std::vector<cocos2d::ui::Button*>& getCategoryButtons() const { return categoryButtons; }
    FAQList* getCurrentList() const { return currentList; }
    cocos2d::ui::ListView* getCategoryList() const { return categoryList; }
    const std::string& getPendingQuestion() const { return pendingQuestion; }

protected:
    friend struct CreateNodeAccess;
    FAQScene() = default;
    ~FAQScene() override;

private:
    void requestList();
    void openPendingQuestion();
    void onCategoryFocus(cocos2d::ui::Button* button, cocos2d::ui::Widget* lost, cocos2d::ui::Widget* gained);
    void onCategoryClicked(cocos2d::ui::Button* button);
    void pageList(int key);
    // Back from a card: the focus goes to the selected category first.
    bool returnToColumn();
    bool isCategoryButton(const cocos2d::ui::Widget* widget) const;
    cocos2d::ui::Button* buttonOf(const FAQList* list) const;

    cocos2d::ui::ListView* categoryList = nullptr;
    std::vector<cocos2d::ui::Button*> categoryButtons;
    ptc::faqlist::response listResponse;
    std::string pendingQuestion;
    FAQList* currentList = nullptr;
    std::vector<cocos2d::EventListenerCustom*> listeners;
};
