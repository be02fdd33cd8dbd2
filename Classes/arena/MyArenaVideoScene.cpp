/*
 * Loads the first page of an account's saved battle videos and builds the title and the grid from
 * the answer. init sends the request and adds the fixed parts; the rest waits for onListResult,
 * which fills the list before the grid receives a pointer to it. Leaving runs through onBack,
 * which either replaces this scene or pops it.
 */
#include "arena/MyArenaVideoScene.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "arena/ArenaParts.h"
#include "arena/MyArenaVideoGridView.h"
#include "arena/MyArenaVideoListItem.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/MyShortVideoScene.h"

namespace {
// titleFor skips the search for a nickname on this value, whichever players the first video names.
constexpr int kOwnAccount = -1;
}

MyArenaVideoScene* MyArenaVideoScene::create(int accountId, bool fromShortVideos) {
    return createNode<MyArenaVideoScene>(accountId, fromShortVideos);
}

bool MyArenaVideoScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    setBackCallback([this] { onBack(); });
    addChild(page_header::backIcon());

    // The waiting dialog stands over the page that opens this one, which is
    // the page on screen while the first page loads.
    requestWithWaiting(
        my_arena_videos::pageRequest(1, accountId),
        [this](int code, const std::string& body, ptc::GetUserArenaVideoList::response* response) {
            onListResult(code, body, response);
        },
        kRequestErrorToast, waiting_request::standFor(nullptr), this);
    arena_parts::addKeyHints(this);
    return true;
}

std::string MyArenaVideoScene::titleFor(const ptc::arena_video_entity& first, int accountId) {
    std::string name;
    if (accountId != kOwnAccount) {
        if (first.p1_account_info().account_id() == accountId) {
            name = first.p1_account_info().nickname();
        } else if (first.p2_account_info().account_id() == accountId) {
            name = first.p2_account_info().nickname();
        }
    }
    // The name is empty on the own page, when the account is neither player of the first video,
    // and when the matching player has no nickname.
    if (name.empty()) return Utils::getString("my_arena_video_title");
    // The nickname is put in as text, never read as a pattern.
    return Utils::formatLocalized("other_arena_video_title", name.c_str());
}

void MyArenaVideoScene::onListResult(int code, const std::string&, ptc::GetUserArenaVideoList::response* response) {
    // Once a grid exists a further answer is dropped, since assigning videos again would change
    // the list under the grid.
    if (code != 0 || !response || response->ret() != 0 || grid) return;
    videos = response->result();
    // front() needs at least one record; an account without videos gets a grid but no title.
    if (!videos.empty()) {
        title = page_header::title(titleFor(videos.front(), accountId));
        addChild(title);
    }
    grid = MyArenaVideoGridView::create(editableVideos(), accountId);
    if (!grid) return;
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2(30, 122));
    addChild(grid);
    if (!videos.empty()) {
        // The first tile may be missing even with a filled list, so the focus moves only when
        // there is one.
        if (MyArenaVideoListItem* first = grid->itemAt(0)) FocusManager::setFocus(first);
    }
}

void MyArenaVideoScene::onBack() {
    auto* director = cocos2d::Director::getInstance();
    if (fromShortVideos) {
        // Replacing keeps the depth of the scene stack as it is. If the short videos page can't be
        // created, control falls through to the pop below.
        if (auto* shorts = MyShortVideoScene::create()) {
            director->replaceScene(shorts);
            return;
        }
    }
    director->popScene();
}
