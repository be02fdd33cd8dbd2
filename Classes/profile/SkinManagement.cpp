#include "profile/SkinManagement.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include <glog/logging.h>

#include "2d/CCScene.h"
#include "2d/CCSpriteFrameCache.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/UiThread.h"
#include "net/NetImageCache.h"
#include "ui/DialogWaiting.h"
#include "ui/ToastManager.h"

namespace {

SkinManagement* s_instance = nullptr;

}  // namespace

// One load, shared by the waiting dialog's worker, the two fetch callbacks
// and the final step; whichever ends it first (the final step, a failed
// fetch or the worker's deadline) sets `ended`, and the others then do
// nothing.
struct SkinManagement::PendingLoad {
    ptc::skin skin;
    LoadCallback callback;
    std::string sheetPath;
    std::string picturePath;
    int fetched = 0;
    int listenerIds[2] = {0, 0};

    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;

    // True for the caller that ended it.
    bool end() {
        std::lock_guard<std::mutex> lock(mutex);
        if (ended) return false;
        ended = true;
        changed.notify_all();
        return true;
    }
    bool hasEnded() {
        std::lock_guard<std::mutex> lock(mutex);
        return ended;
    }
};

SkinManagement* SkinManagement::getInstance() {
    if (!s_instance) s_instance = new SkinManagement();
    return s_instance;
}

void SkinManagement::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void SkinManagement::getUserSkinList(ListCallback callback) {
    auto request = ptc::withCommonKeys<ptc::GetUserSkin::request>("Skin", "get_user_skin_list");
    requestWithWaiting(
        request,
        [callback = std::move(callback)](int code, const std::string&, ptc::GetUserSkin::response* response) {
            if (code != 0 || !response) return;
            if (response->ret() == 0) {
                if (callback) callback(response);
            } else {
                ToastManager::showText(response->msg());
            }
        },
        kRequestErrorMessage);
}

void SkinManagement::loadSkin(const ptc::skin& skin, LoadCallback callback) {
    auto load = std::make_shared<PendingLoad>();
    load->skin = skin;
    load->callback = std::move(callback);

    cocos2d::Node* scene = cocos2d::Director::getInstance()->getRunningScene();
    if (DialogWaiting* waiting = scene ? DialogWaiting::create(scene) : nullptr) {
        waiting->setTask([load] {
            std::unique_lock<std::mutex> lock(load->mutex);
            if (!load->changed.wait_for(lock, kLoadDeadline, [&] { return load->ended; })) {
                // Neither file came in time: the load ends here, and a file
                // that still arrives later changes nothing.
                load->ended = true;
                LOG(WARNING) << "skin load timed out: " << load->skin.skin_id();
            }
        });
        waiting->show();
    }

    if (skin.pic_url().empty() || skin.plist_url().empty()) {
        LOG(WARNING) << "skin " << skin.skin_id() << " names no picture or no sheet";
        load->end();
        return;
    }
    // Both fetches start here, on the UI thread; a file already in the image
    // cache answers at once, a download later on the UI thread.
    const std::string urls[2] = {skin.pic_url(), skin.plist_url()};
    for (int i = 0; i < 2; ++i) {
        load->listenerIds[i] = NetImageCache::newListenerId();
        const std::string url = urls[i];
        NetImageCache::getInstance()->load(
            url, load->listenerIds[i],
            [load, url](int code, const std::string& path) {
                if (load->hasEnded()) return;
                if (code != 0) {
                    LOG(WARNING) << "skin file not fetched (" << code << "): " << url;
                    load->end();
                    return;
                }
                if (url == load->skin.plist_url()) load->sheetPath = path;
                if (url == load->skin.pic_url()) load->picturePath = path;
                if (++load->fetched == 2) {
                    ui_thread::post([load] { SkinManagement::getInstance()->finishLoad(load); });
                }
            },
            nullptr, true);
    }
}

void SkinManagement::finishLoad(const std::shared_ptr<PendingLoad>& load) {
    // Decided under the load's lock: after the worker's deadline the sheet
    // stays as it was.
    if (!load->end()) return;
    auto* frames = cocos2d::SpriteFrameCache::getInstance();
    if (!loadedSheet.empty()) {
        frames->removeSpriteFramesFromFile(loadedSheet);
        loadedSheet.clear();
    }
    // The cached files are named after their addresses, not after the name
    // the sheet gives its texture, so the texture is named here.
    frames->addSpriteFramesWithFile(load->sheetPath, load->picturePath,
                                    cocos2d::SpriteFrameCache::ExistingFrames::Keep);
    loadedSheet = load->sheetPath;
    if (load->callback) load->callback(load->skin);
}

void SkinManagement::unloadSkin() {
    if (loadedSheet.empty()) return;
    cocos2d::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(loadedSheet);
    loadedSheet.clear();
}

void SkinManagement::reportSelectedSkin(std::string skinId, std::function<void()> callback) {
    auto request = ptc::withCommonKeys<ptc::ReportUserSelectedSkin::request>("Skin", "checkout_user_skin");
    request.set_skin_id(skinId);
    request.send(
        [callback = std::move(callback)](int code, const std::string&, ptc::ReportUserSelectedSkin::response* response) {
            if (code != 0 || !response) return;
            if (response->ret() != 0) {
                ToastManager::showText(response->msg());
                return;
            }
            if (callback) callback();
            LOG(INFO) << "report skin:" << response->msg();
        },
        HTTP_REQUEST_TIMEOUT);
}
