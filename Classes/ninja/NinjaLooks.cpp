/*
 * Builds the pieces the ninja dialogs have in common and holds the switch that makes those dialogs
 * behave differently while the first-enter guide runs. The builders return widgets that have no
 * parent yet, and scrollSheet and teamSheet assemble their panels from the smaller ones.
 * guideGateOpen reads the user's preferences afresh at each call; applyGuideGate and
 * passStepOnConfirm ask it once, while a dialog is being set up, so a later change of the
 * preferences leaves that dialog as it is. requestSelectNinjas only passes the answer on and keeps
 * nothing.
 */
#include "ninja/NinjaLooks.h"

#include "2d/CCLabel.h"
#include "api/social/CommonKeys.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/FirestEnterSelectNinjaDialog.h"
#include "ui/AnyImageView.h"
#include "ui/Dialog.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace ninja_looks {

// Level 3 gives "image/ninja_background_level_3.png"; 0, 6 or a negative level gives the fallback
// picture, so no name is ever made for a level outside the set.
std::string levelBackground(int starLevel) {
    if (starLevel < 1 || starLevel > 5) return "image/ninja_no_person.png";
    return "image/ninja_background_level_" + std::to_string(starLevel) + ".png";
}

std::string levelBackground200(int starLevel) {
    if (starLevel < 1 || starLevel > 5) return "image/ninja_background_default_200.png";
    return "image/ninja_background_level_" + std::to_string(starLevel) + "_200.png";
}

// Overlaps with isSkinBuyable on purpose of the data: a skin that is neither default nor permanent
// but has valid_time 5 is both owned and for sale. One test can't stand in for the negation of the
// other.
bool isSkinOwned(const ptc::ninja_skin_entity& skin) {
    return skin.default_() == 1 || skin.permanent() == 1 || skin.valid_time() > 0;
}

bool isSkinBuyable(const ptc::ninja_skin_entity& skin) { return skin.default_() != 1 && skin.permanent() != 1; }

cocos2d::ui::Button* button(const std::string& titleKey, Disabled disabled) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png",
                                               disabled == Disabled::Picture ? "button_disenable.png" : "",
                                               cocos2d::ui::Widget::TextureResType::PLIST);
    // The frames are drawn nine-sliced at the size of the ninja pages' buttons.
    button->setScale9Enabled(true);
    // Turns off sizing by the texture, so that the content size set next decides how large the
    // button is.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kButtonSize);
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

// The anchor is moved to the lower left corner, so `place` can be read straight from a layout; a
// widget's default anchor is its middle.
cocos2d::ui::ImageView* frame(const char* name, const cocos2d::Size& size, const cocos2d::Vec2& place) {
    auto* image = cocos2d::ui::ImageView::create(name, cocos2d::ui::Widget::TextureResType::PLIST);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(cocos2d::Vec2::ZERO);
    image->setPosition(place);
    return image;
}

cocos2d::Label* centredLabel(const std::string& text, float size, const cocos2d::Vec2& centre) {
    cocos2d::Label* line = cocos2d::Label::create();
    line->setSystemFontSize(size);
    line->setString(text);
    line->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    line->setPosition(centre);
    return line;
}

// The children are added from back to front: panel, title bar, then the texts and the picture over
// them.
cocos2d::ui::Layout* scrollSheet(const char* titleKey, const std::string& pictureUrl, const std::string& description) {
    const cocos2d::Size size(1150, 785);
    cocos2d::ui::Layout* content = cocos2d::ui::Layout::create();
    content->setContentSize(size);
    content->addChild(frame("dialog_content_background.png", size, cocos2d::Vec2::ZERO));
    content->addChild(frame("dialog_title_background.png", cocos2d::Size(1150, 77), cocos2d::Vec2(0, 682)));
    // The middle of the title bar: 1150 / 2 = 575 across and 682 + 77 / 2 = 720.5 up.
    content->addChild(centredLabel(Utils::getString(titleKey), 36, cocos2d::Vec2(575, 720.5f)));

    AnyImageView* picture = AnyImageView::create();
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(cocos2d::Size(270, 360));
    picture->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    picture->setPosition(cocos2d::Vec2(320, 410));
    picture->loadImage(pictureUrl, nullptr, true);
    content->addChild(picture);

    cocos2d::ui::Text* text = cocos2d::ui::Text::create(description, "", 36);
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(cocos2d::Size(465, 360));
    text->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    text->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    // Text keeps its default middle anchor, so this is its centre. It shares the height 410 with
    // the picture, and both are 360 high, so they span 230 to 590, below the title bar at 682.
    text->setPosition(cocos2d::Vec2(765, 410));
    content->addChild(text);
    return content;
}

namespace {

// Gamepad B.
constexpr int kBackKey = 1005;

void press(cocos2d::ui::Widget* widget) {
    // Copied: pressing 下一步 may close the dialog that holds the widget.
    if (cocos2d::ui::Widget::ccWidgetClickCallback click = widget->getClickEventListener()) click(widget);
}

}  // namespace

// Both preferences must agree: once a team has been seen the gate is shut, even if the first-enter
// one is still set.
bool guideGateOpen() {
    UserProfile* profile = UserProfile::getInstance();
    return profile->getCustomIsFirestEnterSelectNinjaDialog() && !profile->getCustomIsSelectedNinaj();
}

void applyGuideGate(Dialog* dialog, Lock lock) {
    if (lock == Lock::WhileGuideRuns && guideGateOpen()) {
        // The dialog's own ways out are switched off here because the listeners below take over
        // Escape and B. Left on, back could close the dialog without sendLeave telling the guide.
        dialog->setDismissOnBack(false);
        dialog->setDismissOnTouchOutside(false);
        dialog->setShadeType(Dialog::kShadeNone);
        // Escape and B leave the guide, and with it the choice it led to.
        const auto leave = [dialog] {
            FirestEnterSelectNinjaDialog::sendLeave();
            dismissLater(dialog);
        };
        auto* keys = cocos2d::EventListenerKeyboard::create();
        keys->onKeyReleased = [leave](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event*) {
            if (key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) leave();
        };
        dialog->setKeyboardListener(keys);
        auto* pad = cocos2d::EventListenerController::create();
        pad->onKeyUp = [leave](cocos2d::Controller*, int key, cocos2d::Event*) {
            if (key == kBackKey) leave();
        };
        dialog->setControllerListener(pad);
        return;
    }
    dialog->setShadeType(Dialog::kShadePicture);
    dialog->setBackKeys({kBackKey});
    dialog->setDismissOnTouchOutside(true);
}

// Does nothing when either widget is missing or the guide isn't running, so a dialog may call it
// for each choice without asking first. Outside the guide the confirm key keeps its normal effect.
void passStepOnConfirm(cocos2d::ui::Widget* choice, cocos2d::ui::Widget* next) {
    if (!choice || !next || !guideGateOpen()) return;
    // Stopped: the focus manager would press the choice once more. Both
    // widgets stand in one dialog and go with it, and the listeners with
    // the choice.
    const auto pass = [choice, next](cocos2d::Event* event) {
        event->stopPropagation();
        // The choice goes first, so that the click handler of `next` already finds it taken.
        press(choice);
        press(next);
    };
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [pass](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        if (FocusManager::isPressKey(static_cast<int>(key))) pass(event);
    };
    // Registered through the focus manager for this one widget, not for the whole dialog, so each
    // choice passes its own pair.
    FocusManager::getInstance()->addListener(choice, keys);
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [pass](cocos2d::Controller*, int key, cocos2d::Event* event) {
        if (FocusManager::isPressButton(key)) pass(event);
    };
    FocusManager::getInstance()->addListener(choice, pad);
}

cocos2d::ui::Layout* teamSheet(const std::string& title) {
    const cocos2d::Size size(1149, 786);
    cocos2d::ui::Layout* content = cocos2d::ui::Layout::create();
    content->setContentSize(size);
    cocos2d::ui::ImageView* background = frame("dialog_content_background.png", size, cocos2d::Vec2::ZERO);
    // The tag and the name "title" further down are how a dialog finds these two children again,
    // so they have to stay unique among the sheet's children.
    background->setTag(0);
    content->addChild(background);
    content->addChild(frame("dialog_title_background.png", cocos2d::Size(1149, 77), cocos2d::Vec2(0, 683)));
    cocos2d::ui::Text* heading = cocos2d::ui::Text::create(title, "", 36);
    // The heading has the very size and place of the title bar and centres its text inside, so a
    // title of another length needs no new position.
    heading->ignoreContentAdaptWithSize(false);
    heading->setContentSize(cocos2d::Size(1149, 77));
    heading->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    heading->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    heading->setAnchorPoint(cocos2d::Vec2::ZERO);
    heading->setPosition(cocos2d::Vec2(0, 683));
    heading->setName("title");
    content->addChild(heading);
    return content;
}

void requestSelectNinjas(cocos2d::Node* owner,
                         std::function<void(int code, ptc::getSelectNinjaList::response* response)> done) {
    namespace Call = ptc::getSelectNinjaList;
    // `done` also runs for a failed request. Callers therefore test the code, the response pointer
    // and ret() before they read the lists.
    requestWithWaiting(
        ptc::withCommonKeys<Call::request>(Call::kModule, Call::kAction),
        [done](int code, const std::string&, Call::response* response) { done(code, response); }, kRequestErrorToast,
        owner, owner);
}

}  // namespace ninja_looks
