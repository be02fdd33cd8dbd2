/*
 * Builds a two-column content: the queue or arena match on the left, the watched game on the
 * right. init() lets the base set up its smaller layout, then enlarges it and covers the
 * background with its own. The state of the running-games record decides which left column
 * appears, if any, while the right one is added in either case. A click dispatches the choice
 * first and the dismiss event second.
 */
#include "start/MoveObserveGameAndQueueLayout.h"

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "start/DialogMoveGame.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

namespace {

// The caller has to add the image to a parent; null means that it could not be made and the
// content goes without it.
cocos2d::ui::ImageView* sheetImage(const std::string& frame, const cocos2d::Size& size, const cocos2d::Vec2& position) {
    auto* image = cocos2d::ui::ImageView::create(frame, cocos2d::ui::Widget::TextureResType::PLIST);
    if (!image) return nullptr;
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint({0, 0});
    image->setPosition(position);
    return image;
}

}  // namespace

MoveObserveGameAndQueueLayout* MoveObserveGameAndQueueLayout::create(const Tarnix::GlsRunningGames& games,
                                                                     const std::string& name) {
    return createNode<MoveObserveGameAndQueueLayout>(games, name);
}

cocos2d::Node* MoveObserveGameAndQueueLayout::addPictureButton(const std::string& normal, const std::string& pressed,
                                                               const cocos2d::Vec2& position,
                                                               std::function<void()> onClick) {
    auto* button = cocos2d::ui::Button::create(normal, pressed, "", cocos2d::ui::Widget::TextureResType::LOCAL);
    if (!button) return nullptr;
    button->setPosition(position);
    // The listener keeps its own copy of the callback and calls it unchecked, so `onClick` must
    // hold a function.
    button->addClickEventListener([onClick](cocos2d::Ref*) { onClick(); });
    addChild(button);
    return button;
}

bool MoveObserveGameAndQueueLayout::init() {
    if (!initContent()) return false;
    // Replaces the 856 x 500 set by initContent(). The inherited contentWidth and contentHeight
    // keep their old values, so the sizes here come from kWidth and kHeight.
    setContentSize(cocos2d::Size(kWidth, kHeight));
    // Added after the base's background at the same z-order, so it is drawn over the smaller one.
    if (auto* background = sheetImage("dialog_content_background.png", cocos2d::Size(kWidth, kHeight), {0, 0})) {
        addChild(background);
    }
    if (auto* titleBar = sheetImage("dialog_title_background.png", cocos2d::Size(kWidth, 77), {0, 682})) {
        addChild(titleBar);
    }
    // The label is anchored at its middle, so 720.5 is the bar's vertical centre: 682 + 77 / 2.
    addLabel(Utils::getString("gls_move_game_and_queue_title"), 36, {550, 720.5f});

    const Tarnix::GlsQueueState& queue = runningGames.queue;
    // Queueing is tested first, so an account that both queues and waits for a match sees only the
    // queue.
    if (GLS::isQueueing(&runningGames)) {
        // otherQueues counts only when queues is empty. front() needs an entry, so this relies on
        // isQueueing() being true only if one of the two lists has one.
        const Tarnix::GlsQueueEntry& entry = queue.queues.empty() ? queue.otherQueues.front() : queue.queues.front();
        cocos2d::Node* button =
            addPictureButton("image/move_game_queue.png", "image/move_game_queue_focus.png", {310, 421}, [] {
                ui_thread::dispatch(DialogMoveGame::kGotoQueueEvent);
                ui_thread::dispatch(DialogMoveGame::kDismissEvent);
            });
        FocusManager::setFocus(dynamic_cast<cocos2d::ui::Widget*>(button));
        addLabel(gameName, 28, {310, 200});
        addLabel(Utils::formatLocalized("gls_move_game_and_queue_server", entry.name), 28,
                 {310, 150});
        addLabel(Utils::formatLocalized("gls_move_game_and_queue_position", entry.position), 28,
                 {310, 100});
    } else if (GLS::isArenaMatching(&runningGames)) {
        cocos2d::Node* button =
            addPictureButton("image/move_game_match.png", "image/move_game_match_focus.png", {310, 421}, [] {
                ui_thread::dispatch(DialogMoveGame::kGotoArenaQueueEvent);
                ui_thread::dispatch(DialogMoveGame::kDismissEvent);
            });
        FocusManager::setFocus(dynamic_cast<cocos2d::ui::Widget*>(button));
        addLabel(gameName, 28, {310, 200});
        // A single match is shown by its name; with three, the localized text receives the number
        // 3 instead.
        const std::string matchText =
            queue.matches.size() == 1
                ? queue.matches.front().name
                : Utils::formatLocalized("gls_move_game_and_arena_server", static_cast<int>(queue.matches.size()));
        addLabel(matchText, 28, {310, 150});
    }

    addPictureButton("image/move_game_obverse.png", "image/move_game_obverse_focus.png", {840, 421}, [] {
        // SVIP is checked at the click, not when the content is built, so a change while the
        // dialog is open counts.
        ui_thread::dispatch(MyUser::isSvip() ? DialogMoveGame::kContinueGameEvent : DialogMoveGame::kOpenSvipEvent);
        ui_thread::dispatch(DialogMoveGame::kDismissEvent);
    });
    addLabel(Utils::formatLocalized("gls_move_game_tips", gameName), 28, {840, 200});
    addLabel(Utils::getString("gls_move_game_tips2"), 28, {840, 150});
    return true;
}
