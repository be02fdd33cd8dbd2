// The home page of a signed-in user. Its only child is the home page layer
// (header, tabs of tiles, unread messages); the scene carries what starts
// with the home page: the streaming library's analytics, the server for
// phones that act as gamepads, the version bookkeeping and the one-time
// hardware report, the overlays that stay over every later page (account
// status, new chat messages, the VR entry button), the instant-messaging
// sign-in, the Google Play key, the adverts with their least interval, and
// the exit question on the select key. Several home pages may be on the
// page stack at once; the overlays exist once per process. UI thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/records/account.h"
#include "api/records/calls_shop.h"
#include "ui/ZervaScene.h"

class Dialog;
class HomePageLayer;

class HomePageScene : public ZervaScene {
public:
    static constexpr const char* kVrButtonName = "zerva-client-enter-vr-button";
    static constexpr const char* kVrButtonFrame = "enter_vr.png";
    static constexpr const char* kAdvertShowKey = "%d_homepage_ad_show_%d";
    static constexpr int kSelectKey = 1022;
    static constexpr int kHomePageCreatedAction = 48;

    static HomePageScene* create();
    // `tabId`: the tab the router asked for; kept, the page opens on the
    // index's own default tab.
    static HomePageScene* create(int tabId);

    bool init() override;
    void onEnter() override;

    int getTabId() const { return tabId; }
    HomePageLayer* getLayer() const { return layer; }
    const std::vector<ptc::homepage_ad_entity>& getAdverts() const { return adverts; }
    // The advert dialogs still to be shown, the one on screen first.
    std::vector<Dialog*> getAdvertDialogs() const;

    // The back key's question whether to leave the client.
    void confirmExit();

    // True once an advert answer came for the newest home page.
    static bool homepageAdvertRequested;
    // Home pages alive now (each holds the analytics client and the phone
    // server while it lives).
    static int getLiveCount() { return liveCount; }

    // The preference key of an advert's last show.
    static std::string advertShowKey(int accountId, int advertId);
    // The stored show time: a whole decimal number (64 bits, sign allowed);
    // anything else, the empty text included, reads 0.
    static int64_t parseShowTime(const std::string& text);
    // Whether an advert last shown at `lastShown` is due again: at least its
    // interval lies between the two show times.
    static bool advertDue(const ptc::homepage_ad_entity& advert, int64_t lastShown);

    // Shows the VR entry button over `scene` only while the VR entry is on
    // and the page is none of those it would disturb (games, videos, web).
    static void applyVrButtonRule(cocos2d::Node* scene);
    static bool hidesVrButton(const std::string& sceneClass);

private:
    struct AdvertQueue;

    friend struct CreateNodeAccess;
    explicit HomePageScene(int tab);
    ~HomePageScene() override;

    void startAnalytics();
    void reportHardware();
    void addOverlays();
    void addVrButton();
    void requestImSignature();
    void requestGooglePayKey();
    void requestAdverts();
    void onAdverts(int code, const ptc::GetHomePageSceneAd::response* answer);
    void queueAdverts(int code, const ptc::GetHomePageSceneAd::response* answer);

    int tabId = 1;
    HomePageLayer* layer = nullptr;
    std::vector<ptc::homepage_ad_entity> adverts;
    std::shared_ptr<AdvertQueue> advertQueue;
    // This page holds the analytics client and the phone server.
    bool holding = false;

    static int liveCount;
};
