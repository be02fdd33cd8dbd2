/*
 * Builds one focusable entry and keeps the selection in the colour of its name instead of a flag.
 * A click on an unselected entry sends itself as the data of the change event; the entries each
 * compare that pointer with themselves and recolour, and the update event then carries the index.
 * Focus changes drive the highlight and, with a gamepad, a timer that ends in the same click
 * listener. A focus coming from outside is turned into a question that the selected entry answers
 * by taking it.
 */
#include "ninja/NinjaStoreCategorySeries.h"

#include <new>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

const cocos2d::Size kEntrySize(265, 75);
const Vec2 kCentre(132.5f, 37.5f);
const cocos2d::Color3B kGrey(188, 188, 188);
const char* const kRestTimer = "ninja store rest";

}  // namespace

NinjaStoreCategorySeries* NinjaStoreCategorySeries::create(const ptc::ninja_store_category_entity& category,
                                                           int index) {
    return createNode<NinjaStoreCategorySeries>(category, index);
}

bool NinjaStoreCategorySeries::init() {
    if (!Layout::init()) return false;
    setFocusEnabled(true);
    setTouchEnabled(true);
    setContentSize(kEntrySize);

    name = cocos2d::ui::Text::create(category.name(), "", 36);
    name->setTextColor(cocos2d::Color4B(kGrey));
    name->setAnchorPoint(Vec2(0.5f, 0.5f));
    name->setPosition(kCentre);
    addChild(name, 0, kNameTag);

    redDot = cocos2d::Sprite::createWithSpriteFrameName("redpoint_img.png");
    // Later code uses redDot without a check, so a missing frame has to fail init() here.
    if (!redDot) return false;
    redDot->setAnchorPoint(Vec2(1, 1));
    redDot->setPosition(Vec2(227.5f, 70));
    redDot->setVisible(category.reddot() > 0);
    addChild(redDot, 0, kRedDotTag);

    highlight = cocos2d::ui::ImageView::create("cat_select_bk.png", TextureResType::PLIST);
    highlight->setScale9Enabled(true);
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(kEntrySize);
    highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
    highlight->setPosition(kCentre);
    highlight->setVisible(false);
    addChild(highlight);

    onFocusChanged = [this](Widget* lost, Widget* gained) { onFocus(lost, gained); };
    addClickEventListener([this](cocos2d::Ref*) { onClick(); });

    // A move onto the column from outside it lands on the selected entry,
    // wherever the nearest one is.
    FocusManager::getInstance()->addFocusInterceptor(this, [](Widget* from, Widget* to) {
        // A focus without an origin, or one that moves between two entries, takes its ordinary
        // course.
        if (!from || dynamic_cast<NinjaStoreCategorySeries*>(from)) return false;
        if (!dynamic_cast<NinjaStoreCategorySeries*>(to)) return false;
        ui_thread::dispatch(kNinjaStoreFindFocused);
        return true;
    });

    auto* dispatcher = getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kNinjaStoreFindFocused,
                                             [this](cocos2d::EventCustom*) {
                                                 if (isSelected()) FocusManager::setFocus(this);
                                             }),
        this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kNinjaStoreChangeFocused,
                                             [this](cocos2d::EventCustom* event) {
                                                 const bool chosen = event->getUserData() == this;
                                                 name->setTextColor(cocos2d::Color4B(chosen ? selectedColour : kGrey));
                                             }),
        this);
    return true;
}

// Reads back the colour set by the change event, so any other recolouring of the name would change
// the selection too. A new entry is grey and therefore not selected.
bool NinjaStoreCategorySeries::isSelected() const {
    return name->getTextColor() == cocos2d::Color4B(selectedColour);
}

void NinjaStoreCategorySeries::onClick() {
    // Drops a rest still counting down. Otherwise it would click again on the entry just selected,
    // take the branch below and push the focus to the right.
    unschedule(kRestTimer);
    if (isSelected()) {
        ui_thread::dispatch(kNinjaStoreFocusToRight);
        return;
    }
    redDot->setVisible(false);
    // The answer does not matter: the dot stays hidden here, and the next
    // store answer says whether there is news again.
    UserProfile* profile = UserProfile::getInstance();
    ptc::ClearScrollReddot::request request;
    request.set_m(ptc::ClearScrollReddot::kModule);
    request.set_a(ptc::ClearScrollReddot::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_dot("scroll");
    request.send([](int, const std::string&, ptc::ClearScrollReddot::response*) {}, 10000);

    ui_thread::dispatch(kNinjaStoreChangeFocused, this);
    // Points at the member rather than at a local, so the address stays valid as long as the entry
    // does.
    ui_thread::dispatch(kNinjaStoreUpdate, &index);
}

void NinjaStoreCategorySeries::onFocus(Widget* lost, Widget* gained) {
    const bool gamepad = FocusManager::getInputMode() == 1;
    if (lost == this) {
        highlight->setVisible(false);
        // Passing over two entries for 0.3 s each selects neither, because each timer is cancelled
        // before its 0.8 s are up.
        if (gamepad) unschedule(kRestTimer);
    }
    if (gained == this) {
        highlight->setVisible(true);
        // The selected entry gets no timer, since a click on it means moving the focus to the
        // right, which resting must not do.
        if (gamepad && !isSelected()) {
            scheduleOnce(
                [this](float) {
                    if (const auto& click = getClickEventListener()) click(this);
                },
                kRestSeconds, kRestTimer);
        }
    }
}
