// The in-game menu's entries as a player meets them: which entries a game
// gets, what each activation sends or opens, the gamepad shortcuts, the
// settings sub-list and the unread count.
#include "MenuTestSupport.h"

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "api_support/WebApiTestSupport.h"
#include "core/ChatStore.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameMoveGameDialog.h"
#include "ingame/GMenu.h"
#include "ingame/GameAudioSettingDialog.h"
#include "ingame/GameHackMagicDialog.h"
#include "ingame/GameMenu.h"
#include "ingame/GameMenuChatMessage.h"
#include "ingame/GameSettingDialog.h"
#include "ingame/GameVoiceSettingDialog.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

using namespace cocos2d;
using namespace ingame_test;
using webapi_test::buttonTitles;
using webapi_test::messageOf;

using GameMenuEntriesTest = MenuTest;

// Each expected list is compared whole, so an entry that is missing, added or out of place fails
// its case. A change to the menu's composition has to be mirrored here for the kinds it affects.
TEST_F(GameMenuEntriesTest, EachKindOfGameGetsItsEntriesInOrder) {
    struct Case {
        const char* name;
        GameKind kind;
        std::vector<std::string> entries;
    };
    // Neighbouring cases differ by few values, which shows what each one does. Share mode puts
    // GameMenuSendKeys on top. Outside category 2 the sixth value picks the purchase: -1 gives
    // GameMenuBuy, 0 gives GameMenuBuyExtend, 1 gives neither. The fourth value asks for cheats,
    // yet the serial case sets it and still gets no GameMenuHackMagic. Room games trade
    // GameMenuOperatorTip for GameMenuRoomOperator and GameMenuRoomManage.
    const Case cases[] = {
        {"a room game of category 2", GameKind{3, 2, false, false, false, -1, 4},
         names({"GameMenuContinue", "GameMenuInsertCoin", "GameMenuRoomOperator", "GameMenuRoomManage",
                "GameMenuSetting", "GameMenuChatMessage", "GameMenuMoveGame", "GameMenuExit"})},
        {"a single game off a serial with cheats and recording", GameKind{1, 1, false, true, true, -1, 1},
         names({"GameMenuContinue", "GameMenuBuy", "GameMenuOperatorTip", "GameMenuSetting", "GameMenuChatMessage",
                "GameMenuHackMagic", "GameMenuSaveVideo", "GameMenuSettingOpenKeyboard", "GameMenuMoveGame",
                "GameMenuExit"})},
        {"the same in share mode", GameKind{1, 1, true, true, true, -1, 1},
         names({"GameMenuSendKeys", "GameMenuContinue", "GameMenuBuy", "GameMenuOperatorTip", "GameMenuSetting",
                "GameMenuChatMessage", "GameMenuHackMagic", "GameMenuSaveVideo", "GameMenuSettingOpenKeyboard",
                "GameMenuMoveGame", "GameMenuExit"})},
        {"a serial not bought: buy it, and no cheats", GameKind{2, 1, false, true, false, 0, 1},
         names({"GameMenuContinue", "GameMenuBuyExtend", "GameMenuOperatorTip", "GameMenuSetting",
                "GameMenuChatMessage", "GameMenuSettingOpenKeyboard", "GameMenuMoveGame", "GameMenuExit"})},
        {"a bought serial: nothing to buy", GameKind{2, 1, false, false, false, 1, 1},
         names({"GameMenuContinue", "GameMenuOperatorTip", "GameMenuSetting", "GameMenuChatMessage",
                "GameMenuSettingOpenKeyboard", "GameMenuMoveGame", "GameMenuExit"})},
        {"a room game", GameKind{4, 1, false, false, true, -1, 2},
         names({"GameMenuContinue", "GameMenuBuy", "GameMenuRoomOperator", "GameMenuRoomManage", "GameMenuSetting",
                "GameMenuChatMessage", "GameMenuSaveVideo", "GameMenuSettingOpenKeyboard", "GameMenuMoveGame",
                "GameMenuExit"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends with its menu still open, so the page is emptied before the next
        // kind of game is set up.
        page->removeAllChildren();
        useGame(c.kind);
        // An ASSERT, because list() and its items are read right after and mean nothing without an
        // open menu.
        ASSERT_NE(openMenu(), nullptr);
        EXPECT_EQ(entriesOf(list()), c.entries);
        auto& items = list()->getItems();
        // Only the two ends are linked across: up from the first entry reaches the last, and down
        // from the last returns to the first.
        EXPECT_EQ(items.front()->getUpFocusWidget(), items.back()) << "the focus wraps";
        EXPECT_EQ(items.back()->getDownFocusWidget(), items.front());
    }
}

// These entries close the menu with its slide, so each case has to run the clock past the
// animation before it looks for the menu. The entries that open a dialog behave differently and
// have their own test.
TEST_F(GameMenuEntriesTest, CommandEntriesSendTheirCommandAndCloseTheMenu) {
    // Share mode and recording are both on because GameMenuSendKeys and GameMenuSaveVideo exist
    // only with them. With either flag off, the lookup of that entry in the loop would fail.
    useGame(GameKind{1, 1, true, false, true, -1, 1});
    seat({kMe});
    struct Case {
        const char* entry;
        const char* channel;
        const char* key;
    };
    const Case cases[] = {
        {"GameMenuSendKeys", GameEvents::kCommandEvent, "GAME_STANDARD_SEND_KEY_CODE"},
        {"GameMenuOperatorTip", GameEvents::kSceneEvent, "GAMESCENE_STANDARD_OPERATORPIC"},
        {"GameMenuChatMessage", GameEvents::kSceneEvent, "GAMESCENE_STARNARD_OPEN_CHATMESSAGE_DIALOG"},
        {"GameMenuSaveVideo", GameEvents::kSceneEvent, "GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO"},
        {"GameMenuSettingOpenKeyboard", GameEvents::kSceneEvent, "GAME_SCENE_STANDARD_KEYBOARD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        page->removeAllChildren();
        openMenu();
        ASSERT_NE(entry(c.entry), nullptr);
        touch(entry(c.entry));
        // Exactly one command per touch: an entry that fired twice, say on press and again on
        // release, would give a size of 2. The ASSERT also guards the commands[0] reads below.
        const auto commands = sentOf(c.key);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].channel, c.channel);
        // A tenth of a second beyond the slide leaves no doubt that the animation has ended and
        // the menu has been removed.
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        EXPECT_EQ(menu(), nullptr) << "the menu closed after the activation";
        if (std::string(c.entry) == "GameMenuSendKeys") {
            EXPECT_EQ(commands[0].keys, (std::vector<int>{16, 8})) << "Alt, then Tab";
        }
        if (std::string(c.entry) == "GameMenuSettingOpenKeyboard") {
            EXPECT_TRUE(commands[0].flag);
        }
    }

    // Continue only closes: nothing but the key release goes out.
    page->removeAllChildren();
    openMenu();
    touch(entry("GameMenuContinue"));
    pump.advance(GameMenu::kSlideSeconds + 0.1);
    EXPECT_EQ(menu(), nullptr);
    // The loop above has already sent five other commands, so this holds only because the record
    // starts anew for the reopened menu. A helper that kept old entries in it would break the
    // check.
    for (const Sent& one : sent) EXPECT_EQ(one.key, GameEvents::kClearKeyCode);
}

// The command carries the player's own seat, found by looking for kMe among the seated users.
// Seats count from 0, so {20002, kMe} puts the player in seat 1.
TEST_F(GameMenuEntriesTest, InsertCoinGoesOutForTheOwnSeatAndNotWithoutOne) {
    struct Case {
        const char* name;
        std::vector<int> seats;
        // Seats expected in the coin commands, one element per command; an empty list means that
        // no command may go out.
        std::vector<int> coinSeats;
    };
    const Case cases[] = {
        {"seated second", {20002, kMe}, {1}},
        {"not seated", {20002}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->removeAllChildren();
        // Of the kinds in the entry table, only the one of category 2 gets GameMenuInsertCoin, so
        // this case has to use that category.
        useGame(GameKind{3, 2, false, false, false, -1, 2});
        seat(c.seats);
        openMenu();
        touch(entry("GameMenuInsertCoin"));
        // Collecting the seats lets one comparison check both how many commands went out and for
        // whom, including none at all.
        std::vector<int> seats;
        for (const Sent& one : sentOf(GameEvents::kInsertCoin)) {
            seats.push_back(one.seat);
            EXPECT_EQ(one.value, 0) << "the count is the server's default";
        }
        EXPECT_EQ(seats, c.coinSeats);
    }
}

// No time is pumped between a touch and the check that the menu is gone, which is what tells this
// path from the sliding close of the command entries.
TEST_F(GameMenuEntriesTest, DialogEntriesOpenTheirDialogAndTheMenuGoesAtOnce) {
    // Cheats are on for GameMenuHackMagic, and the game is not on a serial, so the purchase entry
    // is GameMenuBuy rather than GameMenuBuyExtend.
    useGame(GameKind{1, 1, false, true, false, -1, 1});
    openMenu();
    touch(entry("GameMenuHackMagic"));
    ASSERT_EQ(shownOf<GameHackMagicDialog>().size(), 1u);
    // Compares pointers: the dialog has to work on the very param object the menu uses, not on a
    // copy with equal contents.
    EXPECT_EQ(shownOf<GameHackMagicDialog>()[0]->getParam(), param.get());
    EXPECT_EQ(menu(), nullptr) << "no slide-out behind a dialog";
    // The visibility flag in param has to drop along with the menu; removing the node alone would
    // leave it claiming a menu that no longer exists.
    EXPECT_FALSE(param->isGlobalMenuVisible());
    closeDialogs();

    openMenu();
    touch(entry("GameMenuMoveGame"));
    EXPECT_EQ(shownOf<GameMoveGameDialog>().size(), 1u);
    EXPECT_EQ(menu(), nullptr);
    closeDialogs();

    openMenu();
    touch(entry("GameMenuBuy"));
    ASSERT_EQ(shownOf<BuyGameDialog>().size(), 1u);
    EXPECT_NE(shownOf<BuyGameDialog>()[0]->getGiftButton(), nullptr) << "gifts are not forbidden";
    EXPECT_EQ(menu(), nullptr);
}

// The question is asked twice, first answered with the gamepad on its default button, then by
// touching the other button.
TEST_F(GameMenuEntriesTest, ExitAsksWithCancelFocusedAndLeavesOnlyOnExit) {
    openMenu();
    touch(entry("GameMenuExit"));
    ASSERT_EQ(messages().size(), 1u);
    DialogMessage* question = messages()[0];
    EXPECT_EQ(messageOf(question), Utils::getString("game_menu_exit"));
    EXPECT_EQ(buttonTitles(question),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_exit")}));
    // Button 0 is cancel. Focus starts there, so a player who presses A without reading stays in
    // the game, as the next stroke shows.
    EXPECT_EQ(FocusManager::getFocusedWidget(), question->getButton(0));
    EXPECT_EQ(menu(), nullptr);

    padStroke(kPadA);
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(sentOf("GAMESCENE_STANDARD_EXITSCENE").empty()) << "cancel keeps the game";

    openMenu();
    touch(entry("GameMenuExit"));
    ASSERT_EQ(messages().size(), 1u);
    // Cleared after the question is up, so the sequence compared below holds only what the exit
    // button itself causes.
    order.clear();
    touch(messages()[0]->getButton(1));
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(order, (std::vector<std::string>{"ad_show", "GAMESCENE_STANDARD_EXITSCENE"}))
        << "the advert position is announced before the exit";
    // The action record travels as a web request and shows up some time after the click, so the
    // test pumps until it arrives instead of checking at once.
    EXPECT_TRUE(pumpUntil([this] { return requested("action_record", "action_id").size() == 1; }));
    EXPECT_EQ(requested("action_record", "action_id"), (std::vector<std::string>{"189"}));
    EXPECT_EQ(requested("action_record", "action_content"), (std::vector<std::string>{"UserOption"}));
}

// Focus alone opens the sub-list, without an activation. The second half walks through all three
// rows and depends on the room game that the last case of the loop leaves in place.
TEST_F(GameMenuEntriesTest, SettingsOpenTwoRowsOrThreeInARoomOnceAndEachRowItsDialog) {
    struct Case {
        const char* name;
        GameKind kind;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"a single game", GameKind{1, 1, false, false, false, -1, 1},
         names({"GameMenuSettingAdvance", "GameMenuVoiceSetting"})},
        {"a room game", GameKind{3, 1, false, false, false, -1, 2},
         names({"GameMenuSettingAdvance", "GameMenuVoiceSetting", "GameMenuAudioSetting"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->removeAllChildren();
        useGame(c.kind);
        openMenu();
        auto* setting = static_cast<GMenuItem*>(entry("GameMenuSetting"));
        FocusManager::setFocus(setting);
        // The sub-list is looked up one frame after the focus change, which gives the entry time
        // to open it.
        pump.frames(1);
        auto* sub = dynamic_cast<GMenu*>(setting->getSubMenu());
        ASSERT_NE(sub, nullptr) << "focus opens the settings";
        EXPECT_EQ(entriesOf(sub), c.rows);
        // The height follows the rows at 70 each: two rows make 140, three make 210, while the
        // width stays 390.
        EXPECT_EQ(sub->getContentSize(), Size(390, 70.0f * static_cast<float>(c.rows.size())));
        EXPECT_EQ(sub->getPosition(), Vec2(626, 70));
        // With the sub-list already open, activate() has to return false and add nothing; the
        // count of children with the sub-menu tag below proves the second part.
        EXPECT_FALSE(setting->activate()) << "a second activation";
        int subLists = 0;
        // The comparison yields 0 or 1, so the sum is the number of children that carry the tag.
        for (auto* child : setting->getChildren()) subLists += child->getTag() == GMenuItem::SUB_MENU_TAG;
        EXPECT_EQ(subLists, 1);
    }

    // Into the sub-list with A, down to the voice row, A: its dialog, and the
    // menu goes.
    padStroke(kPadA);
    ASSERT_EQ(classOf(FocusManager::getFocusedWidget()), "GameMenuSettingAdvance");
    stroke(KeyCode::KEY_DOWN_ARROW);
    padStroke(kPadA);
    EXPECT_EQ(shownOf<GameVoiceSettingDialog>().size(), 1u);
    EXPECT_EQ(menu(), nullptr);
    closeDialogs();

    openMenu();
    FocusManager::setFocus(entry("GameMenuSetting"));
    pump.frames(1);
    // Fetched again after each reopening: the earlier sub-list went away with its menu, so a
    // pointer kept from before would dangle.
    auto* rows = dynamic_cast<GMenu*>(static_cast<GMenuItem*>(entry("GameMenuSetting"))->getSubMenu());
    touch(rows->getItems().at(0));
    EXPECT_EQ(shownOf<GameSettingDialog>().size(), 1u);
    closeDialogs();
    openMenu();
    FocusManager::setFocus(entry("GameMenuSetting"));
    pump.frames(1);
    rows = dynamic_cast<GMenu*>(static_cast<GMenuItem*>(entry("GameMenuSetting"))->getSubMenu());
    // Index 2 is the audio row, which exists only in a room game. If the single game came last in
    // the table above, at(2) would throw.
    touch(rows->getItems().at(2));
    EXPECT_EQ(shownOf<GameAudioSettingDialog>().size(), 1u);
}

// Focus is put on GameMenuContinue on purpose: if a button merely activated the focused entry, the
// menu would close without the command or dialog that the case expects.
TEST_F(GameMenuEntriesTest, GamepadShortcutsActWhicheverEntryHasFocus) {
    struct Case {
        const char* name;
        int button;
        const char* command;  // or null: the cheat dialog
    };
    const Case cases[] = {
        {"Y opens the cheats", kPadY, nullptr},
        {"X saves a video", kPadX, "GAME_SCENE_STANDARD_SAVE_SHORT_VIDEO"},
        {"RB opens the chat", kPadRightShoulder, "GAMESCENE_STARNARD_OPEN_CHATMESSAGE_DIALOG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case ends with the cheat dialog on screen, which would otherwise still be
        // there when the next menu opens.
        closeDialogs();
        page->removeAllChildren();
        // Cheats and recording are both on, so the entries behind Y and X are in the menu.
        useGame(GameKind{1, 1, false, true, true, -1, 1});
        openMenu();
        FocusManager::setFocus(entry("GameMenuContinue"));
        pump.frames(1);
        padStroke(c.button);
        // Needed for the shortcuts that send a command, since their menu slides out; for the cheat
        // dialog the wait makes no difference.
        pump.advance(GameMenu::kSlideSeconds + 0.1);
        if (c.command) {
            EXPECT_EQ(sentOf(c.command).size(), 1u);
        } else {
            EXPECT_EQ(shownOf<GameHackMagicDialog>().size(), 1u);
        }
        EXPECT_EQ(menu(), nullptr) << "the menu closed";
    }
}

// Only positive counts are summed. 90, 9 and -5 show 99, where a plain sum would give 94; 90 and
// 10 make 100, which is over the limit and shows dots. A total of zero hides the dot.
TEST_F(GameMenuEntriesTest, TheUnreadDotCountsPositiveUnreadMessagesUpTo99) {
    struct Case {
        std::vector<int64_t> unread;
        const char* shown;  // null: hidden
    };
    const Case cases[] = {
        {{}, nullptr},
        {{0, -3}, nullptr},
        {{1}, "1"},
        {{90, 9, -5}, "99"},
        {{90, 10}, "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown ? c.shown : "hidden");
        // ChatStore is one shared object, so partners from the previous case would be added to
        // this one's total.
        ChatStore::get().partners.clear();
        for (int64_t n : c.unread) {
            ptc::userinfo partner;
            partner.set_unreadnum(n);
            ChatStore::get().partners.push_back(partner);
        }
        // A partner record without the count counts nothing.
        ChatStore::get().partners.emplace_back();
        // The entry is built without a menu around it and no update event is sent, so the dot has
        // to pick up its count while being created or added to the page.
        auto* chat = GameMenuChatMessage::create();
        page->addChild(chat);
        ui::Button* dot = nullptr;
        for (auto* child : chat->getChildren()) {
            if (auto* button = dynamic_cast<ui::Button*>(child)) dot = button;
        }
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->isVisible(), c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(dot->getTitleText(), c.shown);
            // The dot widens with its text: the width measured for size 26 plus 27.5, so a text 20
            // wide gives 47.5. The height is fixed.
            EXPECT_FLOAT_EQ(dot->getContentSize().width, Utils::getTextWidth(c.shown, 26) + 27.5f);
            EXPECT_FLOAT_EQ(dot->getContentSize().height, 39);
        }
        chat->removeFromParent();
    }

    // The dot follows the conversation list while the menu is open.
    ChatStore::get().partners.clear();
    openMenu();
    auto* chat = entry("GameMenuChatMessage");
    ptc::userinfo partner;
    partner.set_unreadnum(4);
    ChatStore::get().partners.push_back(partner);
    // The dispatcher calls its listeners before this returns, so the dot can be checked without
    // pumping a frame. The event name is matched by its exact text, so its spelling here has to
    // equal the listener's.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("update_chat_converstation_list");
    bool shown = false;
    for (auto* child : chat->getChildren()) {
        if (auto* button = dynamic_cast<ui::Button*>(child)) shown = button->isVisible() && button->getTitleText() == "4";
    }
    EXPECT_TRUE(shown);
}

// The coupon's name decides the wording, not its id: id 7 with an empty name gets the same text as
// no coupon at all.
TEST_F(GameMenuEntriesTest, BuyingTheSerialNamesItsCouponOnlyWhenItHasOne) {
    struct Case {
        const char* name;
        int couponId;
        const char* couponName;
        bool withCoupon;
    };
    const Case cases[] = {
        {"no coupon", 0, "", false},
        {"a coupon", 7, "\xE5\x85\xAB\xE6\x8A\x98", true},
        {"a coupon id without a name", 7, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeDialogs();
        page->removeAllChildren();
        useGame(GameKind{2, 1, false, false, false, 0, 1});
        // The list is copied, changed and set back, and this happens before the menu opens so that
        // the question is built from the new coupon.
        auto serials = param->getSerialList();
        serials.mutable_serialssave()[0].set_coupon_id(c.couponId);
        serials.mutable_serialssave()[0].set_coupon_name(c.couponName);
        param->setSerialList(serials);
        openMenu();
        touch(entry("GameMenuBuyExtend"));
        ASSERT_EQ(messages().size(), 1u);
        // The literal is split before the A because a hex escape takes in every hex digit that
        // follows; joined up, the A would become part of the last escape.
        const std::string name = "\xE5\xAD\x98\xE6\xA1\xA3" "A";
        const std::string expected =
            c.withCoupon ? Utils::formatLocalized("game_buy_extend_with_coupon_tips", name, std::string(c.couponName), 30)
                         : Utils::formatLocalized("game_buy_extend_no_coupon_tips", name, 30);
        EXPECT_EQ(messageOf(messages()[0]), expected);
        EXPECT_EQ(buttonTitles(messages()[0]), (std::vector<std::string>{Utils::getString("common_cancel"),
                                                                         Utils::getString("game_trail_buy_buy_buy")}));
        // Focus starts on the buy button here, whereas the exit question starts on cancel. B
        // therefore has to close the question by itself and not by pressing what has focus.
        EXPECT_EQ(FocusManager::getFocusedWidget(), messages()[0]->getButton(1));
        padStroke(kPadB);
        pump.frames(2);
        EXPECT_TRUE(messages().empty()) << "B closes the question";
    }
}

// There are two gates. The gold known locally is compared with the price of 30 first: 29 stops
// with the shortage dialog and no request, 30 passes. After that the server's ret decides: 0
// reports success to the scene, -108 shows the same shortage dialog, and 5 shows the server's own
// message.
TEST_F(GameMenuEntriesTest, BuyingTheSerialChecksTheGoldThenBuysAndFollowsTheAnswer) {
    struct Case {
        const char* name;
        int gold;
        const char* reply;  // null: no purchase request expected
        // How many shortage dialogs this case adds, whether the local check or the server's answer
        // raised them.
        size_t shortages;
        const char* sceneCommand;
        // Text of the message box expected after a refusal; null means that the case expects none.
        const char* failureBox;
    };
    const Case cases[] = {
        {"one gold short", 29, nullptr, 1, nullptr, nullptr},
        {"exactly enough", 30, R"({"ret":0,"msg":"ok","content":{"gain_coupon":{"coupon":[]}}})", 0,
         "GAMESCENE_STARNARD_BUYSERIAL_SUCCESS", nullptr},
        {"the server finds it short", 300, R"({"ret":-108,"msg":"gold"})", 1, nullptr, nullptr},
        {"another refusal", 300, R"({"ret":5,"msg":"no sale"})", 0, nullptr, "no sale"},
    };
    api.answer("payment", "get_payment_methods_for_cp", R"({"ret":0,"msg":"ok"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        closeDialogs();
        page->removeAllChildren();
        useGame(GameKind{2, 1, false, false, false, 0, 1});
        MyUser::setGold(c.gold);
        // The reply has to be in place before the buy button is touched, as that touch starts the
        // request.
        if (c.reply) api.answerOnce("money", "purchase", c.reply);
        // Requests pile up over the cases, so both numbers are taken beforehand and only the
        // growth since then is judged.
        const size_t shortagesBefore = shownOf<GameNoEnoughMoneyDialog>().size();
        const size_t purchasesBefore = requested("purchase", "chargepoint_id").size();
        openMenu();
        touch(entry("GameMenuBuyExtend"));
        ASSERT_EQ(messages().size(), 1u);
        touch(messages()[0]->getButton(1));
        if (c.reply) {
            ASSERT_TRUE(pumpUntil([&] { return requested("purchase", "chargepoint_id").size() > purchasesBefore; }));
            // Waits for whichever outcome comes first, even a wrong one; the checks after the wait
            // tell whether it was the one this case expects.
            ASSERT_TRUE(pumpUntil([&] {
                return (c.sceneCommand && !sentOf(c.sceneCommand).empty()) ||
                       shownOf<GameNoEnoughMoneyDialog>().size() > shortagesBefore ||
                       (c.failureBox && !messages().empty());
            }));
        } else {
            // There is no event to wait for when nothing should happen, so a few frames give an
            // unwanted request the chance to appear.
            pump.frames(3);
            EXPECT_EQ(requested("purchase", "chargepoint_id").size(), purchasesBefore) << "nothing is sent";
        }
        EXPECT_EQ(shownOf<GameNoEnoughMoneyDialog>().size() - shortagesBefore, c.shortages);
        if (c.sceneCommand) {
            EXPECT_EQ(sentOf(c.sceneCommand).size(), 1u);
        }
        if (c.failureBox) {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messageOf(messages()[0]), c.failureBox);
        }
    }
}

// Each icon of the header has its line: the game in play, the game's name
// (beside the input device) and the server.
TEST_F(GameMenuEntriesTest, TheHeaderNamesTheGameItsInputDeviceAndItsServer) {
    ptc::Region region;
    region.set_id(6);
    region.set_name("\xE5\x8D\x8E\xE4\xB8\x9C");
    // Region 6 becomes the only one listed. The second case selects 9, which finds no match and
    // leaves the server line empty.
    RegionManager::getInstance()->setRegions({region});
    struct Case {
        const char* name;
        GameKind kind;
        int inputDevice;
        int selectedServer;
        const char* deviceFrame;
        std::string server;
    };
    const Case cases[] = {
        {"keyboard, the chosen server", GameKind{}, 1, 6, "game_keyboard_icon.png", "\xE5\x8D\x8E\xE4\xB8\x9C"},
        {"gamepad, a server no longer listed", GameKind{}, 2, 9, "game_joystick_icon.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->removeAllChildren();
        useGame(c.kind);
        auto info = param->getGameInfo();
        // All 26 letters, to force the header to shorten the name: the first 22, up to V, stay and
        // three dots follow.
        info.mutable_game().set_game_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        param->setGameInfo(info);
        param->currentStartInfo().desc.inputDevice = c.inputDevice;
        UserProfile::getInstance()->setAccountSelectServer(c.selectedServer, false);
        openMenu();
        Node* panel = menu()->getContent();
        EXPECT_EQ(panel->getAnchorPoint(), Vec2::ZERO);
        EXPECT_EQ(panel->getPosition(), Vec2::ZERO) << "slid in flush with the left edge";
        EXPECT_EQ(panel->getContentSize(), Size(713, 1080));
        bool deviceShown = false;
        for (auto* child : panel->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // The device icon is recognised by its place in the panel, so moving it in the layout
            // means changing this position too.
            if (sprite && sprite->getPosition() == Vec2(90, 893)) {
                auto* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(c.deviceFrame);
                // A sprite does not keep the name of its frame, so the texture rectangles are
                // compared. A frame missing from the cache counts as not shown instead of being
                // dereferenced.
                deviceShown = frame && sprite->getTextureRect().equals(frame->getRect());
            }
        }
        EXPECT_TRUE(deviceShown) << c.deviceFrame;
        // The texts are compared as a whole and in order, so a server without a name still has to
        // leave an empty line, not drop it.
        EXPECT_EQ(textsOf(panel), (std::vector<std::string>{Utils::getString("game_menu_playing"),
                                                            "ABCDEFGHIJKLMNOPQRSTUV...", c.server}));
    }
    // Drops the shared instance with its single region so that later tests do not see it. The
    // checks in this body are EXPECTs, which let the test run on to this point even after a
    // failure.
    RegionManager::destroyInstance();
}
