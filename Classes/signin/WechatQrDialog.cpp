/*
 * Shows a sign-in address as a QR code beside written steps, with a browser button as the second
 * way in. init begins an attempt, builds the address from its state and the local server's port,
 * and draws that address. Dismissing the dialog cancels the attempt and then tells the owner
 * through closed.
 */
#include "signin/WechatQrDialog.h"

#include <glog/logging.h>

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "net/localserver/HttpServerUtils.h"
#include "net/localserver/WechatLoginState.h"
#include "platform/System.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Vec2 kCodeCentre(300, 415);
constexpr float kTextLeft = 580;
constexpr float kTextWidth = 520;

// Anchored at its top left, so top is the upper edge and the box reaches height below it.
cocos2d::ui::Text* addText(cocos2d::Node* panel, const std::string& text, int fontSize, float top, float height,
                           const cocos2d::Color4B& colour) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(fontSize));
    label->ignoreContentAdaptWithSize(false);
    label->setContentSize(Size(kTextWidth, height));
    label->setTextAreaSize(Size(kTextWidth, height));
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::TOP);
    label->setTextColor(colour);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(Vec2(kTextLeft, top));
    panel->addChild(label);
    return label;
}

}  // namespace

WechatQrDialog* WechatQrDialog::create(cocos2d::Node* parent, const std::string& loginUrl) {
    if (loginUrl.empty()) {
        return nullptr;
    }
    return createNode<WechatQrDialog>(parent, loginUrl);
}

QrCodeImage::Options WechatQrDialog::qrOptions() {
    QrCodeImage::Options options;
    options.version = 0;
    options.level = QrCodeImage::Level::M;
    options.modulePixels = kModulePixels;
    options.marginModules = kQuietModules;
    return options;
}

std::string WechatQrDialog::addressFor(const std::string& loginUrl, const std::string& state, int port) {
    // With state "ab" and port 80, "login" becomes "login?state=ab&port=80" and "login?a=1"
    // becomes "login?a=1&state=ab&port=80". The state goes in as it is, without encoding.
    const char joint = loginUrl.find('?') == std::string::npos ? '?' : '&';
    return loginUrl + joint + "state=" + state + "&port=" + std::to_string(port);
}

bool WechatQrDialog::init() {
    if (!BigDialog::init()) {
        return false;
    }
    // A new attempt replaces any earlier one: only this code's answer counts.
    const std::string state = WechatLoginState::getInstance().beginAttempt();
    address = addressFor(loginUrl, state, HttpServerUtils::listenerPort.load());

    setTitle(Utils::getString("wechat_login_title"));
    cocos2d::ui::Layout* panel = getContentLayout();
    codeView = cocos2d::ui::ImageView::create();
    codeView->setAnchorPoint(Vec2(0.5f, 0.5f));
    codeView->setPosition(kCodeCentre);
    panel->addChild(codeView);
    picture = QrCodeImage::render(address, qrOptions());
    // PLIST looks the key up among the sprite frames, so publishing has to come first. If either
    // step fails the dialog still opens, without a code but with the browser button.
    if (!picture.empty() && QrCodeImage::publish(picture, kPictureKey)) {
        codeView->loadTexture(kPictureKey, cocos2d::ui::Widget::TextureResType::PLIST);
    } else {
        // The address is the attempt's secret: only its length is logged.
        LOG(WARNING) << "WeChat sign-in address of " << address.size() << " bytes gives no QR code";
    }
    addText(panel, Utils::getString("wechat_login_scan_tips"), 40, 620, 120, cocos2d::Color4B::WHITE);
    // The tips reach from 620 down to 500; the steps then start at 500, 430 and 360, each 60 high
    // with a gap of 10.
    float top = 500;
    for (const char* step : {"wechat_login_step_1", "wechat_login_step_2", "wechat_login_step_3"}) {
        addText(panel, Utils::getString(step), 30, top, 60, cocos2d::Color4B(188, 188, 188, 255));
        top -= 70;
    }

    // Opens the very address the code holds, so both ways carry the same state.
    browserButton = addButton(
        Utils::getString("wechat_open_in_browser"), [this](cocos2d::Ref*) { System::openUrl(address); }, false);
    addButton(Utils::getString("common_cancel"), true);

    setDismissCallback([this](Dialog*) {
        WechatLoginState::getInstance().cancel();
        if (closed) {
            // Moved out and cleared before the call, so the callback runs at most once even if it
            // leads back here, and stays alive while it runs.
            auto callback = std::move(closed);
            closed = nullptr;
            callback();
        }
        return true;
    });
    return true;
}
