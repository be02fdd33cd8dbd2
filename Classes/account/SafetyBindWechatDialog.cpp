#include "account/SafetyBindWechatDialog.h"

#include <new>

#include "account/SecurityParts.h"
#include "api/records/calls_account.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCClippingNode.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "glog/logging.h"
#include "ui/AnyImageView.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kAvatarSide = 164;
constexpr int kTimeoutMs = 10000;

const char* headFrameOf() {
    if (MyUser::isSvip()) return "svip_headimage_background.png";
    if (MyUser::isVip()) return "vip_headimage_background.png";
    return "user_general_headimage_background.png";
}

cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& text, int size, const Vec2& anchor,
                           const Vec2& position, const Size& box) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(size));
    if (box.width > 0) {
        label->ignoreContentAdaptWithSize(false);
        label->setContentSize(box);
    }
    const bool centred = anchor.x == 0.5f;
    label->setTextHorizontalAlignment(centred ? cocos2d::TextHAlignment::CENTER : cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// The bind's result as the user learns it; the dialog may be gone by now,
// so the handler reports through the events alone.
void onBindResult(int code, const std::string& body, ptc::get_bind_wx_result::response* response) {
    if (code != 0 || !response) {
        std::string toast = body;
        ui_thread::dispatch(SafetyBindWechatDialog::kBindFailedEvent, &toast);
        return;
    }
    if (response->ret() != 0) {
        std::string toast = response->msg();
        ui_thread::dispatch(SafetyBindWechatDialog::kBindFailedEvent, &toast);
        return;
    }
    ToastManager::showKey("bind_wx_success_tips", EmptyToast::Skip);
    const bool hasData = response->has_data();
    if (hasData && response->data().has_wechat_bind_res())
        ToastManager::showText(response->data().wechat_bind_res(), EmptyToast::Skip);
    MyUser::beginUpdate();
    if (hasData && response->data().has_wechat_nickname()) MyUser::setWechatNickname(response->data().wechat_nickname());
    MyUser::setWechatUnionId("isbind");
    MyUser::endUpdate();
    ui_thread::dispatch(SafetyBindWechatDialog::kBindOkEvent);
}

}  // namespace

SafetyBindWechatDialog* SafetyBindWechatDialog::create(cocos2d::Node* parent) {
    return createNode<SafetyBindWechatDialog>(parent);
}

bool SafetyBindWechatDialog::init() {
    if (!Dialog::init()) return false;
    setLocalZOrder(3);
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();

    auto* background = cocos2d::ui::ImageView::create("image/aboutus_bg.webp");
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(visible);
    setContent(background);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("safety_safetybindwechatdialog_title")), 2);

    headFrame = cocos2d::ui::ImageView::create(headFrameOf(), kSheet);
    headFrame->ignoreContentAdaptWithSize(false);
    headFrame->setContentSize(Size(kAvatarSide, kAvatarSide));
    headFrame->setPosition(Vec2(420, 680));
    background->addChild(headFrame);
    auto* stencil = cocos2d::Sprite::createWithSpriteFrameName("round_clip_mask.png");
    if (stencil && stencil->getContentSize().width > 0) stencil->setScale(kAvatarSide / stencil->getContentSize().width);
    auto* clip = cocos2d::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setPosition(Vec2(kAvatarSide / 2, kAvatarSide / 2));
    headFrame->addChild(clip);
    avatar = AnyImageView::create();
    avatar->ignoreContentAdaptWithSize(false);
    avatar->setContentSize(Size(kAvatarSide, kAvatarSide));
    clip->addChild(avatar);
    avatar->loadImage(MyUser::getAvatar(), nullptr, true);

    addText(background, Utils::getString("safety_safetybindwechatdialog_idtitle") + std::to_string(MyUser::getAccountId()),
            36, Vec2(0, 0.5f), Vec2(520, 735), Size(400, 40));
    addText(background, Utils::getString("safety_safetybindwechatdialog_nicknametitle") + MyUser::getNickname(), 36,
            Vec2(0, 0.5f), Vec2(520, 635), Size());
    addText(background, Utils::getString("safety_safetybindwechatdialog_tipscan"), 26, Vec2(0.5f, 0.5f),
            Vec2(610, 490), Size(570, 120));
    addText(background, Utils::getString("safety_safetybindwechatdialog_tipclick"), 26, Vec2(0.5f, 0.5f),
            Vec2(610, 350), Size(570, 120));

    qrImage = AnyImageView::create(false);
    qrImage->ignoreContentAdaptWithSize(false);
    qrImage->setContentSize(Size(350, 350));
    qrImage->setAnchorPoint(Vec2::ZERO);
    qrImage->setPosition(Vec2(1245, 417));
    qrImage->setTouchEnabled(true);
    qrImage->addClickEventListener(
        [](cocos2d::Ref*) { LOG(ERROR) << "openWechat(SAFETYBINDWECHAT_EVENT_OPENWECHATCALLBACK);"; });
    background->addChild(qrImage);
    return true;
}

void SafetyBindWechatDialog::onEnter() {
    Dialog::onEnter();
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    const auto listen = [&](const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
        auto* listener = cocos2d::EventListenerCustom::create(name, std::move(handler));
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        ownListeners.push_back(listener);
    };
    listen(kQrImageOkEvent, [this](cocos2d::EventCustom* event) {
        const auto* address = static_cast<const std::string*>(event->getUserData());
        if (address && !address->empty()) qrImage->loadImage(*address, nullptr, true);
        getWechatBindResult();
    });
    listen(kBindFailedEvent, [this](cocos2d::EventCustom* event) {
        const auto* toast = static_cast<const std::string*>(event->getUserData());
        onPollFailed(toast ? *toast : std::string());
    });
    listen(kBindOkEvent, [this](cocos2d::EventCustom*) { security_parts::closeLater(this); });
    getWechatQrImg();
}

void SafetyBindWechatDialog::onExit() {
    unschedule(kPollTimer);
    cocos2d::EventDispatcher* dispatcher = getEventDispatcher();
    for (cocos2d::EventListener* listener : ownListeners) dispatcher->removeEventListener(listener);
    ownListeners.clear();
    Dialog::onExit();
}

void SafetyBindWechatDialog::getWechatQrImg() {
    ptc::get_bind_wxcode::request request;
    fillRequestIdentity(request, "Wechat", "get_qrcode");
    request.set_account_id(MyUser::getAccountId());
    requestWithWaiting(
        request,
        [](int code, const std::string& body, ptc::get_bind_wxcode::response* response) {
            if (!security_parts::acceptedOrToast(code, body, response)) return;
            std::string address = response->has_qrcode_info() ? response->qrcode_info().qrcode_image_url() : "";
            ui_thread::dispatch(kQrImageOkEvent, &address);
        },
        kRequestErrorRetry, this);
}

void SafetyBindWechatDialog::getWechatBindResult() {
    ptc::get_bind_wx_result::request request;
    fillRequestIdentity(request, "WechatInfo", "get_bind_wechat_res");
    request.send(onBindResult, kTimeoutMs);
}

void SafetyBindWechatDialog::onPollFailed(const std::string& toastText) {
    if (toastText != lastPollToast) ToastManager::showText(toastText, EmptyToast::Skip);
    lastPollToast = toastText;
    unschedule(kPollTimer);
    scheduleOnce([this](float) { getWechatBindResult(); }, kPollSeconds, kPollTimer);
}
