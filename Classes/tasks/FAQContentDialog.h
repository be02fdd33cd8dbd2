#pragma once

#include <string>

#include "ui/Dialog.h"

class PageTextView;
namespace cocos2d {
class Controller;
class Event;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace cocos2d

// The answer to one FAQ question over the whole screen: the title, the
// answer page as text, and the vote whether it solved the problem. The vote
// goes to the service once, when the dialog leaves the screen; after "not
// solved" a button leads to the feedback page. Up and down (keys, D-pad,
// the left stick) page the answer; X opens it in the system browser.
class FAQContentDialog : public Dialog {
public:
    enum Vote { kNoVote = 0, kSolved = 1, kNotSolved = 2 };

    static constexpr int kKeyX = 1007;
    static constexpr float kStickScale = 32767.0f;

    explicit FAQContentDialog(cocos2d::Node* parent);
    ~FAQContentDialog() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The summary stands in the answer's place while the page loads and
    // when it cannot be shown.
    void setQuestion(int id, const std::string& title, const std::string& url,
                     const std::string& summary = std::string());

    int getQuestionId() const { return questionId; }
    int getVote() const { return vote; }
    PageTextView* getAnswerView() const { return answerView; }
    cocos2d::ui::Button* getSolvedButton() const { return solvedButton; }
    cocos2d::ui::Button* getNotSolvedButton() const { return notSolvedButton; }
    cocos2d::ui::Button* getFeedbackButton() const { return feedbackButton; }
    cocos2d::ui::Text* getThanksText() const { return thanksText; }
    cocos2d::ui::Text* getTitle() const { return title; }

private:
    void onVote(int chosen);
    void onFeedback();
    void sendVote();
    void onStick(cocos2d::Controller* controller, int axis);
    void openInBrowser();

    cocos2d::ui::Text* title = nullptr;
    PageTextView* answerView = nullptr;
    cocos2d::ui::Button* notSolvedButton = nullptr;
    cocos2d::ui::Button* solvedButton = nullptr;
    cocos2d::ui::Button* feedbackButton = nullptr;
    cocos2d::ui::Text* thanksText = nullptr;
    int questionId = 0;
    int vote = kNoVote;
    float lastStickValue = 0;
    std::string url;
};
