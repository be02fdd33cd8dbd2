// The advert prompt over a page of the demo player: its title and picture,
// the focus on the leave button, and what the picture, the see button and
// the leave button do.
#include "NavigationTestSupport.h"

#include "signin/HomePageScene.h"
#include "purchase/ShowZervaAdDialog.h"
#include "settings/AboutUSScene.h"
#include "ui/AnyImageView.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "2d/CCLabel.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

namespace {

using namespace navigation_test;

// The address the picture asked for (it moves to "pending" once the
// request has gone out).
std::string requestedBy(AnyImageView* view) {
    return view->getRequestUrl().empty() ? view->getPendingUrl() : view->getRequestUrl();
}

class AdvertPrompt : public NavigationTest {
protected:
    // The prompt over a page pushed on the home page (as the VIP page shows it).
    ShowZervaAdDialog* showOverAPage(const ptc::balance_action_entity& advert) {
        EXPECT_TRUE(route(21, "", 1));
        auto* dialog = ShowZervaAdDialog::create(advert);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }

    static ptc::balance_action_entity advert(bool titled) {
        ptc::balance_action_entity record;
        if (titled) {
            record.set_title("会员专享");
            record.set_image_url("http://127.0.0.1:1/pictures/ad_big.jpg");
        }
        record.set_advert_img("http://127.0.0.1:1/pictures/ad.jpg");
        record.set_action(31);
        record.set_action_params("");
        return record;
    }
};

TEST_F(AdvertPrompt, ATitledRecordShowsItsTitleAndPictureAndFocusesLeave) {
    ASSERT_NE(landOnHome(), nullptr);
    ShowZervaAdDialog* dialog = showOverAPage(advert(true));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitleText()->getString(), "会员专享");
    EXPECT_EQ(requestedBy(dialog->getPicture()), "http://127.0.0.1:1/pictures/ad_big.jpg");
    EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getLeaveButton());
    EXPECT_EQ(dialog->getLeaveButton()->getTitleText(), Utils::getString("leave_lab"));
    EXPECT_EQ(dialog->getSeeButton()->getTitleText(), Utils::getString("zervaad_see_lab"));
    // Each button is a plate that holds its words with room at both ends.
    for (cocos2d::ui::Button* button : {dialog->getLeaveButton(), dialog->getSeeButton()}) {
        EXPECT_GE(button->getContentSize().width, button->getTitleRenderer()->getContentSize().width + 80)
            << button->getTitleText();
    }

    // Leave with the gamepad's A on the focused button: the page the advert
    // stood for goes with it.
    const size_t pages = depth();
    padKey(1004);
    pump.frames(2);
    EXPECT_EQ(findDialog<ShowZervaAdDialog>(), nullptr);
    EXPECT_EQ(depth(), pages - 1);
    EXPECT_NE(top<HomePageScene>(), nullptr);
}

TEST_F(AdvertPrompt, WithoutTitleTheDefaultsShowAndLeaveOnlyCloses) {
    ASSERT_NE(landOnHome(), nullptr);
    ShowZervaAdDialog* dialog = showOverAPage(advert(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitleText()->getString(), Utils::getString("zervaad_dialog_title"));
    EXPECT_EQ(requestedBy(dialog->getPicture()), "http://127.0.0.1:1/pictures/ad.jpg");
    const size_t pages = depth();
    tapOn(dialog->getLeaveButton());
    pump.frames(2);
    EXPECT_EQ(findDialog<ShowZervaAdDialog>(), nullptr);
    EXPECT_EQ(depth(), pages);
}

TEST_F(AdvertPrompt, ThePictureAndTheSeeButtonOpenTheAdvertAndClose) {
    ASSERT_NE(landOnHome(), nullptr);
    for (bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "see button");
        ShowZervaAdDialog* dialog = showOverAPage(advert(true));
        ASSERT_NE(dialog, nullptr);
        const size_t pages = depth();
        tapOn(picture ? static_cast<cocos2d::Node*>(dialog->getPicture()) : dialog->getSeeButton());
        EXPECT_TRUE(pumpUntil([&] {
            return top<AboutUSScene>() != nullptr && findDialog<DialogWaiting>() == nullptr;
        }));
        EXPECT_EQ(depth(), pages + 1);
        EXPECT_EQ(findDialog<ShowZervaAdDialog>(), nullptr);
        backToHome();
    }
}

}  // namespace
