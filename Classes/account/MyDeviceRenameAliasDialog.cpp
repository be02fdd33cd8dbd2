#include "account/MyDeviceRenameAliasDialog.h"

#include <new>

#include "account/MyDeviceLayer.h"
#include "account/SecurityParts.h"
#include "api/records/calls_account.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr auto kSheet = cocos2d::ui::Widget::TextureResType::PLIST;
constexpr float kWidth = 1144;
constexpr float kHeight = 784;
constexpr int kTimeoutMs = 10000;

cocos2d::ui::ImageView* ninePatch(const char* frame, const Size& size) {
    auto* image = cocos2d::ui::ImageView::create(frame, kSheet);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    return image;
}

cocos2d::ui::Text* centredText(const std::string& text, int size, const Vec2& centre, const Size& box) {
    auto* label = cocos2d::ui::Text::create(text, "", static_cast<float>(size));
    if (box.width > 0) {
        label->ignoreContentAdaptWithSize(false);
        label->setContentSize(box);
    }
    label->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    label->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    label->setPosition(centre);
    return label;
}

cocos2d::ui::Button* dialogButton(const char* titleKey, const Vec2& centre) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", kSheet);
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(303, 128));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setPosition(centre);
    return button;
}

// A rename the service took. The device the client runs on goes by its alias
// wherever the account's pages name it (the user page's sign-in device), so
// they follow at once, while the account that renamed it is still the one
// signed in.
void onRenamed(int deviceId, const std::string& alias, int account, int code,
               ptc::device_rename::response* response) {
    if (code != 0 || !response || response->ret() != 0) {
        ToastManager::showKey("mydevice_rename_alias_failure", EmptyToast::Skip);
        return;
    }
    ToastManager::showKey("mydevice_rename_alias_success", EmptyToast::Skip);
    if (deviceId == Global::getCurrentDeviceId() && account == MyUser::getAccountId()) {
        MyUser::beginUpdate();
        MyUser::setDeviceAlias(alias);
        MyUser::endUpdate();
    }
    ui_thread::dispatch(MyDeviceLayer::kUpdateEvent);
}

}  // namespace

MyDeviceRenameAliasDialog* MyDeviceRenameAliasDialog::create(cocos2d::Node* parent, int deviceId,
                                                             const std::string& currentAlias) {
    return createNode<MyDeviceRenameAliasDialog>(parent, deviceId, currentAlias);
}

MyDeviceRenameAliasDialog::~MyDeviceRenameAliasDialog() = default;

bool MyDeviceRenameAliasDialog::init() {
    if (!Dialog::init()) return false;
    cocos2d::ui::ImageView* content = ninePatch("dialog_content_background.png", Size(kWidth, kHeight));
    setContent(content);
    const Vec2 middle(kWidth / 2, kHeight / 2);

    cocos2d::ui::ImageView* bar = ninePatch("dialog_title_background.png", Size(1100, 77));
    bar->setPosition(middle + Vec2(0, 330));
    content->addChild(bar);
    content->addChild(centredText(Utils::getString("mydevice_rename_alias"), 36, middle + Vec2(0, 330), Size(1100, 77)));

    aliasInput = TextInput::create(true);
    aliasInput->ignoreContentAdaptWithSize(false);
    aliasInput->setContentSize(Size(620, 66));
    aliasInput->setFocusEnabled(true);
    aliasInput->setMaxLengthEnabled(true);
    aliasInput->setMaxLength(12);
    aliasInput->setFontSize(36);
    aliasInput->setString(currentAlias);
    aliasInput->setPlaceHolder(Utils::getString("mydevice_rename_alias_tips"));
    aliasInput->setPosition(middle + Vec2(-310, 0));
    content->addChild(aliasInput);
    content->addChild(centredText(Utils::getString("userinfo_userinfochangenicknamedialog_tvusertip"), 28,
                                  middle + Vec2(0, -50), Size()));

    cancelButton = dialogButton("common_cancel", middle + Vec2(-183, -300));
    cancelButton->addClickEventListener([this](cocos2d::Ref*) { security_parts::closeLater(this); });
    content->addChild(cancelButton);
    changeButton = dialogButton("userinfo_userinfochangenicknamedialog_change", middle + Vec2(183, -300));
    changeButton->addClickEventListener([this](cocos2d::Ref*) { submit(); });
    content->addChild(changeButton);
    return true;
}

void MyDeviceRenameAliasDialog::submit() {
    if (sent) return;
    // Counted as typed: spaces count and nothing is trimmed.
    const std::string alias = aliasInput->getString();
    const size_t units = Utf16::fromUtf8(alias).size();
    if (units > kLongestAlias) {
        ToastManager::showKey("mydevice_rename_alias_tips", EmptyToast::Skip);
        return;
    }
    if (units == 0) return;
    sent = true;
    ptc::device_rename::request request;
    fillRequestIdentity(request, "Client", "device_rename");
    request.set_targetdeviceid(deviceId);
    request.set_newname(UrlCodec::urlEncode(alias));
    request.send(
        [id = deviceId, alias, account = MyUser::getAccountId()](
            int code, const std::string&, ptc::device_rename::response* response) {
            onRenamed(id, alias, account, code, response);
        },
        kTimeoutMs);
    security_parts::closeLater(this);
}
