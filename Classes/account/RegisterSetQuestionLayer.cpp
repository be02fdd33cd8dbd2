#include "account/RegisterSetQuestionLayer.h"

#include <glog/logging.h>

#include <new>

#include "2d/CCLayer.h"
#include "2d/CCSprite.h"
#include "account/QuestionListItemLayout.h"
#include "account/RegisterBindOtherLayer.h"
#include "account/RegisterParts.h"
#include "account/RegisterScene.h"
#include "api/social/RequestWithWaiting.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UrlCodec.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/LogMask.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Rect;
using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr int kQuestionStepAction = 14;
constexpr int kQuestionSavedAction = 181;
// The answer travels in the address: at most this many UTF-16 units.
constexpr int kLongestAnswer = 64;
const Size kListSize(797, 539);
}  // namespace

RegisterSetQuestionLayer* RegisterSetQuestionLayer::create(cocos2d::LayerMultiplex* multiplex) {
    return createNode<RegisterSetQuestionLayer>(multiplex);
}

RegisterSetQuestionLayer::~RegisterSetQuestionLayer() {
    if (questionList) questionList->release();
}

bool RegisterSetQuestionLayer::init() {
    if (!RegisterBaseLayer::init()) return false;
    const float middle = register_parts::middleX();
    register_parts::addStepBar(this, 2, true);

    // This step never gets the account: its tip names none.
    register_parts::addText(this, "register_setquestion_tips", 26, register_parts::kGrey, Vec2(0.5f, 0),
                            Vec2(middle, 723));
    register_parts::addText(this, "tv_input_tips", 26, register_parts::kGrey, Vec2(0.5f, 0), Vec2(middle, 450));

    answerInput = register_parts::makeInput(Size(797, 75), Rect(18, 0, 714, 75), 0, "register_setanswer_hint");
    if (!answerInput) return false;
    answerInput->setMaxLengthEnabled(true);
    answerInput->setMaxLength(kLongestAnswer);
    register_parts::place(answerInput, this, Vec2(0.5f, 0), Vec2(middle, 495));

    selectorBackground = register_parts::insetFrame("general_input_normal.png", 8, Size(797, 75));
    if (!selectorBackground) return false;
    register_parts::place(selectorBackground, this, Vec2(0.5f, 0), Vec2(middle, 629));
    questionSelector = QuestionListItemLayout::create();
    if (!questionSelector) return false;
    register_parts::place(questionSelector, this, Vec2(0.5f, 0), Vec2(middle, 629));
    if (auto* mark = cocos2d::Sprite::createWithSpriteFrameName("pop_list_triangle.png")) {
        register_parts::place(mark, this, Vec2::ZERO, Vec2(1294, 654));
    }

    nextButton = register_parts::place(register_parts::makeButton("next_lab", Size(304, 128)), this, Vec2(0.5f, 0), Vec2(middle, 288));
    nextButton->addClickEventListener([this](cocos2d::Ref*) { onNextClicked(); });

    skipButton = register_parts::place(register_parts::makeFramedButton("skip_set_btn_normal.png", "skip_set_btn_select.png",
                                                  "register_skip_step_lab", Size(240, 80)), this, Vec2(0.5f, 0), Vec2(middle, 195));
    skipButton->addClickEventListener([this](cocos2d::Ref*) { onSkipClicked(); });

    requestQuestionList();
    Utils::reportAction(kQuestionStepAction, "");
    return true;
}

void RegisterSetQuestionLayer::onEnter() {
    RegisterBaseLayer::onEnter();
    FocusManager::getInstance()->setFocus(questionSelector);
}

void RegisterSetQuestionLayer::requestQuestionList() {
    ptc::GetQuestionList::request request;
    fillRequestIdentity(request, "User", "all_safe_question");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetQuestionList::response* response) {
            onQuestionList(code, response);
        },
        kRequestErrorSilent, this, this);
}

void RegisterSetQuestionLayer::onQuestionList(int code, ptc::GetQuestionList::response* response) {
    if (code != 0 || !response || questionList) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return;
    }
    LOG(INFO) << "security questions: " << response->toJsonString();
    questions = response->all_safe_question();

    questionList = PopListDialog::create(this);
    if (!questionList) return;
    questionList->retain();
    questionListBackground = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("pop_list_bk.png");
    if (questionListBackground) {
        // Top 38, bottom 10, left 10 and right 69 of the frame stay unstretched.
        const Size frame = questionListBackground->getOriginalSize();
        questionListBackground->setCapInsets(Rect(10, 38, frame.width - 79, frame.height - 48));
        questionListBackground->setContentSize(kListSize);
        questionListBackground->setAnchorPoint(Vec2::ZERO);
        questionListBackground->setPosition(Vec2::ZERO);
        questionList->addItem(questionListBackground);
    }
    questionListView = cocos2d::ui::ListView::create();
    questionListView->setContentSize(Size(797, 511));
    questionListView->setAnchorPoint(Vec2::ZERO);
    questionListView->setPosition(Vec2::ZERO);
    questionListView->setBounceEnabled(true);
    questionListView->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    questionList->addItem(questionListView);
    questionList->setDismissCallback([selector = questionSelector](Dialog*) {
        selector->setHighlighted(true);
        return true;
    });
    questionList->setShowCallback([selector = questionSelector](Dialog*) {
        selector->setHighlighted(false);
        return true;
    });

    for (size_t i = 0; i < questions.size(); ++i) {
        const ptc::safe_question_entity& entry = questions[i];
        if (i == 0) {
            selectedQuestion = entry;
            questionSelector->setQuestion(entry);
            questionSelector->addClickEventListener([this](cocos2d::Ref*) { showQuestionList(); });
        }
        QuestionListItemLayout* row = QuestionListItemLayout::create();
        if (!row) continue;
        row->setQuestion(entry);
        row->setAnchorPoint(Vec2::ZERO);
        row->addClickEventListener([this, entry](cocos2d::Ref*) { onQuestionChosen(entry); });
        questionListView->pushBackCustomItem(row);
    }
}

void RegisterSetQuestionLayer::showQuestionList() {
    if (!questionList) return;
    cocos2d::Node* list = questionList->getList();
    list->setAnchorPoint(Vec2(0.5f, 0));
    list->setPositionY(76);
    questionList->show();
}

void RegisterSetQuestionLayer::onQuestionChosen(const ptc::safe_question_entity& question) {
    selectedQuestion = question;
    questionSelector->setQuestion(question);
    if (questionList) questionList->dismiss();
}

void RegisterSetQuestionLayer::onNextClicked() {
    const std::string answer = answerInput->getString();
    if (answer.empty()) {
        ToastManager::showKey("register_setanswer_tips", EmptyToast::Skip);
        return;
    }
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(Utils::format(Utils::getString("register_setquestion_tips1").c_str(),
                                     selectedQuestion.safe_question().c_str(), answer.c_str()));
    dialog->addButton(Utils::getString("common_cancel"), false);
    dialog->addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { saveQuestion(); }, true);
    dialog->show();
}

void RegisterSetQuestionLayer::saveQuestion() {
    const std::string answer = Utf16::firstUnits(answerInput->getString(), kLongestAnswer);
    if (answer.empty()) {
        ToastManager::showKey("register_setanswer_tips", EmptyToast::Skip);
        return;
    }
    saveRequest = ptc::set_account_info::request();
    fillRequestIdentity(saveRequest, "User", "set_account_info");
    // Both keys are written as given: free text is encoded here.
    saveRequest.set_safe_question(UrlCodec::urlEncode(selectedQuestion.safe_question()));
    saveRequest.set_answer(UrlCodec::urlEncode(answer));
    requestWithWaiting(
        saveRequest,
        [this](int code, const std::string&, ptc::set_account_info::response* response) {
            onSaveResult(code, response);
        },
        kRequestErrorToastFailedTransfer, this, this);
}

void RegisterSetQuestionLayer::onSaveResult(int code, ptc::set_account_info::response* response) {
    if (code != 0 || !response) return;
    if (response->ret() != 0) {
        ToastManager::showText(response->msg(), EmptyToast::Skip);
        return;
    }
    Utils::reportAction(kQuestionSavedAction, "");
    MyUser::setSafeQuestion(selectedQuestion.safe_question());
    RegisterBindOtherLayer* other = RegisterBindOtherLayer::create(multiplex);
    if (!other) return;
    showStep(other, RegisterScene::kStageBindOther);
}

void RegisterSetQuestionLayer::onSkipClicked() {
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("register_bind_skip_tips"));
    dialog->addButton(Utils::getString("register_gomain_btn_title"), [](cocos2d::Ref*) { register_parts::goHome(); },
                      false);
    dialog->addButton(Utils::getString("register_continue_set_btn_title"), true);
    dialog->show();
}
