/*
 * Checks the blur from its arithmetic up to the finished node. The kernel tests pin down the
 * weights, the pixel tests run those weights over small pictures whose result can be worked out by
 * hand, and the sizing tests cover the picture size and the request address. The last test joins
 * them: it hands an image to a SpriteBlur and pumps frames until the worker's result shows up as a
 * sized image view.
 */
#include "TempHome.h"

#include "core/NodeUtils.h"
#include "core/WorkThread.h"
#include "net/HttpSettings.h"
#include "ui/SpriteBlur.h"

#include "platform/CCFileUtils.h"
#include "renderer/CCImage.h"
#include "testing/FramePump.h"
#include "ui/UIImageView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(BlurKernel, RadiusAndWeightsFollowSigma) {
    const struct {
        float sigma;
        // The radii fit three sigma rounded up: 2.5 gives 7.5 and so 8, and 0.1 gives 0.3 and so
        // 1.
        int radius;
    } cases[] = {{8.0f, 24}, {0.1f, 1}, {1.0f, 3}, {2.5f, 8}};
    for (const auto& c : cases) {
        const auto kernel = GaussianBlur::makeKernel(c.sigma);
        EXPECT_EQ(kernel.radius, c.radius) << c.sigma;
        ASSERT_EQ(kernel.weights.size(), static_cast<size_t>(c.radius + 1)) << c.sigma;
        // Only half of the symmetric kernel is stored, so the centre counts once and the other
        // weights twice. A sum away from 1 would brighten or darken the picture.
        float total = kernel.weights[0];
        for (size_t i = 1; i < kernel.weights.size(); ++i) {
            total += 2 * kernel.weights[i];
            EXPECT_LE(kernel.weights[i], kernel.weights[i - 1]);
        }
        EXPECT_NEAR(total, 1.0f, 1e-5f) << c.sigma;
    }
}

TEST(BlurPixels, FlatPictureStaysFlatAndEdgesRepeat) {
    std::vector<unsigned char> flat(8 * 6 * 4);
    for (size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 200, flat[i + 1] = 100, flat[i + 2] = 50, flat[i + 3] = 255;
    }
    // Sigma 8 reaches 24 pixels, far past an 8 x 6 picture, so most taps fall outside it. Reading
    // those as black would pull 200 well below the tolerance.
    const auto out = GaussianBlur::blurPixels(flat.data(), 8, 6, 8.0f);
    ASSERT_EQ(out.size(), flat.size());
    for (size_t i = 0; i < out.size(); i += 4) {
        // Each pass truncates, so a flat colour may lose a level per pass.
        EXPECT_NEAR(out[i], 200, 2);
        EXPECT_NEAR(out[i + 1], 100, 2);
        EXPECT_NEAR(out[i + 2], 50, 2);
        EXPECT_EQ(out[i + 3], 255);
    }
    // A zero width gives an empty result instead of a read from the buffer.
    EXPECT_TRUE(GaussianBlur::blurPixels(flat.data(), 0, 6, 8.0f).empty());
}

TEST(BlurPixels, OnePixelWideColumnBlursVerticallyOnly) {
    // A column with one bright pixel: horizontal taps all read the same pixel.
    const int height = 61;
    std::vector<unsigned char> column(static_cast<size_t>(height) * 4, 0);
    column[30 * 4] = 255;
    const float sigma = 3.0f;
    const auto kernel = GaussianBlur::makeKernel(sigma);
    const auto out = GaussianBlur::blurPixels(column.data(), 1, height, sigma);
    for (int y = 0; y < height; ++y) {
        const int distance = std::abs(y - 30);
        // The horizontal pass must leave the value alone, so what remains is one vertical weight
        // times 255. The column is tall enough that the spread from row 30 never meets an end.
        const int want = distance <= kernel.radius ? static_cast<int>(255 * kernel.weights[static_cast<size_t>(distance)]) : 0;
        EXPECT_NEAR(out[static_cast<size_t>(y) * 4], want, 1) << y;
    }
}

TEST(SpriteBlurSizing, PictureCoversTheAreaWithThePlusOneRatios) {
    const struct {
        int w, h;
        float areaW, areaH;
        float wantW, wantH;
    } cases[] = {{1080, 1920, 1920, 1080, 1920, 3415},
                 {1920, 1080, 1920, 1080, 1918, 1080},
                 {100, 100, 0, 0, 0, 0},
                 {0, 100, 200, 100, 200, 199999}}; // 200 / 0.001f, truncated
    for (const auto& c : cases) {
        const cocos2d::Size size = SpriteBlur::coverSize(c.w, c.h, cocos2d::Size(c.areaW, c.areaH));
        EXPECT_FLOAT_EQ(size.width, c.wantW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(size.height, c.wantH) << c.w << "x" << c.h;
    }
}

TEST(SpriteBlurSizing, FirstPictureHostGetsTheSizeSuffixEveryTime) {
    HttpSettings::setPictureHosts("pic.zerva.example", "partner.example");
    EXPECT_EQ(SpriteBlur::requestUrlFor("https://pic.zerva.example/a.png"),
              "https://pic.zerva.example/a.png@200w_90Q_1x.webp");
    // An address that already has the suffix gets a second one, so callers must pass the plain
    // address.
    EXPECT_EQ(SpriteBlur::requestUrlFor("https://pic.zerva.example/a.png@200w_90Q_1x.webp"),
              "https://pic.zerva.example/a.png@200w_90Q_1x.webp@200w_90Q_1x.webp");
    EXPECT_EQ(SpriteBlur::requestUrlFor("https://other.example/a.png"), "https://other.example/a.png");
}

TEST(SpriteBlurShow, BlursOnTheWorkerAndShowsThroughAPrivateFileThatIsRemoved) {
    cocos2d::testing::FramePump pump;
    auto* files = cocos2d::FileUtils::getInstance();
    files->setWritablePath((TempHome::makeFolder("writable") / "").string());
    // The folder has to exist, because is_empty below throws on a missing path.
    files->createDirectory(NodeUtils::getTempPath());
    std::vector<unsigned char> pixels(64 * 36 * 4, 255);
    auto* image = new cocos2d::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 64, 36, 8, false));

    SpriteBlur* blur = SpriteBlur::create();
    ASSERT_NE(blur, nullptr);
    // Keeps the node alive across the pumped frames, since it has no parent to hold it.
    blur->retain();
    blur->setContentSize(cocos2d::Size(1920, 1080));
    blur->setImage(image);
    image->release(); // the blur works on its own copy
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (blur->getImageView()->getContentSize().width < 1 && std::chrono::steady_clock::now() < deadline) {
        pump.frames(1);
        std::this_thread::sleep_for(2ms);
    }
    const cocos2d::Size shown = blur->getImageView()->getContentSize();
    EXPECT_FLOAT_EQ(shown.width, 1920);
    EXPECT_FLOAT_EQ(shown.height, std::trunc(1920 / (64.0f / 37.0f)));
    EXPECT_TRUE(std::filesystem::is_empty(NodeUtils::getTempPath())) << "the temporary file is removed";
    blur->release();
    WorkThread::destroyInstance();
}

} // namespace
