// The report dialogs as a user meets them: one reason at a time, a submit
// without a usable reason toasts, a video report goes to the service and
// closes only on its success, a comment report hands its reason back once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "video/ReportCommentDialog.h"
#include "video/ReportVideoDialog.h"
#include "video/ReportVideoItemLayout.h"

namespace {

using share_test::ShareFixture;

// An id of -1 leaves the protobuf field unset, which is not the same as an id of 0: the video
// dialog toasts for a reason without an id but stays silent for id 0, and the table of cases below
// needs both.
ptc::report_reason_entity reason(int id, const std::string& text) {
    ptc::report_reason_entity entry;
    if (id != -1) entry.set_id(id);
    entry.set_content(text);
    return entry;
}

// Rows stand in the order of the reasons given to create(), so row 1 of spam, violence, other is
// violence.
ReportVideoItemLayout* row(cocos2d::ui::ListView* list, size_t i) {
    return dynamic_cast<ReportVideoItemLayout*>(list->getItem(i));
}

class ReportVideo : public ShareFixture {
protected:
    // The callback only counts, and two frames run after show() so that the rows are laid out
    // before a test touches them.
    ReportVideoDialog* open(std::vector<ptc::report_reason_entity> reasons, int videoId) {
        ReportVideoDialog* dialog =
            ReportVideoDialog::create(nullptr, std::move(reasons), videoId, [this] { ++responses; });
        EXPECT_NE(dialog, nullptr);
        if (dialog) dialog->show();
        pump.frames(2);
        return dialog;
    }
    // Answers the dialog passed on: one for a success and one for a refusal alike, none when
    // nothing was sent.
    int responses = 0;
};

TEST_F(ReportVideo, OneReasonAtATimeAndASuccessClosesAfterTheCallback) {
    api.answer("video", "complain_video", webapitest::WebApiTestServer::success());
    ReportVideoDialog* dialog = open({reason(4, "spam"), reason(6, "violence"), reason(9, "other")}, 55);
    ASSERT_NE(dialog, nullptr);
    tapAndSettle(row(dialog->getList(), 0));
    tapAndSettle(row(dialog->getList(), 1));
    // Tapping the second row must also clear the first. The frame name is checked beside the flag
    // because the flag alone would not show that the tick was redrawn.
    EXPECT_FALSE(row(dialog->getList(), 0)->isSelected());
    EXPECT_NE(row(dialog->getList(), 0)->getCheckFrame(), "game_hackmagic_noconfim_select.png");
    EXPECT_TRUE(row(dialog->getList(), 1)->isSelected());
    EXPECT_EQ(row(dialog->getList(), 1)->getCheckFrame(), "game_hackmagic_noconfim_select.png");

    tapAndSettle(dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("complain_video", 1));
    ASSERT_TRUE(pumpUntil([this] { return dialogs<ReportVideoDialog>().empty(); }));
    EXPECT_EQ(responses, 1);
    const webapitest::WebApiRequest sent = callsOf("complain_video")[0];
    EXPECT_EQ(sent.param("video_id"), "55");
    // The id of the second reason, 6, and not its row number, 1.
    EXPECT_EQ(sent.param("complain_reason_id"), "6");
    EXPECT_EQ(waitForToasts(), std::vector<std::string>{Utils::getString("gamevideo_report_success_tips")});
}

TEST_F(ReportVideo, ARefusalKeepsTheDialogAndItsChoice) {
    api.answer("video", "complain_video", webapitest::WebApiReply::failure(3, "too often"));
    ReportVideoDialog* dialog = open({reason(4, "spam"), reason(6, "violence")}, 55);
    ASSERT_NE(dialog, nullptr);
    tapAndSettle(row(dialog->getList(), 0));
    tapAndSettle(dialog->getSubmitButton());
    ASSERT_TRUE(waitForCalls("complain_video", 1));
    // The call has reached the server by now; next the waiting dialog has to go, and two more
    // frames give the report dialog time to leave the scene, if it were to close, before it is
    // counted.
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    EXPECT_EQ(responses, 1);
    EXPECT_EQ(dialogs<ReportVideoDialog>().size(), 1u);
    EXPECT_TRUE(row(dialog->getList(), 0)->isSelected());
    // The toast joins the service's message and its code: "too often" and 3.
    EXPECT_EQ(waitForToasts(), std::vector<std::string>{"too often(3)"});
}

TEST_F(ReportVideo, NothingIsSentWithoutAUsableReasonOrVideo) {
    struct Case {
        const char* name;
        std::vector<ptc::report_reason_entity> reasons;
        int videoId;
        bool pick;
        bool toast;
    };
    // The first three cases end without a reason id and toast; id 0 and video -1 are dropped
    // silently. The empty list is not picked from, as it has no row 0.
    const Case cases[] = {
        {"no reasons", {}, 55, false, true},
        {"none picked", {reason(4, "spam")}, 55, false, true},
        {"reason without an id", {reason(-1, "?")}, 55, true, true},
        {"reason id 0", {reason(0, "zero")}, 55, true, false},
        {"no video", {reason(4, "spam")}, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportVideoDialog* dialog = open(c.reasons, c.videoId);
        ASSERT_NE(dialog, nullptr);
        if (c.pick) tapAndSettle(row(dialog->getList(), 0));
        tapAndSettle(dialog->getSubmitButton());
        pump.frames(3);
        EXPECT_EQ(takeToasts().size(), c.toast ? 1u : 0u);
        EXPECT_TRUE(callsOf("complain_video").empty());
        EXPECT_EQ(dialogs<ReportVideoDialog>().size(), 1u);
        // A submit that sends nothing leaves the dialog open, so it is dismissed by hand; the next
        // case counts on finding only its own.
        dialog->dismiss();
        ASSERT_TRUE(pumpUntil([this] { return dialogs<ReportVideoDialog>().empty(); }));
    }
    // Checked after the loop, since the fixture's counter runs on across the cases.
    EXPECT_EQ(responses, 0);
}

class ReportComment : public ShareFixture {};

TEST_F(ReportComment, TheChosenReasonGoesBackOnceAndTheDialogCloses) {
    std::vector<int> chosen;
    ReportCommentDialog* dialog = ReportCommentDialog::create(
        nullptr, {reason(2, "ads"), reason(7, "abuse")}, [&chosen](int id) { chosen.push_back(id); });
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(2);
    tapAndSettle(row(dialog->getList(), 0));
    tapAndSettle(row(dialog->getList(), 1));
    // Two presses before the dialog has gone.
    dialog->submit();
    dialog->submit();
    ASSERT_TRUE(pumpUntil([this] { return dialogs<ReportCommentDialog>().empty(); }));
    // One entry for two submits, and it is the later choice, 7, rather than the earlier 2.
    EXPECT_EQ(chosen, std::vector<int>{7});
}

TEST_F(ReportComment, AnEmptyListToastsOnSubmitAndHandsNothingBack) {
    int calls = 0;
    ReportCommentDialog* dialog = ReportCommentDialog::create(nullptr, {}, [&calls](int) { ++calls; });
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(2);
    tapAndSettle(dialog->getSubmitButton());
    EXPECT_EQ(takeToasts(), std::vector<std::string>{Utils::getString("gamevideo_report_tips")});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dialogs<ReportCommentDialog>().size(), 1u);
}

}  // namespace
