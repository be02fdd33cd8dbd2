// The third step of a registration: one of the server's security questions,
// chosen from a drop-down list, and the answer, confirmed in a message and
// saved to the new account; then the binding of the other kind of account.
// It can be skipped for the home page.
#pragma once

#include <vector>

#include "account/RegisterBaseLayer.h"
#include "ui/WidgetsForward.h"

class PopListDialog;
class QuestionListItemLayout;
class TextInput;

class RegisterSetQuestionLayer : public RegisterBaseLayer {
public:
    static RegisterSetQuestionLayer* create(cocos2d::LayerMultiplex* multiplex);
    ~RegisterSetQuestionLayer() override;

    void onEnter() override;
    bool init() override;

    TextInput* getAnswerInput() const { return answerInput; }
    cocos2d::ui::Button* getNextButton() const { return nextButton; }
    cocos2d::ui::Button* getSkipButton() const { return skipButton; }
    QuestionListItemLayout* getQuestionSelector() const { return questionSelector; }
    cocos2d::ui::ListView* getQuestionListView() const { return questionListView; }
    PopListDialog* getQuestionList() const { return questionList; }
    const ptc::safe_question_entity& getSelectedQuestion() const { return selectedQuestion; }

    void onNextClicked();
    void onSkipClicked();

private:
    friend struct CreateNodeAccess;
    explicit RegisterSetQuestionLayer(cocos2d::LayerMultiplex* steps) : RegisterBaseLayer(steps) {}

    void requestQuestionList();
    void onQuestionList(int code, ptc::GetQuestionList::response* response);
    void showQuestionList();
    void onQuestionChosen(const ptc::safe_question_entity& question);
    void saveQuestion();
    void onSaveResult(int code, ptc::set_account_info::response* response);

    TextInput* answerInput = nullptr;
    cocos2d::ui::Button* nextButton = nullptr;
    cocos2d::ui::Button* skipButton = nullptr;
    std::vector<ptc::safe_question_entity> questions;
    ptc::safe_question_entity selectedQuestion;
    QuestionListItemLayout* questionSelector = nullptr;
    cocos2d::ui::Scale9Sprite* questionListBackground = nullptr;
    cocos2d::ui::ListView* questionListView = nullptr;
    PopListDialog* questionList = nullptr;
    cocos2d::ui::Scale9Sprite* selectorBackground = nullptr;
    ptc::set_account_info::request saveRequest;
};
