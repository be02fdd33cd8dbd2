/*
 * Offers two ways to change the user's background, both ending in takeBackground, which stores the
 * new address in MyUser and closes the dialog. The reset is a plain request. An own picture takes
 * a longer path: the system's file chooser answers through a custom event, the chosen file is
 * checked and copied, and the copy is uploaded. A cancelled choice, a refused picture or a failed
 * request leaves the dialog open for another try.
 */
#include "userinfo/SetBackgroudDialog.h"

#include <new>

#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "glog/logging.h"
#include "net/HttpClient.h"
#include "net/LogMask.h"
#include "platform/System.h"
#include "purchase/BuyVipScene.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"
#include "userinfo/EditDialogFrame.h"
#include "userinfo/PictureFileCheck.h"
#include "userinfo/PictureUpload.h"

using cocos2d::Vec2;

namespace {
constexpr int kKeyB = 1005;
}

SetBackgroudDialog* SetBackgroudDialog::create(cocos2d::Node* parent) {
    return createNode<SetBackgroudDialog>(parent);
}

bool SetBackgroudDialog::init() {
    if (!DialogMessage::init()) return false;
    setDismissOnBack(true);
    setBackKeys({kKeyB});
    setDismissOnTouchOutside(true);

    // The event's user data must point to a std::string, since the cast cannot check it. A null
    // pointer counts as an empty path, which means a cancelled choice.
    auto* chosen = cocos2d::EventListenerCustom::create(kChosenEvent, [this](cocos2d::EventCustom* event) {
        const auto* path = static_cast<const std::string*>(event->getUserData());
        onPictureChosen(path ? *path : std::string());
    });
    // Tying the listener to this node removes it together with the dialog, so the captured `this`
    // is not called after the dialog is gone.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(chosen, this);

    setMessage(Utils::getString("change_backgroud_dialog_tips"));
    addButton(Utils::getString("recovery_lab"), [this](cocos2d::Ref*) { onReset(); }, false);
    // The button gets no text of its own because its caption mixes an icon with words; the rich
    // text added below stands in its centre.
    cocos2d::ui::Button* change = addButton("", [this](cocos2d::Ref*) { onChange(); }, true);
    auto* label = cocos2d::ui::RichText::create();
    label->pushBackElement(cocos2d::ui::RichElementImage::create(0, cocos2d::Color3B::WHITE, 255, "image/svip_icon.png"));
    label->pushBackElement(cocos2d::ui::RichElementText::create(1, cocos2d::Color3B::WHITE, 255,
                                                                Utils::getString("change_backgroud_lab"), "", 36));
    label->formatText();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(change->getContentSize().width / 2, change->getContentSize().height / 2));
    change->addChild(label);
    return true;
}

void SetBackgroudDialog::onChange() {
    if (!MyUser::isSvip()) {
        // The prompt hangs on the running scene and not on this dialog, which closes as soon as
        // the prompt is shown.
        DialogMessage* prompt = DialogMessage::create(cocos2d::Director::getInstance()->getRunningScene());
        if (!prompt) return;
        prompt->setBackKeys({kKeyB});
        prompt->setMessage(Utils::getString("change_backgroud_buy_vip_dialog_tips"));
        prompt->addButton(Utils::getString("common_cancel"), false);
        prompt->addButton(
            Utils::getString("change_backgroud_buy_vip_dialog_btn_lab"),
            [prompt](cocos2d::Ref*) {
                if (BuyVipScene* vip = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(vip);
                edit_dialog::closeSoon(prompt);
            },
            true);
        prompt->show();
        edit_dialog::closeSoon(this);
        return;
    }
    // A true result says nothing about a picture yet; the choice comes later through the
    // kChosenEvent listener set up in init.
    if (!System::openImageFileDialog(kChosenEvent)) ToastManager::showKey("picture_chooser_missing_tips");
}

void SetBackgroudDialog::onPictureChosen(const std::string& path) {
    // Cancelling is silent, while a file that fails the check below is answered with a toast.
    if (path.empty()) return;
    // Only a checked private copy of the picture goes out.
    const std::string upload = PictureFileCheck::checkedCopy(path, PictureFileCheck::Kind::Background);
    if (upload.empty()) {
        ToastManager::showKey("userinfo_picture_refused_tips");
        return;
    }
    // is_default=0 marks an own picture; onReset sends the same action with 1 and no picture.
    const std::string url = UserProfile::getInstance()->getOptionWebURL() +
                            "/api.php?m=User&a=set_background_image&is_default=0" + HttpClient::languageSuffix();
    // The indicator covers the dialog until the upload's answer (or its time limit).
    picture_upload::send(this, url, upload, kUploadTimeoutMs, [this](int code, const std::string& body) {
        // The upload keeps the dialog alive, but it may have left the scene by now; the answer is
        // then dropped and MyUser stays unchanged.
        if (isRunning()) onUploadResult(code, body);
    });
}

void SetBackgroudDialog::onUploadResult(int code, const std::string& body) {
    LOG(INFO) << "msg" << LogMask::mask(body);
    ptc::SetBackgourd::response answer;
    // A failed transfer or an unreadable body ends here, before any field of the answer is used.
    if (code != 0 || !ptc::call::parseBody(answer, body)) return;
    // The server's message is shown for a refusal too; only ret 0 changes the background.
    ToastManager::showText(answer.msg());
    if (answer.ret() == 0) takeBackground(answer.background_img());
}

// Called only after the server answered with ret 0, so this dialog does not show a background the
// server has not accepted.
void SetBackgroudDialog::takeBackground(const std::string& url) {
    MyUser::beginUpdate();
    MyUser::setBackgroundImage(url);
    MyUser::endUpdate();
    edit_dialog::closeSoon(this);
}

void SetBackgroudDialog::onReset() {
    auto request = ptc::withCommonKeys<ptc::SetBackgourd::request>("User", "set_background_image");
    request.set_is_default(1);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::SetBackgourd::response* response) {
            // Unlike the upload, a refusal returns before the toast with the server's message. The
            // response may be null even with code 0, so it is tested before use.
            if (code != 0 || !response || response->ret() != 0) return;
            ToastManager::showText(response->msg());
            takeBackground(response->background_img());
        },
        kRequestErrorToast, nullptr, this);
}
