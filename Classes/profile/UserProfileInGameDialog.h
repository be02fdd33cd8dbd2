#pragma once

#include "api/records/all.h"
#include "profile/ProfileRelations.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventCustom;
}  // namespace cocos2d

// Another player's card over a running game: his head, name, level, motto
// and contact, and the relation buttons of his profile page (follow or chat
// or lift the blacklist, and the "more" list), without leaving the game.
// Opening the chat from its list closes the card.
class UserProfileInGameDialog : public Dialog {
public:
    static constexpr int kRelationButtonTag = 4256328;

    static UserProfileInGameDialog* create(ptc::userinfo player);

    ~UserProfileInGameDialog() override;
    bool init() override;
    void onEnter() override;

    void onRelationButton();
    void onMoreButton();
    void changeRelation(int action, int accountId);

    const ptc::userinfo& getUser() const { return player; }
    int getRelation() const { return relation; }
    cocos2d::ui::Button* getRelationButton() const { return relationButton; }
    cocos2d::ui::Button* getMoreButton() const { return moreButton; }
    cocos2d::ui::Layout* getContentLayout() const { return content; }
    size_t getPendingMessageCount() const { return sentTexts.size(); }

private:
    friend struct CreateNodeAccess;
    explicit UserProfileInGameDialog(ptc::userinfo record) : Dialog(nullptr), player(std::move(record)) {}

    void buildHead();
    void buildTexts();
    void setRelationTitles();
    void openChat();

    profile_relation::SentTexts sentTexts;
    ptc::userinfo player;
    cocos2d::ui::Button* relationButton = nullptr;
    cocos2d::ui::Button* moreButton = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    // Before the first answer: no relation, the "more" list of a stranger.
    int relation = 0;
};
