/*
 * Builds the sign-in panel once in init, in one of two layouts, then wires its buttons to login
 * calls inherited from WelcomLayer or to pushed registration scenes. Both layouts take the same
 * unplaced widgets from makeCommonWidgets and differ in position, size and a few extras. Entering
 * the scene registers two WeChat listeners and fills the account field; leaving it undoes the
 * listeners, so the pair runs again after each pushed scene returns. In the layout with country
 * codes, a request goes out at build time, and its answer creates the drop-down list whose rows
 * set countryCode and the account field's input type.
 */
#include "signin/LoginLayer.h"

#include <glog/logging.h>

#include <new>

#include "account/RegionInfoListItem.h"
#include "account/RegisterConfigButton.h"
#include "account/RegisterScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/SignInState.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/localserver/WechatLoginState.h"
#include "signin/WechatQrDialog.h"
#include "ui/DialogMessage.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PopListDialog.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// Pictures given this type are looked up by frame name among the loaded sprite sheets, not opened
// as files. The panel's background is created without it and so is read from its own path.
constexpr auto kFrame = Widget::TextureResType::PLIST;
const cocos2d::Color4B kGrey(188, 188, 188, 255);
const Size kListSize(879, 424);
// 26 lower than the list itself (424 - 398). The rows are placed at the bottom left, so this strip
// stays free at the top for the frame's upper edge.
const Size kListViewSize(879, 398);
constexpr float kListRowWidth = 879;

const Vec2 kMiddleBottom(0.5f, 0);
const Vec2 kBottomRight(1, 0);
const Vec2 kMiddle(0.5f, 0.5f);

// A sprite-sheet picture at a fixed size.
cocos2d::ui::ImageView* framePicture(const std::string& frame, const Size& size) {
    // With content adaption left on, the widget would take the size of its texture and the size
    // asked for here would not hold.
    auto* picture = cocos2d::ui::ImageView::create(frame, kFrame);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    return picture;
}

TextInput* makeInput(const std::string& placeholderKey) {
    TextInput* input = TextInput::create(true);
    input->setContentSize(Size(650, 75));
    // The first 82 units stay free for the icon. In the default layout the field's left edge is
    // 960 - 650 / 2 = 635, so text starts at 717, while the 41 wide icon placed at 658 ends at
    // 699.
    input->setTextArea(cocos2d::Rect(82, 0, 560, 75));
    input->setFontSize(36);
    input->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    input->setFocusEnabled(true);
    input->setTextColor(cocos2d::Color4B::WHITE);
    input->setPlaceHolder(Utils::getString(placeholderKey));
    input->setPlaceHolderColor(kGrey);
    return input;
}

// The panel's buttons on stretched sheet frames; the painted frames carry
// no words, so the titles name them.
template <class ButtonType>
ButtonType* sizeButton(ButtonType* button, const Size& size, const std::string& titleKey, float fontSize) {
    // Nine-slice drawing lets one sheet frame serve several button sizes without distorting its
    // corners. The button comes back with its own type, so the same helper takes a Button and a
    // ZervaButton.
    button->setScale9Enabled(true);
    button->setContentSize(size);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(fontSize);
    button->setFocusEnabled(true);
    return button;
}

Button* plainButton(const std::string& normal, const std::string& pressed, const Size& size,
                    const std::string& titleKey, float fontSize) {
    return sizeButton(Button::create(normal, pressed, "", kFrame), size, titleKey, fontSize);
}

}  // namespace

LoginLayer* LoginLayer::create(WelcomMultiplex* multiplex, bool visitorUpgrade) {
    return createNode<LoginLayer>(multiplex, visitorUpgrade);
}

// Gives back the reference taken in buildCountryList. The pointer is null when no list was ever
// built, as in the default layout or when the country codes never arrived. The other widgets need
// nothing here, being owned by the node tree.
LoginLayer::~LoginLayer() {
    if (accountKindList) {
        accountKindList->release();
    }
}

// Widgets are made here once and not in onEnter, which runs again whenever a scene pushed over
// this one is popped; building there would add a second set.
bool LoginLayer::init() {
    if (!WelcomLayer::init()) {
        return false;
    }
    return buildPanel();
}

// Must run once per panel and before any placing, since both layouts use the pointers it fills
// without testing them. The exception is wechatButton, which stays null without a sign-in address.
void LoginLayer::makeCommonWidgets() {
    // Added first because siblings of equal z-order are drawn in the order they were added; later
    // it would cover the fields and buttons.
    auto* background = cocos2d::ui::ImageView::create(kBackground);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2::ZERO);
    addChild(background);

    JoystickTipsWidget* tips = JoystickTipsWidget::create();
    tips->addTip(1004, "");
    tips->addTip(1005, "");
    tips->setAnchorPoint(Vec2(0.5f, 1));
    tips->setPosition(Vec2(960, 90));
    addChild(tips);

    logo = framePicture("login_zerva_icon.png", Size(422, 74));
    // The painted frame carries no words: the product's name stands in it.
    auto* name = cocos2d::ui::Text::create(Utils::getString("app_name"), "", 40);
    // The name is how centreLogoName finds this text again among the logo's children, so no
    // separate field is kept for it.
    name->setName(kLogoTextName);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setAnchorPoint(kMiddle);
    logo->addChild(name);
    addChild(logo);

    accountInput = makeInput("login_account_hit");
    accountInput->setInputType(kMailOrIdInput);
    addChild(accountInput);
    // Added after its field so that it is drawn on top of it. The password icon follows the same
    // order.
    accountIcon = framePicture("login_account_etx_icon.png", Size(41, 48));
    addChild(accountIcon);

    passwordInput = makeInput("login_pwd_hint");
    passwordInput->setPasswordEnabled(true);
    addChild(passwordInput);
    passwordIcon = framePicture("login_pwd_etx_icon.png", Size(41, 48));
    addChild(passwordIcon);

    // The button is left out entirely rather than hidden, so later code has to test the pointer
    // before placing it.
    if (!CoreSettings::getWechatLoginUrl().empty()) {
        wechatButton = plainButton("wechat_login_normal.png", "wechat_login_select.png", Size(250, 100),
                                   "wechat_login", 36);
        wechatButton->addClickEventListener([this](cocos2d::Ref*) { onWechatPressed(); });
        addChild(wechatButton);
    }
}

// Works from the logo's content size at the time of the call, so it has to come after the last
// resize. A 422 by 74 logo puts the text at (211, 37), the enlarged 792 by 139 one at (396, 69.5).
void LoginLayer::centreLogoName(float scale) {
    if (cocos2d::Node* name = logo->getChildByName(kLogoTextName)) {
        name->setScale(scale);
        name->setPosition(Vec2(logo->getContentSize().width / 2, logo->getContentSize().height / 2));
    }
}

bool LoginLayer::buildPanel() {
    // The channel test stands before makeCommonWidgets because the wide builder calls that itself;
    // the other way round the shared widgets would be created twice.
    if (Utils::isPartnerChannel() || Utils::isEnglishChannel() || Utils::isBrotvChannel() ||
        Utils::isConsoleChannel()) {
        return buildWidePanel();
    }
    makeCommonWidgets();

    logo->setAnchorPoint(kMiddleBottom);
    logo->setPosition(Vec2(960, 771));
    auto* tip = cocos2d::ui::Text::create(Utils::getString("tv_input_tips"), "", 26);
    tip->setTextColor(kGrey);
    tip->setAnchorPoint(Vec2::ZERO);
    tip->setPosition(Vec2(647, 457));
    addChild(tip);
    // Set in this layout alone; getHint returns null for a wide panel.
    hint = tip;
    accountInput->setAnchorPoint(kMiddleBottom);
    accountInput->setPosition(Vec2(960, 636));
    accountIcon->setAnchorPoint(Vec2::ZERO);
    accountIcon->setPosition(Vec2(658, 649));
    passwordInput->setAnchorPoint(kMiddleBottom);
    passwordInput->setPosition(Vec2(960, 501));
    passwordIcon->setAnchorPoint(Vec2::ZERO);
    passwordIcon->setPosition(Vec2(658, 514));

    // The button row is symmetrical about x = 960: this one ends at 905 and the guest button
    // starts at 1015, 55 to each side. The row below does the same with 920 and 1000, 40 to each
    // side.
    signInButton = sizeButton(ZervaButton::create("button_normal.png", "button_select.png", "", kFrame,
                                                  cocos2d::Color3B(0, 255, 0), cocos2d::Color3B::WHITE),
                              Size(290, 100), "welcom_login", 36);
    signInButton->setAnchorPoint(kBottomRight);
    signInButton->setPosition(Vec2(905, 303));
    visitorButton = plainButton("button_normal.png", "button_select.png", Size(290, 100), "visitor_login", 36);
    visitorButton->setAnchorPoint(Vec2::ZERO);
    visitorButton->setPosition(Vec2(1015, 303));
    registerButton = plainButton("newuser_register_normal.png", "newuser_register_select.png", Size(250, 70),
                                 "newuser_register_lab", 30);
    registerButton->setAnchorPoint(kBottomRight);
    registerButton->setPosition(Vec2(920, 168));
    recoverButton = plainButton("forget_pwd_normal.png", "forget_pwd_select.png", Size(250, 70), "forget_pwd_lab", 30);
    recoverButton->setAnchorPoint(Vec2::ZERO);
    recoverButton->setPosition(Vec2(1000, 168));
    if (wechatButton) {
        wechatButton->setAnchorPoint(Vec2::ZERO);
        // The guest button is 290 wide from 1015 and so ends at 1305, which leaves a gap of 25
        // before this one.
        wechatButton->setPosition(Vec2(1330, 303));
    }

    for (Button* button : {signInButton, visitorButton, registerButton, recoverButton}) addChild(button);
    centreLogoName(1.0f);
    signInButton->addClickEventListener([this](cocos2d::Ref*) { onSignInPressed(); });
    visitorButton->addClickEventListener([this](cocos2d::Ref*) { onVisitorPressed(); });
    // True makes the press count in the action report; the wide layout passes false and opens the
    // same scene unreported.
    registerButton->addClickEventListener([this](cocos2d::Ref*) { onRegisterPressed(true); });
    recoverButton->addClickEventListener([this](cocos2d::Ref*) { onRecoverPressed(); });
    return true;
}

// Places most widgets relative to half the visible width instead of a fixed centre. Within it,
// countryCodes picks between two arrangements: without it the fields keep their icons and size,
// with it the account row is shared with the country button.
bool LoginLayer::buildWidePanel() {
    wide = true;
    makeCommonWidgets();
    const float w = cocos2d::Director::getInstance()->getVisibleSize().width;
    // The same tests as in buildPanel less the console one. A channel that is only a console
    // therefore gets the wide layout without country codes, and no request is sent for them.
    const bool countryCodes = Utils::isPartnerChannel() || Utils::isEnglishChannel() || Utils::isBrotvChannel();

    signInButton = plainButton("button_normal.png", "button_select.png", Size(290, 100), "welcom_login", 36);
    visitorButton = plainButton("button_normal.png", "button_select.png", Size(290, 100), "visitor_login", 36);
    registerButton = plainButton("newuser_register_normal.png", "newuser_register_select.png", Size(250, 70),
                                 "newuser_register_lab", 30);
    recoverButton = plainButton("forget_pwd_normal.png", "forget_pwd_select.png", Size(250, 70), "forget_pwd_lab", 30);
    // The element type is spelled out because the pointers are of different classes and the
    // compiler could not deduce a common one. wechatButton is not in the list since it may be
    // null; it gets its anchor further down.
    for (Widget* widget : std::initializer_list<Widget*>{logo, accountInput, accountIcon, passwordInput, passwordIcon,
                                                         signInButton, visitorButton, registerButton, recoverButton}) {
        widget->setAnchorPoint(kMiddle);
    }
    for (Button* button : {signInButton, visitorButton, registerButton, recoverButton}) addChild(button);
    // The limit has to be switched on as well as given a value. The default layout sets neither.
    passwordInput->setMaxLengthEnabled(true);
    passwordInput->setMaxLength(kWidePasswordLimit);

    if (!countryCodes) {
        logo->setPosition(Vec2(w / 2, 910));
        accountInput->setPosition(Vec2(w / 2, 770));
        accountIcon->setPosition(Vec2(w / 2 - 275, 770));
        passwordInput->setPosition(Vec2(w / 2, 640));
        passwordIcon->setPosition(Vec2(w / 2 - 275, 640));
        signInButton->setPosition(Vec2(w / 2 - 200, 510));
        visitorButton->setPosition(Vec2(w / 2 + 200, 510));
        registerButton->setPosition(Vec2(w / 2 - 200, 400));
        recoverButton->setPosition(Vec2(w / 2 + 200, 400));
        if (wechatButton) wechatButton->setPosition(Vec2(w / 2, 290));
    } else {
        logo->setAnchorPoint(kMiddleBottom);
        logo->setContentSize(Size(792, 139));
        logo->setPosition(Vec2(w / 2, 797));
        accountInput->setContentSize(Size(468, 75));
        // Text may start at 32 instead of 82 because this arrangement hides the icon that needed
        // the space.
        accountInput->setTextArea(cocos2d::Rect(32, 0, 397, 75));
        accountInput->setAnchorPoint(Vec2(1, 0));
        // Anchored by its right edge, the 468 wide field spans 891 to 1359. The country button
        // takes 562 to 862, so at a visible width of 1920 the two together line up with the
        // password field below, which spans 561.5 to 1358.5.
        accountInput->setPosition(Vec2(1359, 621));
        // Hidden, not removed, so the pointer stays valid and shared code need not test it.
        accountIcon->setVisible(false);
        passwordInput->setContentSize(Size(797, 75));
        passwordInput->setTextArea(cocos2d::Rect(32, 0, 810, 75));
        passwordInput->setAnchorPoint(kMiddleBottom);
        passwordInput->setPosition(Vec2(w / 2, 506));
        passwordIcon->setVisible(false);
        signInButton->setPosition(Vec2(w / 2 - 200, 376));
        visitorButton->setPosition(Vec2(w / 2 + 200, 376));
        registerButton->setPosition(Vec2(w / 2 - 200, 266));
        recoverButton->setPosition(Vec2(w / 2 + 200, 266));
        if (wechatButton) wechatButton->setPosition(Vec2(w / 2, 156));
    }
    if (wechatButton) wechatButton->setAnchorPoint(kMiddle);
    // Comes after the logo was enlarged above, because the centre is computed from its current
    // size. The scale of 1.8 makes the text grow with the logo, from 40 to an apparent 72.
    centreLogoName(countryCodes ? 1.8f : 1.0f);

    signInButton->addClickEventListener([this](cocos2d::Ref*) { onSignInPressed(); });
    visitorButton->addClickEventListener([this](cocos2d::Ref*) { onVisitorPressed(); });
    registerButton->addClickEventListener([this](cocos2d::Ref*) { onRegisterPressed(false); });
    recoverButton->addClickEventListener([this](cocos2d::Ref*) { onRecoverPressed(); });

    if (countryCodes) {
        countryCodeButton = RegisterConfigButton::create();
        countryCodeButton->setAnchorPoint(Vec2::ZERO);
        countryCodeButton->setPosition(Vec2(562, 621));
        countryCodeButton->setWidth(300);
        addChild(countryCodeButton);
        countryCodeButton->addClickEventListener([this](cocos2d::Ref*) {
            // The list exists only once the country codes have arrived. Until then, or if the
            // request failed, a press does nothing.
            if (!accountKindList) return;
            // The list hangs from the button's corner.
            accountKindList->getList()->setAnchorPoint(Vec2(0, 1));
            // The button is anchored at its bottom left, so its position is that corner. With the
            // list anchored at its top left, the list opens downwards from there. The position is
            // set on each press, before showing.
            accountKindList->getList()->setPosition(countryCodeButton->getPosition());
            accountKindList->show();
        });
        // Sent last, since the answer writes to the country button and the account field, which
        // must exist by then.
        requestCountryCodes();
    }
    return true;
}

// Runs on first showing and again on each return from a pushed scene. Fields filled here overwrite
// what was typed before, but only when there is a bound account or a newly registered one.
void LoginLayer::onEnter() {
    WelcomLayer::onEnter();
    Utils::reportAction(kShownReport, "");
    // Listeners added this way are not tied to a node, so the dispatcher would go on calling into
    // this panel after it left; onExit has to remove them. Both pointers are kept for that
    // purpose.
    qrListener = ui_thread::dispatcher()->addCustomEventListener(kWechatQrEvent, [this](cocos2d::EventCustom* event) {
        // The code dialog is closed before the result is handled, so that whatever the result
        // brings up does not appear beneath or beside it.
        closeWechatDialog();
        onWechatQrEvent(event);
    });
    appListener = ui_thread::dispatcher()->addCustomEventListener(kWechatAppEvent, [this](cocos2d::EventCustom* event) {
        // The event carries a bare pointer to the string, so it is read at once during the
        // dispatch. An event without data is ignored.
        const auto* code = static_cast<const std::string*>(event->getUserData());
        if (code) wechatAppLogin(*code);
    });
    // An account with neither a phone nor an e-mail bound is not filled in, and the field keeps
    // its contents.
    if (!MyUser::getBindPhone().empty() || !MyUser::getBindEmail().empty()) {
        accountInput->setString(Utils::format("%d", MyUser::getAccountId()));
    }
    // Stands after the account id so that it wins when both are present: someone returning from
    // registration sees the new account, not the earlier one.
    if (!registeredAccount.empty()) {
        accountInput->setString(registeredAccount);
    }
}

void LoginLayer::onExit() {
    // Only this panel's own listeners: another panel's stay.
    if (appListener) {
        ui_thread::dispatcher()->removeEventListener(appListener);
        // Cleared so that a second onExit does not remove the listener again, and the next onEnter
        // starts from null.
        appListener = nullptr;
    }
    if (qrListener) {
        ui_thread::dispatcher()->removeEventListener(qrListener);
        qrListener = nullptr;
    }
    // No WeChat result is taken for a panel that has gone.
    WechatLoginState::getInstance().cancel();
    // Used for one entry only. Left in place, it would overwrite the account field again on a
    // later return to this panel.
    registeredAccount.clear();
    WelcomLayer::onExit();
}

// ---- Buttons ---------------------------------------------------------------------

void LoginLayer::onSignInPressed() { accountLogin(accountInput, passwordInput); }

// Asks for confirmation only when both fields hold text, since the user then seems to have meant a
// normal sign-in. With an account but no password, guest sign-in starts at once.
void LoginLayer::onVisitorPressed() {
    // The fields as typed: an account of spaces counts as text here.
    if (accountInput->getString().empty() || passwordInput->getString().empty()) {
        visitorLogin(true);
        return;
    }
    DialogMessage* dialog = DialogMessage::create(this);
    if (!dialog) return;
    dialog->setMessage(Utils::getString("visitor_login_tips"));
    dialog->addButton(Utils::getString("common_cancel"), true);
    dialog->addButton(
        Utils::getString("common_sure"),
        [this, dialog](cocos2d::Ref*) {
            dialog->dismiss();
            visitorLogin(true);
        },
        false);
    dialog->show();
}

void LoginLayer::onRegisterPressed(bool report) {
    if (report) {
        Utils::reportAction(kRegisterReport, "");
    }
    // Done before the registration scene is created, so the id is already kept when that scene
    // starts.
    keepPendingUnionIdForBinding();
    // A guest who is upgrading gets the scene in mode 6, anyone else in its default mode. Password
    // recovery reuses the same class with mode 3.
    RegisterScene* registration = visitorUpgrade ? RegisterScene::create(6) : RegisterScene::create();
    if (registration) {
        // Pushed rather than replaced: this panel stays alive under the new scene, gets onExit now
        // and onEnter when the user comes back.
        cocos2d::Director::getInstance()->pushScene(registration);
    }
}

void LoginLayer::onRecoverPressed() {
    if (RegisterScene* recovery = RegisterScene::create(3)) {
        cocos2d::Director::getInstance()->pushScene(recovery);
    }
}

void LoginLayer::onWechatPressed() {
    const std::string address = CoreSettings::getWechatLoginUrl();
    // A dialog that is still open blocks a second one, so wechatDialog can never point to one of
    // two. If creation fails the pointer is null and the next press tries again.
    if (address.empty() || wechatDialog) {
        return;
    }
    wechatDialog = WechatQrDialog::create(this, address);
    if (!wechatDialog) {
        return;
    }
    // Registered before show so that no closing is missed. It is the one place that clears the
    // pointer after a dialog was opened; without it the button would stay dead after the first
    // use.
    wechatDialog->setClosedCallback([this] { wechatDialog = nullptr; });
    wechatDialog->show();
}

// Leaves wechatDialog alone, because dismissing is expected to run the closed callback, which
// clears it. Does nothing when no dialog is open, as a WeChat event may arrive without one.
void LoginLayer::closeWechatDialog() {
    if (wechatDialog) {
        wechatDialog->dismiss();
    }
}

// ---- Phone country codes ------------------------------------------------------

void LoginLayer::requestCountryCodes() {
    ptc::GetRegisterInfo::request request;
    request.set_m("User");
    request.set_a("get_country_code");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::GetRegisterInfo::response* response) {
            onCountryCodes(code, body, response);
        },
        kRequestErrorSilent, this, this);
}

void LoginLayer::onCountryCodes(int code, const std::string&, ptc::GetRegisterInfo::response* response) {
    // A failed request stays quiet: the panel is still usable with the account field as it stands.
    // A refusal by the server, below, comes with a message and is shown.
    if (code != 0 || !response) {
        return;
    }
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "country codes: " << response->toJsonString();
    // A repeated answer must not build a second list, as that would overwrite the pointer and lose
    // the reference held on the first.
    if (!accountKindList) {
        buildCountryList(response->country_code());
    }
}

// Changes the appearance only; input type and countryCode are left to the caller. The button is
// tested because the layouts without country codes have none.
void LoginLayer::showMailOrIdState() {
    if (countryCodeButton) {
        countryCodeButton->setContent("register_email_icon.png", Utils::getString("mail_or_id_lab"), true);
    }
    accountInput->setPlaceHolder(Utils::getString("register_inputmail_or_id_hint"));
}

void LoginLayer::buildCountryList(const ptc::register_info_entity& info) {
    accountKindList = PopListDialog::create(this, kListSize);
    if (!accountKindList) {
        return;
    }
    // The list is opened and closed many times, and closing takes it out of the node tree. This
    // reference keeps it alive in between; the destructor releases it.
    accountKindList->retain();
    auto* background = cocos2d::ui::Scale9Sprite::createWithSpriteFrameName("pop_list_bk.png");
    if (background) {
        // Top 38, bottom 10, left 108, right 10 of the frame stay unstretched.
        const Size frame = background->getOriginalSize();
        // The insets are the stretchable middle, given as origin and size: 118 is 108 + 10 and 48
        // is 38 + 10. A frame of 200 by 100 would give a middle of 82 by 52 starting at (108, 38).
        background->setCapInsets(cocos2d::Rect(108, 38, frame.width - 118, frame.height - 48));
        background->setContentSize(kListSize);
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        accountKindList->addItem(background);
    }
    auto* rows = cocos2d::ui::ListView::create();
    rows->setDirection(cocos2d::ui::ScrollView::Direction::VERTICAL);
    rows->setContentSize(kListViewSize);
    rows->setAnchorPoint(Vec2::ZERO);
    rows->setPosition(Vec2::ZERO);
    rows->setBounceEnabled(true);
    // Added after the background so that the rows are drawn over it.
    accountKindList->addItem(rows);
    accountKindList->setShowCallback([this](Dialog*) {
        countryCodeButton->setHighlighted(false);
        return true;
    });
    accountKindList->setDismissCallback([this](Dialog*) {
        countryCodeButton->setHighlighted(true);
        return true;
    });

    // Sets the starting state before the rows are read, so that a country chosen by the server in
    // the loop below can replace it.
    showMailOrIdState();

    // A record with nothing but a name lets the e-mail-or-id choice use the same row class as the
    // countries.
    ptc::country_code_entity mailOrId;
    mailOrId.set_country_name(Utils::getString("mail_or_id_lab"));
    RegionInfoListItem* first = RegionInfoListItem::create();
    first->setCountryCode(mailOrId);
    first->setAnchorPoint(Vec2::ZERO);
    first->addClickEventListener([this](cocos2d::Ref*) { chooseMailOrId(); });
    rows->pushBackCustomItem(first);

    auto* separator = cocos2d::ui::Layout::create();
    separator->setContentSize(Size(kListRowWidth, 60));
    auto* label = cocos2d::ui::Text::create(Utils::getString("register_phone_config_line"), "", 30);
    label->setTextColor(kGrey);
    label->setAnchorPoint(kMiddle);
    label->setPosition(Vec2(439.5f, 40));
    separator->addChild(label);
    // What the label leaves of the row, less 64 for margins and gaps, is split between two lines.
    // A label 215 wide gives (879 - 215 - 64) / 2 = 300; the left line then runs from 2 to 302 and
    // the label starts at 332.
    const float lineWidth = (kListRowWidth - label->getContentSize().width - 64) * 0.5f;
    for (const auto& [anchor, x] : {std::pair<Vec2, float>{Vec2(0, 0.5f), 2}, {Vec2(1, 0.5f), 895}}) {
        auto* line = cocos2d::ui::Layout::create();
        line->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
        line->setBackGroundColor(cocos2d::Color3B(188, 188, 188));
        line->setContentSize(Size(lineWidth, 2));
        line->setAnchorPoint(anchor);
        line->setPosition(Vec2(x, 40));
        separator->addChild(line);
    }
    rows->pushBackCustomItem(separator);

    const bool emailFirst = info.is_email() == 1;
    for (const ptc::country_code_entity& entry : info.country_code()) {
        RegionInfoListItem* row = RegionInfoListItem::create();
        row->setCountryCode(entry);
        row->setAnchorPoint(Vec2::ZERO);
        // The lambda holds its own copy of the record, because the row can be pressed long after
        // this call, when the response may be gone.
        row->addClickEventListener([this, entry](cocos2d::Ref*) { chooseCountry(entry); });
        rows->pushBackCustomItem(row);
        // The server's choice, unless it puts e-mail first; the last one wins.
        if (entry.status() == 2 && !emailFirst) {
            countryCode = entry;
            if (countryCodeButton) countryCodeButton->setContent(entry.country_pic(), entry.country_code(), false);
            accountInput->setPlaceHolder(Utils::getString("register_inputphone_hint"));
        }
    }
}

// Switches the field to phone numbers and remembers the country as one step, so that input type,
// hint, button and countryCode agree. The list is closed last.
void LoginLayer::chooseCountry(const ptc::country_code_entity& record) {
    accountInput->setInputType(kPhoneInput);
    accountInput->setPlaceHolder(Utils::getString("register_inputphone_hint"));
    countryCode = record;
    if (countryCodeButton) countryCodeButton->setContent(record.country_pic(), record.country_code(), false);
    if (accountKindList) accountKindList->dismiss();
}

void LoginLayer::chooseMailOrId() {
    accountInput->setPlaceHolder(Utils::getString("register_inputmail_or_id_hint"));
    accountInput->setInputType(kMailOrIdInput);
    // A blank record stands for no country. Without this reset the country picked earlier would
    // still be set beside an e-mail address or id.
    countryCode = ptc::country_code_entity();
    showMailOrIdState();
    if (accountKindList) accountKindList->dismiss();
}
