// The pop-up list from which the user picks one security question; a click
// on a question closes it, and the opener reads the choice in its dismiss
// callback.
#pragma once

#include <string>

#include "api/records/calls_account.h"
#include "core/CreateNode.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class SafetyQuestionPopList : public Dialog {
public:
    static SafetyQuestionPopList* create(cocos2d::Node* parent);
    ~SafetyQuestionPopList() override;

    bool init() override;

    // One row per offered question; a null answer or an empty list changes nothing.
    void setData(const ptc::GetQuestionList::response* response);
    // The question picked, else the first one offered, else the prompt to choose.
    std::string getSelectedQuestion() const;

    cocos2d::ui::ListView* getQuestionList() const { return questionList; }

private:
    friend struct ::CreateNodeAccess;
    explicit SafetyQuestionPopList(cocos2d::Node* parent) : Dialog(parent) {}

    ptc::GetQuestionList::response questions;
    cocos2d::ui::ListView* questionList = nullptr;
};
