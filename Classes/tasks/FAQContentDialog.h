#pragma once

#include <string>
#include <vector>

#include "base/CCRefPtr.h"

#include "ui/Dialog.h"
#include "ui/PageScrollInput.h"
#include "ui/UIWebView.h"
#include "ui/WidgetsForward.h"

class JoystickTipsWidget;
class PageLoadFailure;

// The answer to one FAQ question over the whole screen: the title, the
// answer page in the engine's web view, and the vote whether it solved the
// problem. The vote goes to the service once, when the dialog leaves the
// screen; after "not solved" a button leads to the feedback page. Up and
// down (keys, D-pad, the left stick) page the answer. An answer that does
// not load says so in its place, with a retry button that has the keys and
// loads it again.
class FAQContentDialog : public Dialog {
public:
    enum Vote { kNoVote = 0, kSolved = 1, kNotSolved = 2 };

    explicit FAQContentDialog(cocos2d::Node* parent);
    ~FAQContentDialog() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A question without an answer page (no http or https address) shows
    // its summary in the page's place.
    void setQuestion(int id, const std::string& title, const std::string& url,
                     const std::string& summary = std::string());

    int getQuestionId() const { return questionId; }
    int getVote() const { return vote; }
    cocos2d::experimental::ui::WebView* getAnswerView() const { return answerView; }
    PageLoadFailure* getLoadFailure() const { return loadFailure; }
    cocos2d::ui::Text* getSummaryText() const { return summaryText; }
    cocos2d::ui::Button* getSolvedButton() const { return solvedButton; }
    cocos2d::ui::Button* getNotSolvedButton() const { return notSolvedButton; }
    cocos2d::ui::Button* getFeedbackButton() const { return feedbackButton; }
    cocos2d::ui::Text* getThanksText() const { return thanksText; }
    cocos2d::ui::Text* getTitle() const { return title; }
    // The dialog's own bar of key hints (the back key).
    JoystickTipsWidget* getKeyHints() const { return keyHints; }

private:
    void onVote(int chosen);
    void onFeedback();
    void sendVote();
    // The page's hint bar stands where the dialog's does and shows through
    // the shade: it is put away while the dialog stands.
    void coverPageHints(bool covered);

    cocos2d::ui::Text* title = nullptr;
    cocos2d::experimental::ui::WebView* answerView = nullptr;
    PageLoadFailure* loadFailure = nullptr;
    cocos2d::ui::Text* summaryText = nullptr;
    cocos2d::ui::Button* notSolvedButton = nullptr;
    cocos2d::ui::Button* solvedButton = nullptr;
    cocos2d::ui::Button* feedbackButton = nullptr;
    cocos2d::ui::Text* thanksText = nullptr;
    int questionId = 0;
    int vote = kNoVote;
    PageScrollInput pageKeys;
    JoystickTipsWidget* keyHints = nullptr;
    std::vector<cocos2d::RefPtr<JoystickTipsWidget>> coveredHints;
};
