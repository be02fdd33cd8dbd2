// The carousel of the detail page and its picture viewer: the pages of a
// game in order, what activating each kind does, the automatic advance and
// the viewer's keys.
#include <string>
#include <utility>
#include <vector>

#include "DetailTestSupport.h"
#include "base/CCController.h"
#include "detail/GameDetailLayer.h"
#include "detail/GameDetailPicLoopDisplayLayout.h"
#include "detail/GamePicDialog.h"
#include "net/localserver/PageActionServices.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIListView.h"
#include "ui/UIPageView.h"
#include "ui/UIText.h"
#include "video/GameDetailShortVideoScene.h"

namespace {

using namespace detail_test;
using cocos2d::Director;

// Checks the carousel both alone on the root and inside an opened page, and the picture viewer it
// opens. A game record becomes a list of pages, and activating the current page routes an action,
// starts the video scene or opens the viewer, depending on the page. Routed actions are caught in
// a list instead of being carried out. Page turns are animated, so tests let them come to rest
// before they read an index or activate a page. The two constants are key codes handed to
// padStroke.
constexpr int kPadLeft = 1012;
constexpr int kPadRight = 1013;

class GameDetailCarousel : public DetailFixture {
protected:
    void SetUp() override {
        DetailFixture::SetUp();
        // The router captures this fixture, so it must not outlive it; TearDown resets the
        // services before the base class takes the rest down.
        PageActionServices::setRouter([this](int action, const std::string& json) { routed.emplace_back(action, json); });
    }
    void TearDown() override {
        PageActionServices::resetAll();
        DetailFixture::TearDown();
    }
    // Adds two actions and a video to the base game, which makes 2 + 1 + 3 = 6 pages. Types 18 and
    // 19 and the numbers 0 and 1 at the end of the addresses differ, so a routed call can be
    // matched to its page.
    Json::Value withActionsAndVideo() const {
        Json::Value game = baseGame();
        for (int i = 0; i < 2; ++i) {
            Json::Value action;
            action["img"] = pictures.url("/action.png");
            action["type"] = 18 + i;
            action["param"] = "{\"url\":\"http://act.test/" + std::to_string(i) + "\"}";
            game["game_action"].append(action);
        }
        game["video_pic"] = pictures.url("/video.png");
        game["video_url"] = "http://video.test/trailer.mp4";
        return game;
    }
    // Builds the carousel from the record without a page around it. Root owns it from addChild on,
    // and one frame is pumped before a test looks at it.
    GameDetailPicLoopDisplayLayout* carouselOf(const Json::Value& game) {
        GameDetailPicLoopDisplayLayout* carousel = GameDetailPicLoopDisplayLayout::create(recordOf(game));
        root->addChild(carousel);
        pump.frames(1);
        return carousel;
    }
    void turnTo(GameDetailPicLoopDisplayLayout* carousel, int page) {
        // The scroll takes time; without the settle that follows, the carousel could still be
        // between two pages when the test goes on.
        carousel->getPageView()->scrollToPage(page);
        settle();
    }
    static GamePicDialog* viewer() {
        std::vector<GamePicDialog*> shown = descendantsOf<GamePicDialog>(Director::getInstance()->getRunningScene());
        // Gives a viewer only when exactly one stands in the running scene, so a viewer opened
        // twice fails a test just as a missing one does.
        return shown.size() == 1 ? shown[0] : nullptr;
    }
    static std::string counterOf(GamePicDialog* dialog) { return dialog->getCounter()->getString(); }

    // The action and its JSON parameter of each routed call, in order. Each test gets a new
    // fixture and so starts with an empty list.
    std::vector<std::pair<int, std::string>> routed;
};

TEST_F(GameDetailCarousel, ActionsThenTheVideoThenThePicturesEachDoingTheirOwnThing) {
    GameDetailPicLoopDisplayLayout* carousel = carouselOf(withActionsAndVideo());
    const std::vector<ptc::game_pic_entity>& pages = carousel->getPages();
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pages[0].type(), 1);
    EXPECT_EQ(pages[0].action(), 18);
    EXPECT_EQ(pages[1].action(), 19);
    EXPECT_EQ(pages[2].video_url(), "http://video.test/trailer.mp4");
    EXPECT_EQ(pages[2].pic_file(), "");
    // The pictures follow two actions and one video, so picture i + 1 is on page 3 + i: page 3
    // shows pic1.png and page 5 shows pic3.png.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[static_cast<size_t>(3 + i)].pic_file(), pictures.url("/pic" + std::to_string(i + 1) + ".png"));
    EXPECT_EQ(carousel->getPageView()->getItems().size(), 6u);
    EXPECT_EQ(carousel->getThumbnailStrip()->getItems().size(), 6u);
    // The frame button comes first and six thumbnails follow, so the thumbnail of page n is at
    // index n + 1.
    ASSERT_EQ(carousel->getFocusWidgets().size(), 7u);
    EXPECT_EQ(carousel->getFocusWidgets()[0], carousel->getFrameButton());
    EXPECT_EQ(carousel->getFrameButton()->getDownFocusWidget(), carousel->getFocusWidgets()[1]);

    // The fourth page is the first picture: the viewer opens on it.
    turnTo(carousel, 3);
    EXPECT_EQ(carousel->getFrameButton()->getDownFocusWidget(), carousel->getFocusWidgets()[4])
        << "down from the frame lands on the thumbnail of the page shown";
    carousel->getFrameButton()->getClickEventListener()(carousel->getFrameButton());
    GamePicDialog* dialog = viewer();
    ASSERT_NE(dialog, nullptr);
    // The viewer counts pictures only. Page 3 of the carousel is picture 0 of the viewer, and the
    // counter starts at 1 and leaves out the actions and the video.
    EXPECT_EQ(dialog->getCurrentIndex(), 0);
    EXPECT_EQ(counterOf(dialog), "1 / 3");
    dialog->dismiss();
    pump.frames(1);

    // An action page runs its action through the router.
    turnTo(carousel, 1);
    carousel->activateCurrentPage();
    // Exactly one call also shows that opening the viewer before went past the router.
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0], std::make_pair(19, std::string("{\"url\":\"http://act.test/1\"}")));

    // The video page plays the video, over the page.
    cocos2d::ui::Widget* videoThumbnail = carousel->getFocusWidgets()[3];
    // Index 3 is the thumbnail of page 2. Its click turns the carousel to that page, and the
    // activation that follows acts on the page shown, so the turn has to finish first.
    videoThumbnail->getClickEventListener()(videoThumbnail);
    settle();
    EXPECT_EQ(carousel->getPageView()->getCurrentPageIndex(), 2);
    carousel->activateCurrentPage();
    pump.frames(2);
    auto* player = dynamic_cast<GameDetailShortVideoScene*>(Director::getInstance()->getRunningVirtualScene());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getVideoUrl(), "http://video.test/trailer.mp4");
    // Still the one call from the action page: the video does not go through the router.
    EXPECT_EQ(routed.size(), 1u);
}

TEST_F(GameDetailCarousel, AVideoPictureWithoutItsVideoMakesNoVideoPage) {
    Json::Value game = baseGame();
    game["video_pic"] = pictures.url("/video.png");
    GameDetailPicLoopDisplayLayout* carousel = carouselOf(game);
    ASSERT_EQ(carousel->getPages().size(), 3u);
    // No page turn before this: with the video picture left out, page 0 is already the first
    // picture, and activating it opens the viewer.
    carousel->activateCurrentPage();
    GamePicDialog* dialog = viewer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(counterOf(dialog), "1 / 3");
}

TEST_F(GameDetailCarousel, NothingToShowMakesAnInvisibleCarousel) {
    Json::Value game = baseGame();
    // The base game has neither actions nor a video, so without its pictures no page is left.
    // create() still returns a carousel, and activating it must do nothing although there is no
    // current page to read.
    game.removeMember("pics");
    GameDetailPicLoopDisplayLayout* carousel = carouselOf(game);
    EXPECT_FALSE(carousel->isVisible());
    EXPECT_TRUE(carousel->getThumbnailStrip()->getItems().empty());
    carousel->activateCurrentPage();
    EXPECT_EQ(viewer(), nullptr);
    EXPECT_TRUE(routed.empty());
}

TEST_F(GameDetailCarousel, PlainPagesAdvanceEveryThreeSecondsUntilTheUserTakesOver) {
    GameDetailLayer* layer = openPage(baseGame());
    GameDetailPicLoopDisplayLayout* carousel = layer->getCarousel();
    ASSERT_NE(carousel, nullptr);
    // The page shown after each turn, and the time between the turns.
    std::vector<int> shown{carousel->getCurrentPage()};
    std::vector<double> gaps;
    double last = pump.now();
    // Ends after three turns, or when ten seconds pass without one. Since last moves on with each
    // turn, the limit holds for a single wait and a stopped carousel cannot hang the test.
    while (shown.size() < 4 && pump.now() - last < 10) {
        pump.frames(1);
        if (carousel->getCurrentPage() != shown.back()) {
            shown.push_back(carousel->getCurrentPage());
            gaps.push_back(pump.now() - last);
            last = pump.now();
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    ASSERT_EQ(gaps.size(), 3u);
    // The first gap is left out because it runs from the moment the test began to watch, which may
    // be well into the first three seconds.
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 3.0, 0.05);

    FocusManager::setFocus(carousel->getFrameButton());
    const int held = carousel->getCurrentPage();
    // Seven seconds have room for two turns. Two turns among three pages never lead back to the
    // page held, so a carousel that kept advancing could not pass by chance.
    pump.advance(7.0);
    EXPECT_EQ(carousel->getCurrentPage(), held) << "the focus on the carousel stops the advance";
}

TEST_F(GameDetailCarousel, ActionPagesAndSinglePagesStayPut) {
    Json::Value withAction = baseGame();
    Json::Value action;
    action["img"] = pictures.url("/action.png");
    action["type"] = 18;
    withAction["game_action"].append(action);
    Json::Value single = baseGame();
    single["pics"].resize(1);
    for (const Json::Value& game : {withAction, single}) {
        GameDetailPicLoopDisplayLayout* carousel = carouselOf(game);
        // Ten seconds have room for three turns, which would put the four pages of the action game
        // on page 3, not back on page 0.
        pump.advance(10.0);
        EXPECT_EQ(carousel->getCurrentPage(), 0);
        EXPECT_EQ(carousel->getPageView()->getCurrentPageIndex(), 0);
    }
}

TEST_F(GameDetailCarousel, TheViewerPagesWithKeysAndStopsAtBothEnds) {
    const std::vector<ptc::game_pic_entity> pics = recordOf(baseGame()).pics();
    GamePicDialog* dialog = GamePicDialog::create(pics, 0, nullptr);
    dialog->show();
    pump.frames(1);
    // The key is a gamepad code when pad is set and a keyboard code otherwise; index is where the
    // viewer must stand after the stroke.
    struct Step {
        bool pad;
        int key;
        int index;
    };
    const int left = static_cast<int>(KeyCode::KEY_LEFT_ARROW);
    const int right = static_cast<int>(KeyCode::KEY_RIGHT_ARROW);
    const int dpadRight = static_cast<int>(KeyCode::KEY_DPAD_RIGHT);
    // The first step pushes against the left end and stays at 0. Two steps right reach 2, where a
    // key and then the pad push against the right end, and the way back ends with the pad against
    // the left end.
    const Step steps[] = {{false, left, 0},  {false, right, 1}, {false, dpadRight, 2}, {false, right, 2},
                          {true, kPadRight, 2}, {true, kPadLeft, 1}, {false, left, 0}, {true, kPadLeft, 0}};
    for (const Step& step : steps) {
        if (step.pad) {
            padStroke(step.key);
        } else {
            stroke(static_cast<KeyCode>(step.key));
        }
        settle();
        EXPECT_EQ(dialog->getCurrentIndex(), step.index) << step.key;
        EXPECT_EQ(counterOf(dialog), std::to_string(step.index + 1) + " / 3");
    }
    padStroke(1005);
    pump.frames(2);
    EXPECT_EQ(viewer(), nullptr) << "B closes the viewer";

    // The start index is honoured without any page turn: index 2 is the last of three pictures.
    GamePicDialog* atLast = GamePicDialog::create(pics, 2, nullptr);
    atLast->show();
    pump.frames(1);
    EXPECT_EQ(atLast->getCurrentIndex(), 2);
    EXPECT_EQ(counterOf(atLast), "3 / 3");
}

}  // namespace
