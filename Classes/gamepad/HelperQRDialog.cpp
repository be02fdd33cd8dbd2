/*
 * Shows the phone server's address and pairing code as a QR code without drawing it on the UI
 * thread. onEnter() reuses the last picture if its text still holds, and otherwise has
 * generateQrCode() render a new one on a worker thread. The worker posts the picture back to the
 * UI thread, where it is stored and announced by kPictureEvent, and showQrCode() then publishes it
 * as a texture. A changed pairing code sends the dialog through the same path again.
 */
#include "gamepad/HelperQRDialog.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCScheduler.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utils.h"
#include "gamepad/GamepadPageParts.h"
#include "gamepad/HelperServer.h"
#include "renderer/CCTextureCache.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <glog/logging.h>

#include <cstdio>
#include <new>

using cocos2d::Vec2;

namespace {
constexpr const char* kDefaultName = "ZervaClient2.0";
constexpr float kDotX = 220;
constexpr int kTipFontSize = 30;

// A green dot at x 220 and the tip left-aligned in a 1100 x 100 box beside it.
void addTip(cocos2d::Node* panel, const std::string& text, float y) {
    auto* dot = cocos2d::ui::ImageView::create("helperqrdialog_greenpoint.png",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    dot->setPosition(Vec2(kDotX, y));
    panel->addChild(dot);
    auto* tip = cocos2d::ui::Text::create(text, "", kTipFontSize);
    // Without this the text widget sizes itself to its content, and the box and the alignments
    // below have no effect.
    tip->ignoreContentAdaptWithSize(false);
    tip->setContentSize(cocos2d::Size(1100, 100));
    tip->setTextAreaSize(cocos2d::Size(1100, 100));
    tip->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    tip->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    tip->setAnchorPoint(Vec2(0, 0.5f));
    // The anchor is the left edge, so the text starts 10 beyond the dot: a dot 24 wide puts it at
    // 220 + 12 + 10 = 242.
    tip->setPosition(Vec2(kDotX + dot->getContentSize().width / 2 + 10, y));
    panel->addChild(tip);
}
} // namespace

HelperQRDialog* HelperQRDialog::create(cocos2d::Node* parent) {
    return createNode<HelperQRDialog>(parent);
}

HelperQRDialog::~HelperQRDialog() {
    // Cleared before the join, so a picture task that runs later gives up instead of touching the
    // dialog. The join is needed as well: destroying a joinable std::thread ends the program.
    alive->store(false);
    // A generation is short; the picture it posts finds no dialog.
    if (generator.joinable()) generator.join();
}

std::string HelperQRDialog::phoneAddress() {
    // Parts that sscanf cannot read stay 0, so an empty address comes out as 0_0_0_0.
    int a = 0, b = 0, c = 0, d = 0;
    std::sscanf(Global::getHelperServerIp().c_str(), "%d.%d.%d.%d", &a, &b, &c, &d);
    std::string name = Global::getPlatformName();
    if (name.empty()) name = kDefaultName;
    // '#' separates the fields, so the name is encoded to keep one inside it from splitting the
    // text. An encoded byte takes three characters, and these count towards kMaxTextBytes.
    return "http://" + CoreSettings::getHelperPageHost() + "/?p=ZervaGame#" +
           Utils::format("%d_%d_%d_%d#%d#", a, b, c, d, Global::getHelperServerPort()) + UrlCodec::urlEncode(name);
}

std::string HelperQRDialog::qrText() { return HelperServer::qrText(phoneAddress()); }

bool HelperQRDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    GamepadPageParts::PicturePanel parts =
        GamepadPageParts::makePicturePanel(this, Utils::getString("helper_helperqrdialog_title"));
    const float centre = parts.panel->getContentSize().height / 2;
    addTip(parts.panel, Utils::getString("helper_helperqrdialog_tip0"), centre + 240);
    addTip(parts.panel, Utils::getString("helper_helperqrdialog_tip1"), centre + 190);
    view = parts.picture;
    confirm = parts.confirm;
    return true;
}

void HelperQRDialog::onEnter() {
    Dialog::onEnter();
    pictureListener =
        ui_thread::dispatcher()->addCustomEventListener(kPictureEvent, [this](cocos2d::EventCustom*) { showQrCode(); });
    // The code on screen was spent: the next phone needs the new one.
    codeListener = ui_thread::dispatcher()->addCustomEventListener(HelperServer::kCodeChangedEvent,
                                                                   [this](cocos2d::EventCustom*) { generateQrCode(); });
    // The address or the pairing code may have changed while the dialog was off stage, so the
    // picture is reused only if it was drawn for the current text.
    if (picture.empty() || pictureText != qrText()) {
        generateQrCode();
    } else {
        // The cache may have dropped the texture in the meantime; the picture kept here can be
        // published again without drawing.
        if (!cocos2d::TextureCache::getInstance()->getTextureForKey(kPictureKey)) {
            QrCodeImage::publish(picture, kPictureKey);
        }
        view->loadTexture(kPictureKey, cocos2d::ui::Widget::TextureResType::PLIST);
    }
    FocusManager::setFocus(confirm);
}

void HelperQRDialog::onExit() {
    // Both listeners capture this. A picture that arrives after they are gone is still stored, and
    // the next onEnter() can use it.
    if (pictureListener) ui_thread::dispatcher()->removeEventListener(pictureListener);
    if (codeListener) ui_thread::dispatcher()->removeEventListener(codeListener);
    pictureListener = nullptr;
    codeListener = nullptr;
    Dialog::onExit();
}

void HelperQRDialog::generateQrCode() {
    const std::string text = qrText();
    // 84 bytes still fit, 85 do not; the view then keeps what it showed before.
    if (text.size() > kMaxTextBytes) {
        // The text carries the pairing code: only its length is logged.
        LOG(WARNING) << "HelperQRDialog[the address of " << text.size() << " bytes does not fit the QR code]";
        return;
    }
    // Assigning to a joinable std::thread ends the program, so a running generation is waited for
    // first.
    if (generator.joinable()) generator.join();
    ++generations;
    QrCodeImage::Options options;
    options.version = kQrVersion;
    options.level = QrCodeImage::Level::M;
    options.modulePixels = kModulePixels;
    options.marginModules = kQuietModules;
    // Weak, so that a queued task does not keep the flag alive; lock() fails once the dialog is
    // gone.
    std::weak_ptr<std::atomic<bool>> weakAlive = alive;
    // The worker uses its own copies of text and options and only passes this on; the members are
    // written in the posted task, on the UI thread.
    generator = std::thread([this, text, options, weakAlive] {
        auto drawn = std::make_shared<QrCodeImage::Picture>(QrCodeImage::render(text, options));
        if (drawn->empty()) {
            LOG(WARNING) << "HelperQRDialog[no QR code drawn]";
            return;
        }
        ui_thread::post([this, text, drawn, weakAlive] {
            auto flag = weakAlive.lock();
            if (!flag || !flag->load()) return;
            picture = std::move(*drawn);
            pictureText = text;
            ui_thread::dispatcher()->dispatchCustomEvent(kPictureEvent);
        });
    });
}

void HelperQRDialog::showQrCode() {
    if (picture.empty() || !QrCodeImage::publish(picture, kPictureKey)) {
        return;
    }
    view->loadTexture(kPictureKey, cocos2d::ui::Widget::TextureResType::PLIST);
}
