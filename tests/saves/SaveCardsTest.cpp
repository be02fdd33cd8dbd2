// The save card and the serial card as a user sees them: texts, pictures,
// marks and looks for the saves and serials the service sends.
#include <cstdio>
#include <ctime>
#include <string>

#include "SavesTestSupport.h"
#include "base/CCEventDispatcher.h"
#include "core/Utils.h"
#include "saves/SaveItemLayout.h"
#include "saves/SaveSerialItemLayout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace saves_test {
namespace {

// Goes through the entity's own decoding, so a card gets its data in the form a service answer
// would give it.
ptc::save_entity saveOf(const Json::Value& json) {
    ptc::save_entity save;
    save.decode(json);
    return save;
}

// Puts single cards on the root scene and reads their texts, frames and positions directly,
// without opening the save page. The JSON builders supply an ordinary save or serial, and a case
// changes just the fields it is about.
class SaveCardsTest : public SavesFixture {
protected:
    // The root keeps the card once it is added; the returned pointer is borrowed and good until
    // the card is removed. Timeline and new mark are set before the data.
    SaveItemLayout* card(const Json::Value& save, bool isNew = false) {
        SaveItemLayout* item = SaveItemLayout::create();
        item->setTimelineVisible(true);
        item->setNewSave(isNew);
        item->setData(saveOf(save));
        root->addChild(item);
        return item;
    }
};

TEST_F(SaveCardsTest, SizesAndDatesFollowTheirLimits) {
    struct SizeCase {
        long long bytes;
        const char* text;
    };
    // Sizes are cut to whole units, not rounded: 1048575 bytes are one short of a megabyte and
    // read 1023KB, and 7 bytes over 5MB still read 5MB.
    for (const SizeCase& c : std::vector<SizeCase>{
             {0, "0KB"}, {1023, "0KB"}, {1024, "1KB"}, {1048575, "1023KB"}, {1048576, "1MB"}, {5 * 1048576 + 7, "5MB"}}) {
        EXPECT_EQ(c.text, SaveItemLayout::sizeText(c.bytes)) << c.bytes;
    }
    const long long now = 1800000000;
    // 186 times 86400 seconds is 16070400. An upload exactly that old still shows month, day and
    // time; one second more and it shows the date.
    const long long limit = now - 16070400;  // 186 days
    EXPECT_EQ(Utils::formatMonthDayTime(static_cast<int32_t>(limit)), SaveItemLayout::uploadDateText(limit, now));
    EXPECT_EQ(Utils::formatDate(static_cast<int32_t>(limit - 1)), SaveItemLayout::uploadDateText(limit - 1, now));
    // An upload time ahead of the clock counts as recent, so the negative age does not lead to the
    // date form.
    EXPECT_EQ(Utils::formatMonthDayTime(static_cast<int32_t>(now + 600)), SaveItemLayout::uploadDateText(now + 600, now));
}

// Upload times past 2038 keep their date: the year of the upload, not one
// of 1901.
TEST_F(SaveCardsTest, UploadTimesPast2038KeepTheirDate) {
    // Above 2147483647, the largest value a signed 32-bit time can hold.
    const long long now = 2300000000;  // 2042
    // One value for each form of the text: the first lies 100000000 seconds back, far over the
    // limit, the second ten minutes.
    for (const long long upload : {2200000000LL, now - 600}) {
        SCOPED_TRACE(upload);
        const time_t at = static_cast<time_t>(upload);
        std::tm local{};
        // The expected text is built from the machine's local time, so the case does not depend on
        // its time zone.
        ASSERT_NE(localtime_r(&at, &local), nullptr);
        const std::string text = SaveItemLayout::uploadDateText(upload, now);
        if (now - upload > 16070400) {
            // The year and its dash are enough here: a time that wrapped round would show a year
            // of the last century.
            EXPECT_EQ(text.substr(0, 5), std::to_string(local.tm_year + 1900) + "-") << text;
        } else {
            char expected[48];
            std::snprintf(expected, sizeof(expected), "%02d-%02d %02d:%02d", local.tm_mon + 1, local.tm_mday,
                          local.tm_hour, local.tm_min);
            EXPECT_EQ(text, expected);
        }
    }
}

TEST_F(SaveCardsTest, EachKindOfSaveShowsItsCard) {
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> shape;
        std::string card, playTime, size, corner;  // corner "" when hidden
        bool banner;
    };
    const std::string uploading = Utils::getString("save_uploading_tips");
    const std::string failed = Utils::getString("save_upload_faile_tips");
    const std::string hour = Utils::format(Utils::getString("hour_lab").c_str(), 1);
    // A failed upload wins over an unfinished one: the row with type 11 and upload time 0 shows
    // the failure text. Both states take the place of the play time and leave the size empty. Only
    // the remark row has a banner.
    const std::vector<Case> cases = {
        {"empty slot", [](Json::Value& s) { s["id"] = -1; }, "save_empty_normal.png", "", "", "", false},
        {"uploaded", [](Json::Value&) {}, "save_info_normal_bk.png", hour, "2MB", "", false},
        {"remark", [](Json::Value& s) { s["desc"] = "通关前"; }, "save_info_normal_bk.png", hour, "2MB", "", true},
        {"uploading", [](Json::Value& s) { s["upload_time"] = 0; }, "save_info_normal_bk.png", uploading, "", "", false},
        {"failed, never uploaded", [](Json::Value& s) { s["save_type"] = 11; s["upload_time"] = 0; },
         "save_info_normal_bk.png", failed, "", "", false},
        {"failed, uploaded", [](Json::Value& s) { s["save_type"] = 11; }, "save_info_normal_bk.png", failed, "", "", false},
        {"copied backup", [](Json::Value& s) { s["compatible"] = 1; s["isautobkup"] = 1; s["is_init"] = 1; },
         "save_info_normal_bk.png", hour, "2MB", "save_item_copy_icon.png", false},
        {"initial backup", [](Json::Value& s) { s["is_init"] = 1; s["isautobkup"] = 1; }, "save_info_normal_bk.png",
         hour, "2MB", "save_item_initial_icon.png", false},
        {"backup", [](Json::Value& s) { s["isautobkup"] = 1; }, "save_info_normal_bk.png", hour, "2MB",
         "temp_autobackup_icon.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new save for each row, so the fields set by one row do not reach the next.
        Json::Value json = saveJson(5, 1);
        c.shape(json);
        SaveItemLayout* item = card(json);
        EXPECT_EQ(c.card, item->cardFrame());
        EXPECT_EQ(c.playTime, item->playTimeText()->getString());
        EXPECT_EQ(c.size, item->sizeLabel()->getString());
        // An empty corner name in the table means that the icon must be hidden.
        EXPECT_EQ(!c.corner.empty(), item->cornerIcon()->isVisible());
        EXPECT_EQ(c.banner, item->remarkBanner()->isVisible());
        if (c.banner) {
            EXPECT_EQ(json["desc"].asString(), item->remarkLabel()->getString());
        }
        // The root held the card, so `item` must not be used after this.
        item->removeFromParent();
    }
}

TEST_F(SaveCardsTest, UploadingAndFailedTextsStandWhereTheStateSays) {
    // With nothing uploaded the text is centred on its point; with an earlier upload it hangs by
    // its lower right corner, as the anchors 0.5, 0.5 and 1, 0 show.
    Json::Value never = saveJson(5, 1);
    never["save_type"] = 11;
    never["upload_time"] = 0;
    SaveItemLayout* centred = card(never);
    EXPECT_EQ(cocos2d::Vec2(149, 166), centred->playTimeText()->getPosition());
    EXPECT_EQ(cocos2d::Vec2(0.5f, 0.5f), centred->playTimeText()->getAnchorPoint());
    Json::Value uploaded = saveJson(6, 1);
    uploaded["save_type"] = 11;
    SaveItemLayout* right = card(uploaded);
    EXPECT_EQ(cocos2d::Vec2(254, 158), right->playTimeText()->getPosition());
    EXPECT_EQ(cocos2d::Vec2(1, 0), right->playTimeText()->getAnchorPoint());
    // This save has an upload time, yet the failure leaves the date empty.
    EXPECT_TRUE(right->dateLabel()->getString().empty());
}

TEST_F(SaveCardsTest, TheNewSavePointChangesAtItsFirstChangeOfLook) {
    SaveItemLayout* item = card(saveJson(5, 1), true);
    // A new save starts with the ordinary point. Highlighting brings the new-save icon, and taking
    // the highlight away leads to the normal form of that icon, not back to the first point.
    EXPECT_EQ("played_timeline_normal_point.png", item->pointFrame());
    EXPECT_EQ(cocos2d::Vec2(50.5f, 0), item->dateLabel()->getPosition());
    item->setHighlighted(true);
    EXPECT_EQ("new_save_select_icon.png", item->pointFrame());
    EXPECT_EQ("save_info_select_bk.png", item->cardFrame());
    item->setHighlighted(false);
    EXPECT_EQ("new_save_normal_icon.png", item->pointFrame());

    // An empty slot, made by id -1 and not marked as new, for comparison: it has its own card
    // frame and keeps to the ordinary timeline points.
    SaveItemLayout* empty = card([] {
        Json::Value s = saveJson(-1, 1);
        s["id"] = -1;
        return s;
    }());
    empty->setHighlighted(true);
    EXPECT_EQ("save_empty_select.png", empty->cardFrame());
    EXPECT_EQ("played_timeline_current_point.png", empty->pointFrame());
}

TEST_F(SaveCardsTest, ARemarkEventUpdatesOnlyTheCardOfItsSave) {
    SaveItemLayout* mine = card(saveJson(5, 1));
    SaveItemLayout* other = card(saveJson(6, 1));
    // Carries id 5, which is what ties it to the first card; the second has id 6.
    ptc::save_entity changed = saveOf(saveJson(5, 1));
    changed.set_desc("新备注");
    // The event passes the address of a local. That works because the dispatcher calls its
    // listeners before it returns.
    director()->getEventDispatcher()->dispatchCustomEvent(SaveItemLayout::kRemarkEvent, &changed);
    EXPECT_TRUE(mine->remarkBanner()->isVisible());
    EXPECT_EQ("新备注", mine->remarkLabel()->getString());
    EXPECT_FALSE(other->remarkBanner()->isVisible());
    // An event without a save must change nothing: the remark set just before is still there.
    director()->getEventDispatcher()->dispatchCustomEvent(SaveItemLayout::kRemarkEvent, nullptr);
    EXPECT_EQ("新备注", mine->remarkLabel()->getString());
}

TEST_F(SaveCardsTest, TheSerialCardShowsItsMarksNameAndPlainDescription) {
    struct Case {
        int isBuy, isNew;
        bool purchase, flag;
    };
    // The first row has both marks set, and the purchase mark wins: the new flag stays hidden for
    // a bought serial.
    for (const Case& c : std::vector<Case>{{1, 1, true, false}, {0, 1, false, true}, {0, 0, false, false}}) {
        SaveSerialItemLayout* item = SaveSerialItemLayout::create();
        root->addChild(item);
        Json::Value json = serialJson(3, 100, 0);
        json["is_buy"] = c.isBuy;
        json["is_new_serial"] = c.isNew;
        ptc::serial_entity serial;
        serial.decode(json);
        item->setSerial(serial, false);
        EXPECT_EQ(c.purchase, item->getPurchaseMark()->isVisible()) << c.isBuy << c.isNew;
        EXPECT_EQ(c.flag, item->getNewSerialFlag()->isVisible()) << c.isBuy << c.isNew;
        EXPECT_FALSE(item->getDefaultIcon()->isVisible());
        item->removeFromParent();
    }

    SaveSerialItemLayout* item = SaveSerialItemLayout::create();
    root->addChild(item);
    Json::Value json = serialJson(3, 100, 0);
    // Sixty wide letters run past the limit, so the width checked below is the limit itself and
    // not the text's own.
    json["short_name"] = std::string(60, 'W');
    // Tags vanish without leaving a space or line break, so both paragraphs run together; the
    // curly quote entities become straight quotes and &nbsp; a plain space.
    json["short_desc"] = "<p>第一段</p><p>第二段<br />&ldquo;好&rdquo;&nbsp;玩</p>";
    ptc::serial_entity serial;
    serial.decode(json);
    item->setSerial(serial, true);
    EXPECT_FLOAT_EQ(SaveSerialItemLayout::kNameLimit, item->getNameText()->getContentSize().width);
    // For a name at its limit the icon stands at 670, so a longer name does not push it further.
    EXPECT_FLOAT_EQ(425 + 240 + 5, item->getDefaultIcon()->getPositionX());
    EXPECT_TRUE(item->getDefaultIcon()->isVisible());
    EXPECT_EQ("第一段第二段\"好\" 玩", item->getDescText()->getString());
}

}  // namespace
}  // namespace saves_test
