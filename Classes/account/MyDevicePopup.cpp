#include "account/MyDevicePopup.h"

#include <algorithm>
#include <new>

#include "account/MyDeviceLayer.h"
#include "account/MyDeviceRenameAliasDialog.h"
#include "account/SecurityParts.h"
#include "api/records/calls_account.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/ZervaScene.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace MyDevice {

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kHeight = 118;
constexpr float kButtonHeight = 128;
constexpr float kWidestButton = 205;
constexpr int kTitleSize = 36;
// The buttons' plate stands 16 inside their picture's frame, and a title
// keeps 12 more from its round ends, a short one 20.
constexpr float kTitleMargin = 28;
constexpr float kNarrowestButton = 144;
constexpr float kButtonGap = 8;

// As wide as its title needs, at most as wide as the row's pop-up was drawn
// for: two buttons of that full width reach over the row's sign-in time.
float buttonWidth(const std::string& title) {
    return std::clamp(Utils::getTextWidth(title, kTitleSize) + 2 * kTitleMargin, kNarrowestButton, kWidestButton);
}

// A button whose left edge stands at x.
cocos2d::ui::Button* operationButton(const std::string& title, int tag, float x) {
    auto* button = cocos2d::ui::Button::create("seachscene_hotsearch_normal.png", "seachscene_hotsearch_press.png", "",
                                               kSheet);
    button->setTag(tag);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    const float width = buttonWidth(title);
    button->setContentSize(Size(width, kButtonHeight));
    button->setTitleText(title);
    button->setTitleFontSize(kTitleSize);
    button->setPosition(Vec2(x + width / 2, kHeight / 2));
    return button;
}

bool isOwn(int deviceId) { return deviceId == Global::getCurrentDeviceId(); }

void onUnbound(int deviceId, int code, ptc::device_unbind::response* response) {
    if (code != 0 || !response || response->ret() != 0) {
        ToastManager::showKey("mydevice_sure_to_unbind_failure", EmptyToast::Skip);
        return;
    }
    ToastManager::showKey("mydevice_sure_to_unbind_success", EmptyToast::Skip);
    // The own device signs the account out: the page is replaced and its
    // list is not asked for again.
    if (isOwn(deviceId)) {
        security_parts::signOut();
        return;
    }
    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
}

}  // namespace

Popup* Popup::create(const ptc::devices_entity* device) {
    if (!device) return nullptr;
    return createNode<Popup>(device->id(), device->name());
}

Popup::~Popup() = default;

// The two buttons side by side on a plate just as wide: the row keeps its
// columns readable to the left of it, its sign-in time among them.
bool Popup::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    renameButton = operationButton(Utils::getString("mydevice_alias"), kRenameTag, 0);
    const float unbindX = renameButton->getContentSize().width + kButtonGap;
    unbindButton = operationButton(Utils::getString("mydevice_unbind"), kUnbindTag, unbindX);
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(unbindX + unbindButton->getContentSize().width, kHeight));
    setBackGroundImageScale9Enabled(true);
    setBackGroundImage("speed_operator_background.png", kSheet);

    renameButton->setLeftFocusWidget(renameButton);
    renameButton->addClickEventListener([this](cocos2d::Ref*) { onRename(); });
    addChild(renameButton);
    unbindButton->setRightFocusWidget(unbindButton);
    unbindButton->addClickEventListener([this](cocos2d::Ref*) { onUnbind(); });
    addChild(unbindButton);

    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [](cocos2d::Touch*, cocos2d::Event*) { return true; };
    touch->onTouchEnded = [this](cocos2d::Touch* t, cocos2d::Event* event) {
        const Vec2 at = convertToNodeSpace(t->getLocation());
        const Size size = getContentSize();
        if (at.x > 0 && at.x < size.width && at.y > 0 && at.y < size.height) {
            event->stopPropagation();
        } else {
            close();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (key == Key::KEY_ESCAPE) event->stopPropagation();
        if (key == Key::KEY_UP_ARROW || key == Key::KEY_DOWN_ARROW || key == Key::KEY_ESCAPE) close();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (key == ZervaScene::kKeyB) event->stopPropagation();
        if (key == cocos2d::Controller::BUTTON_DPAD_UP || key == cocos2d::Controller::BUTTON_DPAD_DOWN ||
            key == ZervaScene::kKeyB) {
            close();
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void Popup::onEnter() {
    cocos2d::ui::Layout::onEnter();
    FocusManager::setFocus(renameButton);
}

void Popup::close() {
    if (closing) return;
    closing = true;
    if (closeCallback) closeCallback();
    if (auto* row = dynamic_cast<cocos2d::ui::Widget*>(getParent())) FocusManager::setFocus(row);
    ui_thread::post([self = cocos2d::RefPtr<Popup>(this)] { self->removeFromParent(); });
}

void Popup::onRename() {
    MyDeviceRenameAliasDialog* dialog = MyDeviceRenameAliasDialog::create(nullptr, deviceId, deviceName);
    if (!dialog) return;
    dialog->setShadeType(2);
    dialog->setBackKeys({ZervaScene::kKeyB});
    dialog->show();
}

std::string Popup::unbindQuestion(int deviceId) {
    return Utils::getString(isOwn(deviceId) ? "mydevice_sure_to_unbind_current_question"
                                            : "mydevice_sure_to_unbind_question");
}

void Popup::onUnbind() {
    DialogMessage* confirm = DialogMessage::create(nullptr);
    if (!confirm) return;
    confirm->setMessage(unbindQuestion(deviceId));
    confirm->addButton(
        Utils::getString("mydevice_cancel_bind"), [confirm](cocos2d::Ref*) { security_parts::closeLater(confirm); },
        true);
    const int id = deviceId;
    confirm->addButton(
        Utils::getString("mydevice_sure_to_unbind"),
        [confirm, id](cocos2d::Ref*) { security_parts::closeLater(confirm, [id] { unbind(id); }); }, false);
    confirm->show();
}

void Popup::unbind(int deviceId) {
    ptc::device_unbind::request request;
    fillRequestIdentity(request, "Client", "device_unbind");
    request.set_unbinddeviceid(deviceId);
    requestWithWaiting(
        request,
        [deviceId](int code, const std::string&, ptc::device_unbind::response* response) {
            onUnbound(deviceId, code, response);
        },
        kRequestErrorSilent);
}

}  // namespace MyDevice
