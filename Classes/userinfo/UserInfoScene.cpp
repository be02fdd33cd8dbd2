/*
 * Puts the account page together from four panels and the level tips, and carries out the user's
 * changes. init() builds the widgets; onEnter() asks for the user's skin, registers the page's
 * listeners and refreshes the panels, and onExit() takes the listeners away again. Edits arrive as
 * events: a handler sends the request, and a successful answer updates MyUser and the widget, for
 * nickname and motto by way of a second event. The skin request's answer decides between
 * applyDefaultLook() and applySkinLook().
 */
#include "userinfo/UserInfoScene.h"

#include <array>
#include <new>
#include <utility>

#include <glog/logging.h>

#include "2d/CCSpriteFrameCache.h"
#include "account/GuestRegisterPrompt.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utf16.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "profile/SkinManagement.h"
#include "purchase/BuyVipScene.h"
#include "ui/DialogMessage.h"
#include "ui/FaithIconTable.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/PictureFileCheck.h"
#include "userinfo/PictureUpload.h"
#include "userinfo/UserInfoChangeNicknameDialog.h"
#include "userinfo/UserInfoLayout.h"

using cocos2d::Color3B;
using cocos2d::Color4B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr auto kSheet = Widget::TextureResType::PLIST;
constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
const Color4B kTitleGrey(200, 200, 200, 200);
const char* const kSkinBackgroundFrame = "PerSkin_background.jpg";
const char* const kSkinNormalFrame = "skin_normal.png";
const char* const kSkinSelectFrame = "skin_select.png";

// Taken by value so the event points at a string of its own that lives until the dispatch call
// returns.
void dispatchText(const char* event, std::string text) {
    ui_thread::dispatch(event, &text);
}

}  // namespace

UserInfoScene* UserInfoScene::create() {
    return createNode<UserInfoScene>();
}

UserInfoScene::~UserInfoScene() {
    // The request's callback holds a bare pointer to this page, so it must not run after this
    // point. The release pairs with the retain in requestUserSkin().
    if (pendingSkinRequest) {
        HttpClient::cancel(pendingSkinRequest);
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
}

// ---------------------------------------------------------------- building

bool UserInfoScene::init() {
    if (!ZervaScene::init()) return false;
    // The order matters: the tips layer is added after the panels to be drawn over them, and the
    // lines below read widgets that the panels have built.
    buildScene();
    tips.build(this);
    setBackEnabled(true);
    const UserInfoBasicPanel::Widgets& shown = basic.widgets();
    // The VIP and recharge buttons are left out and keep the title colours they were built with.
    for (ZervaButton* button : {shown.editButton, shown.mySpaceButton, wallet.widgets().missionButton,
                                account.widgets().manageAccountButton}) {
        button->setNormalTitleColor(Color3B::WHITE);
        button->setPressedTitleColor(Color3B::WHITE);
    }
    FocusManager::setFocus(shown.editButton);
    Utils::reportAction(1, "");
    return true;
}

void UserInfoScene::buildScene() {
    const Size design(1920, 1080);
    skinBackground = userinfo_layout::addPicture(this, "", kSheet, design, Vec2(0.5f, 0.5f), Vec2(960, 540));
    skinBackground->setVisible(false);
    backIcon = cocos2d::ui::ImageView::create("scene_back_icon.png", kSheet);
    backIcon->setPosition(Vec2(106, 994));
    addChild(backIcon);
    pageTitle = userinfo_layout::addText(this, Utils::getString("userinfo_title"), 40, Vec2(0, 0.5f), Vec2(142, 994));
    pageTitle->setTextColor(kTitleGrey);

    // Each panel's frame node, by its centre, in the order of panels().
    const std::array<std::pair<Size, Vec2>, 4> frames = {{{Size(900, 816), Vec2(540, 528)},
                                                          {userinfo_layout::kSidePanelSize, Vec2(1415, 803)},
                                                          {userinfo_layout::kSidePanelSize, Vec2(1415, 528)},
                                                          {userinfo_layout::kSidePanelSize, Vec2(1415, 253)}}};
    // Frames and panels are matched by index, so a panel added to one list needs its place in the
    // other. The numbers leave gaps of 10: the basic panel ends at x 990 (540 + 450) and the side
    // ones start at 1000 (1415 - 415), and those are 265 tall with centres 275 apart.
    const std::array<UserInfoPanel*, 4> all = panels();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->build(userinfo_layout::addPicture(this, "", kSheet, frames[i].first, Vec2(0.5f, 0.5f), frames[i].second));
    }

    if (auto* hints = JoystickTipsWidget::create()) {
        for (int key : {kKeyA, kKeyB, kKeyRB}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(960, 90));
        addChild(hints);
    }
}

// Gathers the widget structs of the four panels and the tips into one by assigning each base part
// of the result in turn. It is a copy of plain pointers, so it keeps no widget alive. The array
// repeats the title backgrounds in the order of panels().
UserInfoScene::Widgets UserInfoScene::widgets() const {
    Widgets view;
    static_cast<UserInfoBasicPanel::Widgets&>(view) = basic.widgets();
    static_cast<UserInfoMemberPanel::Widgets&>(view) = member.widgets();
    static_cast<UserInfoWalletPanel::Widgets&>(view) = wallet.widgets();
    static_cast<UserInfoAccountPanel::Widgets&>(view) = account.widgets();
    static_cast<UserInfoLevelTips::Widgets&>(view) = tips.widgets();
    view.panelTitleBackgrounds[0] = view.basicTitleBackground;
    view.panelTitleBackgrounds[1] = view.memberTitleBackground;
    view.panelTitleBackgrounds[2] = view.walletTitleBackground;
    view.panelTitleBackgrounds[3] = view.accountTitleBackground;
    view.skinBackground = skinBackground;
    view.backIcon = backIcon;
    view.pageTitle = pageTitle;
    return view;
}

// ------------------------------------------------------------- the values

float UserInfoScene::progressPercent(int done, int span) {
    // A zero span is caught before the division, and counts as full as soon as anything is done.
    // Otherwise the result is a plain share: 30 of 120 gives 25.
    if (span == 0) return done > 0 ? 100.0f : 0.0f;  // 0 / 0 shows an empty bar
    return static_cast<float>(done) / static_cast<float>(span) * 100.0f;
}

// When the next threshold isn't above the level's start, the progress made so far becomes the
// span. With a level start of 500, a next value of 500 and 650 points the span is 150, so a done
// value of 650 - 500 gives a full bar.
int UserInfoScene::faithSpan() {
    const int span = MyUser::getFaithNextExp() - MyUser::getFaithLevelExp();
    return span > 0 ? span : MyUser::getFaithExp() - MyUser::getFaithLevelExp();
}

std::string UserInfoScene::contactText() {
    std::string text = Utils::getString("userprofile_contact_empty");
    const std::string shown = MyUser::getShowContactWay();
    for (const ptc::contact_way_entity& way : MyUser::getContactWays()) {
        // A value of "0" counts as not filled in, like an empty one. There is no break, so of
        // several matches the last is shown; with none, the text set at the top stays.
        if (way.params() == shown && !way.value().empty() && way.value() != "0") {
            text = Utils::format("%s:%s", way.title().c_str(), way.value().c_str());
        }
    }
    return text;
}

void UserInfoScene::setNicknameText(const std::string& text) { basic.setNickname(text); }

void UserInfoScene::refreshUserInfo() {
    for (UserInfoPanel* panel : panels()) panel->refresh();
}

// -------------------------------------------------------------- lifecycle

void UserInfoScene::listen(const char* event, std::function<void(cocos2d::EventCustom*)> handler) {
    // These listeners aren't bound to a node, so the dispatcher keeps them until removeListeners()
    // takes them out; that is why each is remembered.
    ownListeners.push_back(
        cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(event, std::move(handler)));
}

// Runs each time the page becomes the running scene, also on return from a pushed one, so the skin
// is asked for afresh and the listeners that onExit() removed are registered again.
void UserInfoScene::onEnter() {
    ZervaScene::onEnter();
    requestUserSkin();
    // Copies the text, since the event's pointer is good only during the dispatch; an event
    // without data reads as an empty string.
    auto text = [](cocos2d::EventCustom* event) {
        const auto* data = static_cast<const std::string*>(event->getUserData());
        return data ? *data : std::string();
    };
    listen(kChooseDefaultHead, [this](cocos2d::EventCustom* event) {
        if (const auto* entry = static_cast<const ptc::headlist::headimg_entity*>(event->getUserData())) {
            onChooseDefaultHead(*entry);
        }
    });
    listen(kChooseCustomHead, [this, text](cocos2d::EventCustom* event) { onChooseCustomHead(text(event)); });
    listen(kCanChangeNickname, [this](cocos2d::EventCustom*) { onCanChangeNickname(); });
    listen(kCantChangeNickname, [this](cocos2d::EventCustom*) { onCantChangeNickname(); });
    listen(kChangeNickname, [this, text](cocos2d::EventCustom* event) { onChangeNickname(text(event)); });
    listen(kChangeNicknameOk, [this, text](cocos2d::EventCustom* event) { onChangeNicknameOk(text(event)); });
    listen(kChangeNicknameFailed, [](cocos2d::EventCustom*) {});
    listen(kGenderBirthdayOk, [this](cocos2d::EventCustom*) { onGenderBirthdayChanged(); });
    listen(kGenderBirthdayFailed, [](cocos2d::EventCustom*) {});
    listen(kChangeMotto, [this, text](cocos2d::EventCustom* event) { onChangeMotto(text(event)); });
    listen(kChangeMottoOk, [this, text](cocos2d::EventCustom* event) { onChangeMottoOk(text(event)); });
    listen(kChangeMottoFailed, [](cocos2d::EventCustom*) {});
    listen(kModifyContact, [this](cocos2d::EventCustom*) { onModifyContact(); });
    listen(kChangeSkin, [this](cocos2d::EventCustom*) { requestUserSkin(); });
    userListener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MyUser::EventCuscomName, [this](cocos2d::EventCustom*) { refreshUserInfo(); });
    // Catches up with changes made to MyUser while no listener was registered.
    refreshUserInfo();
}

void UserInfoScene::removeListeners() {
    // Only the page's own: the edit dialogs listen to some of the same
    // events and must keep hearing them.
    cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
    for (cocos2d::EventListenerCustom* listener : ownListeners) events->removeEventListener(listener);
    ownListeners.clear();
    if (userListener) events->removeEventListener(userListener);
    userListener = nullptr;
}

void UserInfoScene::onExit() {
    removeListeners();
    ZervaScene::onExit();
}

// ------------------------------------------------------------------- skin

void UserInfoScene::requestUserSkin() {
    // A newer request replaces the one in flight, so a late older answer can't overwrite the newer
    // look.
    if (pendingSkinRequest) {
        HttpClient::cancel(pendingSkinRequest);
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
    auto request = ptc::withCommonKeys<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids(Utils::format("%d", MyUser::getAccountId()));
    request.set_extra("s");
    // Cancelled by the next request and by the destructor, so the answer
    // only ever reaches this page.
    pendingSkinRequest = request.send(
        [this](int code, const std::string&, ptc::GetUserInfo::response* response) {
            onUserSkinResult(code, response);
        },
        HTTP_REQUEST_TIMEOUT);
    // The page's own reference keeps the pointer valid for cancel() until the answer, the next
    // request or the destructor releases it.
    if (pendingSkinRequest) pendingSkinRequest->retain();
}

// A failure or an empty list leaves the current look as it is. The request is released and
// forgotten before anything else is decided, so it isn't cancelled after it has answered.
void UserInfoScene::onUserSkinResult(int code, ptc::GetUserInfo::response* response) {
    cocos2d::RefPtr<UserInfoScene> keep(this);
    if (pendingSkinRequest) {
        pendingSkinRequest->release();
        pendingSkinRequest = nullptr;
    }
    if (code != 0 || !response || response->ret() != 0 || response->users_info().empty()) return;
    const ptc::skin skin = response->users_info().front().skin();
    if (skin.skin_id().empty() || skin.skin_id() == SkinManagement::kDefaultSkinId) {
        // The built-in look goes on before the skin is unloaded, so the buttons have left the
        // skin's pictures by then.
        applyDefaultLook();
        SkinManagement::getInstance()->unloadSkin();
        return;
    }
    // The load calls back after the page may have gone: it holds the page.
    SkinManagement::getInstance()->loadSkin(skin, [keep](const ptc::skin& loaded) { keep->applySkinLook(loaded); });
}

// This order is shared with the frame sizes in buildScene() and the title backgrounds in
// widgets().
std::array<UserInfoPanel*, 4> UserInfoScene::panels() { return {&basic, &member, &wallet, &account}; }

std::vector<ZervaButton*> UserInfoScene::buttons() const {
    return {basic.widgets().editButton,      basic.widgets().mySpaceButton,  member.widgets().vipButton,
            wallet.widgets().rechargeButton, wallet.widgets().missionButton, account.widgets().manageAccountButton};
}

void UserInfoScene::setButtonPictures(const std::string& normal, const std::string& pressed,
                                      const std::string& disabled) {
    for (ZervaButton* button : buttons()) button->loadTextures(normal, pressed, disabled, kSheet);
}

// Sets back everything applySkinLook() can change, whichever of its steps were taken, so it also
// works when no skin was shown.
void UserInfoScene::applyDefaultLook() {
    for (UserInfoPanel* panel : panels()) panel->showDefaultLook();
    pageTitle->setColor(Color3B::WHITE);
    setButtonPictures("button_normal.png", "button_select.png", "button_normal.png");
    backIcon->setVisible(true);
    for (UserInfoPanel* panel : panels()) panel->showFrame(true);
    skinBackground->setVisible(false);
}

// Works in stages. The colours are applied in any case; without a background frame the pictures
// stay as they are; with one, the back icon and the panels' own frames make way for it.
void UserInfoScene::applySkinLook(const ptc::skin& skin) {
    const ptc::skin_color_entity& colours = skin.color();
    pageTitle->setColor(Utils::parseColor3B(colours.PerSkin_Title_color()));
    for (UserInfoPanel* panel : panels()) panel->showSkinLook(colours);

    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    if (!frames->getSpriteFrameByName(kSkinBackgroundFrame)) return;
    backIcon->setVisible(false);
    for (UserInfoPanel* panel : panels()) panel->showFrame(false);
    skinBackground->loadTexture(kSkinBackgroundFrame, kSheet);
    skinBackground->setVisible(true);
    // Both or neither, so a button's normal and pressed pictures come from the same set.
    if (frames->getSpriteFrameByName(kSkinNormalFrame) && frames->getSpriteFrameByName(kSkinSelectFrame)) {
        setButtonPictures(kSkinNormalFrame, kSkinSelectFrame, "");
    }
}

// ---------------------------------------------------------------- changes

void UserInfoScene::onChooseDefaultHead(const ptc::headlist::headimg_entity& entry) {
    auto request = ptc::withCommonKeys<ptc::set_headimage::request>("User", "set_headimage");
    if (entry.has_wechat_headurl()) {
        request.set_headurl(entry.wechat_headurl());
    } else {
        request.set_avatar_id(entry.id());
    }
    // The answer changes MyUser even when the user has left the page, so
    // the page stays until it has come.
    cocos2d::RefPtr<UserInfoScene> page(this);
    request.send([page](int code, const std::string&,
                        ptc::set_headimage_result* answer) { page->onHeadResult(code, answer); },
                 HTTP_REQUEST_TIMEOUT);
}

void UserInfoScene::onChooseCustomHead(const std::string& path) {
    // The avatar dialog hands over its checked private copy; anything else
    // is checked (and copied) here before it goes out.
    std::string upload = PictureFileCheck::isPrivateCopy(path)
                             ? path
                             : PictureFileCheck::checkedCopy(path, PictureFileCheck::Kind::Avatar);
    if (upload.empty()) {
        ToastManager::showKey("userinfo_picture_refused_tips");
        return;
    }
    const std::string url = UserProfile::getInstance()->getOptionWebURL() + "/api.php?m=User&a=set_headimage" +
                            HttpClient::languageSuffix();
    // The indicator stays until the upload's answer (or its time limit).
    picture_upload::send(this, url, upload, kUploadTimeoutMs, [this](int code, const std::string& body) {
        ptc::set_headimage_result answer;
        // A body that can't be decoded is passed on as a null answer, which onHeadResult() treats
        // like a failed request.
        const bool decoded = code == 0 && answer.parse(body);
        onHeadResult(code, decoded ? &answer : nullptr);
    });
}

// Common end of both avatar paths. A failed request returns without a message here, a refusal
// shows the server's text, and only success touches the widget and MyUser. After a default picture
// it may run with the page already left, kept alive by the callback's reference.
void UserInfoScene::onHeadResult(int code, const ptc::set_headimage_result* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    basic.showAvatar(answer->headimg_url());
    MyUser::beginUpdate();
    MyUser::setAvatar(answer->headimg_url());
    MyUser::endUpdate();
    Utils::reportAction(56, "");
    ToastManager::showKey("userinfo_change_avatar_success_tips");
    showRegisterPrompt();
}

// The dialog's entry comes back to onChangeNickname() through kChangeNickname. The dialog stays
// open until the page's success event, so a refused name can be corrected and sent again.
void UserInfoScene::onCanChangeNickname() {
    UserInfoChangeNicknameDialog* dialog = UserInfoChangeNicknameDialog::create(this);
    if (!dialog) return;
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setDismissOnBack(true);
    dialog->setBackKeys({kKeyB});
    dialog->setDismissOnTouchOutside(true);
    dialog->setEventName(kChangeNickname);
    dialog->show();
}

void UserInfoScene::onCantChangeNickname() {
    DialogMessage* message = DialogMessage::create(this);
    if (!message) return;
    message->setShadeType(Dialog::kShadePicture);
    message->setDismissOnBack(true);
    message->setBackKeys({kKeyB});
    message->setDismissOnTouchOutside(true);
    message->setMessage(Utils::getString("userinfo_vipchangenicknamenolimit_message"));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("userinfo_vipchangenicknamenolimit_buyvip"),
        [message](cocos2d::Ref*) {
            // The handler belongs to a button of the very dialog it dismisses, so the dialog is
            // kept until the frame ends. It is dismissed before the push, so it isn't left open
            // under the new scene.
            message->retain();
            message->autorelease();
            message->dismiss();
            userinfo_layout::push(BuyVipScene::create());
        },
        false);
    message->show();
}

void UserInfoScene::onChangeNickname(const std::string& text) {
    if (text == MyUser::getNickname()) {
        ToastManager::showKey("userinfo_changenick_tips");
        return;
    }
    auto request = ptc::withCommonKeys<ptc::changenickname::request>("Client", "modify_nick_name");
    // Cut before encoding: the limit counts units of the name, and cutting the encoded text could
    // split a %XX escape.
    request.set_nick_name(UrlCodec::urlEncode(Utf16::firstUnits(text, UserInfoChangeNicknameDialog::kMaxUnits)));
    // The callback captures the text alone and reports through events, so it doesn't need the page
    // to be there still.
    request.send(
        [text](int code, const std::string& body, ptc::changenickname::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                dispatchText(kChangeNicknameOk, text);
                return;
            }
            ToastManager::showText(code == 0 && response ? response->msg() : body);
            dispatchText(kChangeNicknameFailed, text);
        },
        HTTP_REQUEST_TIMEOUT);
}

void UserInfoScene::onChangeNicknameOk(const std::string& text) {
    MyUser::beginUpdate();
    MyUser::setNickname(text);
    MyUser::endUpdate();
    setNicknameText(text);
    showRegisterPrompt();
}

void UserInfoScene::onGenderBirthdayChanged() {
    basic.showGenderBirthday();
    showRegisterPrompt();
}

// An empty motto is sent like any other. The dialog checks the 50-unit limit before it raises this
// event.
void UserInfoScene::onChangeMotto(const std::string& text) {
    auto request = ptc::withCommonKeys<ptc::changemotto::request>("user", "set_account_info");
    request.set_motto(UrlCodec::urlEncode(text));
    requestWithWaiting(
        request,
        [text](int code, const std::string&, ptc::changemotto::response* response) {
            // Success needs all three: no request error, a decoded answer and a zero ret. The
            // posted closure copies text because it outlives this callback.
            const bool ok = code == 0 && response && response->ret() == 0;
            // On the next turn, not inside the web callback.
            ui_thread::post([ok, text] { dispatchText(ok ? kChangeMottoOk : kChangeMottoFailed, text); });
        },
        kRequestErrorToast);
}

void UserInfoScene::onChangeMottoOk(const std::string& text) {
    ToastManager::showKey("userinfo_change_motto_success_tips");
    MyUser::beginUpdate();
    MyUser::setMotto(text);
    MyUser::endUpdate();
    basic.showMotto(text);
    showRegisterPrompt();
}

void UserInfoScene::onModifyContact() { basic.showContactWay(); }

void UserInfoScene::showRegisterPrompt() {
    // One bound contact, email or phone, is enough to skip the prompt; only an account with
    // neither sees it.
    if (!MyUser::getBindEmail().empty() || !MyUser::getBindPhone().empty()) return;
    GuestRegisterPrompt::show();
}
