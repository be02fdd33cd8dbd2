// The question step of the change-question page: a question picked from the
// server's list and its answer, confirmed in a message box, are saved as
// the account's security question; the page then closes.
#pragma once

#include <string>

#include "account/SecurityParts.h"
#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class DialogMessage;
class SafetyQuestionPopList;
class TextInput;

class ChangeQuestionChangeQuestionLayout : public cocos2d::ui::Layout {
public:
    static constexpr const char* kListOk = "changequestionchangequestion_event_questionlistok";
    static constexpr const char* kListFailed = "changequestionchangequestion_event_questionlistfailed";
    static constexpr const char* kRetryKey = "changequestionchangequestion_timer_retry";
    // A failed list is asked for again after these waits, then only when the
    // user presses the question button.
    static constexpr float kRetryDelays[] = {2, 4, 8};
    static constexpr size_t kRetryCount = sizeof(kRetryDelays) / sizeof(kRetryDelays[0]);

    static ChangeQuestionChangeQuestionLayout* create();
    ~ChangeQuestionChangeQuestionLayout() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void requestQuestionList();
    void onQuestionButtonClicked();
    void onSaveClicked();
    void save();

    cocos2d::ui::Button* getQuestionButton() const { return questionButton; }
    TextInput* getAnswerInput() const { return answerInput; }
    cocos2d::ui::Button* getSaveButton() const { return saveButton; }
    SafetyQuestionPopList* getQuestionList() const { return questionList; }
    DialogMessage* getConfirmation() const { return confirmation; }

private:
    friend struct ::CreateNodeAccess;
    ChangeQuestionChangeQuestionLayout() = default;

    void onQuestionList(void* answer);
    void onQuestionListFailed();

    cocos2d::ui::Button* questionButton = nullptr;
    TextInput* answerInput = nullptr;
    cocos2d::ui::Button* saveButton = nullptr;
    SafetyQuestionPopList* questionList = nullptr;
    DialogMessage* confirmation = nullptr;  // while it is open
    bool loading = false;
    bool saving = false;
    size_t retries = 0;
    security_parts::OwnListeners listeners;
    LivenessToken alive;
};
