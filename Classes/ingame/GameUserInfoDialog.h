// The card of one player of the running game: his head, marks, level,
// motto, contact, play and idle time, and what the user may do with him.
// Three views: the user's own card (one button that closes it), the room
// master's card of another player (kick, swap seats, more actions) and any
// other player's card (follow, chat or lift the blacklist, more actions).
#pragma once

#include <string>
#include <vector>

#include "api/records/all.h"
#include "core/LivenessToken.h"
#include "ingame/GameRecordHandle.h"
#include "profile/ProfileRelations.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class GameSceneParam;
struct GamePlayerSlot;
namespace cocos2d {
class Label;
class LabelAtlas;
} // namespace cocos2d

class GameUserInfoDialog : public Dialog {
public:
    // The one widget that takes the first keyboard and gamepad focus.
    static constexpr int kFocusTag = 4256328;

    // masterView: the user sits on seat 0 and the card shows someone else.
    static GameUserInfoDialog* create(GameSceneParam* param, int accountId, bool masterView);

    ~GameUserInfoDialog() override { alive.end(); }
    bool init() override;
    void onEnter() override;

    // The "more" list's keys for the relation, in order; none for a code
    // outside 0..4. The master's list offers following and lifting the
    // blacklist itself, as the master has no relation button.
    static std::vector<std::string> moreKeys(int relation, bool masterView);

    // Null once the game's record has gone (the card closes then).
    GameSceneParam* getParam() const { return record.get(); }
    int getAccountId() const { return accountId; }
    bool getAsMaster() const { return masterView; }
    int getRelation() const { return relation; }
    const ptc::userinfo& getUser() const { return user; }
    bool isContentBuilt() const { return built; }
    cocos2d::ui::Layout* getContentLayout() const { return panel; }
    cocos2d::ui::Button* getRelationButton() const { return relationButton; }
    cocos2d::ui::Button* getMoreButton() const { return moreButton; }

private:
    friend struct CreateNodeAccess;
    GameUserInfoDialog(GameSceneParam* param, int accountId, bool masterView)
        : Dialog(nullptr), record(param), accountId(accountId), masterView(masterView) {}

    void requestUser();
    void buildContent();
    void buildHead(const GamePlayerSlot& slot);
    void buildNameRow(const GamePlayerSlot& slot, const cocos2d::Color3B& colour);
    void layoutNameRow();
    void buildTexts(const GamePlayerSlot& slot);
    void buildButtons();
    void requestRelation();
    void setRelationTitles();

    void onRelationButton();
    void onMoreButton();
    // The shown player's seat in the game's record; an empty slot when he
    // has left or the record has gone.
    GamePlayerSlot playerShown() const;
    void onKick();
    void onSwap();
    void onMasterMore();
    void changeRelation(int action, int changedAccount);
    void openChat();

    GameRecordHandle record;
    int accountId;
    bool masterView;
    ptc::userinfo user;
    int relation = -1;
    bool built = false;
    bool initialising = false;
    profile_relation::SentTexts sentTexts;
    LivenessToken alive;

    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::Button* relationButton = nullptr;
    cocos2d::ui::Button* moreButton = nullptr;
    // The name row, left to right: membership mark, faith mark, nickname,
    // gender mark (each null when absent).
    cocos2d::Node* memberMark = nullptr;
    AnyImageView* faithIcon = nullptr;
    cocos2d::LabelAtlas* faithDigits = nullptr;
    cocos2d::Label* nickname = nullptr;
    cocos2d::Node* genderMark = nullptr;
};
