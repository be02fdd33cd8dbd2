// One security question: the question field of the question step (which
// shows the chosen question and opens the list) and each row of that list.
#pragma once

#include <string>

#include "api/records/calls_account.h"
#include "account/PressHighlightLayout.h"
#include "ui/WidgetsForward.h"

class QuestionListItemLayout : public PressHighlightLayout {
public:
    static constexpr float kWidth = 797;
    static constexpr float kHeight = 75;

    static QuestionListItemLayout* create();
    bool init() override;

    void setQuestion(ptc::safe_question_entity question);
    std::string getQuestionText() const;

private:
    friend struct CreateNodeAccess;
    QuestionListItemLayout() = default;

    cocos2d::ui::Text* text = nullptr;
    cocos2d::ui::Scale9Sprite* highlight = nullptr;
};
