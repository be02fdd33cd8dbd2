// The page against the local Zerva service and its demo data, as
// scripts/run --local shows it: the demo player puts on the night skin,
// picks a default avatar and renames; the service keeps every change. A
// title and a skin bought in the shop are his to wear.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <json/reader.h>

#include "DemoServiceFixture.h"
#include "UserInfoTestSupport.h"
#include "account/MyDeviceItem.h"
#include "account/MyDeviceLayer.h"
#include "account/MyDevicePopup.h"
#include "account/MyDeviceRenameAliasDialog.h"
#include "account/MyDeviceScene.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "profile/SkinManagement.h"
#include "ui/CheckBoxItem.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/VerticalGallery.h"
#include "ui/UIText.h"
#include "ui/ZervaButton.h"
#include "userinfo/ModifyAddressDialog.h"
#include "userinfo/ModifyUserProfileDialog.h"
#include "userinfo/ModifyUserTieleDialogItem.h"
#include "userinfo/ModifyUserTitleDialog.h"
#include "userinfo/ShopDialog.h"
#include "userinfo/ShopSkipDialog.h"
#include "userinfo/UserInfoChangeAddDialog.h"
#include "core/Global.h"
#include "extension/CCTableViewCell.h"
#include "userinfo/UserInfoScene.h"
#include "signin/WelcomScene.h"
#include "ui/PopListDialog.h"
#include "ui/UIListView.h"
#include "ui/UITextField.h"
#include "userinfo/ModifyUserContactDialog.h"
#include "userinfo/UserContactModifyDilaogItem.h"

namespace {

using namespace userinfo_test;

// Joins the user page fixture with the local service, so the helpers below ask that service
// through run() and the tests see its real answers. The helpers report failures without stopping
// the test; callers check what they get back.
class DemoService : public localservice::DemoServiceFixture<UserInfoFixture> {
protected:
    // The goods of a shop tab as the shop centre gets them; the one named so.
    ptc::goods_entity shopGoods(int tab, const std::string& name) {
        // Asks for one page of 24 rows, so goods beyond the first 24 of a tab count as not found.
        // An absent answer and an absent name both end in the failure below, which prints the body
        // for diagnosis.
        ptc::GetGameShopCenterList::request request;
        fillRequestIdentity(request, "Goods", "get_goods_by_type");
        request.set_goods_type(tab);
        request.set_page(1);
        request.set_rows(24);
        const auto answer = run<ptc::GetGameShopCenterList::response>(request);
        if (answer.response) {
            for (const ptc::goods_entity& goods : answer.response->goods()) {
                // The name may stand in either field, so one helper serves the title tab and the
                // skin tab alike.
                if (goods.goods_info().name() == name || goods.goods_info().skin_name() == name) return goods;
            }
        }
        ADD_FAILURE() << "the shop's tab " << tab << " sells no " << name << ": " << answer.body;
        // An empty entity lets the caller go on after the recorded failure; its next check on the
        // dialog or the price is what stops the test.
        return {};
    }
    // The device information the welcome asks for at each start, as the
    // service answers this device.
    ptc::user_info_entity deviceInformation() {
        ptc::get_device_info::request request;
        request.set_m("User");
        request.set_a("get_device_info");
        request.set_deviceid(UserProfile::getInstance()->getDeviceId());
        const auto answer = run<ptc::get_device_info::response>(request);
        EXPECT_TRUE(answer.response.has_value()) << answer.body;
        // Without an answer the caller gets an empty entity, whose id fails a check for a number
        // above 0.
        return answer.response ? answer.response->user_info() : ptc::user_info_entity();
    }
    // A shop dialog of the goods, its box to wear them at once ticked.
    template <class D>
    D* openShopDialog(const ptc::goods_entity& goods) {
        // Null is passed on unreported, so the caller has to assert on it.
        D* dialog = D::create(goods);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        // The purchase tests press just the buy button and expect the goods to be worn, which
        // rests on this box being ticked from the start.
        EXPECT_TRUE(dialog->getWearBox()->isChecked());
        return dialog;
    }
    // The modify-profile menu's row, which opens its dialog once the
    // service has answered.
    template <class D>
    D* menuDialog(int row) {
        // The row is chosen by calling onItemClicked on a fresh menu, so a test does not depend on
        // where the row is drawn.
        ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create();
        if (!menu) return nullptr;
        menu->show();
        pump.frames(2);
        menu->onItemClicked(row);
        EXPECT_TRUE(pumpUntil([this] { return shown<D>() != nullptr; }));
        EXPECT_TRUE(settle());
        // Null if the dialog never came up or closed again while things settled, so callers assert
        // on the result.
        return shown<D>();
    }
};

// A shop skin's section titles are drawn over its picture on the user page:
// each title colour of every skin the demo sells stands out from the
// picture's colour (a contrast of 3 or more, as large text needs).
TEST(DemoSkins, EachSkinsTitlesStandOutFromItsPicture) {
    // Reads the catalogue from the source tree and needs no service. A missing or broken file
    // fails the parse and ends the test here.
    std::ifstream file(ZERVA_SOURCE_DIR "/tests/data/demo/catalogue.json");
    Json::Value catalogue;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), file, &catalogue, nullptr));
    // Picture file name to its colour, filled first because the goods below name their picture by
    // file.
    std::map<std::string, std::string> pictureColours;
    for (const Json::Value& picture : catalogue["media"]["pictures"]) {
        pictureColours[picture["file"].asString()] = picture["colour"].asString();
    }
    // Relative luminance of a six-digit hex colour, with or without a leading '#': 0 for black, 1
    // for white, 0.2126 for pure red. Digits that are not hex make std::stoi throw, which fails
    // the test.
    const auto luminance = [](const std::string& hex) {
        const std::string digits = hex[0] == '#' ? hex.substr(1) : hex;
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            // Channel i starts at digit 2 * i; for "FFD700" that gives FF, D7 and 00, each scaled
            // to 0..1.
            const double c = std::stoi(digits.substr(static_cast<size_t>(i) * 2, 2), nullptr, 16) / 255.0;
            // The channel is made linear before weighting, since sRGB values are not proportional
            // to light: 0x80 is about 0.502 as stored but about 0.216 as light.
            sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    int checked = 0;
    for (const std::string& tab : catalogue["shop_goods"].getMemberNames()) {
        for (const Json::Value& goods : catalogue["shop_goods"][tab]) {
            const Json::Value& info = goods["goods_info"];
            // Goods without a skin id or without colours have no section titles to measure and are
            // passed over.
            if (!info.isMember("skin_id") || !info.isMember("color")) continue;
            Json::Value colours;
            // The colours are JSON text inside a JSON string, so they need a second parse of their
            // own.
            std::istringstream text(info["color"].asString());
            ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &colours, nullptr));
            // 9 is the length of "pictures/", so what remains is the bare file name, the key used
            // in pictureColours.
            const std::string picture = info["pic_url"].asString().substr(info["pic_url"].asString().find("pictures/") + 9);
            // Checked before the lookup, because operator[] on a map would quietly add an empty
            // colour for an unknown picture.
            ASSERT_EQ(pictureColours.count(picture), 1u) << picture;
            const double back = luminance(pictureColours[picture]);
            for (const std::string& key : colours.getMemberNames()) {
                // Leaving out the first letter matches both "Title" and "title" in a key. The key
                // "not_any_title" is excluded by name although it matches.
                if (key.find("itle") == std::string::npos || key == "not_any_title") continue;
                const double front = luminance(colours[key].asString());
                // Putting the lighter colour on top makes the ratio independent of which one is
                // the text. White on black gives 1.05 / 0.05 = 21, equal colours give 1; the 0.05
                // also keeps the divisor above zero.
                const double contrast = (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
                EXPECT_GE(contrast, 3.0) << info["skin_name"].asString() << " " << key << " " << colours[key].asString();
                ++checked;
            }
        }
    }
    // Without this count the test would pass on a catalogue in which all goods were skipped.
    EXPECT_GT(checked, 0);
}

TEST_F(DemoService, TheDemoPlayerWearsTheNightSkinAndChangesAvatarAndNickname) {
    bool reported = false;
    // The skin is reported and confirmed before the page opens, so the page has to show it from
    // what it loads and not from a change event.
    SkinManagement::getInstance()->reportSelectedSkin("night", [&reported] { reported = true; });
    ASSERT_TRUE(pumpUntil([&] { return reported; }));

    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    const auto& ui = page->widgets();
    EXPECT_TRUE(ui.skinBackground->isVisible());
    EXPECT_EQ(ui.editButton->getNormalFileName(), "skin_normal.png");
    EXPECT_EQ(ui.pageTitle->getColor(), cocos2d::Color3B(0xFF, 0xD7, 0x00));

    ptc::headlist::headimg_entity panda;
    // The event hands over a pointer to this local; it stays alive through the wait below.
    panda.set_id("2");
    dispatch(UserInfoScene::kChooseDefaultHead, &panda);
    // The avatar is a full address that varies with the service, so the test looks for the file
    // name within it.
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAvatar().find("head_panda.png") != std::string::npos; }));

    dispatchText(UserInfoScene::kChangeNickname, "夜空下的玩家");
    ASSERT_TRUE(pumpUntil([] { return MyUser::getNickname() == "夜空下的玩家"; }));
    // The ampersand shows that the motto survives the way to the service and back undamaged.
    dispatchText(UserInfoScene::kChangeMotto, "星星 & 月亮");
    ASSERT_TRUE(pumpUntil([] { return MyUser::getMotto() == "星星 & 月亮"; }));

    // The service kept them: the next entry asks again and still gets the skin.
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    // The old page left with the scene stack, so its pointer must be replaced before any widget is
    // read again.
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widgets().skinBackground->isVisible());
    bool back = false;
    SkinManagement::getInstance()->reportSelectedSkin("default", [&back] { back = true; });
    ASSERT_TRUE(pumpUntil([&] { return back; }));
    // The page is already open this time, so it is told of the change by event; the wait then
    // watches the skin background go away.
    dispatch(UserInfoScene::kChangeSkin);
    ASSERT_TRUE(pumpUntil([&] { return !page->widgets().skinBackground->isVisible(); }));
    EXPECT_EQ(page->widgets().editButton->getNormalFileName(), "button_normal.png");
}

TEST_F(DemoService, TheDemoPlayerPicksATitleAndMovesHisShippingAddress) {
    // Version data lives in Global and outlasts this test, so the present values are copied for
    // putting back as the last step. renderFps is written as 30 and not read.
    Global::VersionInfo saved;
    saved.channelName = Global::getChannelName();
    saved.versionName = Global::getVersionName();
    saved.versionCode = Global::getVersionCode();
    saved.renderFps = 30;
    Global::VersionInfo partner = saved;
    // The partner copy differs from the saved one in the channel name alone.
    partner.channelName = "saltero";
    Global::applyVersionInfo(partner);

    ModifyUserProfileDialog* menu = ModifyUserProfileDialog::create();
    ASSERT_NE(menu, nullptr);
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kTitle);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserTitleDialog>() != nullptr; }));
    ASSERT_TRUE(settle());
    ModifyUserTitleDialog* titles = shown<ModifyUserTitleDialog>();
    // Four cells: index 0 is the entry for wearing no title, and his own three follow, so index 1
    // is the first real title.
    EXPECT_EQ(titles->numberOfCellsInTableView(titles->getTable()), 4);
    // The card is a child of the table cell, found by its tag; the cast gives null if that child
    // is absent or of another type, which the next assertion catches.
    auto* card = dynamic_cast<ModifyUserTieleDialogItem*>(
        titles->getTable()->cellAtIndex(1)->getChildByTag(ModifyUserTitleDialog::kTagCard));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getNameText()->getString(), "云游侠");
    click(card);
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAccountTitleImage().find("title_ranger.png") != std::string::npos; }));

    // The stored address first, then the change dialog from its edit button.
    menu = ModifyUserProfileDialog::create();
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kAddress);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyAddressDialog>() != nullptr; }));
    ASSERT_TRUE(settle());
    // The address as the demo data holds it, read before the change so that the later comparison
    // shows a real difference.
    EXPECT_EQ(shown<ModifyAddressDialog>()->getAddressText()->getString(), "广东 深圳市 南山区 科技园南区1栋");
    click(shown<ModifyAddressDialog>()->getEditButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<UserInfoChangeAddDialog>() != nullptr; }));
    UserInfoChangeAddDialog* change = shown<UserInfoChangeAddDialog>();
    // The change dialog is walked page by page: contact, region, area, detail, submit. The contact
    // page is left as it was filled.
    click(change->getContactNext());
    ASSERT_TRUE(change->getRegionPage()->isVisible());
    // The last entry is picked by position, with 0 as the scroll time so that the choice stands
    // before the next click. The area page is then passed without a choice, and the saved address
    // names 天河区.
    change->getCityPicker()->scrollToIndex(change->getCityPicker()->getItemCount() - 1, 0);  // 广州市
    click(change->getRegionNext());
    click(change->getAreaNext());
    change->getDetailInput()->setString("天河路 100 号");
    click(change->getDetailNext());
    click(change->getSubmitButton());
    // The dialog closing by itself marks the end of the submit; what was stored is checked through
    // a new dialog below.
    ASSERT_TRUE(pumpUntil([this] { return shown<UserInfoChangeAddDialog>() == nullptr; }));
    ASSERT_TRUE(settle());

    // A new menu and a new address dialog make the text come from a fresh answer and not from
    // widgets filled before the change.
    menu = ModifyUserProfileDialog::create();
    menu->show();
    pump.frames(2);
    menu->onItemClicked(ModifyUserProfileDialog::kAddress);
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyAddressDialog>() != nullptr; }));
    EXPECT_EQ(shown<ModifyAddressDialog>()->getAddressText()->getString(), "广东 广州市 天河区 天河路 100 号");
    shown<ModifyAddressDialog>()->dismiss();
    ASSERT_TRUE(settle());
    // Puts the channel back once the dialogs are gone, so that tests after this one run under the
    // values found at the start.
    Global::applyVersionInfo(saved);
}

TEST_F(DemoService, ATitleBoughtInTheShopIsWornAndListedAmongHisTitles) {
    // The first shop tab sells the title. The helper has already seen the wear box ticked, so one
    // click on confirm both buys and wears.
    ShopDialog* dialog = openShopDialog<ShopDialog>(shopGoods(1, "金色王冠"));
    ASSERT_NE(dialog, nullptr);
    click(dialog->getConfirmButton());
    // Bought and worn at once: the service takes the title it sold.
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAccountTitleImage().find("shop/head_1.png") != std::string::npos; }))
        << "the title the player wears: " << MyUser::getAccountTitleImage();
    ASSERT_TRUE(settle());

    ModifyUserTitleDialog* titles = menuDialog<ModifyUserTitleDialog>(ModifyUserProfileDialog::kTitle);
    ASSERT_NE(titles, nullptr);
    // The count was four before the purchase, as the test above shows, so the bought title is the
    // fifth cell, at index 4.
    ASSERT_EQ(titles->numberOfCellsInTableView(titles->getTable()), 5) << "no title, the three of his own, the crown";
    // The last card, scrolled into view.
    titles->getTable()->setContentOffset(titles->getTable()->minContainerOffset());
    // The table keeps cells for the visible range, so cellAtIndex(4) would give null without the
    // scroll above.
    cocos2d::extension::TableViewCell* last = titles->getTable()->cellAtIndex(4);
    ASSERT_NE(last, nullptr);
    auto* card = dynamic_cast<ModifyUserTieleDialogItem*>(last->getChildByTag(ModifyUserTitleDialog::kTagCard));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getNameText()->getString(), "金色王冠");
    EXPECT_EQ(card->getValidityText()->getString(), "永久有效");
    // Taken off and put on again from his own list.
    MyUser::setAccountTitleImage("");
    // With the image emptied above, the wait below can end just through this click; the purchase
    // had already put the same address there.
    click(card);
    ASSERT_TRUE(pumpUntil([] { return MyUser::getAccountTitleImage().find("shop/head_1.png") != std::string::npos; }));
    ASSERT_TRUE(settle());
}

TEST_F(DemoService, ASkinBoughtInTheShopIsWornOnThePageAndListedAmongHisSkins) {
    const ptc::goods_entity armour = shopGoods(2, "星际战甲·赤红");
    // The price is checked first, so that changed demo data shows up here and not as a purchase
    // that fails for lack of gold.
    ASSERT_EQ(armour.chargepoint().gold(), 300) << "all the demo player's gold";
    ShopSkipDialog* dialog = openShopDialog<ShopSkipDialog>(armour);
    ASSERT_NE(dialog, nullptr);
    click(dialog->getBuyButton());
    // The success message comes once the purchase is through; the wearing
    // goes to the service beside it.
    ASSERT_TRUE(pumpUntil([this] { return !messages().empty(); }));
    ASSERT_TRUE(settle());
    // The text tells a completed purchase from an error message, which would have ended the wait
    // above just as well.
    EXPECT_EQ(webapi_test::messageOf(messages().front()), "皮肤购买成功，去个人主页看看吧！");
    // The message is closed before the page opens, so it cannot lie over the page.
    messages().front()->dismiss();
    ASSERT_TRUE(settle());

    // The page wears it, in its colours.
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->widgets().skinBackground->isVisible());
    // The title colour belongs to this skin; the night skin's is FF D7 00, so the two cannot be
    // mistaken for each other.
    EXPECT_EQ(page->widgets().pageTitle->getColor(), cocos2d::Color3B(0xFF, 0xD2, 0x7A));

    bool listed = false;
    // The callback writes to a local by reference, so the test must settle before it reads the
    // flag and before it returns. If the callback never runs, listed stays false and the last
    // check fails.
    SkinManagement::getInstance()->getUserSkinList([&listed](ptc::GetUserSkin::response* skins) {
        EXPECT_EQ(skins->content().now_skin_id(), "70");
        for (const ptc::skin& skin : skins->content().skins()) {
            if (skin.skin_id() == "70") {
                listed = true;
                EXPECT_EQ(skin.skin_name(), "星际战甲·赤红");
                // The address must end up at this skin's own plist, whatever host the service runs
                // on.
                EXPECT_NE(skin.plist_url().find("/skins/70.plist"), std::string::npos) << skin.plist_url();
            }
        }
    });
    ASSERT_TRUE(settle());
    EXPECT_TRUE(listed) << "the skin dialog does not offer the bought skin";
}

// The device the client runs on renamed on the devices page: the user page
// under it names it so as it comes back, and the device information of the
// next start too.
TEST_F(DemoService, TheUserPagesSignInDeviceFollowsARenameOnTheDevicesPage) {
    const ptc::user_info_entity started = deviceInformation();
    // A number above 0 means that the service knows this device; the devices page could not mark a
    // row as his own otherwise.
    ASSERT_GT(started.device_info().id(), 0);
    // The device's number on the service, as the welcome keeps it for the run.
    struct OwnDevice {
        // Set in the constructor and reset to -1 in the destructor, so the number is taken back
        // even when an ASSERT leaves the test early.
        explicit OwnDevice(int id) { Global::setCurrentDeviceId(id); }
        ~OwnDevice() { Global::setCurrentDeviceId(-1); }
    } own(started.device_info().id());
    // Does by hand what the start would do with the answer, so the page has the alias to show when
    // it opens.
    MyUser::setDeviceAlias(started.device_info().byname());
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->widgets().device->getString(), started.device_info().byname());

    // The devices scene goes on top of the user page, which stays on the stack; its pointer is
    // used again after the pop.
    cocos2d::Director::getInstance()->pushScene(MyDeviceScene::create());
    pump.frames(2);
    MyDeviceItem* row = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        // Polled until the devices scene runs, no waiting dialog is left and some row shows its
        // own-device mark. Until then row stays null and the wait goes on.
        auto* devices = dynamic_cast<MyDeviceScene*>(runningPage());
        if (!devices || !shownOf<DialogWaiting>().empty()) return false;
        for (MyDeviceItem* listed : devices->getLayer()->getItems()) {
            if (listed->getOwnMark()->isVisible()) row = listed;
        }
        return row != nullptr;
    }));
    EXPECT_EQ(row->getAliasText()->getString(), started.device_info().byname()) << "the list names it as the start did";
    click(row);
    // The popup is made in answer to the click, so its rename button cannot be reached before this
    // wait ends.
    ASSERT_TRUE(pumpUntil([&] { return row->getPopup() != nullptr; }));
    pump.advance(0.2);
    click(row->getPopup()->getRenameButton());
    ASSERT_TRUE(pumpUntil([&] { return shown<MyDeviceRenameAliasDialog>() != nullptr; }));
    shown<MyDeviceRenameAliasDialog>()->getAliasInput()->setString("书房电脑");
    click(shown<MyDeviceRenameAliasDialog>()->getChangeButton());
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), Utils::getString("mydevice_rename_alias_success"));
    ASSERT_TRUE(settle());

    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    // It is the same page object as before, so the new name below comes from a refresh and not
    // from building the page again.
    ASSERT_EQ(runningPage(), page);
    EXPECT_EQ(page->widgets().device->getString(), "书房电脑");
    // Asked of the service anew, which proves the rename was stored there and not just in the
    // client.
    EXPECT_EQ(deviceInformation().device_info().byname(), "书房电脑") << "the next start's device information";
}

// The demo player sets his contact way as he meets it: 个人信息 → 编辑资料
// → 联系方式 offers the kinds the service keeps for his account; he picks
// 电话 from the list, types his number and presses 确定. The page reads it
// at once, and the service keeps it: the next sign-in's page reads it too.
TEST_F(DemoService, TheDemoPlayerPicksAContactKindAndTheSavedNumberStandsOnThePage) {
    // Signs in with the stored token and hands the answer to the welcome's own success path, which
    // fills MyUser. Its ASSERTs leave the lambda alone, hence ASSERT_NO_FATAL_FAILURE around both
    // calls.
    const auto signInByToken = [this] {
        ptc::user_login::request request;
        request.set_m("User");
        request.set_a("login");
        request.set_deviceid(UserProfile::getInstance()->getDeviceId());
        request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
        const auto answer = run<ptc::user_login::response>(request);
        ASSERT_TRUE(answer.response.has_value()) << answer.body;
        // An answer can arrive and still be a refusal; ret is 0 for a successful sign-in.
        ASSERT_EQ(answer.response->ret(), 0) << answer.body;
        WelcomScene::onLoginSuccess(answer.response->user_info());
    };
    ASSERT_NO_FATAL_FAILURE(signInByToken());
    UserInfoScene* page = openPage();
    ASSERT_NE(page, nullptr);
    // The starting point: nothing is public yet, so the number seen later must come from this
    // save.
    EXPECT_EQ(page->widgets().contact->getString(), "联系方式：未公开");

    auto* dialog = menuDialog<ModifyUserContactDialog>(ModifyUserProfileDialog::kContact);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getKindRows()->getItems().size(), 3u) << "QQ, 微信 and 电话";
    EXPECT_EQ(dialog->getPicker()->getText(), "QQ");
    click(dialog->getPicker());
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->getKindList()->isShowing(); }));
    // Rows are QQ, 微信 and 电话 in that order, so index 2 is the telephone.
    click(dialog->getKindRows()->getItems().at(2));
    ASSERT_TRUE(pumpUntil([dialog] { return !dialog->getKindList()->isShowing(); }));
    EXPECT_EQ(dialog->getPicker()->getText(), "电话");
    click(dialog->getInput());
    // The static call names no field, so the click before it has to give the input the keyboard.
    // The check after the frame makes sure that the text arrived there.
    cocos2d::ui::TextField::dispatchInsertText("12345678");
    pump.frames(1);
    ASSERT_EQ(dialog->getInput()->getString(), "12345678");
    click(dialog->getConfirmButton());
    ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserContactDialog>() == nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(toasts().back(), "联系方式保存成功");
    // The page opened before the dialog and was not reopened, so its label has to follow the save
    // by itself.
    EXPECT_EQ(page->widgets().contact->getString(), "电话:12345678") << "the page reads it at once";

    // The next sign-in brings it back from the service.
    MyUser::setContactWays({});
    // Both the ways and the shown kind are emptied locally, so what the page reads after the next
    // sign-in can come from the service's answer alone.
    MyUser::setShowContactWay("");
    ASSERT_NO_FATAL_FAILURE(signInByToken());
    cocos2d::Director::getInstance()->popToRootScene();
    pump.frames(2);
    // A new page is built from the state the second sign-in left, and the pointer to the popped
    // one is replaced.
    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->widgets().contact->getString(), "电话:12345678");
}

}  // namespace
