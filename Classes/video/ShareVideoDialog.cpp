/*
 * Builds the share panel and carries each choice through to its end. A tile calls shareTo, which
 * hands the video to the social SDK; the SDK's answer comes back to onShareResult, and a success
 * is dispatched as kShareVideoEvent. The listener registered in onEnter supplies videoId for that
 * event, so it has to be in place before a result arrives. The QR button instead dispatches the
 * event at once and replaces this dialog with a QR dialog, which takes over the opener's dismiss
 * callback.
 */
#include "video/ShareVideoDialog.h"

#include <glog/logging.h>

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CoreSettings.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "platform/UmSocialSdk.h"
#include "profile/ShareNetworks.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/TvShareVideoQrDialog.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"

namespace {

// Networks 2 to 4 (both WeChat targets and Weibo) log the SDK's message.
bool logsResult(size_t network) { return network >= 2; }

constexpr int kQrStatistics = 154;

}  // namespace

ShareVideoDialog::ShareVideoDialog(cocos2d::Node* parent, std::string name, std::string game, std::string picture,
                                   std::string link)
    : Dialog(parent), videoName(std::move(name)), gameName(std::move(game)), pictureUrl(std::move(picture)),
      shareLink(std::move(link)) {
    // Only pictures of the service's own host know the resize suffix.
    const std::string host = CoreSettings::getSharePictureHost();
    // The test for an empty host is needed because find("") matches at position 0, which would put
    // the suffix on each non-empty picture address.
    if (!pictureUrl.empty() && !host.empty() && pictureUrl.find(host) != std::string::npos) {
        pictureUrl += kPictureSuffix;
    }
}

ShareVideoDialog* ShareVideoDialog::create(cocos2d::Node* parent, std::string videoName, std::string gameName,
                                           std::string pictureUrl, std::string shareLink) {
    return createNode<ShareVideoDialog>(
        parent, std::move(videoName), std::move(gameName), std::move(pictureUrl), std::move(shareLink));
}

// The listener's callback captures this, so it must not outlive the dialog.
ShareVideoDialog::~ShareVideoDialog() { share_networks::removeShareListener(shareListener); }

bool ShareVideoDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    share_networks::Panel panel = share_networks::makePanel([this](size_t network) { shareTo(network); },
                                                            [this] { showQrCode(); });
    content = panel.content;
    tiles = panel.tiles;
    qrButton = panel.qrButton;
    setContent(content);
    return true;
}

void ShareVideoDialog::onEnter() {
    Dialog::onEnter();
    FocusManager::setFocus(qrButton);
    // A node can enter more than once; removing first keeps a second entry from leaving two
    // listeners that would both answer one share.
    share_networks::removeShareListener(shareListener);
    // videoId is read when the callback runs, so a setVideoId after opening still counts.
    shareListener = share_networks::addShareListener([this] { return videoId; });
}

void ShareVideoDialog::onExit() {
    Dialog::onExit();
    share_networks::removeShareListener(shareListener);
}

std::string ShareVideoDialog::linkFor(const char* type) const {
    // Without a share link the plain site address is used and the type is dropped. Otherwise a
    // link "L" with the type "qrcode" becomes "L/type/qrcode".
    if (shareLink.empty()) return CoreSettings::getSiteAddress();
    return Utils::format("%s/type/%s", shareLink.c_str(), type);
}

void ShareVideoDialog::shareTo(size_t index) {
    const share_networks::Network& network = share_networks::all().at(index);
    if (network.clickLog) LOG(INFO) << network.clickLog;
    System::sendAnalyticsEvent(network.analytics);
    Utils::reportAction(network.statisticsId, "");
    const std::string link = linkFor(network.videoWord);
    const std::string text = Utils::formatLocalized("gamevideo_share_content", gameName);
    // The callback captures only the index and calls a static method, so an answer may arrive
    // after the dialog is gone.
    Utils::initSocialSdk()->share(network.platform, videoName.c_str(), text.c_str(), link.c_str(),
                                  pictureUrl.c_str(), [index](int, int status, const std::string& message) {
                                      onShareResult(index, status, message);
                                  });
}

void ShareVideoDialog::onShareResult(size_t network, int status, const std::string& message) {
    if (status == UmSocialSdk::kStatusSuccess) {
        System::sendAnalyticsEvent("ShareVideoByQQFriendSuccess");
        ToastManager::showKey("gamevideo_share_success_tips");
        ui_thread::dispatch(share_networks::kShareVideoEvent);
    }
    // Runs for success and failure alike; a failure shows no toast.
    if (logsResult(network)) LOG(INFO) << "errorMsg=" << message;
}

void ShareVideoDialog::showQrCode() {
    ui_thread::dispatch(share_networks::kShareVideoEvent);
    Utils::reportAction(kQrStatistics, "");
    // The parent is the running scene, not this dialog, which is about to close.
    TvShareVideoQrDialog* qr =
        TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(), linkFor("qrcode"));
    if (qr) {
        // The callback must be handed over before it is replaced below, or the QR dialog would get
        // the empty one.
        qr->setDismissCallback(getDismissCallback());
        qr->show();
    }
    // The opener's callback now runs when the QR code closes.
    setDismissCallback([](Dialog*) { return true; });
    dismissLater(this);
}
