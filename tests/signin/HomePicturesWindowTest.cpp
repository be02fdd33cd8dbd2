// The home page's pictures in a real window (under Xvfb with Mesa's software
// OpenGL) when 清除图片缓存 of the advanced settings, opened over it, empties
// the picture cache. While the settings page stands, the window's renderer
// lets the GPU copies of the home page's pictures go, as its loop does at
// rest, to upload them again from their files when the home page shows
// again; the files are the cache's. The head picture and every tile read as
// they did before, back on the home page and after another page was opened
// over it and left. Compared at chosen pixels; the pictures are kept beside
// the test for a look.
#include "HomeTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "2d/ZervaVirtualScene.h"
#include "renderer/CCGLRenderer.h"
#include "settings/AboutUSScene.h"
#include "settings/AdvSetTypeLayer.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AdvancedSetScene.h"
#include "signin/HomePageLayer.h"
#include "signin/HomepageTabItem.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace home_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class HomePicturesWindow : public webapi_test::InWindow<HomeTest> {
protected:
    HomePicturesWindow() : InWindow("home page pictures") {}

    void capture(const std::string& name) { captureTo(std::string(ZERVA_SHOT_DIR) + "/" + name, 3); }

    // A page pushed over the home page and drawn, then the GPU copies of
    // the pictures the last frame did not draw let go, as a window at rest
    // lets them go.
    void cover(cocos2d::ZervaVirtualScene* page) {
        cocos2d::Director::getInstance()->pushScene(page);
        pump.frames(3);
        cocos2d::GLRenderer* renderer = cocos2d::GLRenderer::current();
        ASSERT_NE(renderer, nullptr);
        EXPECT_GT(renderer->releaseTexturesNotDrawn(), 0u) << "the home page's pictures leave the GPU";
    }

    struct Sample {
        std::string name;
        cocos2d::Vec2 at;
        Pixel colour;
    };
    // The colour at the centre of each picture, as drawn now.
    std::vector<Sample> samplesOf(const std::vector<std::pair<std::string, cocos2d::Node*>>& pictures) const {
        std::vector<Sample> samples;
        for (const auto& [name, node] : pictures) {
            const WorldFrame box = NodeUtils::getWorldFrame(node);
            const cocos2d::Vec2 centre(box.centerX, (box.bottom + box.top) / 2);
            samples.push_back({name, centre, at(centre.x, centre.y)});
        }
        return samples;
    }
    void expectAsBefore(const std::vector<Sample>& before, const char* when) const {
        for (const Sample& sample : before) {
            EXPECT_TRUE(nearColour(at(sample.at.x, sample.at.y), sample.colour, 8))
                << sample.name << " " << when;
        }
    }
};

TEST_F(HomePicturesWindow, ClearingThePictureCacheLeavesEveryPictureOfTheHomePageAsItWas) {
    const std::vector<std::array<int, 3>> colours = {{0xC0, 0x39, 0x2B}, {0x1E, 0x8E, 0x3E}, {0x2E, 0x86, 0xC1},
                                                     {0x8E, 0x44, 0xAD}};
    service.media().setReply("/pictures/avatars/a10001.png", pngReply(bandsPng(160, 160, {colours[0]})));
    std::vector<Json::Value> items;
    const int places[3][4] = {{0, 0, 400, 400}, {500, 200, 150, 150}, {500, 0, 150, 150}};
    for (int i = 0; i < 3; ++i) {
        const std::string picture = "/tiles/t" + std::to_string(i + 1) + ".png";
        service.media().setReply(picture, pngReply(bandsPng(places[i][2], places[i][3], {colours[i + 1]})));
        items.push_back(with(item(i + 1, places[i][0], places[i][1], places[i][2], places[i][3]), "image",
                             service.mediaUrl() + picture));
    }
    serveIndex(index({tab("推荐", 1, {module(900, items)})}, 1));
    ASSERT_NE(landOnHome(), nullptr);
    std::vector<std::pair<std::string, cocos2d::Node*>> pictures = {{"the head picture", layer()->getAvatar()}};
    for (int id = 1; id <= 3; ++id) pictures.emplace_back("tile " + std::to_string(id), tile(id));
    for (const auto& [name, node] : pictures) ASSERT_NE(node, nullptr) << name;
    ASSERT_TRUE(pump.runUntil([&] {
        for (const auto& [name, node] : pictures) {
            if (static_cast<AnyImageView*>(node)->getFileName().find("ImageCache/") == std::string::npos) return false;
        }
        return true;
    })) << "every picture shown from the cache";
    capture("home-pictures-before.png");
    const std::vector<Sample> before = samplesOf(pictures);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_TRUE(nearColour(before[i].colour, colours[i], 24)) << before[i].name << " shows its picture";
    }

    auto* settings = AdvancedSetScene::create();
    ASSERT_NE(settings, nullptr);
    cover(settings);
    auto* clean = static_cast<cocos2d::ui::Widget*>(settings->getLayer()->getOtherPanel()->getChildByTag(3));
    ASSERT_NE(clean, nullptr);
    FocusManager::setFocus(clean);
    pump.frames(1);
    ASSERT_EQ(FocusManager::getFocusedWidget(), clean);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    const auto cleared = [&] {
        const std::vector<std::string> shown = toasts();
        return std::find(shown.begin(), shown.end(), "图片缓存已清除") != shown.end();
    };
    ASSERT_TRUE(pump.runUntil(cleared)) << "the cache cleared";
    cocos2d::Director::getInstance()->popScene();
    capture("home-pictures-after-clear.png");
    expectAsBefore(before, "back on the home page after the cache was cleared");

    cover(AboutUSScene::create());
    cocos2d::Director::getInstance()->popScene();
    capture("home-pictures-after-a-page.png");
    expectAsBefore(before, "after another page was opened and left");
}

} // namespace
