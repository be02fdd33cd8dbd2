/*
 * Builds the update page and keeps it in step with the shared Updater, which holds the last
 * check's result and does the download. onEnter() subscribes to the updater's events, then either
 * starts a first check or draws the stored result through refresh(). A failed check leads to
 * scheduleRetry(), whose repeat comes back through the same finish event. With a stored result and
 * no forced update, recheck() also sends the page's own request, and a differing answer makes the
 * updater check again. onExit() undoes the subscriptions and the pending repeat.
 */
#include "settings/CheckUpdateScene.h"

#include <algorithm>
#include <new>

#include <glog/logging.h>

#include "api/account/ClientVersionCheck.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "settings/CheckUpdateInfoDialog.h"
#include "settings/CheckUpdateProgressDialog.h"
#include "settings/UpdateDialogFrame.h"
#include "settings/Updater.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// Names the one scheduled repeat, so that scheduleRetry() can see that it is pending and onExit()
// can cancel it.
const char* const kRetryKey = "checkupdate_retry";

cocos2d::ui::Text* addText(cocos2d::Node* page, const std::string& text, float fontSize, const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(text, "", fontSize);
    label->setPosition(at);
    page->addChild(label);
    return label;
}

// Stretches the picture to `size` with its lower left corner at the page's origin. Content
// adaption has to be off before the size is set, or the widget would keep the texture's own size.
cocos2d::ui::ImageView* addPicture(cocos2d::Node* page, const std::string& file, const Size& size) {
    auto* picture = cocos2d::ui::ImageView::create(file);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setPosition(Vec2(size.width / 2, size.height / 2));
    page->addChild(picture);
    return picture;
}

} // namespace

CheckUpdateScene* CheckUpdateScene::create() {
    return createNode<CheckUpdateScene>();
}

// Ending the token first makes an answer of recheck() that arrives later return before it touches
// the page. The dialog is null when init() failed before creating it.
CheckUpdateScene::~CheckUpdateScene() {
    alive.end();
    if (infoDialog) infoDialog->release();
}

bool CheckUpdateScene::init() {
    if (!ZervaScene::init()) return false;
    const Size visible = cocos2d::Director::getInstance()->getVisibleSize();
    const float centreX = visible.width / 2;

    addPicture(this, "image/aboutus_bg.webp", visible);
    addPicture(this, "image/checkupdate_content.png", visible);
    page_header::add(this, Utils::getString("checkupdate_title"));

    // The version name is followed by the code in brackets: name 1.2.3 with code 45 ends the line
    // as "1.2.3(45)".
    runningVersionText = addText(this,
                                 Utils::getString("checkupdate_curver") + Global::getVersionName() + "(" +
                                     std::to_string(Global::getVersionCode()) + ")",
                                 40, Vec2(centreX, 725));
    // The two version texts share one spot, as do unverifiableText and updateButton at height 370.
    // refresh() must therefore show at most one of each pair.
    newVersionText = addText(this, "", 36, Vec2(centreX, 465));
    noNewVersionText = addText(this, Utils::getString("checkupdate_nonewver"), 36, Vec2(centreX, 465));
    unverifiableText = addText(this, Utils::getString("checkupdate_unverifiable"), 30, Vec2(centreX, 370));

    updateButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                               Widget::TextureResType::PLIST);
    updateButton->setTitleFontSize(UpdateDialogFrame::kButtonFontSize);
    updateButton->setTitleText(Utils::getString("checkupdate_update"));
    UpdateDialogFrame::fitButton(updateButton);
    updateButton->setPosition(Vec2(centreX, 370));
    updateButton->addClickEventListener([this](cocos2d::Ref*) { onUpdateClicked(); });
    addChild(updateButton);

    versionInfoButton = cocos2d::ui::Button::create("image/checkupdate_verinfo_normal.png",
                                                    "image/checkupdate_verinfo_press.png");
    versionInfoButton->setTitleFontSize(30);
    versionInfoButton->setTitleText(Utils::getString("checkupdate_checkupdateinfodialog_title"));
    versionInfoButton->setPosition(Vec2(centreX, 260));
    versionInfoButton->addClickEventListener([this](cocos2d::Ref*) {
        // One dialog serves every click. While it stands it has a parent, and adding it a second
        // time would trip cocos2d's check in addChild, so a further click does nothing.
        if (infoDialog && !infoDialog->getParent()) infoDialog->show();
    });
    addChild(versionInfoButton);
    // These widgets all depend on a check's result, so they stay hidden until refresh() has one to
    // show.
    for (Widget* hidden : std::initializer_list<Widget*>{newVersionText, noNewVersionText, unverifiableText,
                                                         updateButton, versionInfoButton}) {
        hidden->setVisible(false);
    }

    page_header::addKeyHints(this, {1004, 1005, 1016});

    infoDialog = CheckUpdateInfoDialog::create(this);
    if (!infoDialog) return false;
    infoDialog->setShadeType(Dialog::kShadePicture);
    infoDialog->setBackKeys({kKeyB});
    infoDialog->setDismissOnBack(true);
    infoDialog->setDismissOnTouchOutside(true);
    infoDialog->setContentText("");
    // The page holds its own reference because the dialog has no parent between two showings and
    // would otherwise be freed. The destructor gives the reference back.
    infoDialog->retain();

    setBackEnabled(true);
    // The updater is asked at each press and not once here, so a forced update found while the
    // page is already open blocks the way back too.
    setBackCallback([] {
        auto* updater = Updater::getInstance();
        // A forced update leaves no way back to the old client.
        if (updater->hasNewVersion() && updater->isForceUpdate()) return;
        cocos2d::Director::getInstance()->popScene();
    });
    Utils::reportAction(43, "");
    return true;
}

// Runs again when the page returns to the top of the scene stack, without another init(). The
// widgets are hidden anew so that an earlier result does not show while a new one is awaited.
void CheckUpdateScene::onEnter() {
    ZervaScene::onEnter();
    for (Widget* hidden : std::initializer_list<Widget*>{newVersionText, noNewVersionText, unverifiableText,
                                                         updateButton, versionInfoButton}) {
        hidden->setVisible(false);
    }
    // Fixed-priority listeners are not tied to a node, so nothing removes them when the page goes.
    // They capture the page, which is why onExit() has to take them away.
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(
        cocos2d::EventListenerCustom::create(Updater::kCheckFinishEvent,
                                             [this](cocos2d::EventCustom*) {
                                                 // The event says only that a check has ended.
                                                 // Without any result yet the check is repeated;
                                                 // otherwise refresh() draws the result, or itself
                                                 // asks for a repeat when the latest check failed.
                                                 if (Updater::getInstance()->isChecked()) {
                                                     refresh();
                                                 } else {
                                                     scheduleRetry();
                                                 }
                                             }),
        1);
    dispatcher->addEventListenerWithFixedPriority(
        cocos2d::EventListenerCustom::create(ZervaUpdateTipsDialog::kYesEvent,
                                             [this](cocos2d::EventCustom*) { showProgressDialog(); }),
        1);

    auto* updater = Updater::getInstance();
    // The listeners above must stand before this call, as the finish event is what draws the page
    // in this case.
    if (!updater->isChecked()) {
        updater->check();
        return;
    }
    refresh();
    // A forced update is not rechecked: the prompt with its release notes and the progress come up
    // on entry, without a click on the update button.
    if (updater->hasNewVersion() && updater->isForceUpdate()) {
        ptc::updateinfo::response info;
        updater->getUpdateInfo(info);
        if (auto* prompt = ZervaUpdateTipsDialog::create(this)) {
            prompt->setContentText(info.ver().latest().desc());
            prompt->show();
        }
        showProgressDialog();
    } else {
        recheck();
    }
}

void CheckUpdateScene::onExit() {
    // Leaving the scene only pauses a node's timers. A repeat left in place would resume on the
    // next entry, beside whatever check onEnter() starts.
    unschedule(kRetryKey);
    // The base scene lets go of its own listeners first; then every listener
    // of these names goes, whoever added it.
    ZervaScene::onExit();
    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    dispatcher->removeCustomEventListeners(Updater::kCheckFinishEvent);
    dispatcher->removeCustomEventListeners(Updater::kDownloadFinishEvent);
    dispatcher->removeCustomEventListeners(ZervaUpdateTipsDialog::kYesEvent);
}

void CheckUpdateScene::scheduleRetry() {
    // One repeat pending at a time, later and later while the checks fail,
    // so a server in trouble is not asked every frame.
    if (isScheduled(kRetryKey)) return;
    const float delay = retryDelay;
    // Doubles only when a repeat is really scheduled, since the guard above returns first. The
    // delays run 2, 4, 8, 16, 32 and then 60 seconds, as 64 is capped.
    retryDelay = std::min(retryDelay * 2, kLastRetrySeconds);
    scheduleOnce([](float) { Updater::getInstance()->check(); }, delay, kRetryKey);
}

// Draws the updater's stored result and moves the focus to a button that is visible in that state.
// It changes nothing before the first successful check, and it may be called repeatedly, as each
// outcome sets both texts and both widgets at height 370 afresh.
void CheckUpdateScene::refresh() {
    auto* updater = Updater::getInstance();
    if (!updater->isChecked()) return;
    // Shown even if the result cannot be read below; the notes then stay as they were last set.
    versionInfoButton->setVisible(true);
    ptc::updateinfo::response info;
    if (updater->getUpdateInfo(info) != 0) {
        // The last check failed after an earlier success.
        scheduleRetry();
        return;
    }
    // A readable result ends the run of failures, so the next failure starts again at 2 seconds.
    retryDelay = kFirstRetrySeconds;
    if (updater->hasNewVersion()) {
        setInfoButtonImages("image/checkupdate_newverinfo_normal.png", "image/checkupdate_newverinfo_press.png");
        noNewVersionText->setVisible(false);
        newVersionText->setString(Utils::getString("checkupdate_findnewver") + info.ver().latest().name());
        newVersionText->setVisible(true);
        infoDialog->setContentText(info.ver().latest().desc());
        if (updater->hasUsableDigest() && updater->hasSafeAddress()) {
            unverifiableText->setVisible(false);
            updateButton->setVisible(true);
            FocusManager::setFocus(updateButton);
        } else {
            // The updater fetches nothing it cannot check or that comes in
            // the clear: the page offers no button it would refuse and says
            // why.
            updateButton->setVisible(false);
            // One text serves both reasons, and the digest is judged first: with neither a usable
            // digest nor a safe address, the page names the digest.
            unverifiableText->setString(Utils::getString(updater->hasUsableDigest() ? "checkupdate_unsafe_address"
                                                                                    : "checkupdate_unverifiable"));
            unverifiableText->setVisible(true);
            FocusManager::setFocus(versionInfoButton);
        }
        return;
    }
    setInfoButtonImages("image/checkupdate_verinfo_normal.png", "image/checkupdate_verinfo_press.png");
    noNewVersionText->setVisible(true);
    newVersionText->setVisible(false);
    unverifiableText->setVisible(false);
    updateButton->setVisible(false);
    infoDialog->setContentText(info.ver().current().desc());
    FocusManager::setFocus(versionInfoButton);
}

void CheckUpdateScene::setInfoButtonImages(const std::string& normal, const std::string& pressed) {
    versionInfoButton->loadTextures(normal, pressed, "");
}

// Asks for the current version without going through the updater, whose stored result stays on the
// page meanwhile. The callback holds a share of the token, which outlives the page, and must read
// it before using `this`.
void CheckUpdateScene::recheck() {
    const auto page = alive.share();
    ptc::ClientVersionCheck::request().send(
        [this, page](int code, const std::string&, ptc::updateinfo::response* answer) {
            if (*page) onRecheckResult(code, answer);
        },
        Updater::kCheckTimeoutMs);
}

// Compares the answer with what the updater knows and returns without a change when they agree.
// Otherwise the updater forgets its result before checking again, and the page is redrawn when
// that check's finish event arrives.
void CheckUpdateScene::onRecheckResult(int code, const ptc::updateinfo::response* answer) {
    auto* updater = Updater::getInstance();
    ptc::updateinfo::response kept;
    updater->getUpdateInfo(kept);
    if (!ptc::ClientVersionCheck::sceneNeedsRecheck(code, answer, &kept, Global::getVersionCode())) return;
    LOG(INFO) << "The update page's check names another version; checking again";
    updater->reset();
    updater->check();
}

void CheckUpdateScene::showProgressDialog() {
    // One progress at a time: a forced update's entry shows it before the
    // prompt's accept asks for it again.
    CheckUpdateProgressDialog::showOn(this);
}

// Decides by the kind of network whether to download at once, to ask first or only to show a
// toast.
void CheckUpdateScene::onUpdateClicked() {
    auto* updater = Updater::getInstance();
    // A store update comes through the store, which this desktop has not.
    if (updater->isStoreUpdate()) return;
    switch (Global::getNetworkState()) {
    case 1:
    case 2:
        // A file that is already complete is handed over directly, with neither a new download nor
        // a progress.
        if (updater->isDownloadFinished()) {
            updater->install();
            return;
        }
        updater->downloadIfIdle();
        showProgressDialog();
        return;
    // Here the user has to agree first. Nothing is downloaded until the sure button is clicked,
    // and cancel leaves the updater as it was.
    case 3: {
        auto* ask = DialogMessage::create(this);
        if (!ask) return;
        ask->setMessage(Utils::getString("checkupdate_networkmobile"));
        ask->addButton(
            Utils::getString("common_sure"),
            [this, ask](cocos2d::Ref*) {
                UpdateDialogFrame::closeFromOwnButton(ask);
                Updater::getInstance()->downloadIfIdle();
                showProgressDialog();
            },
            false);
        ask->addButton(Utils::getString("common_cancel"), true);
        ask->show();
        return;
    }
    default:
        ToastManager::showKey("checkupdate_networkdisconnected");
        return;
    }
}
