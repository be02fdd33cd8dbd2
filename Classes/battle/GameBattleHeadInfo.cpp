/*
 * Shows one seat's player over the battle and copes with information that arrives in pieces. A
 * one-second tick reads the seat from param, lets fillIn build the parts whose data is there, asks
 * for what is missing, and flips present when the seat fills or empties. Phases come in through
 * setState, and refresh turns present, state and isSelf into what is visible. Part pointers stay
 * null until built, so code that walks the parts has to expect nulls. Parts are built once and
 * afterwards only shown, hidden or animated.
 */
#include "battle/GameBattleHeadInfo.h"

#include <new>
#include <vector>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "api/CallPipeline.h"
#include "battle/BattleParts.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ingame/GameUserHeaderImage.h"
#include "lobby/GameSceneParam.h"
#include "ui/AnyImageView.h"
#include "ui/FaithIconTable.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

constexpr float kBadgeGap = 10;
constexpr float kFaithGap = 8;
// Stars run downwards from -23 in these steps: -23, -67, -111.
constexpr float kStarStep = 44;
constexpr float kBlinkSeconds = 0.5f;
constexpr const char* kLandingKey = "fly_in_landed";
// Ticks a request for missing player information may take before the next
// one goes: a failed one never answers, a slow one must not be stacked.
constexpr int kRequestPatienceTicks = HTTP_REQUEST_TIMEOUT / 1000 + 1;

// A list shorter than two leaves out untouched, so callers that ignore the result keep the value
// they started with. Entries past the second are ignored.
bool pointOf(const std::vector<int>& list, Vec2& out) {
    if (list.size() < 2) return false;
    out = Vec2(static_cast<float>(list[0]), static_cast<float>(list[1]));
    return true;
}

// A part shown in its final look: no running fade, fully opaque.
void showFixed(cocos2d::Node* node) {
    if (!node) return;
    node->setVisible(true);
    // Has to come before the opacity: a fade or blink still running would overwrite it on the next
    // frame.
    node->stopAllActions();
    node->setOpacity(255);
}

// Actions and opacity stay as they are; showFixed and fadeIn reset both when the part returns.
void hide(cocos2d::Node* node) {
    if (node) node->setVisible(false);
}

void fadeIn(cocos2d::Node* node) {
    if (!node) return;
    node->setVisible(true);
    node->stopAllActions();
    // FadeIn starts from the node's current opacity, so a part already opaque would show no fade
    // without this.
    node->setOpacity(0);
    node->runAction(cocos2d::FadeIn::create(GameBattleHeadInfo::kFlyInSeconds));
}

}  // namespace

GameBattleHeadInfo* GameBattleHeadInfo::create(int position, GameSceneParam* param) {
    return createNode<GameBattleHeadInfo>(position, param);
}

// A pending updateUserInfo callback holds a bare this; ending the token tells it that the panel
// has gone.
GameBattleHeadInfo::~GameBattleHeadInfo() { alive.end(); }

bool GameBattleHeadInfo::init() {
    if (!Layout::init()) return false;
    // The panel spans the whole 1920 by 1080 picture, so it must not take touch or focus from what
    // lies beneath.
    setTouchEnabled(false);
    setFocusEnabled(false);
    setContentSize(Size(1920, 1080));
    Vec2 portrait;
    if (portraitPlace(portrait)) {
        defaultHeader = cocos2d::ui::ImageView::create("game_battle_default_header.png",
                                                       cocos2d::ui::Widget::TextureResType::PLIST);
        defaultHeader->setAnchorPoint(Vec2(0.5f, 0.5f));
        defaultHeader->setPosition(portrait);
        addChild(defaultHeader);
    }
    // The interval matters beyond load: requestTicks counts these calls as seconds.
    schedule(CC_SCHEDULE_SELECTOR(GameBattleHeadInfo::update), 1.0f);
    // No seat has been read yet and present is false, so this starts the blinking placeholder
    // without waiting a second for the first tick.
    refresh();
    return true;
}

// The position is checked against both ends before the cast, since a negative one would turn into
// a huge index. The name and score lookups keep the same rule.
bool GameBattleHeadInfo::portraitPlace(Vec2& out) const {
    const auto players = param->getBattlePosition().pos().players();
    return position >= 0 && position < static_cast<int>(players.size()) &&
           pointOf(players[static_cast<size_t>(position)].portrait(), out);
}

bool GameBattleHeadInfo::namePlace(Vec2& out) const {
    const auto players = param->getBattlePosition().pos().players();
    return position >= 0 && position < static_cast<int>(players.size()) &&
           pointOf(players[static_cast<size_t>(position)].name(), out);
}

bool GameBattleHeadInfo::scorePlace(Vec2& out) const {
    const auto players = param->getBattlePosition().pos().players();
    return position >= 0 && position < static_cast<int>(players.size()) &&
           pointOf(players[static_cast<size_t>(position)].score(), out);
}

void GameBattleHeadInfo::update(float) {
    const GamePlayerSlot slot = param->getPlayer(position);
    if (slot.isValid()) {
        // Runs before present changes. On a player's first tick the parts are therefore already
        // built when the refresh below shows them or starts their flight.
        fillIn(slot);
        if (!slot.isComplete() || !slot.hasBattleInfo()) askForTheRest();
    }
    // Once the fight is on, a seat that empties keeps the player it showed:
    // at the match's end the other side's game closes before this side hears
    // of the end, and the result shown next is about both players.
    const bool keepsLeaver = !slot.isValid() && present && fightIsOn() && (avatar || nameLabel);
    // When a leaver is kept, present stays true, so each later tick comes to the same decision and
    // the panel stays as it was.
    if (slot.isValid() != present && !keepsLeaver) {
        present = slot.isValid();
        refresh();
    }
}

// With a patience of 11, an unanswered request is followed by 11 ticks that only count down, and
// the twelfth sends the next one. An answer sets the count to zero, so the next tick may ask again
// if something is still missing.
void GameBattleHeadInfo::askForTheRest() {
    if (requestTicks > 0) {
        --requestTicks;
        return;
    }
    // Set before the call, so that an answer delivered during it is not overwritten.
    requestTicks = kRequestPatienceTicks;
    param->updateUserInfo([token = alive.share(), this] {
        if (*token) requestTicks = 0;
    });
}

// The player's information comes in pieces (the lobby's seat, the user
// record, the battle record), and any of them may be late or never come:
// each part is built once what it shows is there, so a missing answer holds
// back only its own parts.
void GameBattleHeadInfo::fillIn(const GamePlayerSlot& slot) {
    Vec2 portrait;
    if (!portraitPlace(portrait)) return;
    if (!seated) {
        // Decided once, for the first player of the seat, as every part is.
        seated = true;
        isSelf = slot.accountId == MyUser::getAccountId();
    }
    std::vector<cocos2d::Node*> arrived;
    // If the avatar cannot be created the pointer stays null, and the next tick tries again.
    if (!avatar && !slot.avatar.empty() && buildAvatar(slot, portrait)) arrived.push_back(avatar);
    Vec2 name;
    if (!nameLabel && !slot.nickname.empty() && namePlace(name)) {
        buildName(slot, portrait, name);
        arrived.insert(arrived.end(), {vipIcon, nameLabel});
    }
    // The faith badge takes the nickname's starting point, so it has to wait for the nickname;
    // both can still be built in the same tick.
    if (nameLabel && !faithImage && slot.faithLevel > 0) {
        buildFaith(slot);
        arrived.push_back(faithImage);
    }
    Vec2 score;
    // Zero is a real score and is shown; a negative one counts as not yet known.
    if (!scoreLabel && slot.battleScore >= 0 && scorePlace(score)) {
        buildScore(slot, score);
        arrived.insert(arrived.end(), {scoreIcon, scoreLabel});
    }
    if (!starsBox && slot.hasBattleInfo()) {
        buildStars(slot);
        arrived.push_back(starsBox);
    }
    if (arrived.empty()) return;
    // New nodes are visible by default. Without this refresh an opponent's parts would show in
    // phases 0 and 1, where they have to stay hidden.
    if (state != 2) {
        refresh();
        return;
    }
    // Mid fly-in a late text joins the fade instead of starting the flight
    // again; a late avatar lands at once.
    for (cocos2d::Node* part : arrived) {
        if (part == avatar) {
            placeAvatarAtRest();
            hide(defaultHeader);
        } else if (part == starsBox) {
            // The stars appear only with the complete look after landing.
            hide(part);
        } else {
            fadeIn(part);
        }
    }
}

bool GameBattleHeadInfo::buildAvatar(const GamePlayerSlot& slot, const Vec2& portrait) {
    avatar = GameUserHeaderImage::create(slot);
    if (!avatar) return false;
    avatar->setTouchEnabled(false);
    avatar->setFocusEnabled(false);
    avatar->setAnchorPoint(Vec2(0.5f, 0.5f));
    avatar->setPosition(portrait);
    addChild(avatar);
    return true;
}

// The texts grow away from the portrait. With the portrait at x 400 and the name at 300, the right
// edge is anchored at 300; a badge 40 wide plus the gap of 10 then moves the nickname's start to
// 250. A name at or right of the portrait mirrors this.
void GameBattleHeadInfo::buildName(const GamePlayerSlot& slot, const Vec2& portrait, const Vec2& name) {
    const char* badge = slot.svipLevel > 0 ? "svip_icon.png" : slot.vipLevel > 0 ? "vip_icon.png" : nullptr;
    textsLeftward = name.x < portrait.x;
    const float ax = textsLeftward ? 1.0f : 0.0f;
    float dx = 0;
    if (badge) {
        vipIcon = cocos2d::Sprite::createWithSpriteFrameName(badge);
        // A missing frame leaves the nickname at the name place itself, and in white.
        if (vipIcon) {
            vipIcon->setAnchorPoint(Vec2(ax, 0.5f));
            vipIcon->setPosition(name);
            addChild(vipIcon);
            const float width = vipIcon->getContentSize().width + kBadgeGap;
            dx = textsLeftward ? -width : width;
        }
    }
    // Drops the fraction so the text starts on a whole coordinate: 250.5 becomes 250.
    nameStartX = static_cast<float>(static_cast<int>(name.x + dx));
    nameLabel = cocos2d::Label::createWithSystemFont(slot.nickname, "", 32);
    nameLabel->setAnchorPoint(Vec2(ax, 0.5f));
    nameLabel->setPosition(Vec2(nameStartX, name.y));
    nameLabel->setColor(vipIcon ? battle::kMemberColour : cocos2d::Color3B::WHITE);
    addChild(nameLabel);
    // Kept for placeFaithBadge, which may run long after this call, when the badge's picture
    // arrives.
    portraitX = portrait.x;
}

void GameBattleHeadInfo::buildFaith(const GamePlayerSlot& slot) {
    faithImage = AnyImageView::create(false);
    faithImage->setAnchorPoint(Vec2(textsLeftward ? 1.0f : 0.0f, 0.5f));
    faithImage->setPosition(Vec2(nameStartX, nameLabel->getPositionY()));
    faithLevelLabel = cocos2d::LabelAtlas::create(Utils::format("%d", slot.faithLevel),
                                                  "image/userfaithlevelnumber.png", 12, 16, '0');
    if (faithLevelLabel) {
        faithLevelLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        faithLevelLabel->setPosition(Vec2(16, 16));
        // Hidden until the badge has a size, because its centre is not known before then.
        faithLevelLabel->setVisible(false);
        faithImage->addChild(faithLevelLabel);
    }
    addChild(faithImage);
    const ptc::faith_icon_entity known = FaithIconTable::lookup(slot.faithIcon);
    // A size known from the table settles the layout at once; otherwise the nickname moves only
    // when the picture arrives.
    if (known.width() > 0) {
        // Must precede setContentSize, or the widget would keep following its texture's size
        // instead of the one given.
        faithImage->ignoreContentAdaptWithSize(false);
        faithImage->setContentSize(Size(static_cast<float>(known.width()), static_cast<float>(known.height())));
        placeFaithBadge(faithImage->getContentSize());
    } else {
        faithImage->setOnTextureChanged([this] {
            if (faithImage && faithImage->getContentSize().width > 0) placeFaithBadge(faithImage->getContentSize());
        });
    }
    // Loading comes last, so a picture that is ready immediately still finds the callback set.
    faithImage->loadImage(slot.faithIcon, nullptr, true);
}

void GameBattleHeadInfo::placeFaithBadge(const Size& badge) {
    if (faithLevelLabel) {
        faithLevelLabel->setPosition(Vec2(badge.width / 2, badge.height / 2));
        faithLevelLabel->setVisible(true);
    }
    // Measured from nameStartX, not from the label's present position, so repeated calls do not
    // add up. A badge 32 wide shifts by 40: a start of 450 becomes 490, and a leftward start of
    // 250 becomes 210.
    const float shift = badge.width + kFaithGap;
    nameLabel->setPositionX(nameStartX >= portraitX ? nameStartX + shift : nameStartX - shift);
}

void GameBattleHeadInfo::buildScore(const GamePlayerSlot& slot, const Vec2& score) {
    Vec2 portrait;
    portraitPlace(portrait);
    // The side is worked out from the score's own place, independently of the nickname's.
    const bool leftward = score.x < portrait.x;
    const float anchorX = leftward ? 1.0f : 0.0f;
    float ds = 0;
    scoreIcon = cocos2d::Sprite::createWithSpriteFrameName("score_icon.png");
    if (scoreIcon) {
        scoreIcon->setAnchorPoint(Vec2(anchorX, 0.5f));
        scoreIcon->setPosition(score);
        addChild(scoreIcon);
        const float width = scoreIcon->getContentSize().width + kBadgeGap;
        ds = leftward ? -width : width;
    }
    scoreLabel = cocos2d::Label::createWithSystemFont(Utils::format("%d", slot.battleScore), "", 32);
    scoreLabel->setAnchorPoint(Vec2(anchorX, 0.5f));
    scoreLabel->setPosition(Vec2(static_cast<float>(static_cast<int>(score.x + ds)), score.y));
    addChild(scoreLabel);
}

void GameBattleHeadInfo::buildStars(const GamePlayerSlot& slot) {
    starsBox = cocos2d::ui::Layout::create();
    // The box is only an origin for its children, which lie outside its bounds and still draw
    // because a Layout does not clip by default.
    starsBox->setContentSize(Size(1, 1));
    starsBox->setPosition(position == 0 ? Vec2(110, 975) : Vec2(1810, 975));
    if (slot.usesToken > 0) {
        if (auto* token = cocos2d::Sprite::createWithSpriteFrameName("ninja_token_icon.png")) {
            token->setPosition(Vec2(1, 25));
            starsBox->addChild(token);
        }
    }
    // A level of zero adds no star, yet the box is still created, which keeps fillIn from building
    // it again.
    for (int star = 0; star < slot.leadStarLevel; ++star) {
        if (auto* sprite = cocos2d::Sprite::createWithSpriteFrameName("ninja_star_icon.png")) {
            sprite->setPosition(Vec2(1, -23 - kStarStep * static_cast<float>(star)));
            starsBox->addChild(sprite);
        }
    }
    addChild(starsBox);
}

void GameBattleHeadInfo::setState(int phase) {
    // A repeated phase must not reach refresh, which in phase 2 would start the flight over.
    if (phase == state) return;
    state = phase;
    refresh();
}

void GameBattleHeadInfo::hideOwnParts() {
    // The faith level is not listed because it is a child of faithImage and disappears with it.
    for (cocos2d::Node* part : std::initializer_list<cocos2d::Node*>{avatar, vipIcon, nameLabel, scoreIcon,
                                                                     scoreLabel, starsBox, faithImage}) {
        hide(part);
    }
}

void GameBattleHeadInfo::showOwnParts(bool withStars) {
    showPortrait();
    placeAvatarAtRest();
    for (cocos2d::Node* part :
         std::initializer_list<cocos2d::Node*>{vipIcon, faithImage, nameLabel, scoreIcon, scoreLabel}) {
        showFixed(part);
    }
    if (withStars) {
        showFixed(starsBox);
    } else {
        hide(starsBox);
    }
}

// The placeholder stands in for an avatar that has not come yet.
void GameBattleHeadInfo::showPortrait() {
    if (!avatar) {
        showFixed(defaultHeader);
    } else if (defaultHeader) {
        defaultHeader->stopAllActions();
        defaultHeader->setVisible(false);
    }
}

void GameBattleHeadInfo::placeAvatarAtRest() {
    if (!avatar) return;
    Vec2 portrait;
    portraitPlace(portrait);
    // A flight still running would go on moving and scaling the avatar after the lines below.
    avatar->stopAllActions();
    avatar->setAnchorPoint(Vec2(0.5f, 0.5f));
    avatar->setPosition(portrait);
    avatar->setVisible(true);
    avatar->setScale(1.0f);
}

// Can be repeated freely except in phase 2, where each call restarts the flight; fillIn avoids it
// there for that reason. While the seat is empty the phase is only remembered, and takes effect
// once present is set.
void GameBattleHeadInfo::refresh() {
    Vec2 portrait;
    if (!portraitPlace(portrait)) return;
    if (!present) {
        if (defaultHeader) {
            defaultHeader->setVisible(true);
            // Refreshes can repeat while the seat is empty, and a second blink would fight the
            // first over the opacity.
            if (defaultHeader->getNumberOfRunningActions() == 0) {
                defaultHeader->runAction(cocos2d::RepeatForever::create(cocos2d::Sequence::createWithTwoActions(
                    cocos2d::FadeIn::create(kBlinkSeconds), cocos2d::FadeOut::create(kBlinkSeconds))));
            }
        }
        hideOwnParts();
        return;
    }
    switch (state) {
        case 0:
        case 1:
            // Before the flight only the user's own player is revealed; an opponent stays behind
            // the placeholder even when his parts are built.
            if (isSelf) {
                showOwnParts(false);
            } else {
                showFixed(defaultHeader);
                hideOwnParts();
            }
            break;
        case 2:
            flyIn();
            break;
        case 3:
            showOwnParts(false);
            break;
        case 4:
        case 5:
            showOwnParts(true);
            break;
        default:
            break;
    }
}

void GameBattleHeadInfo::flyIn() {
    // The opponent's placeholder stays under his flight until he lands.
    if (isSelf && avatar) {
        showPortrait();
    } else {
        showFixed(defaultHeader);
    }
    if (avatar) {
        Vec2 portrait;
        portraitPlace(portrait);
        avatar->stopAllActions();
        avatar->setVisible(true);
        Vec2 name;
        // The name's side picks the starting point. Without a name place the avatar keeps its
        // position and only the scale is animated.
        if (namePlace(name)) avatar->setPosition(Vec2(name.x < portrait.x ? kFlyInLeftX : kFlyInRightX, kFlyInY));
        const float width = avatar->getContentSize().width;
        // Starts the avatar 180 wide whatever its size: a width of 120 gives scale 1.5, which
        // shrinks to 1 on landing. A width of zero would divide by zero.
        if (width > 0) avatar->setScale(180.0f / width);
        avatar->runAction(cocos2d::Spawn::createWithTwoActions(cocos2d::MoveTo::create(kFlyInSeconds, portrait),
                                                               cocos2d::ScaleTo::create(kFlyInSeconds, 1.0f)));
    }
    // The landing is the panel's, not the avatar's: a panel whose avatar
    // has not come yet still goes on to the complete look.
    scheduleOnce(
        [this](float) {
            setState(4);
            refresh();
        },
        kFlyInSeconds, kLandingKey);
    for (cocos2d::Node* part :
         std::initializer_list<cocos2d::Node*>{vipIcon, faithImage, nameLabel, scoreIcon, scoreLabel}) {
        fadeIn(part);
    }
    hide(starsBox);
}
