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
#include "core/Utils.h"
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

};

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
