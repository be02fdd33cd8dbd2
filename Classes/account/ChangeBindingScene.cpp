/*
 * Keeps seven steps alive for the life of the page and has at most one of them on screen.
 * setCheckInfo() must follow create() and come before the page enters, because onEnter() picks the
 * first step from the method and kind it stores. A finished first step dispatches its "checkok"
 * event with the new account, and onStepChecked() hands that account to the matching bind step and
 * shows it. Going back from a bind step asks the user first; from the others it leaves at once.
 */
#include "account/ChangeBindingScene.h"

#include <new>

#include "account/ChangeBindingBindEmailLayout.h"
#include "account/ChangeBindingBindPhoneLayout.h"
#include "account/ChangeBindingCheckEmailLayout.h"
#include "account/ChangeBindingCheckPhoneLayout.h"
#include "account/ChangeBindingCheckQuestionLayout.h"
#include "account/ChangeBindingInputEmailLayout.h"
#include "account/ChangeBindingInputPhoneLayout.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/UIText.h"

namespace {
// Each name is a step's prefix followed by "_event_checkok". A prefix changed in a step must
// change here too, or its account no longer reaches onStepChecked().
constexpr const char* kStepEvents[] = {
    "changebindingcheckphone_event_checkok", "changebindingcheckemail_event_checkok",
    "changebindingcheckquestion_event_checkok", "changebindinginputphone_event_checkok",
    "changebindinginputemail_event_checkok"};

}  // namespace

ChangeBindingScene* ChangeBindingScene::create() {
    return createNode<ChangeBindingScene>();
}

ChangeBindingScene::~ChangeBindingScene() {
    // Gives back the page's own reference to each step. Entries are null when init() stopped
    // early, so they are tested.
    for (cocos2d::ui::Layout* step : steps()) {
        if (step) step->release();
    }
}

bool ChangeBindingScene::init() {
    if (!ZervaScene::init()) return false;
    titleText = security_parts::addPageFrame(this, Utils::getString("changebinding_title"));
    const cocos2d::Size size = getContentSize();
    // The steps are held from here on without being children. That reference lets showStep() take
    // one off the screen and put it back later.
    checkPhoneLayout = security_parts::keepStep(ChangeBindingCheckPhoneLayout::create(), size);
    checkEmailLayout = security_parts::keepStep(ChangeBindingCheckEmailLayout::create(), size);
    checkQuestionLayout = security_parts::keepStep(ChangeBindingCheckQuestionLayout::create(), size);
    inputPhoneLayout = security_parts::keepStep(ChangeBindingInputPhoneLayout::create(), size);
    inputEmailLayout = security_parts::keepStep(ChangeBindingInputEmailLayout::create(), size);
    bindPhoneLayout = security_parts::keepStep(ChangeBindingBindPhoneLayout::create(), size);
    bindEmailLayout = security_parts::keepStep(ChangeBindingBindEmailLayout::create(), size);
    if (!checkPhoneLayout || !checkEmailLayout || !checkQuestionLayout || !inputPhoneLayout || !inputEmailLayout ||
        !bindPhoneLayout || !bindEmailLayout) {
        return false;
    }
    setBackEnabled(true);
    setBackCallback([this] { onBack(); });
    return true;
}

void ChangeBindingScene::setCheckInfo(int method, int kind) {
    checkMethod = method;
    bindKind = kind;
    if (kind == kCheckQuestion) titleText->setString(Utils::getString("changebinding_title_qustion"));
    // Only the step that will show learns the kind. The two input steps have theirs fixed in their
    // rows, so method kCheckNone sets nothing here.
    if (method == kCheckPhone) checkPhoneLayout->setBindType(kind);
    if (method == kCheckEmail) checkEmailLayout->setBindType(kind);
    if (method == kCheckQuestion) checkQuestionLayout->setBindType(kind);
}

// The base class enters first so that the page is running: a step added afterwards enters at once
// and registers its listeners. The page listens before the first step shows, and each new entry
// starts from that step again.
void ChangeBindingScene::onEnter() {
    ZervaScene::onEnter();
    for (const char* name : kStepEvents) {
        listeners.add(name, [this](cocos2d::EventCustom* event) { onStepChecked(event); });
    }
    showFirstStep();
}

void ChangeBindingScene::onExit() {
    listeners.removeAll();
    ZervaScene::onExit();
}

// With kCheckNone the kind picks the step; otherwise the method alone does. If nothing matches,
// first stays null and the page shows no step.
void ChangeBindingScene::showFirstStep() {
    cocos2d::ui::Layout* first = nullptr;
    if (checkMethod == kCheckNone && bindKind == kBindPhone) first = inputPhoneLayout;
    if (checkMethod == kCheckNone && bindKind == kBindEmail) first = inputEmailLayout;
    if (checkMethod == kCheckPhone) first = checkPhoneLayout;
    if (checkMethod == kCheckEmail) first = checkEmailLayout;
    if (checkMethod == kCheckQuestion) first = checkQuestionLayout;
    showStep(first);
}

// A new step must be listed here, or it is neither released nor taken off the screen.
std::array<cocos2d::ui::Layout*, 7> ChangeBindingScene::steps() const {
    return {checkPhoneLayout, checkEmailLayout, checkQuestionLayout, inputPhoneLayout,
            inputEmailLayout, bindPhoneLayout,  bindEmailLayout};
}

void ChangeBindingScene::showStep(cocos2d::ui::Layout* layout) {
    for (cocos2d::ui::Layout* step : steps()) {
        // Removal may come from inside the step's own event, when its account moves the page on.
        // The page's reference keeps the step alive through it.
        if (step->getParent()) step->removeFromParent();
    }
    if (!layout) return;
    layout->setPosition(cocos2d::Vec2::ZERO);
    addChild(layout);
}

cocos2d::ui::Layout* ChangeBindingScene::shownStep() const {
    for (cocos2d::ui::Layout* step : steps()) {
        if (step->getParent() == this) return step;
    }
    return nullptr;
}

void ChangeBindingScene::onStepChecked(cocos2d::EventCustom* event) {
    // The cast is unchecked, so senders must pass a std::string. The string belongs to the sender
    // and may be gone once the event has been handled.
    const auto* account = static_cast<const std::string*>(event->getUserData());
    if (!account) return;
    // The kind decides, not the step that reported: method 1 with kind 2 proves by the bound
    // phone, then goes on to the e-mail bind step. The account is set first, so the step has it
    // when it enters.
    if (bindKind == kBindPhone) {
        bindPhoneLayout->setAccount(*account);
        showStep(bindPhoneLayout);
    } else if (bindKind == kBindEmail) {
        bindEmailLayout->setAccount(*account);
        showStep(bindEmailLayout);
    }
}

void ChangeBindingScene::onBack() {
    // Only a bind step on screen means that a new account has been handed over, so every other
    // step leaves without a question.
    if (!bindPhoneLayout->getParent() && !bindEmailLayout->getParent()) {
        cocos2d::Director::getInstance()->popScene();
        return;
    }
    // A code went to the new account: leaving loses it, so ask first.
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("changebinding_checkcodecommontip"));
    dialog->addButton(Utils::getString("common_sure"),
                      [dialog](cocos2d::Ref*) {
                          // The page is popped as the follow-up to closing the dialog, not
                          // straight from the button's own callback.
                          security_parts::closeLater(dialog, [] { cocos2d::Director::getInstance()->popScene(); });
                      },
                      false);
    dialog->addButton(Utils::getString("common_cancel"), [dialog](cocos2d::Ref*) { security_parts::closeLater(dialog); }, true);
    dialog->show();
}
