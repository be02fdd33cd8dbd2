#include "account/ChangeQuestionChangeQuestionLayout.h"

#include <memory>
#include <new>

#include "account/SafetyQuestionPopList.h"
#include "api/records/calls_account.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {
constexpr const char* kKeys = "changequestion_changequestionbindquestion_";
std::string text(const char* ending) { return Utils::getString(std::string(kKeys) + ending); }
}  // namespace

constexpr float ChangeQuestionChangeQuestionLayout::kRetryDelays[];

ChangeQuestionChangeQuestionLayout* ChangeQuestionChangeQuestionLayout::create() {
    return createNode<ChangeQuestionChangeQuestionLayout>();
}

ChangeQuestionChangeQuestionLayout::~ChangeQuestionChangeQuestionLayout() {
    if (questionList) questionList->release();
}

bool ChangeQuestionChangeQuestionLayout::init() {
    if (!Layout::init()) return false;
    security_parts::addLabel(this, text("choosequestion"), Vec2(960, 800));
    questionButton = cocos2d::ui::Button::create("general_input_normal.png", "general_input_selected.png", "",
                                                 cocos2d::ui::Widget::TextureResType::PLIST);
    questionButton->ignoreContentAdaptWithSize(false);
    questionButton->setScale9Enabled(true);
    questionButton->setCapInsets(cocos2d::Rect(8, 8, 4, 59));
    questionButton->setContentSize(Size(800, 75));
    questionButton->setFocusEnabled(true);
    questionButton->setTitleFontSize(36);
    questionButton->setTitleText(text("chooseaquestion"));
    questionButton->setPosition(Vec2(960, 700));
    questionButton->addClickEventListener([this](cocos2d::Ref*) { onQuestionButtonClicked(); });
    addChild(questionButton);
    auto* arrow = cocos2d::ui::ImageView::create("pop_list_triangle.png", cocos2d::ui::Widget::TextureResType::PLIST);
    arrow->setPosition(Vec2(800 - arrow->getContentSize().width * 0.5f - 15, 75 * 0.5f));
    questionButton->addChild(arrow);

    security_parts::addLabel(this, text("answertip"), Vec2(960, 620));
    answerInput = security_parts::addInput(this, Size(800, 75), 0, text("answerplaceholder"), Vec2(560, 520));
    if (!answerInput) return false;
    security_parts::addLabel(this, Utils::getString("common_tvtip"), Vec2(960, 460));
    saveButton = security_parts::addButton(this, text("set"), Vec2(960, 355));
    saveButton->addClickEventListener([this](cocos2d::Ref*) { onSaveClicked(); });
    return true;
}

void ChangeQuestionChangeQuestionLayout::onEnter() {
    Layout::onEnter();
    listeners.add(kListOk, [this](cocos2d::EventCustom* event) { onQuestionList(event->getUserData()); });
    listeners.add(kListFailed, [this](cocos2d::EventCustom*) { onQuestionListFailed(); });
    requestQuestionList();
}

void ChangeQuestionChangeQuestionLayout::onExit() {
    unschedule(kRetryKey);
    listeners.removeAll();
    Layout::onExit();
}

void ChangeQuestionChangeQuestionLayout::requestQuestionList() {
    // One list per step, and one request at a time.
    if (questionList || loading) return;
    loading = true;
    ptc::GetQuestionList::request request;
    fillRequestIdentity(request, "User", "all_safe_question");
    request.send(
        [this, alive = alive.share()](int code, const std::string& body, ptc::GetQuestionList::response* response) {
            if (code != 0 || !response || response->ret() != 0) {
                const std::string shown =
                    code != 0 || !response ? security_parts::transportFailureText(code, body) : response->msg();
                ui_thread::post([this, alive, shown] {
                    if (*alive) loading = false;
                    ToastManager::showText(shown, EmptyToast::Skip);
                    ui_thread::dispatch(kListFailed);
                });
                return;
            }
            auto copy = std::make_shared<ptc::GetQuestionList::response>(*response);
            ui_thread::post([this, alive, copy] {
                if (*alive) loading = false;
                ui_thread::dispatch(kListOk, copy.get());
            });
        },
        HTTP_REQUEST_TIMEOUT);
}

void ChangeQuestionChangeQuestionLayout::onQuestionListFailed() {
    // A few spaced retries, not a request on every failure without end.
    if (retries >= kRetryCount) return;
    const float delay = kRetryDelays[retries++];
    scheduleOnce([this](float) { requestQuestionList(); }, delay, kRetryKey);
}

void ChangeQuestionChangeQuestionLayout::onQuestionList(void* answer) {
    if (!answer) return;
    if (questionList) questionList->release();
    questionList = SafetyQuestionPopList::create(this);
    if (!questionList) return;
    questionList->retain();
    questionList->setData(static_cast<const ptc::GetQuestionList::response*>(answer));
    questionList->setDismissCallback([this](Dialog*) {
        questionButton->setTitleText(questionList->getSelectedQuestion());
        return true;
    });
    questionButton->setTitleText(questionList->getSelectedQuestion());
}

void ChangeQuestionChangeQuestionLayout::onQuestionButtonClicked() {
    if (questionList) {
        questionList->show();
        return;
    }
    // Once the spaced retries are over, the button asks again.
    if (retries >= kRetryCount && !isScheduled(kRetryKey)) requestQuestionList();
}

void ChangeQuestionChangeQuestionLayout::onSaveClicked() {
    const std::string question = questionButton->getTitleText();
    if (question == text("chooseaquestion")) {
        ToastManager::showText(text("questionnoempty"), EmptyToast::Skip);
        return;
    }
    const std::string answer = answerInput->getString();
    if (answer.empty()) {
        ToastManager::showText(text("answernoempty"), EmptyToast::Skip);
        return;
    }
    const std::string message = text("questiontitle") + question + "\n" + text("answertitle") + answer + "\n\n" +
                                text("warning");
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(message);
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { security_parts::closeLater(dialog); },
                      true);
    dialog->addButton(Utils::getString("common_sure"), [this](cocos2d::Ref*) { save(); }, false);
    dialog->setDismissCallback([this, alive = alive.share()](Dialog*) {
        if (*alive) confirmation = nullptr;
        return true;
    });
    confirmation = dialog;
    dialog->show();
}

void ChangeQuestionChangeQuestionLayout::save() {
    // One click, one request: the sure button waits for the answer.
    if (saving) return;
    saving = true;
    if (confirmation) confirmation->getButton(1)->setEnabled(false);
    Utils::reportAction(55, "");
    const std::string question = questionButton->getTitleText();
    ptc::changequestion::request request;
    fillRequestIdentity(request, "User", "set_account_info");
    // The builder writes these as given: encoded here, so that an "&" or a
    // space reaches the server unchanged and adds no key.
    request.set_safe_question(UrlCodec::urlEncode(question));
    request.set_answer(UrlCodec::urlEncode(answerInput->getString()));
    request.send(
        [this, alive = alive.share(), question](int code, const std::string& body,
                                                ptc::changequestion::response* response) {
            const bool saved = code == 0 && response && response->ret() == 0;
            const std::string shown = code != 0 || !response ? security_parts::transportFailureText(code, body)
                                                             : response->msg();
            ui_thread::post([this, alive, saved, shown, question] {
                cocos2d::Node* page = nullptr;
                if (*alive) {
                    saving = false;
                    if (confirmation) confirmation->getButton(1)->setEnabled(true);
                    page = getParent();
                }
                ToastManager::showText(shown, EmptyToast::Skip);
                if (!saved) return;
                MyUser::beginUpdate();
                MyUser::setSafeQuestion(question);
                MyUser::endUpdate();
                // Close the page only while it is the one on screen.
                cocos2d::Director* director = cocos2d::Director::getInstance();
                if (page && static_cast<cocos2d::Node*>(director->getRunningVirtualScene()) == page) director->popScene();
            });
        },
        HTTP_REQUEST_TIMEOUT);
}
