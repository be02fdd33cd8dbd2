// The create-room dialog for SVIP, VIP and plain users: the password row an
// SVIP user builds, the offers the others get instead, the default name and
// what the create button hands over.
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/MultGameDialog.h"
#include "battle/RoomItem.h"
#include "core/LanguageManager.h"
#include "core/MyUser.h"
#include "purchase/BuyVipScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

namespace {

using namespace battle_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

struct Created {
    std::string name;
    std::string passwd;
    bool operator==(const Created& other) const { return name == other.name && passwd == other.passwd; }
};

class CreateRoom : public BattleFixture {
protected:
    MultGameDialog* open() {
        MultGameDialog* dialog = MultGameDialog::create(root, [this](std::string name, std::string passwd) {
            created.push_back({std::move(name), std::move(passwd)});
        });
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Opens the password input from the dialog and types the symbols with
    // the key pictures, then confirms.
    void setPasswd(MultGameDialog* dialog, const std::string& symbols) {
        click(dialog->getSetPasswdButton());
        ASSERT_TRUE(pumpUntil([&] { return shown<RoomPasswdInputDialog>() != nullptr; }));
        RoomPasswdInputDialog* input = shown<RoomPasswdInputDialog>();
        EXPECT_EQ(input->getPassword(), "") << "the input starts empty";
        EXPECT_EQ(input->getConfirmTitle(), "完成");
        for (char symbol : symbols) click(input->getKey(symbol));
        click(input->getConfirmButton());
        ASSERT_TRUE(pumpUntil([&] { return shown<RoomPasswdInputDialog>() == nullptr; }));
    }

    std::vector<Created> created;
};

TEST_F(CreateRoom, AnSvipUserSeesHisSymbolsInOrderAndHandsThemOver) {
    MyUser::setVip(true);
    MyUser::setSvip(true);
    MultGameDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getCreateButton());
    EXPECT_TRUE(dialog->getNoPasswdPanel()->isVisible());
    EXPECT_FALSE(dialog->getPasswdPanel()->isVisible());

    setPasswd(dialog, "XABY");
    EXPECT_FALSE(dialog->getNoPasswdPanel()->isVisible());
    EXPECT_TRUE(dialog->getPasswdPanel()->isVisible());
    const auto symbols = webapi_test::childrenOf<cocos2d::ui::ImageView>(dialog->getPasswdSymbols());
    ASSERT_EQ(symbols.size(), 4u);
    const char* frames[] = {"room_x_btn.png", "room_a_btn.png", "room_b_btn.png", "room_y_btn.png"};
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(symbols[i]->getPositionX(), 15.0f + 60.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(symbols[i]->getPositionY(), 38.0f);
        EXPECT_EQ(symbols[i]->getContentSize(), cocos2d::Size(45, 45));
        EXPECT_EQ(symbols[i]->getFileName(), frames[i]);
    }
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getCreateButton());

    // The name is his to change.
    dialog->getNameInput()->setString("周末开黑");
    pressFocused(dialog->getCreateButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<MultGameDialog>() == nullptr; }));
    EXPECT_EQ(created, (std::vector<Created>{{"周末开黑", "XABY"}}));
}

TEST_F(CreateRoom, ClearingOrAnEmptyPasswordLeavesARoomWithoutOne) {
    MyUser::setVip(true);
    MyUser::setSvip(true);
    MultGameDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    setPasswd(dialog, "AB");
    click(dialog->getClearPasswdButton());
    EXPECT_TRUE(dialog->getNoPasswdPanel()->isVisible());
    EXPECT_FALSE(dialog->getPasswdPanel()->isVisible());
    EXPECT_EQ(dialog->getPasswd(), "");

    // Set again after the clear: the input opens empty, and an empty
    // confirmation leaves the room without a password.
    setPasswd(dialog, "");
    EXPECT_TRUE(dialog->getNoPasswdPanel()->isVisible());
    EXPECT_FALSE(dialog->getPasswdPanel()->isVisible());
    EXPECT_EQ(dialog->getPasswd(), "");

    // A cancelled input keeps what was chosen (here: none).
    click(dialog->getSetPasswdButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<RoomPasswdInputDialog>() != nullptr; }));
    click(shown<RoomPasswdInputDialog>()->getKey('Y'));
    stroke(KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return shown<RoomPasswdInputDialog>() == nullptr; }));
    EXPECT_EQ(dialog->getPasswd(), "");
    EXPECT_TRUE(dialog->getNoPasswdPanel()->isVisible());

    click(dialog->getCreateButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<MultGameDialog>() == nullptr; }));
    EXPECT_EQ(created, (std::vector<Created>{{"演示玩家的房间", ""}}));
}

TEST_F(CreateRoom, OthersAreOfferedTheMembershipInstead) {
    struct Case {
        bool vip;
        const char* message;
        const char* offer;
        bool nameEnabled;
    };
    const Case cases[] = {
        {true, "设置房间密码是SVIP会员的特权，升级SVIP后即可设置", "升级SVIP", true},
        {false, "设置房间密码是SVIP会员的特权，开通SVIP后即可设置", "开通SVIP", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        created.clear();
        MyUser::setVip(c.vip);
        MultGameDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getNameInput()->isEnabled(), c.nameEnabled);
        EXPECT_EQ(dialog->getNameInput()->getString(), "演示玩家的房间");

        click(dialog->getSetPasswdButton());
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        EXPECT_EQ(shown<RoomPasswdInputDialog>(), nullptr);
        DialogMessage* offer = messages().front();
        EXPECT_EQ(webapi_test::messageOf(offer), c.message);
        EXPECT_EQ(webapi_test::buttonTitles(offer), (std::vector<std::string>{"取消", c.offer}));
        EXPECT_EQ(FocusManager::getFocusedWidget(), offer->getButton(1));

        // Cancel keeps both dialogs' state; the offer opens the purchase page
        // over the dialog, which stays.
        click(offer->getButton(0));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
        click(dialog->getSetPasswdButton());
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        click(messages().front()->getButton(1));
        ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<BuyVipScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        director()->popScene();
        ASSERT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; }));
        EXPECT_EQ(dialog->getParent(), root);
        ASSERT_TRUE(pumpUntil([&] { return shown<MultGameDialog>() == dialog; }));
        EXPECT_TRUE(messages().empty());

        // Gamepad B closes it without a room.
        padStroke(1005);
        ASSERT_TRUE(pumpUntil([&] { return shown<MultGameDialog>() == nullptr; }));
        EXPECT_TRUE(created.empty());
    }
}

// A string table whose patterns want other arguments than the texts give
// shows the key where the text would be, instead of reading past the
// arguments (a %n would even write there).
TEST_F(CreateRoom, PatternsOfAnotherKindShowTheirKeyInsteadOfTheText) {
    ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
        R"(<resources><string name="room_create_name_lab">%d%n的房间</string>)"
        R"(<string name="minute_lab">%s分钟</string><string name="hour_lab">%s%s小时</string></resources>)"));
    MyUser::setVip(true);
    MultGameDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The key, as far as the name input takes it.
    const std::string shown = dialog->getNameInput()->getString();
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(std::string("room_create_name_lab").rfind(shown, 0), 0u) << shown;
    EXPECT_EQ(RoomItem::playTimeOf(59), "minute_lab");
    EXPECT_EQ(RoomItem::playTimeOf(3660), "hour_labminute_lab");
}

}  // namespace
