/*
 * Shows one prize on an inner layout, which is enlarged and shaken for the darts, while the outer
 * node is flipped by its horizontal scale; keeping them apart lets both run without overwriting
 * each other. A refresh stores the new prize and schedules flip(), which changes the looks when
 * the card is edge-on. update() finds the dart over the card through their common parent and
 * adjusts the inner layout. followsDarts() tells the scheduler when that work is done, so the two
 * methods must agree on every condition.
 */
#include "ninja/NinjaStoreDailyLuckyCard.h"
#include "base/CCScheduler.h"

#include <cmath>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "ninja/NinjaStoreDailyLuckyButton.h"
#include "ninja/NinjaStoreDailyLuckyDart.h"
#include "ninja/NinjaStoreDailyLuckyDartLayout.h"
#include "ninja/NinjaStorePrizeCards.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Size kCardSize(184, 160);
const Size kFaceSize(172, 148);
const Vec2 kMiddle(92, 80);
constexpr size_t kNameBytes = 12;

AnyImageView* face(bool withDefaultImage) {
    AnyImageView* view = AnyImageView::create(withDefaultImage);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(kFaceSize);
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->setPosition(kMiddle);
    return view;
}

// Turns a card about its vertical axis by a number of degrees.
class CardTurnBy : public cocos2d::ActionInterval {
public:
    static CardTurnBy* create(float duration, float degrees) {
        return createNodeWith<CardTurnBy>([&](CardTurnBy* action) {
            action->delta = degrees;
            return action->initWithDuration(duration);
        });
    }
    CardTurnBy* clone() const override { return create(getDuration(), delta); }
    void startWithTarget(cocos2d::Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read when the action starts, not when it is created: the second half of flip() has to
        // begin at the 270 set just before it. The cast is unchecked, so this action may run on a
        // NinjaStoreDailyLuckyCard only.
        start = static_cast<NinjaStoreDailyLuckyCard*>(target)->getTurn();
    }
    void update(float t) override {
        if (auto* card = static_cast<NinjaStoreDailyLuckyCard*>(getTarget())) card->setTurn(start + delta * t);
    }

private:
    float start = 0;
    float delta = 0;
};

}  // namespace

NinjaStoreDailyLuckyCard* NinjaStoreDailyLuckyCard::create(const ptc::turntable_prize_entity& prize, int index) {
    return createNode<NinjaStoreDailyLuckyCard>(prize, index);
}

// The limit counts bytes of UTF-8, not characters. Five characters of three bytes each are 15
// bytes and are cut to four. With one ASCII letter in front, byte 12 falls inside the fourth of
// them, so the cut moves back to byte 10 and keeps the letter and three characters.
std::string NinjaStoreDailyLuckyCard::shortName(const std::string& text) {
    if (text.size() <= kNameBytes) return text;
    size_t end = kNameBytes;
    // Back off to the start of the character the cut would split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

bool NinjaStoreDailyLuckyCard::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(kCardSize);
    cocos2d::ui::Layout* inner = cocos2d::ui::Layout::create();
    inner->ignoreContentAdaptWithSize(false);
    inner->setContentSize(kCardSize);
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(kMiddle);
    addChild(inner, 0, kInner);

    background = face(true);
    inner->addChild(background);
    picture = face(false);
    // The picture may arrive long after showPrize(), so it is fitted whenever its texture changes,
    // by the type of the prize held at that moment.
    picture->setOnTextureChanged([this] { ninja_store::fitSmallPicture(picture, prize.type()); });
    inner->addChild(picture);
    auto* bar = cocos2d::ui::ImageView::create("game_menu_background.png", TextureResType::PLIST);
    bar->setScale9Enabled(true);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(Size(172, 42));
    bar->setAnchorPoint(Vec2(0.5f, 0.5f));
    bar->setPosition(Vec2(92, 27.5f));
    name = cocos2d::Label::create();
    name->setSystemFontSize(26);
    name->setPosition(Vec2(86, 22));
    bar->addChild(name);
    inner->addChild(bar);
    frame = face(false);
    inner->addChild(frame);
    showPrize();
    // The resting place that update() restores once no dart is over the card.
    homePosition = inner->getPosition();

    auto* listener = cocos2d::EventListenerCustom::create(daily_lucky::kRefreshEnd, [this](cocos2d::EventCustom* e) {
        const auto* response = static_cast<const ptc::NinjaStoreRefresh::response*>(e->getUserData());
        if (!response) return;
        const std::vector<ptc::prize_entity>& prizes = response->data().prize();
        // A shorter board leaves this card an empty prize.
        prize = index < static_cast<int>(prizes.size()) ? prizes[static_cast<size_t>(index)] : ptc::prize_entity();
        // The cards flip one after another round the ring: card 0 starts first, card 15 follows
        // 1.5 s later and is done after about 2.5 s. Until its flip is half through, a card still
        // shows the old looks although prize is already the new one.
        scheduleOnce([this](float) { flip(); }, 0.1f * static_cast<float>(index),
                     "NINJASTORE_DAILYLUCK_REFRESH_" + std::to_string(index));
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    scheduleUpdate();
    // The darts move by actions, which keep the loop awake; a card whose
    // looks already follow where they stand has nothing to do.
    getScheduler()->setUpdateIdleTest(this, [this] { return followsDarts(); });
    return true;
}

void NinjaStoreDailyLuckyCard::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
    getScheduler()->setUpdateIdleTest(this, [this] { return followsDarts(); });
    // Brings the card back face-on, whatever angle a flip had reached when it left the stage.
    setTurn(0);
}

// Draws the turn as a width: 0 degrees gives scale 1, 60 gives 0.5, 90 gives about 0 and 180 gives
// -1, a mirrored card. The angle is kept as well because the scale cannot tell 90 from 270.
void NinjaStoreDailyLuckyCard::setTurn(float degrees) {
    turn = degrees;
    setScaleX(std::cos(CC_DEGREES_TO_RADIANS(degrees)));
}

void NinjaStoreDailyLuckyCard::showPrize() {
    cocos2d::Node* inner = getInner();
    // Old badges go before new ones are added. The sweep ends at the first tag it does not find,
    // so badge tags have to run on from kFirstBadge without a gap.
    for (int tag = kFirstBadge; cocos2d::Node* badge = inner->getChildByTag(tag); ++tag) badge->removeFromParent();
    const std::string texture =
        ninja_store::prizeBackground(prize.type(), prize.star(), prize.chip(), ninja_store::CardSize::Small172);
    // Only the empty background comes from a sprite sheet; the others are loaded as separate
    // files.
    background->loadTexture(texture, texture == "general_empty.png" ? TextureResType::PLIST : TextureResType::LOCAL);
    static_cast<AnyImageView*>(picture)->loadImage(prize.pic(), nullptr, true);
    auto badge = [inner](const char* file, const Vec2& at, int tag) {
        if (cocos2d::Sprite* sprite = cocos2d::Sprite::create(file)) {
            sprite->setPosition(at);
            inner->addChild(sprite, 0, tag);
        }
    };
    if (prize.type() == 1) {
        // Stars stand 30 apart from the left: three of them are at x 30, 60 and 90.
        for (int k = 0; k < prize.star(); ++k) {
            badge("image/ninja_store_star.png", Vec2(30.0f + 30.0f * static_cast<float>(k), 130), kFirstBadge + k);
        }
    } else if (prize.type() == 2) {
        badge("image/ninja_store_yifu.png", Vec2(40, 120), kFirstBadge);
    }
    name->getParent()->setVisible(true);
    name->setString(shortName(prize.name()));
    frame->setVisible(true);
    static_cast<AnyImageView*>(frame)->loadImage(prize.frame(), nullptr, true);
}

std::string NinjaStoreDailyLuckyCard::getShownName() const { return name->getString(); }

// Turns from 0 to 90, changes the looks, jumps to 270 and turns on to 360. The jump does not show
// because the card has no width at either angle, while turning on from 90 to 180 would end with a
// mirrored card. The next flip starts at 360 and reaches 450, which is edge-on again.
void NinjaStoreDailyLuckyCard::flip() {
    stopAllActions();
    runAction(cocos2d::Sequence::create(CardTurnBy::create(0.5f, 90), cocos2d::CallFunc::create([this] {
                                            showPrize();
                                            setTurn(270);
                                        }),
                                        CardTurnBy::create(0.5f, 90), nullptr));
}

// Returns null while the card has no parent or the parent has no dart layer. The first dart inside
// the card's box decides: if its picture is hidden, no dart counts as being over the card.
NinjaStoreDailyLuckyDart* NinjaStoreDailyLuckyCard::shownDartOver() const {
    const cocos2d::Node* parent = getParent();
    auto* darts = parent ? static_cast<const NinjaStoreDailyLuckyDartLayout*>(
                               parent->getChildByTag(NinjaStoreDailyLuckyDartLayout::kTag))
                         : nullptr;
    if (!darts) return nullptr;
    // The box follows the horizontal scale, so it narrows during a flip and a dart may drop out of
    // it for a while.
    const cocos2d::Rect box = getBoundingBox();
    for (int i = 0; NinjaStoreDailyLuckyDart* dart = darts->getDart(i); ++i) {
        if (!box.containsPoint(dart->getPosition())) continue;
        cocos2d::Node* dartPicture = dart->getChildByTag(NinjaStoreDailyLuckyDart::kPicture);
        return dartPicture && dartPicture->isVisible() ? dart : nullptr;
    }
    return nullptr;
}

// True when update() would change nothing. Under a moving dart the enlarged scale is enough; under
// a stopped one the shake must be running as well, so a stopped dart with no action yet gives
// false and update() gets to start it. With no dart, the inner layout must be at rest, at home and
// unrotated. An effect added to update() needs its condition here, or the idle test may keep it
// from running.
bool NinjaStoreDailyLuckyCard::followsDarts() const {
    cocos2d::Node* inner = getInner();
    const bool still = inner->getNumberOfRunningActions() == 0;
    if (NinjaStoreDailyLuckyDart* over = shownDartOver()) {
        const bool stopped = over->getUserData() == NinjaStoreDailyLuckyDartLayout::stoppedMark();
        return inner->getScale() == kDartOverScale && !(stopped && still);
    }
    return still && inner->getScale() == 1.0f && inner->getPosition() == homePosition && inner->getRotation() == 0;
}

void NinjaStoreDailyLuckyCard::update(float) {
    cocos2d::Node* inner = getInner();
    if (NinjaStoreDailyLuckyDart* over = shownDartOver()) {
        inner->setScale(kDartOverScale);
        // Starts the shake once: on later frames the running action makes this test fail. A dart
        // that is still moving only enlarges the card.
        if (over->getUserData() == NinjaStoreDailyLuckyDartLayout::stoppedMark() &&
            inner->getNumberOfRunningActions() == 0) {
            inner->stopAllActions();
            // Taken before the shake begins, so that the position restored below is the one at
            // rest.
            homePosition = inner->getPosition();
            inner->runAction(cocos2d::RepeatForever::create(NinjaStoreDailyLuckyDartShake::create(5, 5)));
        }
        return;
    }
    inner->setScale(1.0f);
    // The shake repeats forever, so without this it would go on moving the card after the reset
    // below.
    inner->stopAllActions();
    inner->setPosition(homePosition);
    inner->setRotation(0);
}
