// Draws the window test scene once and writes it to the PNG named on the
// command line (scripts/screenshot --scene demo).
#include <cstdio>
#include <filesystem>

#include "WindowTestSupport.h"
#include "renderer/CCImage.h"

using namespace cocos2d;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 64;
    }
    GLView* view = windowtest::openWindow();
    if (!view) {
        std::fprintf(stderr, "no window (is there a display?)\n");
        return 1;
    }
    auto folder = std::filesystem::temp_directory_path();
    Director::getInstance()->runWithScene(windowtest::buildDemoScene(folder.string()));
    Director::getInstance()->mainLoop(0);
    Image* image = view->captureFrame();
    bool ok = image && image->saveToFile(argv[1], true);
    if (image) image->release();
    std::filesystem::remove(folder / "panel.png");
    Director::destroyInstance();
    return ok ? 0 : 1;
}
