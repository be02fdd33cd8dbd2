// The user's short videos page on the video suites' pumped session: the
// list answer built from records, the page pushed and answered, and the
// lookups its cases need.
#pragma once

#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "api/records/media.h"

class MyShortVideoScene;
class ShortVideoListItem;
class ShortVideoListLayer;

namespace my_videos_test {

struct ListAnswer {
    std::vector<ptc::MyShortGameVideo> quick;
    std::vector<ptc::MyShortGameVideo> selection;
    int vsVideoCount = 0;
    int selectVideoNum = 0;
    int selectLimitNum = 3;
    int convertsLeft = 2;
    int normal = 3;
    int vip = 5;
    int svip = 10;
    int chargepointId = 0;
    int gold = 100;

    std::string json() const;
};

// A quick-save video (no thumbs field: it is fetched into the cache) and a
// selection video (thumbs and plays: it streams).
ptc::MyShortGameVideo quickVideo(int id, const std::string& url, const std::string& jobId = "");
ptc::MyShortGameVideo selectionVideo(int id, const std::string& url, const std::string& shareUrl = "");

class MyVideosFixture : public video_test::PlayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Answers the list with `answer` and pushes a new page.
    MyShortVideoScene* open(const ListAnswer& answer);
    // A user's tap on the widget's centre; waits for the waiting dialog to go.
    void tap(cocos2d::Node* widget);
    // The item of a list's cell.
    static ShortVideoListItem* cell(ShortVideoListLayer* list, int index);
    static int cellCount(ShortVideoListLayer* list);

    MyShortVideoScene* page = nullptr;
};

}  // namespace my_videos_test
