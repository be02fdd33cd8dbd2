/*
 * Loads the picture of a home page tile, runs its action on a click and keeps its marks up to
 * date. refreshContent loads the picture and registers the listeners; the subclasses here call the
 * base version first and then add a listener with their own rule. From then on events drive the
 * marks: a handler takes back what it showed before through clearMarks and decides afresh from the
 * answer the event carries, or from the chat store. The "new" mark is separate from the red dot
 * and the number: it depends on newMarkKey and on the keys DBUtils has stored.
 */
#include "signin/HomepageImageViewTabItem.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <cstdint>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/MD5.h"
#include "core/ReddotManager.h"
#include "core/UserProfile.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "platform/System.h"
#include "signin/HomepageReddots.h"
#include "signin/HomepageTabWidget.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"

namespace {

constexpr int kHelperAction = 12;
constexpr int kGameDetailAction = 1;
constexpr int kControllerEditAction = 40;
const char* const kVideoReddotEvent = "HOMEPAGE_REDDOT_UPDATE1";

// A message over the running scene with one focused button that closes it.
void showNotice(const std::string& message, const std::string& button) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    box->setMessage(message);
    box->addButton(button, true);
    box->show();
}

// The cast is unchecked: whoever sends one of these events must attach a get_reddot_list response
// or nothing at all.
const ptc::get_reddot_list::response* answerOf(cocos2d::EventCustom* event) {
    return event ? static_cast<const ptc::get_reddot_list::response*>(event->getUserData()) : nullptr;
}

}  // namespace

std::string HomepageImageViewTabItem::newMarkKeyOf(const ptc::homepage_item_entity& record) {
    if (!record.has_hide_after() || record.has_show_after()) return {};
    // The digest covers the whole record, so a record changed in any field gets another key and
    // counts as new again.
    return MD5::hexDigest(record.toJsonString());
}

HomepageImageViewTabItem::HomepageImageViewTabItem(const ptc::homepage_item_entity& item, bool reflected)
    : HomepageTabItem(item, reflected), newMarkKey(newMarkKeyOf(item)) {}

void HomepageImageViewTabItem::refreshContent() {
    std::string source = boost::algorithm::to_lower_copy(record.image());
    std::string localName = record.image();
    if (!record.lock_image().empty() && record.lock_limit() > 0) {
        source = boost::algorithm::to_lower_copy(record.lock_image());
        // A locked tile shows its lock picture, also when that is a file of
        // the program's own.
        localName = record.lock_image();
    }
    // The lower-cased text only decides between download and local file here; a local picture is
    // loaded by localName, which keeps the record's spelling, as file names may be case-sensitive.
    if (source.compare(0, 4, "http") == 0) {
        loadImage(source, nullptr, true);
    } else if (!localName.empty()) {
        loadTexture(localName, TextureResType::LOCAL);
    }
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) { onReddotUpdate(event); });
}

// The listener is tied to the tile's place in the scene graph, so it goes with the tile and its
// handler may hold `this`. Several listeners for one event may coexist, which is how a subclass
// adds its rule beside the base's.
void HomepageImageViewTabItem::listenFor(const char* event,
                                         const std::function<void(cocos2d::EventCustom*)>& handler) {
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(event, handler), this);
}

void HomepageImageViewTabItem::onReddotUpdate(cocos2d::EventCustom*) {
    cocos2d::Node* mark = newMark();
    if (!mark) return;
    // Hidden first, so that each return below, and a read still pending, leaves the mark off.
    mark->setVisible(false);
    if (!record.has_hide_after() || record.has_show_after() || newMarkKey.empty()) return;
    // The marks seen are read from memory, never from the file: a tile
    // shown while the worker writes (or opens the file) does not wait for
    // it. Until the open has read them, the mark waits too.
    const bool read = DBUtils::fileRead([this, token = alive.share()] {
        // The tile may be gone by the time the read ends; the token is looked at before any member
        // is touched.
        if (!*token) return;
        onReddotUpdate(nullptr);
        // The tab titles read the tiles' marks after the answer did; this
        // one came later.
        if (isNewMarkVisible()) ui_thread::dispatch(HomepageTabWidget::kTabReddotEvent);
    });
    if (read && !DBUtils::hasHomepageNewFlag(newMarkKey)) mark->setVisible(true);
}

void HomepageImageViewTabItem::onClick() {
    // A locked tile stops here: no report, no action, and its new mark stays.
    if (record.has_lock_limit() && record.lock_limit() > 0) {
        showNotice(record.lock_tips(), Utils::getString("common_sure"));
        return;
    }
    if (record.function() == kGameDetailAction) System::sendAnalyticsEvent("HomeItemToGameDetailScene");
    if (record.function() == kHelperAction) System::sendAnalyticsEvent("HomeToHelperScene");
    if (record.function() == kControllerEditAction && FocusManager::getInputMode() != 0) {
        // The on-screen controller is edited by touch or mouse.
        showNotice(Utils::getString("game_controller_edit_waring"), Utils::getString("game_controller_edit_sure"));
        return;
    }
    // Reached only by clicks that really run the action; the refused ones above have returned
    // without a report.
    reportBannerClick();
    PageActionServices::goAnyWhere(record.function(), record.param());
    if (isNewMarkVisible() && !newMarkKey.empty()) {
        DBUtils::addHomepageNewFlagAsync(newMarkKey);
        // The mark goes with the next answer.
        requestHomepageReddots();
    }
}

// The marks are cleared before the answer is looked at, so an event without a list still clears
// them. The returned pointer leads into the event's own data: use it within the handler and don't
// keep it.
const ptc::red_dot_list_entity* HomepageImageViewTabItem::clearMarks(cocos2d::EventCustom* event, bool hideDot) {
    if (hideDot) showRedDot(false);
    setRedPointNumber(-1);
    const ptc::get_reddot_list::response* answer = answerOf(event);
    if (!answer || !answer->has_red_dot_list()) return nullptr;
    return &answer->red_dot_list();
}

void HomepageImageViewTabItem::showRedDot(bool show) {
    if (cocos2d::Node* dot = redDot()) dot->setVisible(show);
}

void HomepageTestSpeedTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        if (!list || !list->has_type2()) return;
        // One region with status 1 is enough for the dot; the others are then not asked.
        for (const ptc::reddot_region_entity& region : list->type2()) {
            if (ReddotManager::getInstance()->getRegionStatus(region.id()) == 1) {
                showRedDot(true);
                return;
            }
        }
    });
}

void HomepageTaskTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        if (!list || !list->has_type5()) return;
        // An absent count reads as -1, as the record holds it.
        const ptc::reddot_task_entity& tasks = list->type5();
        // Rewards go before unread tasks: with 2 grow, 0 daily and 1 activity reward the tile
        // shows the number 3 and no dot, whatever the unread counts are.
        const int rewards = tasks.grow_task_unreward_count() + tasks.daily_task_unreward_count() +
                            tasks.activity_task_unreward_count();
        if (rewards >= 1) {
            setRedPointNumber(rewards);
        } else if (tasks.grow_task_unread() + tasks.daily_task_unread() + tasks.activity_task_unread() > 0) {
            showRedDot(true);
        }
    });
}

void HomepageSystemMessageTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        // Without a positive count the tile stays as clearMarks left it, with neither dot nor
        // number.
        if (list && list->has_type6() && list->type6() > 0) setRedPointNumber(list->type6());
    });
}

void HomepageBattleTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        if (list && list->has_type7() && list->type7() > 0) showRedDot(true);
    });
}

void HomepageCardTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        if (list && list->has_type8() && list->type8() > 0) showRedDot(true);
    });
}

void HomepageYaoyueTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) {
        const ptc::red_dot_list_entity* list = clearMarks(event);
        if (list && list->has_type9() && list->type9() > 0) showRedDot(true);
    });
}

void HomepageChatMessageTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    listenFor(kChatListEvent, [this](cocos2d::EventCustom*) {
        // Null because only the clearing is wanted: the number is counted anew from the chat
        // store, not read from the event.
        clearMarks(nullptr);
        int sum = 0;
        for (const ptc::userinfo& partner : ChatStore::get().partners) {
            // A 64-bit count: its low 32 bits are added.
            if (partner.has_unreadnum() && partner.unreadnum() > 0) {
                // For example, a count of 3 adds 3, and 4294967298 (2^32 + 2) adds 2.
                sum += static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(partner.unreadnum())));
            }
        }
        if (sum > 0) setRedPointNumber(sum);
    });
}

HomepageJiliTabItem::HomepageJiliTabItem(const ptc::homepage_item_entity& item, bool reflected)
    : HomepageImageViewTabItem(item, reflected) {
    // A text that is no JSON object leaves every key absent (-1).
    actionParams.parse(item.param());
}

void HomepageJiliTabItem::refreshContent() {
    HomepageImageViewTabItem::refreshContent();
    // Both events run the same handler, so the dot can change between two full red-dot answers.
    listenFor(kRedDotEvent, [this](cocos2d::EventCustom* event) { onVideoReddots(event); });
    listenFor(kVideoReddotEvent, [this](cocos2d::EventCustom* event) { onVideoReddots(event); });
}

void HomepageJiliTabItem::onVideoReddots(cocos2d::EventCustom* event) {
    // The dot keeps its state unless an entry or the preference decides.
    clearMarks(nullptr, false);
    // Asked before the answer, so a user who has dismissed these dots loses the dot even on an
    // event that carries no data.
    if (UserProfile::getInstance()->getCustomVideoAdRedPointTips()) {
        showRedDot(false);
        return;
    }
    const ptc::get_reddot_list::response* answer = answerOf(event);
    if (!answer) return;
    for (const ptc::reddot_video_entity& video : answer->red_dot_list().type11()) {
        // A tile whose advert_type is 2 lights up for a video of type 2 with show_red 1, but not
        // for one of type 3.
        if (video.video_type() == actionParams.advert_type() && video.show_red() > 0) {
            showRedDot(true);
            return;
        }
    }
}
