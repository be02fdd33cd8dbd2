#include "account/SafetyInfoLayout.h"

#include <new>

#include "account/ChangeBindingScene.h"
#include "account/ChangePasswordScene.h"
#include "account/ChangeQuestionScene.h"
#include "account/SafetyBindWechatDialog.h"
#include "account/SafetyChooseCheckInfoDialog.h"
#include "account/SafetyItem.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "platform/CCGLView.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ListScroll.h"
#include "ui/ProcessWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr char kStopProcessEvent[] = "safetyinfo_event_stopprocess";
constexpr char kChooseInfoEvent[] = "safetychoosecheckinfo_event_chooseinfo";
constexpr char kArrow[] = "horizroll_arrow_right_icon.png";
constexpr float kPanelWidth = 1400;
constexpr float kWheelStep = 122;  // one row
const cocos2d::Color4B kStateColour(255, 255, 255, 255);
constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;

std::string text(const char* key) { return Utils::getString(key); }

// The tip and state of a row that is bound (or set) or not.
void applyBinding(SafetyItem* row, const std::string& bound, const char* freeTip, const char* boundState) {
    row->setTip(bound.empty() ? text(freeTip) : text("safety_binded") + bound);
    row->setState(text(bound.empty() ? "safety_bind" : boundState), kStateColour);
}

cocos2d::ui::ImageView* panelPicture(const Size& size, bool sliced) {
    auto* image = cocos2d::ui::ImageView::create("safetyscene_item_bg.png", kSheet);
    if (sliced) {
        image->setScale9Enabled(true);
        image->setCapInsets(cocos2d::Rect(3, 3, 9, 9));
    }
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    return image;
}

}  // namespace

SafetyInfoLayout* SafetyInfoLayout::create() {
    return createNode<SafetyInfoLayout>();
}

SafetyInfoLayout::~SafetyInfoLayout() {
    if (waitingDialog) waitingDialog->release();
}

bool SafetyInfoLayout::hasQuickLogin() { return !Utils::isPartnerChannel() && !Utils::isConsoleChannel(); }

bool SafetyInfoLayout::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    const Size design = view ? view->getDesignResolutionSize() : Size(1920, 1080);

    list = cocos2d::ui::ListView::create();
    list->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    list->ignoreContentAdaptWithSize(false);
    list->setContentSize(Size(1472, 820));
    list->setPosition(Vec2(225, 130));
    list->setGravity(cocos2d::ui::ListView::Gravity::CENTER_HORIZONTAL);
    list->setMagneticType(cocos2d::ui::ListView::MagneticType::BOTH_END);
    list->setScrollBarEnabled(false);
    addChild(list);
    // The sections stand taller than the list: a notch of the wheel brings
    // up one row of those under its lower edge.
    list_scroll::followWheel(list, kWheelStep);

    cocos2d::ui::Layout* binding = addSection("safety_bindinfo", 314, 244, {122});
    phoneItem = addRow(binding, 183, "safety_bindphone");
    emailItem = addRow(binding, 61, "safety_bindemail");
    phoneItem->addClickEventListener([this](cocos2d::Ref*) {
        pendingAction = kPhone;
        checkVerify();
    });
    emailItem->addClickEventListener([this](cocos2d::Ref*) {
        pendingAction = kEmail;
        checkVerify();
    });
    if (hasQuickLogin()) {
        cocos2d::ui::Layout* quick = addSection("safety_quicklogin", 192, 122, {});
        wechatItem = addRow(quick, 61, "safety_bindwechat");
        wechatItem->addClickEventListener([this](cocos2d::Ref*) { onWechatItemClicked(); });
    }
    cocos2d::ui::Layout* safety = addSection("safety_accountsafety", 436, 366, {244, 122});
    passwordItem = addRow(safety, 305, "safety_changepassword");
    questionItem = addRow(safety, 183, "safety_changesafetyquestion");
    logoutItem = addRow(safety, 61, "safety_logout");
    passwordItem->setTip(text("safety_changepassword_tip"));
    passwordItem->setState(text("safety_change"), kStateColour);
    passwordItem->addClickEventListener([](cocos2d::Ref*) {
        if (ChangePasswordScene* page = ChangePasswordScene::create()) cocos2d::Director::getInstance()->pushScene(page);
    });
    questionItem->setTip(text("safety_changesafetyquestion_tip"));
    questionItem->setArrow(MyUser::getSafeQuestion().empty() ? kArrow : "", kSheet);
    questionItem->addClickEventListener([this](cocos2d::Ref*) { onQuestionItemClicked(); });
    logoutItem->setTip(text("safety_logout_tip"));
    logoutItem->setState(text("safety_exit"), kStateColour);
    logoutItem->addClickEventListener([this](cocos2d::Ref*) { onLogoutItemClicked(); });
    refreshItems();

    waitingDialog = Dialog::create(this);
    if (!waitingDialog) return false;
    waitingDialog->retain();
    waitingDialog->setShadeType(2);
    auto* busy = cocos2d::ui::Layout::create();
    busy->ignoreContentAdaptWithSize(false);
    busy->setContentSize(design);
    if (ProcessWidget* progress = ProcessWidget::create(ProcessWidget::kShade)) {
        const Size own = progress->getContentSize();
        progress->setPosition(Vec2(design.width / 2 - own.width / 2, design.height / 2 - own.height / 2));
        busy->addChild(progress);
    }
    waitingDialog->setContent(busy);

    FocusManager::setFocus(phoneItem);
    return true;
}

cocos2d::ui::Layout* SafetyInfoLayout::addSection(const std::string& headerKey, float groupHeight, float panelHeight,
                                                  std::initializer_list<float> separators) {
    auto* header = cocos2d::ui::Text::create(Utils::getString(headerKey), "", 36);
    header->ignoreContentAdaptWithSize(false);
    header->setContentSize(Size(kPanelWidth, 40));
    header->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    header->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    list->pushBackCustomItem(header);

    auto* group = cocos2d::ui::Layout::create();
    group->ignoreContentAdaptWithSize(false);
    group->setContentSize(Size(list->getContentSize().width, groupHeight));
    cocos2d::ui::ImageView* panel = panelPicture(Size(kPanelWidth, panelHeight), true);
    panel->setPosition(Vec2(group->getContentSize().width / 2, groupHeight / 2));
    group->addChild(panel);
    for (float y : separators) {
        cocos2d::ui::ImageView* line = panelPicture(Size(1320, 2), false);
        line->setPosition(Vec2(kPanelWidth / 2, y));
        panel->addChild(line);
    }
    list->pushBackCustomItem(group);
    // The rows go into a plain layout over the picture, so that a pressed
    // row's highlight is drawn above its neighbours.
    auto* rows = cocos2d::ui::Layout::create();
    rows->ignoreContentAdaptWithSize(false);
    rows->setContentSize(panel->getContentSize());
    panel->addChild(rows, 1);
    return rows;
}

SafetyItem* SafetyInfoLayout::addRow(cocos2d::ui::Layout* panel, float y, const std::string& titleKey) {
    SafetyItem* row = SafetyItem::create();
    row->setTitle(Utils::getString(titleKey));
    row->setArrow(kArrow, kSheet);
    row->setPosition(Vec2(kPanelWidth / 2, y));
    row->setFocusEnabled(true);
    panel->addChild(row, 1);
    return row;
}

void SafetyInfoLayout::onEnter() {
    cocos2d::ui::Layout::onEnter();
    listeners.add(kChooseInfoEvent, [this](cocos2d::EventCustom* event) { onChooseCheckInfo(event); });
    listeners.add(kStopProcessEvent, [this](cocos2d::EventCustom*) { waitingDialog->dismiss(); });
    listeners.add(MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { refreshItems(); });
    refreshItems();
}

void SafetyInfoLayout::onExit() {
    listeners.removeAll();
    cocos2d::ui::Layout::onExit();
}

void SafetyInfoLayout::applyWechatRow() {
    if (!wechatItem) return;
    const bool bound = !MyUser::getWechatUnionId().empty();
    wechatItem->setTip(bound ? text("safety_binded") + MyUser::getWechatNickname() : text("safety_bindwechat_tip"));
    wechatItem->setState(text(bound ? "safety_unbind" : "safety_bind"), kStateColour);
}

void SafetyInfoLayout::refreshItems() {
    applyBinding(phoneItem, MyUser::getBindPhone(), "safety_bindphone_tip", "safety_changebind");
    applyBinding(emailItem, MyUser::getBindEmail(), "safety_bindemail_tip", "safety_changebind");
    applyWechatRow();
    const bool questionSet = !MyUser::getSafeQuestion().empty();
    questionItem->setState(text(questionSet ? "safety_alreadyset" : "safety_set"), kStateColour);
    if (questionSet) {
        questionItem->getArrowImage()->setVisible(false);
    } else {
        questionItem->setArrow(kArrow, kSheet);
    }
}

void SafetyInfoLayout::checkVerify() {
    waitingDialog->show();
    ptc::isverify::request request;
    fillRequestIdentity(request, "User", "check_is_verify");
    request.send(
        [this, alive = alive.share()](int code, const std::string& body, ptc::isverify::response* response) {
            if (*alive) onCheckVerifyResult(code, body, response);
        },
        10000);
}

void SafetyInfoLayout::onCheckVerifyResult(int code, const std::string& body, ptc::isverify::response* response) {
    ui_thread::dispatch(kStopProcessEvent);
    if (code != 0 || !response) {
        ToastManager::showText(security_parts::transportFailureText(code, body), EmptyToast::Skip);
        return;
    }
    // An expired login has shown its own message and leads to the welcome
    // scene: no change page opens behind it.
    if (response->ret() == -1024) return;
    if (response->ret() == 0) {
        SafetyChooseCheckInfoDialog* choose = SafetyChooseCheckInfoDialog::create(this);
        if (!choose) return;
        choose->setShadeType(2);
        choose->setBackKeys({ZervaScene::kKeyB});
        choose->show();
        return;
    }
    ui_thread::dispatch(kChooseInfoEvent);
}

void SafetyInfoLayout::onChooseCheckInfo(cocos2d::EventCustom* event) {
    const int checkKind = SafetyChooseCheckInfoDialog::checkTypeOf(event ? event->getUserData() : nullptr);
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (pendingAction == kPhone || pendingAction == kEmail) {
        if (ChangeBindingScene* page = ChangeBindingScene::create()) {
            page->setCheckInfo(checkKind, pendingAction);
            director->pushScene(page);
        }
    } else if (pendingAction == kQuestion) {
        if (ChangeQuestionScene* page = ChangeQuestionScene::create()) {
            page->setCheckType(checkKind);
            director->pushScene(page);
        }
    }
}

void SafetyInfoLayout::onQuestionItemClicked() {
    if (!MyUser::getSafeQuestion().empty()) {
        ToastManager::showText(text("safety_changesafetyquestion_cantchange"), EmptyToast::Skip);
        return;
    }
    pendingAction = kQuestion;
    checkVerify();
}

void SafetyInfoLayout::onWechatItemClicked() {
    setLocalZOrder(3);
    if (MyUser::getWechatUnionId().empty()) {
        Utils::reportAction(13, "bind");
        SafetyBindWechatDialog* dialog = SafetyBindWechatDialog::create(this);
        if (!dialog) return;
        dialog->setShadeType(2);
        dialog->setBackKeys({ZervaScene::kKeyB});
        dialog->setDismissCallback([this](Dialog* closing) { return onBindWechatDialogDismissed(closing); });
        dialog->show();
        return;
    }
    Utils::reportAction(13, "unbind");
    DialogMessage* message = DialogMessage::create(this);
    if (!message) return;
    message->setMessage(Utils::formatLocalized("unbind_wx_tips", MyUser::getWechatNickname().c_str()));
    message->addButton(text("common_cancel"), true);
    message->addButton(
        text("mydevice_unbind"),
        [this, message](cocos2d::Ref*) {
            security_parts::closeLater(message, [this, alive = alive.share()] {
                if (*alive) unbindWechat();
            });
        },
        false);
    message->show();
}

bool SafetyInfoLayout::onBindWechatDialogDismissed(Dialog*) {
    applyWechatRow();
    setLocalZOrder(1);
    return true;
}

void SafetyInfoLayout::unbindWechat() {
    ptc::unbindWx::request request;
    fillRequestIdentity(request, "WechatInfo", "unbind_wechat");
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::unbindWx::response* response) {
            onUnbindWxResult(code, body, response);
        },
        kRequestErrorRetry, this, this);
}

void SafetyInfoLayout::onUnbindWxResult(int code, const std::string& body, ptc::unbindWx::response* response) {
    if (!security_parts::acceptedOrToast(code, body, response)) return;
    MyUser::beginUpdate();
    MyUser::setWechatNickname("");
    MyUser::setWechatUnionId("");
    MyUser::endUpdate();
    ToastManager::showText(text("unbind_wx_success_tips"), EmptyToast::Skip);
    refreshItems();
}

void SafetyInfoLayout::onLogoutItemClicked() {
    DialogMessage* message = DialogMessage::create(this);
    if (!message) return;
    message->setMessage(text("safety_logout_message"));
    message->addColouredButton(text("common_cancel"), [message](cocos2d::Ref*) { security_parts::closeLater(message); },
                               true);
    message->addButton(
        text("common_exit"),
        [this, message](cocos2d::Ref*) {
            security_parts::closeLater(message, [this, alive = alive.share()] {
                if (*alive) logout();
            });
        },
        false);
    message->show();
}

void SafetyInfoLayout::logout() { security_parts::signOut(); }
