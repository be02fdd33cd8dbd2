#include "profile/ProfileRelations.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"

namespace profile_relation {

namespace {
constexpr size_t kEvidenceMessages = 50;
}  // namespace

std::string primaryTitleKey(int relation) {
    switch (relation) {
        case kNone:
        case kFan: return "userprofile_follow";
        case kFollowing:
        case kMutual: return "userprofile_chat";
        case kBlacklisted: return "userprofile_cancel_blacklist";
        default: return "";
    }
}

std::vector<std::string> moreEntryKeys(int relation) {
    switch (relation) {
        case kNone:
            return {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_put_blacklist",
                    "userprofile_report_message"};
        case kFollowing:
            return {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_put_blacklist",
                    "userprofile_report_message"};
        case kBlacklisted: return {"userprofile_revise_remarks", "userprofile_report_message"};
        case kFan:
            return {"userprofile_send_msg", "userprofile_revise_remarks", "userprofile_remove_fun",
                    "userprofile_put_blacklist", "userprofile_report_message"};
        case kMutual:
            return {"userprofile_revise_remarks", "userprofile_cancel_follow", "userprofile_remove_fun",
                    "userprofile_put_blacklist", "userprofile_report_message"};
        default: return {};
    }
}

std::string successToastKey(int action) {
    switch (action) {
        case kFollow: return "userprofile_follow_success";
        case kUnfollow: return "userprofile_cancel_follow_success";
        case kRemoveFan: return "userprofile_remove_fan_success";
        case kBlacklist: return "userprofile_add_blacklist_success";
        case kUnblacklist: return "userprofile_remove_from_blacklist";
        default: return "";
    }
}

void dispatchChange(int action, int accountId) {
    std::vector<int> payload{action, accountId};
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kChangeRelationEvent, &payload);
}

std::string chatEvidence(int accountId) {
    const auto& stored = ChatStore::get().partnerMessages;
    const auto found = stored.find(accountId);
    std::string text = "[";
    if (found != stored.end()) {
        const auto& messages = found->second;
        size_t written = 0;
        for (auto it = messages.rbegin(); it != messages.rend() && written < kEvidenceMessages; ++it, ++written) {
            if (written > 0) text += ",";
            text += it->toJsonString();
        }
    }
    return text + "]";
}

}  // namespace profile_relation
