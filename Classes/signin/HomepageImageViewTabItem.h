// The picture tiles of the home page: a picture named by the tile record
// that runs the record's action when clicked, with the "new" mark of a tile
// the user has not opened yet, and eight classes that add one red-dot rule
// each (regions not yet seen, task rewards, system messages, battles, cards,
// invitations, chat messages, advert videos). The red dots follow the
// red-dot answer ("HOMEPAGE_REDDOT_UPDATE") and, for chat, the
// conversation list ("update_chat_converstation_list"). UI thread only.
#pragma once

#include <string>

#include "api/records/calls_media.h"
#include "api/records/messages.h"
#include "core/CreateNode.h"
#include "core/LivenessToken.h"
#include "signin/HomepageTabItem.h"

namespace cocos2d {
class EventCustom;
}

class HomepageImageViewTabItem : public HomepageTabItem {
public:
    static constexpr const char* kRedDotEvent = "HOMEPAGE_REDDOT_UPDATE";
    static constexpr const char* kChatListEvent = "update_chat_converstation_list";

    // The local database key of a record's new mark: the MD5 of the record's
    // JSON text, for a record with "hide_after" and without "show_after";
    // empty for any other (it takes no part in the new mark).
    static std::string newMarkKeyOf(const ptc::homepage_item_entity& record);

    const std::string& getNewMarkKey() const { return newMarkKey; }

    // The click of every picture tile: the lock message of a locked tile,
    // else the report, the action and the end of its new mark.
    void onClick();

protected:
    friend class HomepageTabItem;
    friend struct ::CreateNodeAccess;
    HomepageImageViewTabItem(const ptc::homepage_item_entity& record, bool reflection);

    void refreshContent() override;
    // Registers `handler` for the event, bound to the tile.
    void listenFor(const char* event, const std::function<void(cocos2d::EventCustom*)>& handler);
    // Hides the red dot and the badge; the answer's red-dot list, or null
    // when the event carries none.
    const ptc::red_dot_list_entity* clearMarks(cocos2d::EventCustom* event, bool hideDot = true);
    void showRedDot(bool show);

private:
    void onReddotUpdate(cocos2d::EventCustom* event);

    std::string newMarkKey;
    // For the new mark shown once the database has read the marks seen.
    LivenessToken alive;
};

// Function 7: a red dot while a listed region was never seen.
class HomepageTestSpeedTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 22: the number of task rewards not yet taken, else a red dot for
// unread tasks.
class HomepageTaskTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 26: the number of new system messages ("type6").
class HomepageSystemMessageTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 39: a red dot for battles ("type7").
class HomepageBattleTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 47: a red dot for cards ("type8").
class HomepageCardTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 48: a red dot for invitations ("type9").
class HomepageYaoyueTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 54: the number of unread chat messages of every conversation.
class HomepageChatMessageTabItem : public HomepageImageViewTabItem {
    friend class HomepageTabItem;
    using HomepageImageViewTabItem::HomepageImageViewTabItem;
    void refreshContent() override;
};

// Function 55: a red dot while an advert video of the tile's "advert_type"
// is to be seen, until the user has dismissed those dots for good.
class HomepageJiliTabItem : public HomepageImageViewTabItem {
public:
    const ptc::action_params_entity& getActionParams() const { return actionParams; }

private:
    friend class HomepageTabItem;
    friend struct ::CreateNodeAccess;
    HomepageJiliTabItem(const ptc::homepage_item_entity& record, bool reflection);
    void refreshContent() override;
    void onVideoReddots(cocos2d::EventCustom* event);

    ptc::action_params_entity actionParams;
};
