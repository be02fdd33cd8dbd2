// The process-wide advert queue the lists' advert slots are filled from.
#include <string>
#include <vector>

#include "VideoListTestSupport.h"
#include "ui/AdvertQueue.h"

namespace {

// An empty string is still assigned, so record("", "") has a picture that is set but empty. That
// differs from the record an empty queue gives, whose picture tests false.
AdvertRecord record(const char* picture, const char* secondLine) {
    AdvertRecord advert;
    advert.picture = picture;
    advert.second_line = secondLine;
    return advert;
}

TEST(AdvertQueue, RecordsComeOutOnceInTheOrderTheyWentIn) {
    // The queue is shared by the whole process, so records another test left behind would come out
    // before these.
    clearAdvertRecords();
    const AdvertRecord none = popAdvertRecord();
    EXPECT_FALSE(none.picture || none.text2 || none.headline || none.text4 || none.second_line || none.text6);
    EXPECT_FALSE(none.usable());

    pushAdvertRecord(record("http://127.0.0.1:1/a.png", ""));
    pushAdvertRecord(record("", "第二行"));
    pushAdvertRecord(record("", ""));
    EXPECT_EQ(*popAdvertRecord().picture, "http://127.0.0.1:1/a.png");
    const AdvertRecord textOnly = popAdvertRecord();
    EXPECT_TRUE(textOnly.usable()) << "a second line alone makes an advert";
    EXPECT_FALSE(popAdvertRecord().usable()) << "a record of empty texts fills no slot";
    EXPECT_FALSE(popAdvertRecord().picture) << "the queue is empty again";
}

// The filled slots are reported to the statistics of the test web API.
class AdvertSlots : public video_test::VideoListFixture {};

TEST_F(AdvertSlots, TakeTheQueuedRecordsInTurnAndTheRestGo) {
    clearAdvertRecords();
    pushAdvertRecord(record("http://127.0.0.1:1/a.png", "广告"));
    std::vector<ptc::short_video_entity> page(4);
    // The ids become 10, -1, 12, -1, which makes the odd entries the advert slots. One record
    // serves two slots: entry 1 takes it and entry 3 is dropped, so three entries remain.
    for (size_t i = 0; i < page.size(); ++i) page[i].set_id(i % 2 ? -1 : static_cast<int>(10 + i));
    const std::vector<ptc::short_video_entity> kept = fillVideoAdvertSlots(page, 5);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].id(), 10);
    EXPECT_EQ(kept[1].short_pic(), "http://127.0.0.1:1/a.png");
    EXPECT_EQ(kept[1].title_pic(), "http://127.0.0.1:1/a.png");
    EXPECT_EQ(kept[1].video_name(), "广告");
    EXPECT_EQ(kept[1].vip_level(), 0);
    EXPECT_EQ(kept[2].id(), 12) << "the second slot found the queue empty";
    // The report arrives through the web API, hence the pumping. One filled slot yields a single
    // 5, the second argument given above; the dropped slot reports nothing.
    EXPECT_TRUE(pumpUntil([&] { return advertFlows() == std::vector<int>{5}; }));
}

}  // namespace
