/*
 * Connects the shared share panel to one link's data. A tile's click arrives as a network index in
 * shareTo, which hands the link to the social SDK; the QR button opens a second dialog and closes
 * this one. The listener for video share reports is held from onEnter to onExit.
 */
#include "profile/ShareDialog.h"

#include <glog/logging.h>

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "platform/UmSocialSdk.h"
#include "profile/ShareNetworks.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

ShareDialog* ShareDialog::create(cocos2d::Node* parent, const std::string& title, const std::string& content,
                                 const std::string& pic, const std::string& url) {
    return createNode<ShareDialog>(parent, title, content, pic, url);
}

// Covers a dialog destroyed with its listener still registered, whose lambda would use a dead
// object. After onExit the pointer is null and this does nothing.
ShareDialog::~ShareDialog() { share_networks::removeShareListener(shareListener); }

bool ShareDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    share_networks::Panel panel =
        share_networks::makePanel([this](size_t network) { shareTo(network); }, [this] { showQrCode(); });
    content = panel.content;
    tiles = panel.tiles;
    qrButton = panel.qrButton;
    setContent(content);
    return true;
}

void ShareDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(qrButton);
    // Dropping a listener left from an earlier onEnter keeps it to one, so an event sends one
    // report.
    share_networks::removeShareListener(shareListener);
    shareListener = share_networks::addShareListener([this] { return videoId; });
}

void ShareDialog::onExit() {
    Dialog::onExit();
    share_networks::removeShareListener(shareListener);
}

// An index outside the table throws from at(). A url ending in "?id=7" shared to Weibo ends in
// "?id=7&type=weibo"; an empty url stays empty instead of becoming a bare "&type=weibo".
void ShareDialog::shareTo(size_t index) {
    const share_networks::Network& network = share_networks::all().at(index);
    if (network.clickLog) LOG(INFO) << network.clickLog;
    System::sendAnalyticsEvent(network.analytics);
    // The link is not examined for a "?": the service's links carry one.
    const std::string link = url.empty() ? std::string() : Utils::format("%s&type=%s", url.c_str(), network.pageWord);
    // The callback is static and holds no dialog, so a result may come after this dialog has gone.
    Utils::initSocialSdk()->share(network.platform, title.c_str(), shareContent.c_str(), link.c_str(),
                                  picture.c_str(), onShareResult);
}

// Only success is reported; other results are just logged. The share type and id are read when the
// result arrives, not when the share began.
void ShareDialog::onShareResult(int, int resultCode, const std::string& errorMessage) {
    if (resultCode == UmSocialSdk::kStatusSuccess) Utils::reportShareSuccess(Global::shareType, Global::shareId);
    LOG(INFO) << "errorMsg=" << errorMessage;
}

void ShareDialog::showQrCode() {
    // Shown is counted as shared: nobody can tell whether a phone scans it.
    Utils::reportShareSuccess(Global::shareType, Global::shareId);
    const std::string link = Utils::format("%s&type=%s", url.c_str(), "qrcode");
    // The QR dialog's parent is the running scene, not this dialog, so it does not go away with
    // it.
    if (auto* qr = TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(), link)) qr->show();
    dismissLater(this);
}
