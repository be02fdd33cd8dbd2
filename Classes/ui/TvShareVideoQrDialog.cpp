/*
 * Lays out a titled panel with a picture and an OK button; the picture is either loaded from
 * pictureUrl or encoded from the link on a background thread. The first entry into a scene starts
 * that thread, which posts the PNG bytes back through ui_thread; the posted step stores them and
 * has showPicture publish them under imageKey. The worker reads copies of the link and options,
 * not the dialog's members. The `alive` flag guards the posted step, and the destructor joins the
 * thread. The tip setters add labels to contentNode, so they need init to have run.
 */
#include "ui/TvShareVideoQrDialog.h"

#include <json/value.h>
#include <json/writer.h>

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "renderer/CCTextureCache.h"
#include "ui/AnyImageView.h"
#include "ui/DialogPanel.h"
#include "ui/FocusManager.h"
#include "ui/QrCodeImage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// Names loaded with this type are looked up among the sprite frames, not as image files.
constexpr Widget::TextureResType kSheet = Widget::TextureResType::PLIST;
const Size kContent(1144, 784);
constexpr float kCentreX = 572;
constexpr float kCentreY = 392;
constexpr int kTipFontSize = 32;
// The router's action that opens an address in the browser.
constexpr int kOpenInBrowser = 34;

// Each dialog's picture has a name of its own: two dialogs opened within
// the same second must not replace each other's picture.
std::atomic<int> imageSerial{0};
// Raised before a thread starts and lowered after its join, so a worker that has finished still
// counts until its dialog is destroyed.
std::atomic<int> workersAlive{0};

// Going through the JSON writer escapes the link: a"b becomes {"url":"a\"b"}. The empty
// indentation keeps the result on one line.
std::string browserActionJson(const std::string& link) {
    Json::Value params(Json::objectValue);
    params["url"] = link;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, params);
}

}  // namespace

TvShareVideoQrDialog* TvShareVideoQrDialog::create(cocos2d::Node* parent, std::string link) {
    // The empty picture address is what makes onEnter encode the link.
    return create(parent, std::move(link), Utils::getString("myvideo_sharedialog_title"), std::string());
}

TvShareVideoQrDialog* TvShareVideoQrDialog::create(cocos2d::Node* parent, std::string link, std::string title,
                                                   std::string pictureUrl) {
    return createNode<TvShareVideoQrDialog>(parent, std::move(link), std::move(title), std::move(pictureUrl));
}

TvShareVideoQrDialog::~TvShareVideoQrDialog() {
    // Cleared before the join, since the worker may still post its display step while the
    // destructor waits.
    alive->store(false);
    // Closing while the code is drawn waits for the worker (a fraction of
    // a second); its display step then finds no dialog.
    if (worker.joinable()) {
        // Destroying a std::thread that is still joinable ends the program, so even a worker that
        // finished long ago is joined here.
        worker.join();
        --workersAlive;
    }
}

int TvShareVideoQrDialog::liveWorkers() { return workersAlive.load(); }

bool TvShareVideoQrDialog::init() {
    if (!Dialog::init()) return false;
    // The counter is raised first, so the first dialog gets the key ending in 1.
    imageKey = Utils::format("tv_shard_video_qrcode_%d", ++imageSerial);
    setShadeType(kShadePicture);
    setBackKeys({1005});

    contentNode = DialogPanel::ninePatch("dialog_content_background.png", kContent);
    setContent(contentNode);

    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(1100, 77));
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPosition(Vec2(kCentreX, kCentreY + 330));
    contentNode->addChild(bar);
    cocos2d::ui::Text* titleText = DialogPanel::makeText(kTagTitle, Size(1100, 77), Vec2::ZERO);
    titleText->setString(title);
    titleText->setAnchorPoint(Vec2(0.5f, 0.5f));
    titleText->setPosition(Vec2(kCentreX, kCentreY + 330));
    contentNode->addChild(titleText);

    qrView = AnyImageView::create(false);
    // Keeps the view at 370 x 370 whatever the texture measures. A version 10 symbol has 57
    // modules a side; with 4 quiet ones at both ends that is 65, and at 16 pixels each the picture
    // is 1040 pixels wide, scaled down to fit.
    qrView->ignoreContentAdaptWithSize(false);
    qrView->setContentSize(Size(kQrSide, kQrSide));
    qrView->setPosition(Vec2(kCentreX, kCentreY));
    qrView->setTouchEnabled(false);
    qrView->setFocusEnabled(false);
    contentNode->addChild(qrView);

    okButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    okButton->setTitleText(Utils::getString("common_sure"));
    okButton->setTitleFontSize(36);
    okButton->setPosition(Vec2(kCentreX, kCentreY - 300));
    okButton->addClickEventListener([this](cocos2d::Ref*) { dismiss(); });
    contentNode->addChild(okButton);

    if (!pictureUrl.empty()) qrView->loadImage(pictureUrl, nullptr, true);
    return true;
}

void TvShareVideoQrDialog::onEnter() {
    Dialog::onEnter();
    // May run more than once for a dialog. With no bytes and no worker it starts one; with a
    // worker but no bytes it does nothing, as the posted step will show the picture; with bytes it
    // shows them again. A link that gave no picture is not tried again, because its thread stays
    // joinable.
    if (pictureUrl.empty()) {
        if (png.empty()) {
            if (!workerStarted()) generateQrCode();
        } else {
            showPicture(false);
        }
    }
    FocusManager::setFocus(okButton);
}

void TvShareVideoQrDialog::generateQrCode() {
    QrCodeImage::Options options;
    options.version = kQrVersion;
    options.level = QrCodeImage::Level::M;
    options.modulePixels = kModulePixels;
    options.marginModules = kQuietModules;
    done = std::make_shared<std::atomic<bool>>(false);
    ++workersAlive;
    // Weak, so that a waiting display step does not keep the flag alive after the dialog has gone.
    std::weak_ptr<std::atomic<bool>> weakAlive = alive;
    std::shared_ptr<std::atomic<bool>> finished = done;
    const std::string text = link;
    worker = std::thread([this, text, options, weakAlive, finished] {
        // A text longer than the fixed version holds (or none) gives no
        // picture: the view stays empty and OK still closes the dialog.
        auto bytes = std::make_shared<std::vector<unsigned char>>(
            QrCodeImage::toPng(QrCodeImage::render(text, options)));
        if (!bytes->empty()) {
            ui_thread::post([this, bytes, weakAlive] {
                auto flag = weakAlive.lock();
                // Must come before any use of `this`. A closed dialog shows as an expired pointer,
                // or as false while its destructor is still running.
                if (!flag || !flag->load()) return;
                png = std::move(*bytes);
                showPicture(true);
            });
        }
        finished->store(true);
    });
}

void TvShareVideoQrDialog::showPicture(bool fresh) {
    // The picture stays in the caches after the dialog closes; entering
    // again reuses what is there.
    if (fresh || !cocos2d::TextureCache::getInstance()->getTextureForKey(imageKey)) {
        // On failure the view keeps what it had; switching it to a key that was not registered
        // would find no frame.
        if (!QrCodeImage::publishPng(png, imageKey)) return;
    }
    qrView->loadTexture(imageKey, kSheet);
}

cocos2d::ui::Text* TvShareVideoQrDialog::addTip(const std::string& text, bool above) {
    auto* tip = cocos2d::ui::Text::create(text, "", kTipFontSize);
    // The upper tip is anchored by its bottom edge and the lower one by its top, so longer text
    // grows away from the code. The code spans 392 ± 185, that is 207 to 577, which leaves 23
    // units below the upper tip and 7 above the lower one.
    tip->setAnchorPoint(Vec2(0.5f, above ? 0.0f : 1.0f));
    tip->setPosition(Vec2(574.5f, above ? 600 : 200));
    tip->setTextColor(above ? cocos2d::Color4B::WHITE : cocos2d::Color4B(188, 188, 188, 255));
    contentNode->addChild(tip);
    return tip;
}

void TvShareVideoQrDialog::setInviteCode(std::string code) {
    inviteCode = std::move(code);
    addTip(Utils::formatLocalized("invite_my_code_lab", inviteCode), true);
    addTip(Utils::getString("invite_share_dialog_tips"), false);
    // The member changes along with the label, so getTitleText keeps matching what is on screen.
    title = Utils::getString("zerva_frient_invite_lab");
    if (auto* titleText = dynamic_cast<cocos2d::ui::Text*>(contentNode->getChildByTag(kTagTitle))) {
        titleText->setString(title);
    }
}

void TvShareVideoQrDialog::setTopTips(std::string text) {
    topTips = std::move(text);
    addTip(topTips, true);
}

void TvShareVideoQrDialog::setBottomTips(std::string text) {
    bottomTips = std::move(text);
    addTip(bottomTips, false);
    // init turned touch off for the picture; without this line the listener below would get no
    // clicks.
    qrView->setTouchEnabled(true);
    qrView->addClickEventListener(
        [this](cocos2d::Ref*) { PageActionServices::goAnyWhere(kOpenInBrowser, browserActionJson(link)); });
}
