// Reporting a player from his profile page's "more" list: the service's
// reasons, one at a time, a reason of the user's own, the refusals, and the
// form the service receives with the chat evidence.
#include "ProfileTestSupport.h"

#include "api_support/WebApiTestSupport.h"
#include "core/ChatStore.h"
#include "core/Utils.h"
#include "profile/MoreDialog.h"
#include "profile/ProfileRelations.h"
#include "profile/ReportUserDialog.h"
#include "profile/ReportUserItemLayout.h"
#include "profile/UserProfileScene.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace profile_test;

// Drives the real page and dialog by touch and then reads the result from two sides: the dialog's
// own getters, and the reports the test service has stored.
class ProfileReport : public ProfileFixture {
protected:
    // The page's report dialog with the service's reasons in it.
    ReportUserDialog* openReport() {
        // On failure the caller gets nullptr, so each test asserts the result before touching the
        // dialog.
        UserProfileScene* page = openPage(kFriend);
        if (!page) return nullptr;
        touchEntry(openMore(page), "userprofile_report_message");
        auto* dialog = shown<ReportUserDialog>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(settle());
        pump.frames(1);
        return dialog;
    }
    std::vector<ReportUserItemLayout*> rows(ReportUserDialog* dialog) {
        return chat_test::descendantsOf<ReportUserItemLayout>(dialog->getList());
    }
    Json::Value reports() {
        // The lambda returns a copy, so a result is a snapshot: waiting for a report means calling
        // this again, as the pumpUntil conditions do.
        return service.withState([](Json::Value& state) { return state["profile"]["reports"]; });
    }
};

TEST_F(ProfileReport, OneReasonAtATimeGoesOutAsAFormWithTheChatEvidence) {
    // Texts that a form not encoded would cut or change.
    ptc::chat_message_entity older;
    older.set_from(kFriend);
    older.set_to(kDemoPlayer);
    // In an unencoded form the value would end at the ampersand, leaving "a=1" and a stray field
    // b.
    older.set_text("a=1&b=2");
    ptc::chat_message_entity newer = older;
    // Decoded without having been encoded, this would arrive as "1 1 A": plus becomes a space and
    // %41 becomes A.
    newer.set_text("1+1 %41");
    ChatStore::get().partnerMessages[kFriend] = {older, newer};

    ReportUserDialog* dialog = openReport();
    ASSERT_NE(dialog, nullptr);
    // The store holds the messages oldest first, while the evidence is a JSON array with the
    // newest first.
    EXPECT_EQ(dialog->getEvidence(), "[" + newer.toJsonString() + "," + older.toJsonString() + "]");
    const std::vector<ReportUserItemLayout*> reasons = rows(dialog);
    ASSERT_EQ(reasons.size(), 4u);
    EXPECT_EQ(reasons[0]->getTitle(), "色情低俗");

    webapi_test::touchCentre(pump, reasons[0]);
    // The second touch must also release the first row, as only one reason can go into
    // type_message.
    webapi_test::touchCentre(pump, reasons[1]);
    EXPECT_FALSE(reasons[0]->isSelected());
    EXPECT_EQ(reasons[0]->getCheckFrame(), "game_hackmagic_noconfim_normal.png");
    EXPECT_TRUE(reasons[1]->isSelected());
    EXPECT_EQ(reasons[1]->getCheckFrame(), "game_hackmagic_noconfim_select.png");

    // The dialog closes with the submit: keep what it was given.
    const std::string evidence = dialog->getEvidence();
    webapi_test::touchCentre(pump, dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return reports().size() == 1; }));
    const Json::Value sent = reports()[0];
    EXPECT_EQ(sent["other_id"].asString(), "10002");
    EXPECT_EQ(sent["type_message"].asString(), "辱骂骚扰");
    // Compares the text after the service has decoded the form, so both awkward messages must
    // survive the round trip unchanged.
    EXPECT_EQ(sent["message"].asString(), evidence);
    EXPECT_EQ(sent["reporter"].asInt(), kDemoPlayer);
    EXPECT_TRUE(toastShows("举报成功，我们会尽快处理"));
    EXPECT_EQ(shown<ReportUserDialog>(), nullptr);
    // The address names the call only: credentials travel in the body.
    const auto posted = friendCalls("set_report_message");
    ASSERT_EQ(posted.size(), 1u);
    // An exact match, so any further parameter in the address fails the test.
    EXPECT_EQ(posted[0].query, "m=Friend&a=set_report_message");
}

TEST_F(ProfileReport, ATypedReasonLosesItsSpacesAndAnEmptyOneIsRefused) {
    ReportUserDialog* dialog = openReport();
    ASSERT_NE(dialog, nullptr);
    // Nothing picked on the list.
    webapi_test::touchCentre(pump, dialog->getSubmitButton());
    EXPECT_TRUE(toastShows(Utils::getString("gamevideo_report_tips")));

    // One touch swaps the list for the typed page, and the button itself gives way to Cancel.
    webapi_test::touchCentre(pump, dialog->getOtherButton());
    EXPECT_FALSE(dialog->getListPage()->isVisible());
    EXPECT_TRUE(dialog->getCustomPage()->isVisible());
    EXPECT_FALSE(dialog->getOtherButton()->isVisible());
    EXPECT_TRUE(dialog->getCancelButton()->isVisible());
    EXPECT_EQ(dialog->getSubtitle()->getString(), Utils::getString("report_user_dialog_title2"));

    // Three spaces are not an empty string; the refusal shows that the check comes after the
    // spaces are removed.
    dialog->getCustomInput()->setString("   ");
    webapi_test::touchCentre(pump, dialog->getSubmitButton());
    EXPECT_TRUE(toastShows(Utils::getString("report_custom_empty_tips")));
    // Gives a wrongly accepted submit time to close the dialog before the check that the same one
    // is still open.
    pump.frames(2);
    EXPECT_EQ(shown<ReportUserDialog>(), dialog);
    EXPECT_EQ(reports().size(), 0u);

    // Spaces inside the text go as well as those at its ends, leaving three characters.
    dialog->getCustomInput()->setString(" 开 挂 了 ");
    webapi_test::touchCentre(pump, dialog->getSubmitButton());
    ASSERT_TRUE(pumpUntil([&] { return reports().size() == 1; }));
    EXPECT_EQ(reports()[0]["type_message"].asString(), "开挂了");
    // This test stores no chat, and the evidence is then an empty JSON array, not an empty string.
    EXPECT_EQ(reports()[0]["message"].asString(), "[]");
}

TEST_F(ProfileReport, CancelOnTheTypedPageClosesWithoutAReport) {
    ReportUserDialog* dialog = openReport();
    ASSERT_NE(dialog, nullptr);
    webapi_test::touchCentre(pump, dialog->getOtherButton());
    // Cancel takes the place of the other button, so the typed page has to be opened first.
    webapi_test::touchCentre(pump, dialog->getCancelButton());
    pump.frames(2);
    EXPECT_EQ(shown<ReportUserDialog>(), nullptr);
    EXPECT_TRUE(friendCalls("set_report_message").empty());
}

}  // namespace
