#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerCustom;
class Node;
}  // namespace cocos2d

// What the two share dialogs (a page's share and a video's) have in common:
// the five networks in their order, the 1149 x 786 panel with its tile row
// and QR button, and the share report sent on "share_video".
namespace share_networks {

struct Network {
    const char* labelKey;
    const char* image;
    const char* analytics;
    const char* clickLog;  // null: no log line
    int platform;          // UmSocialSdk's code
    const char* pageWord;  // a page's share link: "&type=" + word
    const char* videoWord; // a video's share link: "/type/" + word
    int statisticsId;      // a video share's statistics action
};

// QQ friends, QQ Zone, WeChat friends, WeChat Moments, Weibo.
const std::vector<Network>& all();

constexpr const char* kShareVideoEvent = "share_video";

struct Panel {
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::ListView* tiles = nullptr;
    cocos2d::ui::Button* qrButton = nullptr;
};

// The panel: background, title bar with "myvideo_sharedialog_title", the
// 1000-wide tile row (one ShareButton a network, its click handler by the
// network's index) and the QR button.
Panel makePanel(const std::function<void(size_t network)>& onNetwork, const std::function<void()>& onQr);

// "share_video" of the video web API; a video id of 0 or less leaves the
// key out (nothing names the video).
void sendShareReport(int videoId);

// A listener of "share_video" on the engine's dispatcher that sends the
// report; remove it with removeShareListener.
cocos2d::EventListenerCustom* addShareListener(std::function<int()> videoId);
void removeShareListener(cocos2d::EventListenerCustom*& listener);

}  // namespace share_networks
