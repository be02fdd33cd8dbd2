// The offer answered as a player meets it without the mouse, and by a
// pointer that meant the page before: the arrows and the pad's D-pad walk
// its buttons from the lit one, and what was meant for the offer does not
// answer the question that comes in its place when the time runs out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "ConnectGSFixture.h"
#include "base/CCInputInjector.h"
#include "base/CCRefPtr.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "ui/FocusManager.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;

class ConnectGSInput : public ConnectGS {
protected:
    // The player's hand on the offer: the arrows and Return, or the pad's
    // D-pad and A.
    void sideways(bool pad, bool toTheRight) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        if (pad) {
            padStroke(toTheRight ? cocos2d::Controller::BUTTON_DPAD_RIGHT : cocos2d::Controller::BUTTON_DPAD_LEFT);
        } else {
            stroke(toTheRight ? Key::KEY_RIGHT_ARROW : Key::KEY_LEFT_ARROW);
        }
    }
    void confirm(bool pad) {
        for (DialogConnectGS* dialog : shown<DialogConnectGS>()) settled(dialog);
        if (pad) {
            padStroke(cocos2d::Controller::BUTTON_A);
        } else {
            stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
        }
        pump.frames(2);
    }
    // Frame by frame until the time has run out and the question stands.
    void runOut(DialogConnectGS* dialog) {
        for (int frame = 0; frame < 60 * 30 && dialog->getPage() != DialogConnectGS::kRejoinPage; ++frame) {
            pump.frames(1);
        }
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
    }
    static cocos2d::Vec2 centreOf(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }
    // The player queues and the lobby assigns him the front, the clock
    // standing still from the assignment until its offer stands: it has
    // stood no time yet when this returns.
    DialogConnectGS* offeredJustNow() {
        if (!queuedAndAssigned()) return nullptr;
        pump.settleUntil([&] { return !shown<DialogConnectGS>().empty() && waitingDialog() == nullptr; });
        return shown<DialogConnectGS>().empty() ? nullptr : shown<DialogConnectGS>().front();
    }
    // A key or pad button going down or up, handled in a frame of no time.
    static void hand(bool pad, cocos2d::EventKeyboard::KeyCode key, int padKey, bool down) {
        if (pad) {
            cocos2d::Controller::triggerButtonEvent(kPad, kPadId, padKey, down, kPad);
        } else if (down) {
            cocos2d::InputInjector::getInstance()->keyPressed(key);
        } else {
            cocos2d::InputInjector::getInstance()->keyReleased(key);
        }
    }
};

// The offer comes up by itself while the player's hand is on the keys or
// the pad: what he begins in its first half second, the arrows included,
// is not his answer to it. A Right 0.2 s after it appears lights nothing
// (开始游戏 stays lit, 放弃 dark), held past the half second too, and a
// Return struck with it presses nothing: the queue stands. A Return 0.6 s
// after that Right is his own and presses what stood lit all along, never
// 放弃. The clock is the pump's.
TEST_F(ConnectGSInput, AnArrowOrPressBegunInTheOffersFirstHalfSecondLightsAndPressesNothing) {
    // A start the Return makes runs to the game, which then ends.
    zerva_test::GameServer game;
    ASSERT_NO_FATAL_FAILURE(serveStartsFrom(game));
    connectPad();
    using Key = cocos2d::EventKeyboard::KeyCode;
    struct Case {
        const char* name;
        double rightDown, rightUp;  // seconds after the offer appears
        double returnAt;            // struck then; none below 0
        bool started;               // the Return started the game
    };
    const Case cases[] = {
        {"Right at 0.2 s, Return at 0.4 s", 0.2, 0.2, 0.4, false},
        {"Right held from 0.2 s to 0.7 s", 0.2, 0.7, -1, false},
        {"Right at 0.2 s, Return 0.6 s later", 0.2, 0.2, 0.8, true},
    };
    const auto givenUp = [&] {
        size_t count = 0;
        for (const lobbytest::RequestLogEntry& told : server.requests("TellResult")) count += told.args["result"] == 1;
        return count;
    };
    size_t started = 0;
    for (const bool pad : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pad ? "pad: " : "keys: ") + c.name);
            DialogConnectGS* dialog = offeredJustNow();
            ASSERT_NE(dialog, nullptr);
            // Held: a press that answers it closes it.
            const cocos2d::RefPtr<DialogConnectGS> held(dialog);
            ASSERT_EQ(messageOf(dialog).rfind("服务器已为您准备就绪", 0), 0u) << messageOf(dialog);
            cocos2d::ui::Button* start = dialog->getButton(0);
            cocos2d::ui::Button* giveUp = dialog->getButton(1);
            ASSERT_EQ(FocusManager::getFocusedWidget(), start);
            const double shownAt = pump.now();
            const auto at = [&](double seconds) {
                if (pump.now() - shownAt < seconds) pump.advance(seconds - (pump.now() - shownAt));
            };
            const auto right = [&](bool down) {
                hand(pad, Key::KEY_RIGHT_ARROW, cocos2d::Controller::BUTTON_DPAD_RIGHT, down);
                pump.step(0);
            };
            at(c.rightDown);
            right(true);
            at(c.rightUp);
            right(false);
            EXPECT_EQ(FocusManager::getFocusedWidget(), start) << "the arrow moved the light";
            EXPECT_TRUE(start->isHighlighted());
            EXPECT_FALSE(giveUp->isHighlighted()) << "放弃 lit";
            if (c.returnAt >= 0) {
                at(c.returnAt);
                hand(pad, Key::KEY_ENTER, cocos2d::Controller::BUTTON_A, true);
                pump.step(0);
                hand(pad, Key::KEY_ENTER, cocos2d::Controller::BUTTON_A, false);
                pump.step(0);
            }
            pump.frames(2);
            EXPECT_NE(dialog->getPage(), DialogConnectGS::kGiveUpPage) << "放弃 was pressed";
            EXPECT_EQ(givenUp(), 0u) << "the server was given up";
            EXPECT_TRUE(server.requests("LeaveQueue").empty()) << "the queue was left";
            if (c.started) {
                EXPECT_EQ(customEvents("DIALOG_CONNECTGS_START_GAME").size(), ++started)
                    << "the Return after the half second did not press the lit 开始游戏";
                GameScene* scene = nullptr;
                ASSERT_TRUE(pumpUntil([&] {
                    scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
                    return scene && Global::getGameState() == 2;
                })) << "the game did not start";
                ASSERT_TRUE(leaveGame(scene));
            } else {
                EXPECT_EQ(customEvents("DIALOG_CONNECTGS_START_GAME").size(), started) << "the game was started";
                const auto standing = shown<DialogConnectGS>();
                EXPECT_NE(std::find(standing.begin(), standing.end(), dialog), standing.end()) << "the offer went";
                EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
            }
            clearDialogs();
            waitForNoWaiting();
            clearScreen();
        }
    }
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
}

// A player who queued with the mouse answers the offer with the keys or the
// pad: from the lit 开始游戏 the first arrow already goes to 放弃, the arrows
// walk both buttons, and 放弃 then 确定 give the server up; on the ready
// dialog and on the arena's 对手已找到 alike.
TEST_F(ConnectGSInput, TheArrowsAndThePadWalkBothButtonsAndGiveTheServerUp) {
    connectPad();
    MyUser::setVip(true);
    struct Case {
        const char* name;
        int mode;
        bool pad;
    };
    const Case cases[] = {{"ready, keys", 4, false}, {"ready, pad", 4, true}, {"found, keys", 5, false},
                          {"found, pad", 5, true}};
    size_t told = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The click that queued him.
        cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20));
        pump.frames(1);
        DialogConnectGS* dialog = assignedThroughTheLobby(c.mode);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(FocusManager::getInputMode(), 0);
        EXPECT_EQ(messageOf(dialog).rfind(c.mode == 5 ? "对手已找到" : "服务器已为您准备就绪", 0), 0u) << messageOf(dialog);
        cocos2d::ui::Button* start = dialog->getButton(0);
        cocos2d::ui::Button* giveUp = dialog->getButton(1);
        ASSERT_EQ(FocusManager::getFocusedWidget(), start);
        EXPECT_TRUE(start->isHighlighted());
        // Read first: the offer takes no key in its first half second.
        settled(dialog);

        sideways(c.pad, true);
        EXPECT_EQ(FocusManager::getFocusedWidget(), giveUp) << "the first arrow leaves the lit button";
        EXPECT_TRUE(giveUp->isHighlighted());
        EXPECT_FALSE(start->isHighlighted());
        sideways(c.pad, false);
        EXPECT_EQ(FocusManager::getFocusedWidget(), start);
        sideways(c.pad, true);
        ASSERT_EQ(FocusManager::getFocusedWidget(), giveUp);
        confirm(c.pad);
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kGiveUpPage);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1)) << "取消 holds the focus";
        settled(dialog);
        sideways(c.pad, false);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        EXPECT_EQ(dialog->getButton(0)->getTitleText(), Utils::getString("common_sure"));
        const int assigned = dialog->getGsInfo().roomId;
        confirm(c.pad);
        lobbytest::RequestLogEntry result;
        ASSERT_TRUE(server.waitForRequests("TellResult", ++told, 3s, &result));
        EXPECT_EQ(result.args["roomId"], assigned);
        EXPECT_EQ(result.args["result"], 1) << "given up";
        EXPECT_TRUE(server.waitForRequests("LeaveQueue", told, 3s));
        EXPECT_TRUE(gone(dialog));
        EXPECT_TRUE(customEvents("DIALOG_CONNECTGS_START_GAME").empty()) << "the game was started";
        clearDialogs();
    }
}

// The run-out question stands where the offer stood, 重新排队 at 放弃's place:
// a click meant for 放弃 as the seconds end, and a Return or A pressed on
// 开始游戏 before them, do not answer it; the player's own answer does, once
// he has seen it.
TEST_F(ConnectGSInput, WhatWasMeantForTheOfferDoesNotAnswerTheRunOutQuestion) {
    connectPad();
    auto* input = cocos2d::InputInjector::getInstance();
    using Key = cocos2d::EventKeyboard::KeyCode;
    struct Case {
        const char* name;
        // The press meant for the offer, around the run-out.
        std::function<void(DialogConnectGS*, cocos2d::Vec2 giveUp)> meant;
        // The player's own answer of 重新排队 afterwards.
        std::function<void(DialogConnectGS*)> answer;
    };
    const auto click = [&](DialogConnectGS* dialog) {
        tap(dialog->getButton(1));
        pump.frames(1);
    };
    const Case cases[] = {
        {"a click on 放弃's place in the frame after the question came",
         [&](DialogConnectGS* dialog, cocos2d::Vec2 giveUp) {
             runOut(dialog);
             input->tap(giveUp);
             pump.frames(2);
         },
         click},
        {"a press begun on 放弃 that ends under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2 giveUp) {
             input->touchBegan(0, giveUp);
             pump.frames(1);
             runOut(dialog);
             input->touchEnded(0, giveUp);
             pump.frames(2);
         },
         click},
        {"Return pressed on 开始游戏 and let go under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2) {
             input->keyPressed(Key::KEY_ENTER);
             pump.frames(1);
             runOut(dialog);
             input->keyReleased(Key::KEY_ENTER);
             pump.frames(2);
         },
         [&](DialogConnectGS*) { confirm(false); }},
        {"A pressed on 开始游戏 and let go under the question",
         [&](DialogConnectGS* dialog, cocos2d::Vec2) {
             cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, true, kPad);
             pump.frames(1);
             runOut(dialog);
             cocos2d::Controller::triggerButtonEvent(kPad, kPadId, cocos2d::Controller::BUTTON_A, false, kPad);
             pump.frames(2);
         },
         [&](DialogConnectGS*) { confirm(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        DialogConnectGS* dialog = assignedThroughTheLobby();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(0));
        const cocos2d::Vec2 giveUp = centreOf(dialog->getButton(1));
        const size_t before = joins();
        c.meant(dialog, giveUp);
        if (HasFatalFailure()) return;
        const auto standing = shown<DialogConnectGS>();
        ASSERT_NE(std::find(standing.begin(), standing.end(), dialog), standing.end()) << "the question was answered";
        EXPECT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
        EXPECT_TRUE(customEvents(kGameQueueSceneExitEvent).empty());
        EXPECT_EQ(joins(), before) << "queued again";
        ASSERT_EQ(centreOf(dialog->getButton(1)), giveUp) << "重新排队 stands where 放弃 stood";
        ASSERT_EQ(FocusManager::getFocusedWidget(), dialog->getButton(1));

        pump.advance(1.0);
        c.answer(dialog);
        EXPECT_TRUE(gone(dialog));
        EXPECT_TRUE(waitForJoins(before + 1)) << "the player's own answer queues him again";
        timeline.advance(6);
        waitForNoWaiting();
        clearScreen();
        for (auto* queue : shown<DialogConnectGS>()) queue->dismiss();
    }
}

}  // namespace
