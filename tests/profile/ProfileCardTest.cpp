// The player card over a game: what it shows of the player's record, and
// the relation rules of the profile page on it, against the local service.
#include "ProfileTestSupport.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "chat/ChatMessageDialog.h"
#include "core/Utils.h"
#include "profile/MoreDialog.h"
#include "profile/UserProfileInGameDialog.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

namespace {

using namespace profile_test;

// Opens the in-game player card over a running scene and reads back what it shows, first for
// records filled in by the test and then for relations set on the local service. A card is built
// from a record handed to it, shown, and given time to settle before its child nodes are looked up
// by name. The relation tests call relate first and fetch the player afterwards, so that the card
// opens on the relation just set. Cards and dialogs are dismissed between steps because the shown
// lookups search by type and an earlier one could be found instead.
class ProfileCard : public ProfileFixture {
protected:
    // A card that cannot be created is recorded as a failure that does not stop the test, and null
    // comes back. Callers therefore assert on the result before they use it.
    UserProfileInGameDialog* openCard(const ptc::userinfo& player) {
        UserProfileInGameDialog* card = UserProfileInGameDialog::create(player);
        EXPECT_NE(card, nullptr);
        if (!card) return nullptr;
        card->show();
        EXPECT_TRUE(settle());
        pump.frames(2);
        return card;
    }
    MoreDialog* openCardMore(UserProfileInGameDialog* card) {
        webapi_test::touchCentre(pump, card->getMoreButton());
        pump.frames(2);
        return shown<MoreDialog>();
    }
    // A missing child gives null, which the tests use to check that an optional part such as the
    // VIP mark or the gender icon was left out.
    static cocos2d::Node* part(UserProfileInGameDialog* card, const std::string& name) {
        return card->getContentLayout()->getChildByName(name);
    }
};

TEST_F(ProfileCard, ItShowsTheRecordAsTheCaseAsks) {
    struct Case {
        const char* what;
        int vip, svip, gender;
        std::string birthday, motto;
        int swich;
        std::vector<std::pair<std::string, std::string>> contacts;
        const char* frame;
        bool mark;
        cocos2d::Color3B name;
        float nameX;
        bool genderShown, constellation;
        std::string mottoText, contact;
    };
    const cocos2d::Color3B yellow(255, 244, 66);
    // The first case has both levels set and expects the svip frame, with the first of its two
    // contacts shown as "QQ:12345". The second allows contacts but has none, the third has one but
    // swich is 0, so both expect no contact text. The name stands at 425 beside a mark and at 380
    // without one.
    const std::vector<Case> cases = {
        {"svip over vip", 3, 1, 2, "1990-03-25", "冲冲冲", 1, {{"QQ", "12345"}, {"微信", "abc"}},
         "svip_headimage_background.png", true, yellow, 425, true, true, "冲冲冲", "QQ:12345"},
        {"vip only", 2, 0, 1, "", "", 1, {}, "vip_headimage_background.png", true, yellow, 425, true, false,
         Utils::getString("userprofile_motto_empty_tips"), ""},
        {"neither", 0, 0, 0, "", "hi", 0, {{"QQ", "1"}}, "user_general_headimage_background.png", false,
         cocos2d::Color3B::WHITE, 380, false, false, "hi", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is changed in this local object and not on the service. The nickname is left
        // as served, which is why each case expects the same name.
        ptc::userinfo player = serviceUser(kFriend);
        player.set_vip_level(c.vip);
        player.set_svip_level(c.svip);
        player.set_gender(c.gender);
        player.set_birthday(c.birthday);
        player.set_motto(c.motto);
        player.set_swich(c.swich);
        std::vector<ptc::contact_way_entity> ways;
        for (const auto& w : c.contacts) {
            ptc::contact_way_entity way;
            way.set_title(w.first);
            way.set_value(w.second);
            ways.push_back(way);
        }
        player.set_contact_way(ways);
        UserProfileInGameDialog* card = openCard(player);
        ASSERT_NE(card, nullptr);
        // A cast of a null pointer stays null, so a missing frame and one of the wrong type both
        // stop at the assertion below.
        auto* frame = dynamic_cast<cocos2d::ui::ImageView*>(part(card, "headFrame"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getFileName(), c.frame);
        EXPECT_EQ(part(card, "vipMark") != nullptr, c.mark);
        auto* name = dynamic_cast<cocos2d::Label*>(part(card, "nickname"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), "小伙伴");
        EXPECT_EQ(name->getColor(), c.name);
        EXPECT_FLOAT_EQ(name->getPositionX(), c.nameX);
        EXPECT_EQ(part(card, "gender") != nullptr, c.genderShown);
        EXPECT_EQ(part(card, "constellation") != nullptr, c.constellation);
        // The motto node is expected in each case, because an empty motto shows the hint text
        // instead of leaving the part out.
        EXPECT_EQ(static_cast<cocos2d::ui::Text*>(part(card, "motto"))->getString(), c.mottoText);
        auto* contact = dynamic_cast<cocos2d::Label*>(part(card, "contact"));
        // A card without a contact label counts as one with empty text, so the cases that expect
        // nothing pass either way.
        EXPECT_EQ(contact ? contact->getString() : "", c.contact);
        card->dismiss();
        pump.frames(2);
    }
}

TEST_F(ProfileCard, ItFollowsThePagesRelationRules) {
    // A fan: "follow"; the stranger's list of a card has no remark entry.
    relate(false, true, false);
    UserProfileInGameDialog* card = openCard(serviceUser(kFriend));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_follow"));
    EXPECT_EQ(entryTitles(openCardMore(card)),
              (std::vector<std::string>{Utils::getString("userprofile_send_msg"),
                                        Utils::getString("userprofile_revise_remarks"),
                                        Utils::getString("userprofile_remove_fun"),
                                        Utils::getString("userprofile_put_blacklist"),
                                        Utils::getString("userprofile_report_message")}));
    shown<MoreDialog>()->dismiss();
    pump.frames(2);
    // Following the fan makes both follow: "chat" and the list of relation 4.
    card->changeRelation(1, kFriend);
    // The title and the toast are read after the relation has become 4, since the change has to go
    // through the service first.
    ASSERT_TRUE(pumpUntil([&] { return card->getRelation() == 4; }));
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_follow_success")));
    EXPECT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_chat"));
    EXPECT_EQ(entryTitles(openCardMore(card)).size(), 5u);
    shown<MoreDialog>()->dismiss();
    card->dismiss();
    pump.frames(2);

    // With no relation in either direction the list shrinks from five entries to three: revising
    // the remark and removing the fan are gone.
    relate(false, false, false);
    card = openCard(serviceUser(kFriend));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(entryTitles(openCardMore(card)),
              (std::vector<std::string>{Utils::getString("userprofile_send_msg"),
                                        Utils::getString("userprofile_put_blacklist"),
                                        Utils::getString("userprofile_report_message")}));
    // Its chat entry opens the chat and closes the card.
    touchEntry(shown<MoreDialog>(), "userprofile_send_msg");
    pump.frames(2);
    EXPECT_EQ(shown<UserProfileInGameDialog>(), nullptr);
    ASSERT_NE(shown<ChatMessageDialog>(), nullptr);
    EXPECT_EQ(shown<ChatMessageDialog>()->getPeerId(), kFriend);
}

TEST_F(ProfileCard, TheUsersOwnCardHasNoRelationTitleAndBlacklistIsLiftedAtOnce) {
    UserProfileInGameDialog* own = openCard(serviceUser(kDemoPlayer));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getRelationButton()->getTitleText(), "");
    // This count serves twice: the touch on the own card must leave it unchanged, and the later
    // touch on the blacklisted player's card must raise it by exactly one.
    const size_t calls = friendCalls("operate").size();
    webapi_test::touchCentre(pump, own->getRelationButton());
    pump.frames(2);
    EXPECT_EQ(friendCalls("operate").size(), calls);
    own->dismiss();
    pump.frames(2);

    relate(false, false, true);
    UserProfileInGameDialog* card = openCard(serviceUser(kFriend));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->getRelationButton()->getTitleText(), Utils::getString("userprofile_cancel_blacklist"));
    webapi_test::touchCentre(pump, card->getRelationButton());
    // Lifting the blacklist asks nothing first, so no message dialog may stand here and the
    // request below must follow from the one touch.
    EXPECT_EQ(shown<DialogMessage>(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return friendCalls("operate").size() == calls + 1; }));
    EXPECT_EQ(friendCalls("operate").back().param("action"), "-2");
    EXPECT_TRUE(toastShows(Utils::getString("userprofile_remove_from_blacklist")));
    // The card itself must fall back to relation 0 after the answer, not merely send the request.
    EXPECT_TRUE(pumpUntil([&] { return card->getRelation() == 0; }));
}

}  // namespace
