#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "cocos2d.h"
#include "testing/FramePump.h"

namespace enginetest {

// A private temporary folder, removed again at the end.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/zerva-engine-test-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        path_ = made ? made : "/tmp";
    }
    ~TempFolder() { cocos2d::FileUtils::getInstance()->removeDirectory(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Points the configuration and data folders at a temporary folder, so no
// test touches the real home folder.
class IsolatedHome {
public:
    IsolatedHome() {
        ::setenv("XDG_CONFIG_HOME", (folder_.path() + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder_.path() + "/data").c_str(), 1);
        cocos2d::UserDefault::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath("");
    }
    ~IsolatedHome() { cocos2d::UserDefault::destroyInstance(); }
    const std::string& path() const { return folder_.path(); }

private:
    TempFolder folder_;
};

// A fresh director driven by a fake clock at 30 frames per second.
class EngineTest : public ::testing::Test {
protected:
    cocos2d::testing::FramePump pump;

    cocos2d::Director* director() { return cocos2d::Director::getInstance(); }
    cocos2d::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    cocos2d::Scheduler* scheduler() { return director()->getScheduler(); }

    // Runs the director on a new empty page and returns the page.
    cocos2d::ZervaVirtualScene* runEmptyScene() {
        auto* scene = cocos2d::ZervaVirtualScene::create();
        director()->runWithScene(scene);
        return scene;
    }
};

} // namespace enginetest
