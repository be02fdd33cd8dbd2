/*
 * Supplies the network table, builds the panel from it and sends the video share report. The table
 * drives the tile row, and a tile's position is the index its click hands back, so callers look
 * the network up again with all(). The report side is separate: a listener turns each event into
 * one request, and its owner has to remove it.
 */
#include "profile/ShareNetworks.h"

#include "api/records/calls_media.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "platform/UmSocialSdk.h"
#include "profile/ShareButton.h"
#include "profile/TitledPanel.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace share_networks {

namespace {
constexpr int kReportTimeoutMs = 10000;
}  // namespace

// Built once on the first call, so references to its entries stay valid. The order is a contract:
// ShareDialog passes fixed indexes, 0 for QQ friends to 4 for Weibo, and moving an entry would
// send shares to the wrong network.
const std::vector<Network>& all() {
    static const std::vector<Network> networks = {
        {"qqfriend_lab", "umeng_socialize_qq_on.png", "ShareVideoByQQFriend", "CLICK", UmSocialSdk::kQq, "qq", "qq",
         155},
        {"qqzone_lab", "umeng_socialize_qzone_on.png", "ShareVideoByQZone", "CLICK", UmSocialSdk::kQzone, "qzone",
         "qzone", 156},
        {"wxfriend_lab", "umeng_socialize_wechat.png", "ShareVideoByWxFriend", "CLICK wechatBtn", UmSocialSdk::kWechat,
         "wechat", "wechat", 157},
        {"wxcirle_lab", "umeng_socialize_wxcircle.png", "ShareVideoByWxCircle", "CLICK wxcircleBtn",
         UmSocialSdk::kWechatCircle, "wxcircle", "wxcircle", 158},
        {"sinaweibo_lab", "umeng_socialize_sina_on.png", "ShareVideoByWeibo", nullptr, UmSocialSdk::kSina, "weibo",
         "sina", 159},
    };
    return networks;
}

// Both callbacks are copied into the buttons' handlers, so the caller may pass temporaries, but
// whatever they capture must outlive the buttons. The content is not given a parent here; that is
// left to the caller.
Panel makePanel(const std::function<void(size_t network)>& onNetwork, const std::function<void()>& onQr) {
    Panel panel;
    panel.content = video_panel::makeTitled(Size(1149, 786), 683, Utils::getString("myvideo_sharedialog_title"));

    panel.tiles = cocos2d::ui::ListView::create();
    panel.tiles->setDirection(cocos2d::ui::ScrollView::Direction::HORIZONTAL);
    panel.tiles->ignoreContentAdaptWithSize(false);
    panel.tiles->setContentSize(Size(1000, 210));
    panel.tiles->setScrollBarEnabled(false);
    panel.tiles->setAnchorPoint(Vec2(0.5f, 0));
    // Half of the panel's 1149 width, which centres the row with its 0.5 anchor.
    panel.tiles->setPosition(Vec2(574.5f, 315));
    panel.content->addChild(panel.tiles);
    // Five tiles of 200 fill the 1000-wide row exactly; a sixth would have to be scrolled to.
    for (size_t i = 0; i < all().size(); ++i) {
        ShareButton* tile = ShareButton::create(all()[i].image, Utils::getString(all()[i].labelKey));
        // The index is captured by value, since the loop variable is gone by the time of a click.
        tile->addClickEventListener([onNetwork, i](cocos2d::Ref*) { onNetwork(i); });
        panel.tiles->pushBackCustomItem(tile);
    }

    panel.qrButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                                 cocos2d::ui::Widget::TextureResType::PLIST);
    panel.qrButton->setScale9Enabled(true);
    panel.qrButton->setContentSize(Size(449, 128));
    panel.qrButton->setTitleText(Utils::getString("myvideo_tvuser_btn_title"));
    panel.qrButton->setTitleColor(cocos2d::Color3B::WHITE);
    panel.qrButton->setTitleFontSize(36);
    panel.qrButton->setAnchorPoint(Vec2(0.5f, 0));
    panel.qrButton->setPosition(Vec2(574.5f, 100));
    panel.qrButton->addClickEventListener([onQr](cocos2d::Ref*) { onQr(); });
    panel.content->addChild(panel.qrButton);
    return panel;
}

// Nothing waits for the outcome: the reply handler is empty, so a failed or timed-out report goes
// unnoticed by the caller.
void sendShareReport(int videoId) {
    ptc::ShareVideoHttp::request request;
    fillRequestIdentity(request, "video", "share_video");
    if (videoId > 0) request.set_video_id(videoId);
    request.send([](int, const std::string&, ptc::ret_msg_response*) {}, kReportTimeoutMs);
}

cocos2d::EventListenerCustom* addShareListener(std::function<int()> videoId) {
    // The listener is tied to no node, so the dispatcher keeps it until it is removed. The id is
    // asked for at each event, not at registration.
    return cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kShareVideoEvent, [videoId](cocos2d::EventCustom*) { sendShareReport(videoId()); });
}

// Takes the caller's pointer by reference and clears it, so a repeated call or a null pointer does
// nothing and no stale pointer is left behind.
void removeShareListener(cocos2d::EventListenerCustom*& listener) {
    if (!listener) return;
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
}

}  // namespace share_networks
