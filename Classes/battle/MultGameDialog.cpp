/*
 * Collects a room name and an optional password and passes both to the callback given at creation.
 * buildContent() makes two panels for the password, one offering to set it and one showing it, of
 * which one is visible at a time. The set button leads SVIP users to the password input and others
 * to a purchase offer; the input's answer returns through onPasswdResult(), which updates the
 * stored password and swaps the panels. The create button ends the dialog.
 */
#include "battle/MultGameDialog.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/BuyVipScene.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/DialogPanel.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/TextInput.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Layout;
using cocos2d::ui::Widget;

namespace {

const Size kContentSize(1147, 784);
constexpr int kKeyB = 1005;
constexpr int kNameMaxLength = 15;
constexpr float kSymbolSide = 45;

// The parent owns the new layout; the returned pointer is valid only as long as the layout stays
// in the tree.
Layout* makeLayout(cocos2d::Node* parent, const Size& size, const Vec2& anchor, const Vec2& at) {
    auto* layout = Layout::create();
    layout->ignoreContentAdaptWithSize(false);
    layout->setContentSize(size);
    layout->setAnchorPoint(anchor);
    layout->setPosition(at);
    parent->addChild(layout);
    return layout;
}

Button* makePictureButton(cocos2d::Node* parent, const std::string& normal, const std::string& pressed,
                          const Vec2& anchor, const Vec2& at) {
    // The normal picture also serves as the disabled one.
    auto* button = Button::create(normal, pressed, normal, Widget::TextureResType::PLIST);
    button->setAnchorPoint(anchor);
    button->setPosition(at);
    parent->addChild(button);
    return button;
}

} // namespace

MultGameDialog* MultGameDialog::create(cocos2d::Node* parent, CreateRoomCallback callback) {
    return createNode<MultGameDialog>(parent, std::move(callback));
}

bool MultGameDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kKeyB});
    buildContent();
    // buildContent() returns early when the text input cannot be made, before the create button
    // exists. Later methods use both without a check, so creation has to fail here.
    return nameInput && createButton;
}

void MultGameDialog::buildContent() {
    auto* panel = Layout::create();
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kContentSize);
    panel->addChild(DialogPanel::ninePatch("dialog_content_background.png", kContentSize));
    auto* bar = DialogPanel::ninePatch("dialog_title_background.png", Size(kContentSize.width, 77));
    bar->setPosition(Vec2(0, 684));
    panel->addChild(bar);
    auto* title = DialogPanel::makeText(-1, Size(kContentSize.width, 77), Vec2(0, 684));
    title->setFontSize(40);
    title->setString(Utils::getString("create_room_title"));
    panel->addChild(title);

    auto* nameLabel = cocos2d::ui::Text::create(Utils::getString("room_name_lab"), "", 36);
    nameLabel->setAnchorPoint(Vec2(1, 0.5f));
    nameLabel->setPosition(Vec2(320, 582.5f));
    nameLabel->setTextColor(cocos2d::Color4B::WHITE);
    panel->addChild(nameLabel);

    nameInput = TextInput::create(true);
    if (!nameInput) return;
    nameInput->setContentSize(Size(638, 65));
    nameInput->setAnchorPoint(Vec2::ZERO);
    nameInput->setPosition(Vec2(327, 550));
    nameInput->setFontSize(36);
    nameInput->setTextColor(cocos2d::Color4B::WHITE);
    nameInput->setMaxLengthEnabled(true);
    nameInput->setMaxLength(kNameMaxLength);
    nameInput->setString(Utils::formatLocalized("room_create_name_lab", MyUser::getNickname()));
    // Naming the room is a VIP privilege; the others keep the default name.
    const bool vip = MyUser::isVip();
    // Focus is switched along with input, so a field that cannot be edited does not take the focus
    // either.
    nameInput->setEnabled(vip);
    nameInput->setFocusEnabled(vip);
    panel->addChild(nameInput);

    noPasswdPanel = makeLayout(panel, Size(305, 174), Vec2(0.5f, 0), Vec2(609.5f, 291));
    auto* noPasswdIcon = ImageView::create("create_room_unsetpwd_icon.png", Widget::TextureResType::PLIST);
    noPasswdIcon->setAnchorPoint(Vec2(0, 1));
    noPasswdIcon->setPosition(Vec2(0, 174));
    noPasswdPanel->addChild(noPasswdIcon);
    auto* tip = cocos2d::ui::Text::create(Utils::getString("room_create_unsetpwd_tips"), "", 36);
    tip->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    tip->setAnchorPoint(Vec2(0, 0.5f));
    // The icon hangs from the panel's top edge at 174, so half its height below that is its
    // middle, on which the text is centred.
    tip->setPosition(Vec2(71, 174 - noPasswdIcon->getContentSize().height / 2));
    noPasswdPanel->addChild(tip);
    setPasswdButton = makePictureButton(noPasswdPanel, "create_room_set_pwd_btn_normal.png",
                                        "create_room_set_pwd_btn_select.png", Vec2(0.5f, 1), Vec2(152.5f, 116));
    setPasswdButton->addClickEventListener([this](cocos2d::Ref*) { onSetPasswd(); });

    // Covers y 384 to 512 and so overlaps the other panel, which covers 291 to 465. It starts
    // hidden, matching the empty password; whoever shows one panel must hide the other.
    passwdPanel = makeLayout(panel, Size(775, 128), Vec2(0.5f, 0), Vec2(609.5f, 384));
    passwdPanel->setVisible(false);
    auto* passwdIcon = ImageView::create("create_room_setpwd_icon.png", Widget::TextureResType::PLIST);
    passwdIcon->setAnchorPoint(Vec2(0, 0.5f));
    passwdIcon->setPosition(Vec2(32, 64));
    passwdPanel->addChild(passwdIcon);
    passwdSymbols = makeLayout(passwdPanel, Size(330, 76), Vec2(0, 0.5f), Vec2(116, 64));
    passwdSymbols->setBackGroundImageScale9Enabled(true);
    passwdSymbols->setBackGroundImage("gamequeue_queue_background.png", Widget::TextureResType::PLIST);
    clearPasswdButton = makePictureButton(passwdPanel, "create_room_clear_pwd_btn_normal.png",
                                          "create_room_clear_pwd_btn_select.png", Vec2(0, 0.5f), Vec2(480, 64));
    clearPasswdButton->addClickEventListener([this](cocos2d::Ref*) { clearPasswd(); });

    createButton = Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                  Widget::TextureResType::PLIST);
    createButton->setScale9Enabled(true);
    createButton->ignoreContentAdaptWithSize(false);
    createButton->setContentSize(Size(293, 128));
    createButton->setAnchorPoint(Vec2(0.5f, 0));
    createButton->setPosition(Vec2(609.5f, 144));
    createButton->setTitleText(Utils::getString("create_room_title"));
    createButton->setTitleColor(cocos2d::Color3B::WHITE);
    createButton->setTitleFontSize(32);
    createButton->addClickEventListener([this](cocos2d::Ref*) { onCreate(); });
    panel->addChild(createButton);
    setContent(panel);
}

void MultGameDialog::onEnter() {
    Dialog::onEnter();
    // onEnter also runs again when a scene pushed over this one, such as the purchase scene, is
    // popped, so the create button is given the focus then as well.
    FocusManager::setFocus(createButton);
}

void MultGameDialog::onSetPasswd() {
    // Asked on each click, so a membership that changes while the dialog is open counts from the
    // next click on.
    if (!MyUser::isSvip()) {
        offerSvip();
        return;
    }
    // The input always starts empty, also over a password already chosen.
    RoomPasswdInputDialog* input = RoomPasswdInputDialog::create(std::string(), Utils::getString("finish_lab"));
    if (!input) return;
    // The reference keeps this dialog alive for as long as the input holds the callback, so the
    // answer cannot reach a destroyed object.
    input->setResultCallback([self = cocos2d::RefPtr<MultGameDialog>(this)](bool confirmed, std::string entered) {
        self->onPasswdResult(confirmed, entered);
    });
    input->show();
}

void MultGameDialog::offerSvip() {
    // The VIP state changes only the wording, between upgrading and buying; both ways open the
    // same scene.
    const bool vip = MyUser::isVip();
    DialogMessage* offer = DialogMessage::create(this);
    if (!offer) return;
    offer->setMessage(Utils::getString(vip ? "vip_user_setroom_pwd_tips" : "normal_user_setroom_pwd_tips"));
    offer->setBackKeys({kKeyB});
    offer->addButton(Utils::getString("common_cancel"), false);
    offer->addButton(
        Utils::getString(vip ? "update_svip_lab" : "buy_svip_lab"),
        [offer](cocos2d::Ref*) {
            // The offer is dismissed whether or not the purchase scene could be made.
            if (BuyVipScene* scene = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(scene);
            dismissLater(offer);
        },
        true);
    offer->show();
}

// Three outcomes: cancelling keeps the password chosen before, confirming an empty input removes
// it, and anything else replaces it.
void MultGameDialog::onPasswdResult(bool confirmed, const std::string& entered) {
    if (!confirmed) return;
    if (entered.empty()) {
        clearPasswd();
        return;
    }
    passwd = entered;
    noPasswdPanel->setVisible(false);
    passwdPanel->setVisible(true);
    // An earlier password may still be on show, so its symbols go before the new ones are added.
    passwdSymbols->removeAllChildren();
    for (size_t i = 0; i < passwd.size(); ++i) {
        const std::string frame = RoomPasswdInputDialog::keyFrame(passwd[i]);
        // A character without a picture still gets an empty image, which keeps its place in the
        // row.
        auto* symbol = frame.empty() ? ImageView::create() : ImageView::create(frame, Widget::TextureResType::PLIST);
        symbol->ignoreContentAdaptWithSize(false);
        symbol->setContentSize(Size(kSymbolSide, kSymbolSide));
        symbol->setAnchorPoint(Vec2(0, 0.5f));
        // Symbols of 45 stand 60 apart: four begin at 15, 75, 135 and 195, and the last ends at
        // 240 of the strip's 330.
        symbol->setPosition(Vec2(15.0f + 60.0f * static_cast<float>(i), 38));
        passwdSymbols->addChild(symbol);
    }
    // The set button has just been hidden with its panel, so the focus must move to a button that
    // can still be seen.
    setPasswdButton->setFocused(false);
    createButton->setFocused(true);
    FocusManager::setFocus(createButton);
}

// Serves both the clear button and an empty confirmed input. Password, symbols and panels change
// together, so that what is shown matches what onCreate() will hand over.
void MultGameDialog::clearPasswd() {
    passwd.clear();
    passwdSymbols->removeAllChildren();
    noPasswdPanel->setVisible(true);
    passwdPanel->setVisible(false);
}

void MultGameDialog::onCreate() {
    // The opener may start a game that replaces the page under the dialog.
    cocos2d::RefPtr<MultGameDialog> keep(this);
    // The password is empty when none was set. The dialog closes even without a callback.
    if (createRoomCallback) createRoomCallback(nameInput->getString(), passwd);
    dismiss();
}
