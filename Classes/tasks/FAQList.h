#pragma once

#include <string>

#include "api/records/calls_pages.h"
#include "ui/UIListView.h"

class FAQItem;

// The question cards of one FAQ category, in the order of the answer.
class FAQList : public cocos2d::ui::ListView {
public:
    static FAQList* create();
    ~FAQList() override;

    bool init() override;

    void setData(const ptc::question_entity& category, const std::string& eventName);
    // The card of the first question, or null for an empty category.
    FAQItem* firstItem();

private:
    friend struct CreateNodeAccess;
    FAQList() = default;
};
