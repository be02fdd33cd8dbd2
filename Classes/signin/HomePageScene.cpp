/*
 * Builds the home page around its HomePageLayer and looks after what outlives or crosses single
 * pages: the analytics session, the helper server hold, the VR button and the advert dialogs.
 * init() starts the services, adds the layer, the overlays and the VR button, and sends the chat
 * token and payment key requests. onEnter() asks for the adverts; the answer passes through
 * onAdverts() to queueAdverts(), which keeps those that are due and shows the first, and
 * AdvertQueue::next() leads from each dismissed dialog to the next. The statics
 * homepageAdvertRequested and liveCount are shared by every home page alive. The VR button and the
 * adverts hang on the window's scene rather than on the page, so they need their own rules for
 * hiding and removal.
 */
#include "signin/HomePageScene.h"

#include <glog/logging.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <new>

#include "2d/CCScene.h"
#include "api/account/StatisticsReports.h"
#include "api/records/calls_social.h"
#include "api/social/ImSignIn.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCVector.h"
#include "chat/ChatNewMessageLayer.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/ImSystem.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "gamepad/HelperServer.h"
#include "platform/System.h"
#include "purchase/AdvertDialog.h"
#include "signin/ExitConfirmation.h"
#include "signin/HomePageLayer.h"
#include "signin/SigninHooks.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "ui/DialogMessage.h"
#include "ui/UIImageView.h"

using cocos2d::Director;

// Turns true when an advert answer arrives, even a failed one, not when the request leaves. A new
// page's init() and a page's destructor set it back to false.
bool HomePageScene::homepageAdvertRequested = false;
// Counts the pages whose init() got past the base class; the step from 0 to 1 goes with the
// analytics Init and the step back to 0 with Fini.
int HomePageScene::liveCount = 0;

namespace {

// The only mode in which the VR button may show.
constexpr int kVrOffered = 1;
// Stored when the user agrees to enter VR; as it differs from kVrOffered, the next
// applyVrButtonRule() leaves the button hidden.
constexpr int kVrOn = 2;

}  // namespace

// The advert dialogs of one answer, shown one after another in list order;
// the queue holds a reference to each until it is dismissed.
struct HomePageScene::AdvertQueue {
    cocos2d::Vector<Dialog*> dialogs;

    // The dialog after `closed` shows; the last one empties the queue.
    void next(Dialog* closed) {
        // With A, B and C queued, dismissing A shows B and then erases A, leaving B and C. A
        // dialog that a newer answer has already dropped from the queue is not found (-1) and
        // moves nothing on.
        const ssize_t at = dialogs.getIndex(closed);
        if (at < 0) return;
        if (at + 1 < dialogs.size()) {
            dialogs.at(at + 1)->show();
        } else {
            dialogs.clear();
            return;
        }
        dialogs.erase(at);
    }
};

namespace {

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Gives an empty name for null or for a node that is no ZervaScene; hidesVrButton() matches no
// empty name, so the button may stay visible there.
std::string classNameOfPage(cocos2d::Node* node) {
    auto* page = dynamic_cast<ZervaScene*>(node);
    return page ? page->getSceneClassName() : std::string();
}

// Looks the button up by name each time instead of keeping a pointer, since it belongs to the
// window's scene and can disappear with it.
cocos2d::ui::Widget* findVrButton() {
    cocos2d::Scene* window = Director::getInstance()->getRunningScene();
    return window ? dynamic_cast<cocos2d::ui::Widget*>(window->getChildByName(HomePageScene::kVrButtonName))
                  : nullptr;
}

void askToEnterVr() {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(Utils::getString("homepage_whether_enter_vr"));
    box->addButton(Utils::getString("common_cancel"), false);
    box->addButton(
        Utils::getString("homepage_enter_vr"),
        [box](cocos2d::Ref*) {
            // The handler holds a bare pointer to the box, so it does not touch the box again once
            // it is dismissed.
            box->dismiss();
            UserProfile::getInstance()->setCustomVRMode(kVrOn);
        },
        true);
    box->show();
}

}  // namespace

HomePageScene* HomePageScene::create() { return create(1); }

HomePageScene* HomePageScene::create(int tabId) {
    return createNode<HomePageScene>(tabId);
}

// The queue exists from construction on, so the destructor can walk it even when init() failed.
HomePageScene::HomePageScene(int tab) : tabId(tab), advertQueue(std::make_shared<AdvertQueue>()) {}

HomePageScene::~HomePageScene() {
    // A page whose init() stopped in the base class took neither the helper server nor a place in
    // liveCount, and must give neither back.
    if (holding) {
        HelperServer::getInstance()->release();
        // The last home page ends the analytics; the router may have pushed
        // others that still use it.
        if (--liveCount == 0) Tarnix::GoogleAnalytics::Instance()->Fini();
    }
    homepageAdvertRequested = false;
    // The adverts stand on the window's scene, not on this page: they go
    // with the page (a sign-out replaces it while one is up).
    for (Dialog* advert : advertQueue->dialogs) {
        if (advert->getParent()) advert->removeFromParentAndCleanup(true);
    }
}

bool HomePageScene::init() {
    if (!ZervaScene::init()) return false;
    // Has to run before ++liveCount, because it starts the analytics only while the count is still
    // 0. When a second page is built before the first is destroyed, the count goes 1, 2, 1 and the
    // session runs on without a new Init or Fini.
    startAnalytics();
    HelperServer::getInstance()->acquire();
    ++liveCount;
    holding = true;
    setBackEnabled(true);

    UserProfile* profile = UserProfile::getInstance();
    profile->setCustomFirstRunApp(Global::getVersionCode());
    profile->setCustomPreVersionName(Global::getVersionName());
    if (!profile->getReportHardInfo()) reportHardware();

    setBackKeys({kSelectKey});
    setBackCallback([this] { confirmExit(); });

    layer = HomePageLayer::create();
    if (layer) addChild(layer);
    Utils::reportAction(kHomePageCreatedAction, "");

    addOverlays();
    addVrButton();
    if (!Utils::isChatDisabled()) requestImSignature();
    if (getLogo()) getLogo()->setVisible(false);
    requestGooglePayKey();
    // An answer given to an earlier home page must not keep this one from asking in its own
    // onEnter().
    homepageAdvertRequested = false;
    return true;
}

void HomePageScene::startAnalytics() {
    if (liveCount > 0) return;
    const std::string resolution = Utils::format("%dx%d", System::getScreenWidth(), System::getScreenHeight());
    Tarnix::GoogleAnalytics::Instance()->Init(
        "1", CoreSettings::getAnalyticsTrackingId(), Global::getHardwareDeviceId() + "---" + Global::getDeviceUuid2(),
        Utils::format("%d", MyUser::getAccountId()), "NullUserAgent", resolution, "zh-CN", "ZervaClient",
        CoreSettings::getAnalyticsAppId(), Utils::format("%d", Global::getVersionCode()), System::getPlatformName());
}

void HomePageScene::reportHardware() {
    // Sent at every new home page until one answer accepts it.
    ptc::StatisticsReports::reportHardware(
        [](bool accepted) { UserProfile::getInstance()->setReportHardInfo(accepted); });
}

// Attaches to the running scene, not to this page; with no running scene nothing is added. The
// account status hook is optional and is skipped when unset.
void HomePageScene::addOverlays() {
    cocos2d::Scene* window = Director::getInstance()->getRunningScene();
    if (!window) return;
    if (signinHooks().attachAccountStatus) signinHooks().attachAccountStatus(window);
    ChatNewMessageLayer::attachTo(window);
}

// Compares whole class names, case included, so a new page over which the button must not lie has
// to be added here by its exact name.
bool HomePageScene::hidesVrButton(const std::string& sceneClass) {
    for (const char* page : {"GameScene", "MyShortVideoScene", "GameVideoListScene", "PlayGameShortVideoScene",
                             "GameDetailShortVideoScene", "WebViewScene"}) {
        if (sceneClass == page) return true;
    }
    return false;
}

// Hides the button first and shows it again only if VR is offered and the given page allows it. A
// null scene counts as a page that allows it.
void HomePageScene::applyVrButtonRule(cocos2d::Node* scene) {
    cocos2d::ui::Widget* button = findVrButton();
    if (!button) return;
    button->setVisible(false);
    if (UserProfile::getInstance()->getCustomVRMode() == kVrOffered && !hidesVrButton(classNameOfPage(scene))) {
        button->setVisible(true);
    }
}

void HomePageScene::addVrButton() {
    cocos2d::Scene* window = Director::getInstance()->getRunningScene();
    // The button outlasts the page that added it, so a later home page in the same window finds it
    // by name and adds neither a second button nor a second pair of listeners.
    if (!window || window->getChildByName(kVrButtonName)) return;
    auto* button = cocos2d::ui::ImageView::create(kVrButtonFrame, cocos2d::ui::Widget::TextureResType::PLIST);
    // An ImageView takes no touches by default; without this the click listener would never run.
    button->setTouchEnabled(true);
    button->setName(kVrButtonName);
    button->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    button->setPosition(cocos2d::Vec2(960, 1015));
    button->addClickEventListener([](cocos2d::Ref*) { askToEnterVr(); });
    window->addChild(button);
    button->setVisible(false);
    if (UserProfile::getInstance()->getCustomVRMode() == kVrOffered) button->setVisible(true);

    // Both listeners end with the button.
    auto* modeChanged = cocos2d::EventListenerCustom::create(UserProfile::EventCuscomName, [](cocos2d::EventCustom* e) {
        const char* key = static_cast<const char*>(e->getUserData());
        // The event covers other profile keys too, so the key's text is compared, and a null key
        // is ignored.
        if (key && std::string(key) == UserProfile::CustomVRMode) {
            applyVrButtonRule(Director::getInstance()->getRunningVirtualScene());
        }
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(modeChanged, button);
    auto* pageEntered = cocos2d::EventListenerCustom::create(kEnterEvent, [](cocos2d::EventCustom* e) {
        // The event's user data must have been passed as a cocos2d::Node*: a cast from void*
        // cannot adjust a pointer of another type.
        applyVrButtonRule(static_cast<cocos2d::Node*>(e->getUserData()));
    });
    ui_thread::dispatcher()->addEventListenerWithSceneGraphPriority(pageEntered, button);
}

void HomePageScene::confirmExit() { confirmClientExit(this); }

// The answer handler captures nothing of the page, so the answer may arrive after the page is
// gone. ImSignIn gets failed answers as well; only a successful one sets the chat start time.
void HomePageScene::requestImSignature() {
    ptc::ImSignIn::tokenRequest(MyUser::getAccountId())
        .send(
            [](int code, const std::string&, ptc::GetImToken::response* answer) {
                ptc::ImSignIn::onAnswer(code, answer);
                // Messages from here on are announced; older ones were read
                // in the conversations.
                if (code == 0 && answer && answer->ret() == 0) ImSystem::setChatStartTime(nowSeconds());
            },
            HTTP_REQUEST_TIMEOUT);
}

void HomePageScene::requestGooglePayKey() {
    UserProfile* profile = UserProfile::getInstance();
    ptc::GetGooglePayPem::request request;
    request.set_m(ptc::GetGooglePayPem::kModule);
    request.set_a(ptc::GetGooglePayPem::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.send(
        [](int code, const std::string&, ptc::GetGooglePayPem::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0) return;
            // Fetched again rather than captured, so the token and device id are those valid when
            // the answer arrives, not when the request left.
            UserProfile* profile = UserProfile::getInstance();
            System::initGooglePay(answer->pem().pem(),
                                     profile->getOptionWebURL() + "/api.php?m=GooglePay&a=verify_payment",
                                     profile->getAccountLoginToken(), profile->getDeviceId(),
                                     Utils::isEnglishChannel() ? "en" : "zh");
        },
        HTTP_REQUEST_TIMEOUT);
}

void HomePageScene::onEnter() {
    ZervaScene::onEnter();
    if (getLogo()) getLogo()->setVisible(false);
    requestAdverts();
}

// Runs at every entry of the page, for instance on return from a page pushed over it, but sends
// nothing once an answer has been seen.
void HomePageScene::requestAdverts() {
    if (homepageAdvertRequested) return;
    ptc::GetHomePageSceneAd::request request;
    request.set_m(ptc::GetHomePageSceneAd::kModule);
    request.set_a(ptc::GetHomePageSceneAd::kAction);
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetHomePageSceneAd::response* answer) { onAdverts(code, answer); },
        kRequestErrorSilent, this, this);
}

// The key carries both ids, so each account on a device has its own interval for each advert.
std::string HomePageScene::advertShowKey(int accountId, int advertId) {
    return Utils::format(kAdvertShowKey, accountId, advertId);
}

// Takes the whole text or nothing: "1700000000" gives that number, while "", "12x" and a value
// beyond 64 bits give 0, which advertDue() treats as a showing at time 0.
int64_t HomePageScene::parseShowTime(const std::string& text) {
    if (text.empty()) return 0;
    // strtoll sets errno on overflow but never clears it, so an older error would otherwise turn a
    // good value into 0.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return 0;
    return static_cast<int64_t>(value);
}

// With a time_space of 600 and a last showing at 400, an advert with time 1000 is due (600 >= 600)
// and one with time 999 is not. Both times come from answers, the last one having been stored at
// the showing, so the device's clock plays no part.
bool HomePageScene::advertDue(const ptc::homepage_ad_entity& advert, int64_t lastShown) {
    int64_t since = 0;
    // Times so far apart that their distance overflows are apart enough.
    if (__builtin_sub_overflow(advert.time(), lastShown, &since)) return advert.time() > lastShown;
    return since >= advert.time_space();
}

// The pointers are borrowed: they hold only as long as the queue keeps its references, which end
// as dialogs are dismissed or a newer answer clears the queue.
std::vector<Dialog*> HomePageScene::getAdvertDialogs() const {
    return std::vector<Dialog*>(advertQueue->dialogs.begin(), advertQueue->dialogs.end());
}

void HomePageScene::onAdverts(int code, const ptc::GetHomePageSceneAd::response* answer) {
    homepageAdvertRequested = true;
    queueAdverts(code, answer);
    // How many will stand over the page, one after another: a reader of the
    // log knows when the page is free.
    LOG(INFO) << "HomePage adverts: " << advertQueue->dialogs.size() << " to show";
}

void HomePageScene::queueAdverts(int code, const ptc::GetHomePageSceneAd::response* answer) {
    // A failed answer returns before anything is cleared, so the adverts and dialogs of an earlier
    // answer stay as they are.
    if (code != 0 || !answer || answer->ret() != 0) return;
    adverts = answer->content();
    advertQueue->dialogs.clear();
    if (adverts.empty()) return;
    UserProfile* profile = UserProfile::getInstance();
    const int account = MyUser::getAccountId();
    // The queue owns the dialogs and the dialogs own their callbacks; a shared pointer in the
    // callback would close a circle and keep them all alive. Once the page and its queue are gone,
    // lock() gives null and the dismissal shows nothing further.
    std::weak_ptr<AdvertQueue> queue = advertQueue;
    for (const ptc::homepage_ad_entity& advert : adverts) {
        const std::string key = advertShowKey(account, advert.id());
        if (!advertDue(advert, parseShowTime(profile->getStringForKey(key)))) continue;
        AdvertDialog* dialog = AdvertDialog::create(advert);
        if (!dialog) continue;
        // The whole 64-bit time: a 32-bit one would break the interval of
        // times past 2038, and older 32-bit values read back the same.
        const std::string shownAt = std::to_string(advert.time());
        // Stores the time at the showing, not at queueing, so an advert the user never reached
        // stays due. The key and time are captured by value because the loop's advert lives in a
        // list that the next answer replaces.
        dialog->setShowCallback([key, shownAt](Dialog*) {
            UserProfile::getInstance()->setStringForKey(key, shownAt);
            return true;
        });
        dialog->setDismissCallback([queue](Dialog* closed) {
            if (auto shown = queue.lock()) shown->next(closed);
            return true;
        });
        advertQueue->dialogs.pushBack(dialog);
    }
    // Only the first is shown here; the others wait for the dismissal of the one before them.
    if (!advertQueue->dialogs.empty()) advertQueue->dialogs.front()->show();
}
