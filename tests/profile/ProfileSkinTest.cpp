// Profile skins: the skin dialog's rows (which one starts ticked, the
// expiry, a click moving the tick, the shop row) and the look a skin gives
// the page from a test sheet in the sprite-frame cache, with frames present
// and missing, and the built-in look coming back.
#include "ProfileTestSupport.h"

#include <ctime>
#include <string>
#include <vector>

#include "2d/CCSprite.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "api_support/WebApiTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/GameShopListScene.h"
#include "core/Utils.h"
#include "profile/PicAndName.h"
#include "profile/ProfileRelations.h"
#include "profile/SkinDialog.h"
#include "profile/SkinDialogItem.h"
#include "profile/SkinManagement.h"
#include "profile/TitleColorButton.h"
#include "profile/UserProfileScene.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace profile_test;

// The names a full sheet provides. Cases with an incomplete sheet are made by leaving names out of
// this list.
const char* const kAllFrames[] = {
    "skin_homepage_background.jpg", "skin_scene_back_icon.png", "skin_base_info_title.png",
    "skin_base_info.png",           "skin_normal.png",          "skin_select.png",
    "skin_achievement_info_title.png", "skin_recent_play_title.png", "skin_video_info_title.png",
};

// The deadline is passed as text, which lets a test hand in values that are not numbers.
ptc::skin owned(const std::string& id, const std::string& name, const std::string& deadline) {
    ptc::skin skin;
    skin.set_skin_id(id);
    skin.set_skin_name(name);
    skin.set_deadline(deadline);
    return skin;
}

// Sprite frames and the skin manager are shared by the whole process, so this fixture records the
// frames it adds and clears both after each test.
class ProfileSkin : public ProfileFixture {
protected:
    // The base teardown runs before the skin is unloaded and the manager destroyed; the next test
    // then starts with a new manager and none of this test's frames.
    void TearDown() override {
        for (const std::string& name : testFrames) cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        ProfileFixture::TearDown();
        SkinManagement::getInstance()->unloadSkin();
        SkinManagement::destroyInstance();
    }

    // A test sheet: the frames named, cut from the interface sheet's texture.
    void loadSheet(const std::vector<std::string>& names) {
        cocos2d::SpriteFrameCache* cache = cocos2d::SpriteFrameCache::getInstance();
        // Frames of the previous sheet go first. Otherwise a case with fewer names would still
        // find the old ones and pass as if its sheet were full.
        for (const std::string& name : testFrames) cache->removeSpriteFrameByName(name);
        testFrames = names;
        cocos2d::SpriteFrame* source = cache->getSpriteFrameByName("button_normal.png");
        ASSERT_NE(source, nullptr);
        for (const std::string& name : names) {
            // Every frame shows the same piece of texture, so only the names differ. That is
            // enough, as the tests compare file names and visibility, not pixels.
            cache->addSpriteFrame(cocos2d::SpriteFrame::createWithTexture(source->getTexture(), source->getRect()), name);
        }
    }

    // A page without a background node counts as not showing one.
    static bool backgroundShown(UserProfileScene* page) {
        return page->getBackground() && page->getBackground()->isVisible();
    }

    static std::vector<SkinDialogItem*> rows(SkinDialog* dialog) {
        return chat_test::descendantsOf<SkinDialogItem>(dialog->getList());
    }

    std::vector<std::string> testFrames;
};

TEST_F(ProfileSkin, TheDialogTicksTheWornSkinAndTheClickedRowAndListsEveryOwnedSkin) {
    // "0", "-5" and "abc" all stand for a skin that doesn't expire, as the expiry texts below
    // show; only "86400" yields a date.
    ptc::GetUserSkin::response answer;
    // The last one lies long in the past and is listed all the same.
    answer.mutable_content().set_skins({owned("s1", "星空", "0"), owned("s2", "烈焰", "-5"), owned("s3", "海洋", "abc"),
                                        owned("s4", "往昔", "86400")});

    struct Case {
        const char* current;
        std::vector<bool> ticks;  // default, s1..s4, shop
    };
    // An empty id, "0" and "default" all tick the default row. "zz" is not among the owned skins
    // and ticks nothing, rather than falling back to the default.
    const Case cases[] = {
        {"", {true, false, false, false, false, false}},
        {"0", {true, false, false, false, false, false}},
        {"default", {true, false, false, false, false, false}},
        {"s2", {false, false, true, false, false, false}},
        {"zz", {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // These dialogs are never shown: the rows and their ticks are ready as soon as create
        // returns.
        SkinDialog* dialog = SkinDialog::create(&answer, c.current);
        ASSERT_NE(dialog, nullptr);
        const std::vector<SkinDialogItem*> shown = rows(dialog);
        // The default row, the four owned skins and the shop row.
        ASSERT_EQ(shown.size(), 6u);
        std::vector<bool> ticks;
        for (SkinDialogItem* row : shown) ticks.push_back(row->isTicked());
        EXPECT_EQ(ticks, c.ticks);
    }

    SkinDialog* dialog = SkinDialog::create(&answer, "s1");
    ASSERT_NE(dialog, nullptr);
    dialog->addButton(Utils::getString("common_cancel"), false);
    // Added second, so this is the button that getButton(1) returns below.
    dialog->addButton(Utils::getString("userprofile_save"), false);
    dialog->show();
    pump.frames(2);
    const std::vector<SkinDialogItem*> listed = rows(dialog);
    EXPECT_EQ(listed[0]->getSkin().skin_name(), Utils::getString("userprofile_default_skin"));
    EXPECT_EQ(listed[5]->getSkin().skin_id(), SkinDialog::kShopSkinId);
    const std::string forever = Utils::getString("userprofile_skin_forever");
    std::tm day{};
    const std::time_t past = 86400;
    // 86400 seconds is one day after the epoch: 2 January 1970 in UTC, but still 1 January in
    // zones far enough west. The expected date is therefore worked out in local time; tm_year 70
    // gives 1970 and tm_mon 0 gives month 1.
    localtime_r(&past, &day);
    // One text per row: the default and shop rows have no expiry text.
    const std::vector<std::string> expiries = {
        "", forever, forever, forever,
        Utils::formatLocalized("userprofile_skin_deadline", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday), ""};
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i]->getExpiryText(), expiries[i]) << "row " << i;

    // The s1 row is ticked from the start, yet that tick is not a selection: the selected skin
    // stays without an id until a row is clicked.
    EXPECT_FALSE(dialog->getSelectedSkin().has_skin_id()) << "nothing picked yet";
    // Row 0 is the default, so index 3 is s3.
    webapi_test::touchCentre(pump, listed[3]);
    pump.frames(2);
    EXPECT_EQ(dialog->getSelectedSkin().skin_id(), "s3");
    std::vector<bool> ticks;
    for (SkinDialogItem* row : listed) ticks.push_back(row->isTicked());
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, false, true, false, false})) << "one tick, the clicked row's";
    EXPECT_TRUE(dialog->getButton(1)->isFocused()) << "the save button takes the focus";

    // The shop row closes the dialog and opens the shop.
    dialog->getList()->jumpToBottom();
    pump.frames(2);
    webapi_test::touchCentre(pump, listed[5]);
    ASSERT_TRUE(pumpUntil([] {
        return dynamic_cast<GameShopListScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
    ASSERT_TRUE(pumpUntil([&] { return shown<SkinDialog>() == nullptr; }));
}

TEST_F(ProfileSkin, ASkinRestylesThePageFromItsSheetAndTheDefaultBringsTheBuiltInLookBack) {
    UserProfileScene* page = openPage(kFriend);
    ASSERT_NE(page, nullptr);
    // Read before any skin is applied, to compare with once the default is back.
    const std::string builtInBackground = page->getBackground()->getFileName();
    struct Case {
        const char* what;
        const char* skinId;
        std::vector<std::string> frames;
        bool background;
        bool skinButtons;
        bool titlePictures;
    };
    std::vector<std::string> all(std::begin(kAllFrames), std::end(kAllFrames));
    std::vector<std::string> noSelectNoBackground;
    for (const std::string& name : all) {
        // With skin_select.png gone, the button is expected to drop skin_normal.png too, although
        // the sheet has it: the two pictures are used as a pair or not at all.
        if (name != "skin_select.png" && name != "skin_homepage_background.jpg") noSelectNoBackground.push_back(name);
    }
    // The flags say what each sheet must produce. The last case shows that the id is compared with
    // its case: "Default" is restyled from the sheet, while "default" means the built-in look.
    const Case cases[] = {
        {"a full sheet", "s9", all, true, true, true},
        {"a sheet without the pressed button and the background", "s8", noSelectNoBackground, false, false, true},
        {"an empty sheet", "s7", {}, false, false, false},
        {"Default, capitalized, is a skin like any other", "Default", all, true, true, true},
    };
    auto dispatch = [](const ptc::skin& skin) {
        ptc::skin copy = skin;
        // The event carries a pointer to a local copy. That works because the listeners run before
        // dispatchCustomEvent returns; a listener that needs the skin later has to copy it.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(profile_relation::kUpdateSkinEvent,
                                                                                   &copy);
    };
    cocos2d::ui::Layout* recent = page->getBlock("recentPlayLayout");
    ASSERT_NE(recent, nullptr);
    auto* recentPicture =
        dynamic_cast<cocos2d::ui::ImageView*>(recent->getChildByName(UserProfileScene::kTitlePictureName));
    ASSERT_NE(recentPicture, nullptr);
    // The block's first child is its title text; the picture that can replace it is found by name.
    auto* recentTitle = dynamic_cast<cocos2d::ui::Text*>(recent->getChildren().front());
    ASSERT_NE(recentTitle, nullptr);
    TitleColorButton* button = page->getPrimaryButton();

    // All cases run on the same page, so each one also has to undo the look before it: the second
    // must hide the background that the first one showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frames have to be in the cache before the event, since the page picks its pictures
        // while handling it.
        loadSheet(c.frames);
        ptc::skin skin;
        skin.set_skin_id(c.skinId);
        skin.mutable_color().set_scene_title("00ff00");
        skin.mutable_color().set_btn_normal("ff0000");
        // An empty colour falls back to white, which the pressed title is checked for below.
        skin.mutable_color().set_btn_seleted("");
        skin.mutable_color().set_base_info("112233");
        dispatch(skin);
        EXPECT_EQ(cocos2d::Color3B(page->getPageTitle()->getTextColor()), cocos2d::Color3B(0, 255, 0));
        EXPECT_EQ(backgroundShown(page), c.background);
        if (c.background) {
            EXPECT_EQ(page->getBackground()->getFileName(), "skin_homepage_background.jpg");
        }
        EXPECT_EQ(button->getNormalFileName(), c.skinButtons ? "skin_normal.png" : "button_normal.png");
        EXPECT_EQ(button->getPressedFileName(), c.skinButtons ? "skin_select.png" : "button_select.png");
        // Colours don't depend on the pictures: even with the empty sheet the titles turn red.
        EXPECT_EQ(button->getNormalTitleColor(), cocos2d::Color3B(255, 0, 0)) << "red titles";
        EXPECT_EQ(button->getPressedTitleColor(), cocos2d::Color3B::WHITE) << "white while pressed";
        // Picture and text take turns as the block's title, so exactly one of them is visible.
        EXPECT_EQ(recentPicture->isVisible(), c.titlePictures);
        EXPECT_EQ(recentTitle->isVisible(), !c.titlePictures);
        EXPECT_EQ(page->getPanelPicture()->isVisible(), c.titlePictures);
        EXPECT_EQ(cocos2d::Color3B(page->getMottoText()->getTextColor()), cocos2d::Color3B(0x11, 0x22, 0x33));
    }

    // The built-in look, from the skin that lacked a background too.
    loadSheet(noSelectNoBackground);
    // This skin has no colours and its sheet no background, so the default has to show a hidden
    // node again as well as restore its file.
    ptc::skin bare;
    bare.set_skin_id("s8");
    dispatch(bare);
    EXPECT_FALSE(backgroundShown(page));
    // Called directly, not through the event, with the skin whose id is "default".
    page->applySkin(UserProfileScene::defaultSkin());
    EXPECT_EQ(page->getCurrentSkin().skin_id(), "default");
    EXPECT_TRUE(backgroundShown(page));
    EXPECT_EQ(page->getBackground()->getFileName(), builtInBackground);
    EXPECT_EQ(cocos2d::Color3B(page->getPageTitle()->getTextColor()), cocos2d::Color3B(200, 200, 200));
    EXPECT_EQ(button->getNormalFileName(), "button_normal.png");
    EXPECT_EQ(button->getNormalTitleColor(), cocos2d::Color3B::WHITE);
    EXPECT_FALSE(recentPicture->isVisible());
    EXPECT_TRUE(recentTitle->isVisible());
    EXPECT_FALSE(page->getPanelPicture()->isVisible());
    EXPECT_EQ(cocos2d::Color3B(page->getMottoText()->getTextColor()), cocos2d::Color3B::WHITE);
}

TEST_F(ProfileSkin, TheOwnPageSavesThePickedSkinWearsItAndTheDefaultBringsTheBuiltInLookBack) {
    UserProfileScene* page = openPage(kDemoPlayer);
    ASSERT_NE(page, nullptr);
    auto* edit = dynamic_cast<TitleColorButton*>(page->getEditButton());
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* what;
        size_t row;  // default, night, shop
        const char* worn;
    };
    // The order matters: the second pass goes back to the default from the night skin that the
    // first pass left on the page.
    for (const Case& c : {Case{"the night skin", 1, "night"}, Case{"back to the default", 0, "default"}}) {
        SCOPED_TRACE(c.what);
        // Requests made before this pass are skipped in the search below, so an earlier
        // checkout_user_skin can't satisfy it.
        const size_t asked = service.webApi().requests().size();
        webapi_test::touchCentre(pump, page->getSkinButton());
        SkinDialog* dialog = nullptr;
        // The condition also stores the dialog, as it may take several frames to appear after the
        // touch.
        ASSERT_TRUE(pumpUntil([&] { return (dialog = shown<SkinDialog>()) != nullptr; }));
        ASSERT_TRUE(settle());
        const std::vector<SkinDialogItem*> listed = rows(dialog);
        ASSERT_EQ(listed.size(), 3u);
        // The ticked row is the one not about to be picked: row 0 before choosing night, row 1
        // before going back.
        EXPECT_TRUE(listed[c.row == 1 ? 0 : 1]->isTicked()) << "the skin worn now";
        webapi_test::touchCentre(pump, listed[c.row]);
        // Clicking a row only moves the tick; this button is the one that saves.
        webapi_test::touchCentre(pump, dialog->getButton(1));
        // The page's skin, the closing dialog and the request are awaited one by one, so the test
        // doesn't rely on the order in which they happen.
        ASSERT_TRUE(pumpUntil([&] { return page->getCurrentSkin().skin_id() == c.worn; }));
        ASSERT_TRUE(pumpUntil([&] { return shown<SkinDialog>() == nullptr; }));
        bool reported = false;
        ASSERT_TRUE(pumpUntil([&] {
            const auto all = service.webApi().requests();
            for (size_t i = asked; i < all.size(); ++i) {
                reported = reported || (all[i].action() == "checkout_user_skin" && all[i].param("skin_id") == c.worn);
            }
            return reported;
        }));
        ASSERT_TRUE(settle());
        const bool night = c.row == 1;
        // No loadSheet here: the night pictures reach the cache through the page's own saving
        // path, which is why TearDown also unloads the skin.
        EXPECT_EQ(edit->getNormalFileName(), night ? "skin_normal.png" : "button_normal.png");
        EXPECT_EQ(edit->getNormalTitleColor(), cocos2d::Color3B::WHITE);
        // Only the night skin's pressed colour differs from white, so this check tells the two
        // looks apart by colour as well as by picture.
        EXPECT_EQ(edit->getPressedTitleColor(), night ? cocos2d::Color3B(0xFF, 0xD7, 0x00) : cocos2d::Color3B::WHITE);
        EXPECT_EQ(page->getBackground()->getFileName(),
                  night ? "skin_homepage_background.jpg" : "image/homepage_background.jpg");
    }
}

}  // namespace
