// The title choice dialog: the strip's width and arrows by the number of
// titles, the focus keeping a card in sight, the validity texts, and what a
// card's choice sends and leaves in MyUser.
#include <string>
#include <vector>

#include "UserInfoTestSupport.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "userinfo/ModifyUserTieleDialogItem.h"
#include "userinfo/ModifyUserTitleDialog.h"

namespace {

using namespace userinfo_test;
using Card = ModifyUserTieleDialogItem;

// The name comes from the id, and a deadline left at 0 makes the title a permanent one. Pass an
// empty gif for a title that has only a still picture.
ptc::account_title_entity titleOf(int id, const std::string& image, const std::string& gif, int64_t deadline = 0) {
    ptc::account_title_entity title;
    title.set_account_title_id(id);
    title.set_account_title_name("头衔" + std::to_string(id));
    title.set_account_title_image(image);
    title.set_account_title_gif_image(gif);
    title.set_deadline(deadline);
    return title;
}

// The ids run from 1, and card 0 is the no-title card, so a title's id is also the index of its
// card. titles(0) gives an empty list.
std::vector<ptc::account_title_entity> titles(int count) {
    std::vector<ptc::account_title_entity> list;
    for (int i = 1; i <= count; ++i) list.push_back(titleOf(i, "http://pictures.test/t" + std::to_string(i) + ".png", ""));
    return list;
}

// Each test starts with the server accepting set_account_info and a worn picture, old.png, that
// belongs to none of the titles built here. A picture that has changed afterwards was changed by
// the choice.
class TitleDialog : public UserInfoFixture {
protected:
    void SetUp() override {
        UserInfoFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the set-up would go on with a fixture that is half built.
        if (HasFatalFailure()) return;
        api.answer("User", "set_account_info", webapitest::WebApiTestServer::success());
        MyUser::setAccountTitleImage("http://pictures.test/old.png");
    }
    ModifyUserTitleDialog* open(std::vector<ptc::account_title_entity> list) {
        ModifyUserTitleDialog* dialog = ModifyUserTitleDialog::create(nullptr, std::move(list));
        // The ASSERT_ macros need a function that returns void, so this one records the failure
        // and hands back null. Callers therefore assert on the result before they use it.
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return nullptr;
        dialog->show();
        pump.frames(2);
        return dialog;
    }
    // The card is a tagged child of the table's cell, not the cell itself. The result is null when
    // the table holds no cell for the index, as for one scrolled out of sight, so ask only for
    // cards in view or check the result.
    Card* card(ModifyUserTitleDialog* dialog, ssize_t index) {
        cocos2d::extension::TableViewCell* cell = dialog->getTable()->cellAtIndex(index);
        return cell ? dynamic_cast<Card*>(cell->getChildByTag(ModifyUserTitleDialog::kTagCard)) : nullptr;
    }
    void choose(ModifyUserTitleDialog* dialog, ssize_t index) {
        // Requests from earlier choices stay in the server's record, so the wait is for one more
        // than were there before, not for a fixed number.
        const size_t before = requestsOf("set_account_info").size();
        click(card(dialog, index));
        ASSERT_TRUE(waitForRequests("set_account_info", before + 1));
        // An accepted choice closes the dialog by itself. Waiting for that means the answer has
        // been handled before the caller looks at MyUser.
        ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserTitleDialog>() == nullptr; }));
        EXPECT_TRUE(settle());
    }
};

TEST_F(TitleDialog, StripWidthAndArrowsFollowTheNumberOfTitles) {
    struct Case {
        int titles;
        float width, x;
        bool arrows;
    };
    // A card takes 320 of the strip's width and at most three fit. One title makes two cards, 2 *
    // 320 = 640; two titles make three, 960; three titles make four cards, the width stays at 960
    // and the right arrow appears.
    for (const Case& c : {Case{1, 640, 274.5f, false}, Case{2, 960, 94.5f, false}, Case{3, 960, 94.5f, true}}) {
        SCOPED_TRACE(c.titles);
        ModifyUserTitleDialog* dialog = open(titles(c.titles));
        ASSERT_NE(dialog, nullptr);
        // The extra cell is the no-title card, which stands at the front.
        EXPECT_EQ(dialog->numberOfCellsInTableView(dialog->getTable()), c.titles + 1);
        EXPECT_FLOAT_EQ(dialog->getTable()->getViewSize().width, c.width);
        EXPECT_FLOAT_EQ(dialog->getTable()->getPositionX(), c.x);
        // Opened at the start of the strip: more cards only to the right.
        EXPECT_FALSE(dialog->getLeftArrow()->isVisible());
        EXPECT_EQ(dialog->getRightArrow()->isVisible(), c.arrows);
        EXPECT_EQ(FocusManager::getFocusedWidget(), card(dialog, 0));
        EXPECT_EQ(card(dialog, 0)->getNameText()->getString(), "不佩戴头衔");
        EXPECT_FALSE(card(dialog, 0)->getTitlePicture()->isVisible());
        dialog->dismiss();
        pump.frames(2);
    }
    // With no titles at all the no-title card goes too: the count is 0, not 1.
    ModifyUserTitleDialog* empty = open({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->numberOfCellsInTableView(empty->getTable()), 0);
}

TEST_F(TitleDialog, ArrowsShowWhichSideHasMoreCards) {
    // Five titles make six cards, twice what the strip shows, so there is room to scroll.
    ModifyUserTitleDialog* dialog = open(titles(5));
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->getTable();
    // The container moves left as the strip scrolls, so the smallest offset is the end of the
    // strip and zero is its start.
    table->setContentOffset(table->minContainerOffset());
    EXPECT_FALSE(dialog->getRightArrow()->isVisible());
    EXPECT_TRUE(dialog->getLeftArrow()->isVisible());
    table->setContentOffset(cocos2d::Vec2::ZERO);
    EXPECT_TRUE(dialog->getRightArrow()->isVisible());
    EXPECT_FALSE(dialog->getLeftArrow()->isVisible());
}

TEST_F(TitleDialog, FocusMovingAlongTheStripKeepsTheOffsetInBounds) {
    ModifyUserTitleDialog* dialog = open(titles(6));
    ASSERT_NE(dialog, nullptr);
    auto* table = dialog->getTable();
    // The end of the strip gives the lower bound and its start the upper one. An offset outside
    // them would show empty space beside the cards.
    const float minimum = table->minContainerOffset().x;
    const float maximum = table->maxContainerOffset().x;
    bool moved = false;
    // Six titles make seven cards, so six moves reach the last one. The remaining two strokes push
    // against the end, where the offset must hold still.
    for (int step = 0; step < 8; ++step) {
        padStroke(1013);
        // The frames give the strip time to follow the focus before its offset is read. The half
        // unit of tolerance below allows for rounding.
        pump.frames(15);
        const float x = table->getContentOffset().x;
        EXPECT_GE(x, minimum - 0.5f);
        EXPECT_LE(x, maximum + 0.5f);
        // Staying in bounds is also true of a strip that never scrolls, so the test notes that it
        // did leave its start.
        moved = moved || x < 0;
    }
    EXPECT_TRUE(moved);
    for (int step = 0; step < 8; ++step) {
        padStroke(1012);
        pump.frames(15);
        const float x = table->getContentOffset().x;
        EXPECT_GE(x, minimum - 0.5f);
        EXPECT_LE(x, maximum + 0.5f);
    }
    // Eight strokes back are more than the six needed, so the focus must stop on the no-title card
    // and not wrap round.
    EXPECT_EQ(FocusManager::getFocusedWidget(), card(dialog, 0));
}

TEST_F(TitleDialog, ValidityReadsForeverThisYearsDayOrTheFullDate) {
    const int32_t now = Utils::getTime();
    // 400 days is longer than any year, so this deadline falls in a later calendar year on
    // whatever day the test runs, and the year has to be shown.
    const int32_t nextYear = now + 400 * 24 * 3600;
    struct Case {
        int64_t deadline;
        std::string text;
    };
    // Zero and negative deadlines both read as permanent. A deadline in the current year shows
    // month and day, and a later year gets the full date.
    const Case cases[] = {
        {0, "永久有效"},
        {-5, "永久有效"},
        {now, Utils::formatMonthDay(now) + " 到期"},
        {nextYear, Utils::formatDate(nextYear) + " 到期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deadline);
        EXPECT_EQ(Card::validityText(c.deadline), c.text);
    }
}

TEST_F(TitleDialog, ChoosingACardStoresItsIdAndPicture) {
    struct Case {
        ssize_t card;
        const char* id;
        const char* picture;
    };
    // The no-title card sends id 0 and clears the picture. A title with a gif stores the gif and
    // not its still picture, which is why the third case expects moving.gif and not t2.png.
    const Case cases[] = {
        {0, "0", ""},
        {1, "1", "http://pictures.test/still.png"},
        {2, "2", "http://pictures.test/moving.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        const int before = announcements;
        // The dialog is opened anew for each case because an accepted choice closes it.
        ModifyUserTitleDialog* dialog = open({titleOf(1, "http://pictures.test/still.png", ""),
                                              titleOf(2, "http://pictures.test/t2.png", "http://pictures.test/moving.gif")});
        ASSERT_NE(dialog, nullptr);
        ASSERT_NO_FATAL_FAILURE(choose(dialog, c.card));
        const auto sent = requestsOf("set_account_info").back();
        EXPECT_EQ(sent.param("account_title_id"), c.id);
        // Other account changes, such as the motto, go through the same call, so a title change
        // must not carry a contact field along.
        EXPECT_FALSE(sent.has("contact_type"));
        EXPECT_EQ(MyUser::getAccountTitleImage(), c.picture);
        EXPECT_GT(announcements, before);
        EXPECT_EQ(toasts().back(), "头衔修改成功");
    }
}

// The 当前 flag stands under the title worn now, whichever card has the
// focus or is pressed; with none worn, under the no-title card.
TEST_F(TitleDialog, TheCurrentFlagMarksTheWornTitleNotTheFocus) {
    struct Case {
        const char* worn;
        std::vector<bool> flagged;
    };
    // A title counts as worn when either its still picture or its gif matches, so t2.png and
    // moving.gif both flag card 2. Only an empty picture flags the no-title card; gone.png, which
    // no title has, flags none.
    const Case cases[] = {
        {"http://pictures.test/t1.png", {false, true, false}},
        {"http://pictures.test/moving.gif", {false, false, true}},
        {"http://pictures.test/t2.png", {false, false, true}},
        {"", {true, false, false}},
        {"http://pictures.test/gone.png", {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worn);
        MyUser::setAccountTitleImage(c.worn);
        ModifyUserTitleDialog* dialog = open({titleOf(1, "http://pictures.test/t1.png", ""),
                                              titleOf(2, "http://pictures.test/t2.png", "http://pictures.test/moving.gif")});
        ASSERT_NE(dialog, nullptr);
        // Three cards just fill the strip, so all of them can be read without scrolling. A missing
        // card counts as not flagged.
        auto flags = [&] {
            std::vector<bool> shown;
            for (ssize_t i = 0; i < 3; ++i) shown.push_back(card(dialog, i) && card(dialog, i)->getCurrentFlag()->isVisible());
            return shown;
        };
        EXPECT_EQ(flags(), c.flagged) << "the first card has the focus";
        FocusManager::setFocus(card(dialog, 1));
        pump.frames(2);
        EXPECT_EQ(flags(), c.flagged) << "the focus moved";
        dialog->dismiss();
        // The old dialog has to be gone before the next case opens its own, so that two are never
        // up together.
        ASSERT_TRUE(pumpUntil([this] { return shown<ModifyUserTitleDialog>() == nullptr; }));
    }
}

// The keys' focus shows as a frame around its card alone, and moves with
// the focus; the 当前 flag stays on the worn title.
TEST_F(TitleDialog, AFrameShowsTheFocusedCard) {
    MyUser::setAccountTitleImage("");
    ModifyUserTitleDialog* dialog = open(titles(2));
    ASSERT_NE(dialog, nullptr);
    FocusManager::setInputMode(1);
    auto framed = [&] {
        std::vector<bool> shown;
        for (ssize_t i = 0; i < 3; ++i) shown.push_back(card(dialog, i) && card(dialog, i)->getFocusFrame()->isVisible());
        return shown;
    };
    // The dialog opens with the focus on card 0, so the order 1, 2, 0 makes every pass a real
    // move. The last one puts frame and flag on the same card.
    for (ssize_t focused : {1, 2, 0}) {
        FocusManager::setFocus(card(dialog, focused));
        pump.frames(2);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(focused)] = true;
        EXPECT_EQ(framed(), expected) << "focus on card " << focused;
        EXPECT_TRUE(card(dialog, 0)->getCurrentFlag()->isVisible()) << "the worn (no) title keeps its flag";
    }
}

TEST_F(TitleDialog, RefusedChoiceKeepsTheDialogAndTheOldTitle) {
    // This reply serves one request only and goes before the standing success set up by the
    // fixture.
    api.answerOnce("User", "set_account_info", webapitest::WebApiReply::failure(6, "头衔已过期"));
    ModifyUserTitleDialog* dialog = open(titles(2));
    ASSERT_NE(dialog, nullptr);
    click(card(dialog, 1));
    // A dialog that stays open gives nothing to wait for, so the toast marks the moment the
    // refusal was handled.
    ASSERT_TRUE(pumpUntil([this] { return !toasts().empty(); }));
    EXPECT_TRUE(settle());
    // The server's message is shown with its code, 6, in brackets.
    EXPECT_EQ(toasts(), std::vector<std::string>{"头衔已过期(6)"});
    EXPECT_EQ(shown<ModifyUserTitleDialog>(), dialog);
    EXPECT_EQ(MyUser::getAccountTitleImage(), "http://pictures.test/old.png");
}

}  // namespace
