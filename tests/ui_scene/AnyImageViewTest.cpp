/*
 * Tests a view that loads pictures and GIFs by address, mostly against a test server whose replies
 * are set before the load. Loading runs over several frames: the view asks for the download, the
 * callback reports it, a worker thread decodes the file and the picture then lands on the view.
 * Tests therefore wait with pumpUntil and mostly recognise a picture by its size. Several of them
 * hide, clear, remove or destroy the view between these steps and check which callbacks,
 * references and files are left. The two address tests at the start need neither scene nor server.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "2d/ZervaVirtualScene.h"
#include "GifTestFiles.h"
#include "NetTestSupport.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "core/WorkThread.h"
#include "net/HttpSettings.h"
#include "net/NetImageCache.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "ui/AnyImageView.h"
#include "ui/CacheGifData.h"
#include "ui/UIScale9Sprite.h"

using namespace cocos2d;

namespace {

std::string pngBytes(int width, int height) {
    // The content is a uniform half-transparent grey, since the tests tell these pictures apart by
    // width and height alone.
    std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 0x80);
    const auto png = Image::encodePNG(rgba.data(), width, height, true);
    return std::string(png.begin(), png.end());
}

// 255 bytes of JPEG whose header declares 23873 x 10241 pixels.
std::string jpegDeclaringAHugePicture() {
    std::vector<unsigned char> rgba(8 * 8 * 4, 0x80);
    std::vector<unsigned char> jpeg = Image::encodeJPEG(rgba.data(), 8, 8, 90);
    // Looks for the baseline frame header, marker FF C0, starting behind the two bytes that open a
    // JPEG. After the marker come two bytes of length and one of precision, so height and width
    // start at offset 5, high byte first: 0x2801 is 10241 and 0x5D41 is 23873. The loop bound
    // keeps the four written bytes inside the data.
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            const unsigned char size[] = {0x28, 0x01, 0x5d, 0x41}; // height 10241, width 23873
            std::copy(size, size + 4, jpeg.begin() + static_cast<long>(i) + 5);
            break;
        }
    }
    // The min keeps resize from growing a shorter file with zero bytes.
    jpeg.resize(std::min<size_t>(jpeg.size(), 255));
    return std::string(jpeg.begin(), jpeg.end());
}

TEST(AnyImageViewAddress, GifIsTheLastExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"http://h/a.GIF", true}, {"http://h/a.gif", true},     {"http://h/a.gif?x=1", false},
        {"nodot", false},         {"http://h/a.png", false},    {"http://h/a.gif.png", false},
    };
    // What follows the last dot must be exactly gif in either case, so a query string behind it
    // already makes the answer false.
    for (const auto& [address, gif] : cases) EXPECT_EQ(AnyImageView::isGifAddress(address), gif) << address;
}

TEST(AnyImageViewAddress, HostPicturesAreAskedResizedToTheViewWidth) {
    HttpSettings::setPictureHosts("pic.zerva.test", "partner.zerva.test");
    struct Case {
        std::string address;
        bool gif;
        bool withDefault;
        std::string expected;
    };
    // The width passed below is 120.7, and its fraction is dropped.
    const std::string q = "x-oss-process=image/resize,w_120/format,webp";
    const Case cases[] = {
        {"http://pic.zerva.test/a.png", false, true, "http://pic.zerva.test/a.png?" + q},
        {"http://partner.zerva.test/a.png", false, true, "http://partner.zerva.test/a.png?" + q},
        {"http://pic.zerva.test/a.png?v=2", false, true, "http://pic.zerva.test/a.png?v=2&" + q},
        {"http://pic.zerva.test/a.png?x-oss-process=image/crop", false, true,
         "http://pic.zerva.test/a.png?x-oss-process=image/crop"},
        {"http://pic.zerva.test/a.gif", true, true, "http://pic.zerva.test/a.gif"},
        {"http://pic.zerva.test/a.png", false, false, "http://pic.zerva.test/a.png"},
        {"http://other.test/a.png", false, true, "http://other.test/a.png"},
    };
    // Only a still picture on one of the two hosts, asked for with withDefault true, gets the
    // parameter. It is joined with & where the address already has a query, and an address that
    // carries its own x-oss-process stays as it is.
    for (const auto& c : cases) {
        EXPECT_EQ(AnyImageView::resizedAddress(c.address, c.gif, c.withDefault, 120.7f), c.expected) << c.address;
    }
    // The hosts are static settings that outlive this test, so they are emptied again for the
    // tests that follow.
    HttpSettings::setPictureHosts("", "");
}

class AnyImageViewTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        nettest::NetFixture::SetUp();
        page = ZervaVirtualScene::create();
        Director::getInstance()->runWithScene(page);
        pump.frames(1);
    }
    // Views leave the page first and two frames run for what that sets off. The worker and the
    // picture cache go next, and the base fixture, which was set up first, is taken down last.
    void TearDown() override {
        page->removeAllChildren();
        page = nullptr;
        Director::getInstance()->popToRootScene();
        pump.frames(2);
        WorkThread::destroyInstance();
        NetImageCache::destroy();
        nettest::NetFixture::TearDown();
    }
    AnyImageView* addView() {
        auto* view = AnyImageView::create();
        page->addChild(view);
        return view;
    }
    // A 4 x 4 GIF of a red and a blue frame.
    static std::string twoFrameGif() {
        const auto gif = GifTestFiles::make(4, 4, {{255, 0, 0}, {0, 0, 255}}, 0,
                                            {GifTestFiles::solid(0, 0, 4, 4, 0), GifTestFiles::solid(0, 0, 4, 4, 1)});
        return std::string(gif.begin(), gif.end());
    }
    std::vector<std::string> cacheFiles() { return nettest::listFolder(writable + NetImageCache::kCacheFolder); }

    ZervaVirtualScene* page = nullptr;
};

TEST_F(AnyImageViewTest, RemotePictureIsShownAfterItsDownload) {
    server.setReply("/pic.png", testserver::HttpTestReply::text(200, pngBytes(7, 5)));
    auto* view = addView();
    std::vector<int> statuses;
    view->loadImage(server.url("/pic.png"), [&](int status, const std::string&) { statuses.push_back(status); },
                    true);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 7; }));
    EXPECT_EQ(view->getVirtualRendererSize().height, 5);
    // One entry means the callback ran exactly once, and status 0 stands for success.
    EXPECT_EQ(statuses, std::vector<int>{0});
    EXPECT_EQ(server.hits("/pic.png"), 1);
}

// A view of its own size shows a large opaque picture from a copy at the
// size it is shown, and made again from the file once its pixels went; a
// view that takes its picture's size shows the file's own, and so does a
// view of a small picture.
TEST_F(AnyImageViewTest, ALargePictureInASmallerViewIsShownFromACopyAtTheSizeShown) {
    // Red on the left half, blue on the right.
    auto picture = [](int width, int height) {
        std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                // The two halves differ strongly in red and blue, so the samples taken further
                // down can tell left from right after JPEG loss and scaling.
                p[0] = x < width / 2 ? 230 : 0;
                p[1] = 0;
                p[2] = x < width / 2 ? 0 : 220;
                p[3] = 255;
            }
        }
        const std::vector<unsigned char> jpeg = cocos2d::Image::encodeJPEG(rgba.data(), width, height, 95);
        return testserver::HttpTestReply::text(200, std::string(jpeg.begin(), jpeg.end()));
    };
    server.setReply("/big.jpg", picture(800, 400));
    server.setReply("/small.jpg", picture(400, 200));
    auto addSized = [this](const std::string& path, float width, float height) {
        AnyImageView* view = addView();
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(Size(width, height));
        view->loadImage(server.url(path), nullptr, true);
        return view;
    };
    // The copy has to cover the view: 200 / 800 is 0.25 and 80 / 400 is 0.2, so the larger factor
    // wins and gives 200 x 100. The 400 x 200 picture has the same proportions to its view but
    // counts as small and keeps its own size.
    AnyImageView* small = addSized("/big.jpg", 200, 80);
    AnyImageView* smallOfSmall = addSized("/small.jpg", 100, 40);
    // This view was not told to ignore its content's size, so it takes the size of the picture and
    // shows the full 800 x 400.
    auto* own = addView();
    own->loadImage(server.url("/big.jpg"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return own->getVirtualRendererSize().width == 800; }));
    ASSERT_TRUE(pumpUntil([&] { return small->getVirtualRendererSize().width == 200; }));
    ASSERT_TRUE(pumpUntil([&] { return smallOfSmall->getVirtualRendererSize().width == 400; }));
    EXPECT_EQ(small->getVirtualRendererSize().height, 100) << "covering the 80 shown";
    EXPECT_EQ(own->getVirtualRendererSize().height, 400);
    auto textureOf = [](AnyImageView* view) {
        return static_cast<ui::Scale9Sprite*>(view->getVirtualRenderer())->getSprite()->getTexture();
    };
    Texture2D* copy = textureOf(small);
    ASSERT_NE(copy, nullptr);
    // Both views load the same address, so the reduced copy must not take the place of the full
    // texture that the other view uses.
    EXPECT_NE(copy, textureOf(own));
    EXPECT_EQ(small->getFileName(), own->getFileName()) << "both name the cached file";
    // Compares red, green and blue, each within 12 to allow for JPEG loss and scaling. The shift
    // starts at 8 because the lowest byte is alpha, which is left out.
    const auto near = [](uint32_t seen, uint32_t expected) {
        for (int shift = 8; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((seen >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 12) {
                return false;
            }
        }
        return true;
    };
    // The copy is 200 wide with the colours meeting at 100, so x = 40 and x = 160 lie well inside
    // the red and the blue half. 0xE6 is the 230 and 0xDC the 220 painted above.
    EXPECT_TRUE(near(copy->getPixelRGBA(40, 50), 0xE60000FFu)) << std::hex << copy->getPixelRGBA(40, 50);
    EXPECT_TRUE(near(copy->getPixelRGBA(160, 50), 0x0000DCFFu)) << std::hex << copy->getPixelRGBA(160, 50);
    // Kept for the comparison, since the texture is about to give up its own pixels; the second
    // getPixels has to rebuild them.
    const std::vector<unsigned char> pixels = copy->getPixels();
    copy->letUploadedPixelsGo();
    EXPECT_EQ(copy->getHeldPixelBytes(), 0u);
    EXPECT_EQ(copy->getPixels(), pixels) << "made again from the file alike";
}

TEST_F(AnyImageViewTest, GifIsAnimatedOverTheTransparentFrameAndStretchedOverTheView) {
    server.setReply("/anim.gif", testserver::HttpTestReply::text(200, twoFrameGif()));
    auto* view = addView();
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(100, 50));
    view->loadImage(server.url("/anim.gif"), nullptr, true);
    EXPECT_TRUE(view->isGifRequest());
    ASSERT_TRUE(pumpUntil([&] { return view->getGifSprite() != nullptr; }));
    Node* sprite = view->getGifSprite();
    EXPECT_EQ(sprite->getParent(), view);
    // The middle of the 100 x 50 view. The 4 x 4 GIF is stretched on each axis by itself, 100 / 4
    // = 25 and 50 / 4 = 12.5, so its proportions are not kept.
    EXPECT_EQ(sprite->getPosition(), Vec2(50, 25));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 25);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 12.5f);
}

// Fetched past the cache, a GIF goes to a temporary file: it is animated
// from that file first and only then deleted.
TEST_F(AnyImageViewTest, AGifFetchedWithoutTheCacheIsAnimatedThenItsFileGoes) {
    server.setReply("/fresh.gif", testserver::HttpTestReply::text(200, twoFrameGif()));
    auto* view = addView();
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(Size(100, 50));
    std::string temporary;
    // The last argument is false to go past the cache; the callback is the only place where the
    // test learns the temporary path.
    view->loadImage(server.url("/fresh.gif"), [&](int, const std::string& path) { temporary = path; }, false);
    ASSERT_TRUE(pumpUntil([&] { return view->getGifSprite() != nullptr; }));
    EXPECT_NE(temporary.find("ImageCacheTemp"), std::string::npos);
    auto* animation = dynamic_cast<CacheGifData*>(view->getGifSprite());
    ASSERT_NE(animation, nullptr);
    // Both frames are there, so the file was read as an animation before it was removed.
    EXPECT_EQ(animation->getFrameCount(), 2u);
    ASSERT_TRUE(pumpUntil([&] { return !nettest::exists(temporary); })) << "the temporary file goes after";
    // A download made past the cache must not leave a copy in the cache folder either.
    EXPECT_TRUE(cacheFiles().empty());
}

TEST_F(AnyImageViewTest, EmptyAddressKeepsTheEarlierRequestAndTwoCallsMakeOneRequest) {
    server.setReply("/a.png", testserver::HttpTestReply::text(200, pngBytes(3, 3)));
    server.setReply("/b.png", testserver::HttpTestReply::text(200, pngBytes(4, 4)));
    auto* view = addView();
    int calls = 0;
    // No frame runs between these calls, so the second address replaces the first before a
    // download starts and the server never sees /a.png.
    view->loadImage(server.url("/a.png"), nullptr, true);
    view->loadImage(server.url("/b.png"), [&](int, const std::string&) { ++calls; }, true);
    // An empty address is ignored together with its callback: the request for /b.png and the
    // callback given with it stay in force.
    view->loadImage("", [&](int, const std::string&) { ADD_FAILURE() << "dropped callback ran"; }, true);
    EXPECT_EQ(view->getRequestUrl(), server.url("/b.png"));
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 4; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(server.hits("/a.png"), 0);
}

// A reused row's view told to show no picture: the shown one goes, and one
// still on its way never lands.
TEST_F(AnyImageViewTest, ClearingDropsTheShownPictureAndTheOneOnItsWay) {
    server.setReply("/a.png", testserver::HttpTestReply::text(200, pngBytes(3, 3)));
    server.setReply("/b.png", testserver::HttpTestReply::text(200, pngBytes(5, 5)));
    auto* view = addView();
    view->loadImage(server.url("/a.png"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 3; }));
    view->clearImage();
    // Clearing puts the default image back, so the view still has a file name afterwards.
    EXPECT_EQ(view->getFileName(), AnyImageView::kDefaultImage);

    int calls = 0;
    view->loadImage(server.url("/b.png"), [&](int, const std::string&) { ++calls; }, true);
    // One frame lets the view take up the request, so the clearing below hits a load that is under
    // way.
    pump.frames(1);
    view->clearImage();
    EXPECT_EQ(view->getRequestUrl(), "");
    EXPECT_EQ(view->getPendingUrl(), "");
    // Whatever the server and the worker still do for it ends without a trace.
    ASSERT_TRUE(pumpUntil([&] { return workerIdle(); }));
    pump.frames(3);
    EXPECT_EQ(view->getFileName(), AnyImageView::kDefaultImage);
    EXPECT_NE(view->getVirtualRendererSize().width, 5) << "the dropped picture landed";
    EXPECT_EQ(calls, 0);
}

TEST_F(AnyImageViewTest, HiddenViewWaitsUntilShown) {
    server.setReply("/pic.png", testserver::HttpTestReply::text(200, pngBytes(2, 2)));
    auto* view = addView();
    view->setVisible(false);
    view->loadImage(server.url("/pic.png"), nullptr, true);
    pump.frames(5);
    // An empty pending address shows that a hidden view has not begun its download, although
    // loadImage was called.
    EXPECT_EQ(view->getPendingUrl(), "");
    // Becoming visible is enough to start the load; loadImage is not called again.
    view->setVisible(true);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 2; }));
}

TEST_F(AnyImageViewTest, FailedDownloadIsRetriedEveryTenSecondsUntilTheViewGoes) {
    auto* view = addView();
    std::vector<int> statuses;
    // No reply was set for this path, so the download fails and the callback gets a status other
    // than 0.
    view->loadImage(server.url("/missing.png"), [&](int status, const std::string&) { statuses.push_back(status); },
                    true);
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 1; }));
    EXPECT_NE(statuses[0], 0);
    pump.advance(9);
    EXPECT_EQ(statuses.size(), 1u);
    // 9 + 1.1 = 10.1 seconds after the failure, just past the ten-second wait, so the second
    // attempt follows. The callback runs for each failed attempt.
    pump.advance(1.1);
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(server.hits("/missing.png"), 2);

    view->removeFromParent();
    pump.frames(2);
    // Long enough for two more retries, had the view left its timer running.
    pump.advance(25);
    EXPECT_TRUE(workerIdle());
    pump.frames(5);
    EXPECT_EQ(server.hits("/missing.png"), 2) << "a destroyed view stops its retries";
}

TEST_F(AnyImageViewTest, UndecodableKeptFileIsDeletedAndTemporaryFilesAlwaysGo) {
    server.setReply("/bad.png", testserver::HttpTestReply::text(200, "not a picture"));
    auto* view = addView();
    bool done = false;
    view->loadImage(server.url("/bad.png"), [&](int, const std::string&) { done = true; }, true);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // The callback reports the download and comes before the decode, so the bad file is still in
    // the cache at this point. It disappears only once decoding has failed, hence the wait below.
    ASSERT_EQ(cacheFiles().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return cacheFiles().empty(); })) << "a kept file that does not decode is deleted";

    server.setReply("/fresh.png", testserver::HttpTestReply::text(200, pngBytes(6, 6)));
    std::string temporary;
    // The same view is used again, so the failed decode must not keep it from loading another
    // picture.
    view->loadImage(server.url("/fresh.png"), [&](int, const std::string& path) { temporary = path; }, false);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 6; }));
    EXPECT_NE(temporary.find("ImageCacheTemp"), std::string::npos);
    // Checked without waiting: by the time the picture is on the view, its temporary file has to
    // be gone already.
    EXPECT_FALSE(nettest::exists(temporary)) << "temporary download removed after its decode";
}

TEST_F(AnyImageViewTest, AHostilePictureFromTheNetworkIsRefusedAndTheNextOneShows) {
    server.setReply("/huge.jpg", testserver::HttpTestReply::text(200, jpegDeclaringAHugePicture()));
    auto* view = addView();
    bool done = false;
    // The transfer itself succeeds and the callback runs; the refusal comes later, when the
    // declared size is looked at.
    view->loadImage(server.url("/huge.jpg"), [&](int, const std::string&) { done = true; }, true);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    ASSERT_TRUE(pumpUntil([&] { return cacheFiles().empty(); })) << "the refused picture is not kept";
    // The view must not have taken on the declared 23873 pixels, nor the 8 of the picture the file
    // was made from.
    EXPECT_LT(view->getVirtualRendererSize().width, 2);

    server.setReply("/next.png", testserver::HttpTestReply::text(200, pngBytes(6, 4)));
    view->loadImage(server.url("/next.png"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 6; }));
}

TEST_F(AnyImageViewTest, AViewTakenOffThePageDuringItsDownloadIsFreedAndResumesWhenBack) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, pngBytes(5, 3));
    // The delay keeps the download under way while the view is taken off the page.
    slow.delayMs = 300;
    server.setReply("/slow.png", slow);
    auto* view = addView();
    // Keeps the view alive while it has no parent. The count of 1 expected further down is this
    // reference alone, so anything still holding the view would show up there.
    view->retain();
    view->loadImage(server.url("/slow.png"), nullptr, true);
    ASSERT_TRUE(pumpUntil([&] { return view->getReferenceCount() > 2; })) << "the download holds the view";
    view->removeFromParent();
    pump.frames(2);
    EXPECT_EQ(view->getReferenceCount(), 1u) << "the pending download no longer holds the view";

    // There is no second loadImage call: the view has to remember its request and finish it once
    // it is back.
    page->addChild(view);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 5; }));
    // Gives back the reference taken above; the page holds the view until TearDown.
    view->release();
}

TEST_F(AnyImageViewTest, AViewTakenOffThePageBeforeItsDownloadStartsIsNotHeldAndStartsWhenBack) {
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, pngBytes(5, 3));
    slow.delayMs = 300;
    server.setReply("/late.png", slow);
    auto* view = addView();
    view->retain();
    view->loadImage(server.url("/late.png"), nullptr, true);
    view->update(0);  // this frame asks for the download; the next step starts it
    // The view leaves after asking for the download and before that has started, a narrower moment
    // than in the test above.
    view->removeFromParent();
    pump.frames(2);
    EXPECT_EQ(view->getReferenceCount(), 1u) << "a download started off the page would hold the view";

    // Coming back must start the remembered request, as nothing else asks for it again.
    page->addChild(view);
    ASSERT_TRUE(pumpUntil([&] { return view->getVirtualRendererSize().width == 5; }));
    view->release();
}

TEST_F(AnyImageViewTest, OnlyFilesInsideTheCacheFoldersMayBeDeleted) {
    EXPECT_TRUE(AnyImageView::isInsideCacheFolders(writable + "ImageCache/abc"));
    EXPECT_TRUE(AnyImageView::isInsideCacheFolders(writable + "ImageCacheTemp/abc"));
    // A path that begins with the right folder can still climb out of it, so the prefix alone does
    // not decide. The folder itself is refused as well.
    EXPECT_FALSE(AnyImageView::isInsideCacheFolders(writable + "ImageCache/../precious"));
    EXPECT_FALSE(AnyImageView::isInsideCacheFolders(writable + "ImageCache"));
    // The folder name is not enough: it has to lie directly under the writable path, not under the
    // root or anywhere else.
    EXPECT_FALSE(AnyImageView::isInsideCacheFolders(root + "/ImageCacheTemp/abc"));
    EXPECT_FALSE(AnyImageView::isInsideCacheFolders("/etc/ImageCacheTemp"));
}

TEST_F(AnyImageViewTest, ViewDestroyedWhileItsDecodeIsQueuedShowsNothing) {
    server.setReply("/pic.png", testserver::HttpTestReply::text(200, pngBytes(5, 5)));
    auto* view = addView();
    bool done = false;
    // The callback marks the end of the download, while the decode of the file is still to come.
    view->loadImage(server.url("/pic.png"), [&](int, const std::string&) { done = true; }, true);
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // Block the worker so the decode task is still queued when the view goes.
    std::atomic<bool> release{false};
    // The task reads release by reference, so release must be set, and the worker must get past
    // this task, before the variable goes out of scope.
    WorkThread::getInstance()->post([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    pump.frames(1);
    view->removeFromParent();
    pump.frames(2);
    release = true;
    // The decode task goes before a task posted after it; once that one has
    // run and the UI thread has taken what was posted to it, the decode's
    // answer has found the view gone.
    std::atomic<bool> drained{false};
    WorkThread::getInstance()->post([&] { drained = true; });
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    // Both conditions are needed: drained says the worker is through, and the empty queue says its
    // answers have reached the UI thread.
    EXPECT_TRUE(pumpUntil([&] { return drained.load() && scheduler->pendingFunctionCount() == 0; }));
    // There is no view left to look at, so the test passes when the late answer is handled without
    // a crash.
    pump.frames(1);
}

} // namespace
