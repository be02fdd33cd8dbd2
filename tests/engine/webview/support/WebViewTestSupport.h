#pragma once

// What the web view's suites share: waiting for a page's frame or a
// script's answer on a pumped director, reading the page's pixels, and
// the web engine's processes this process started.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/FramePump.h"
#include "ui/UIWebView.h"

namespace webviewtest {

using cocos2d::experimental::ui::WebView;

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};
// "#RRGGBB".
Colour colour(const char* hex);
bool near(Colour seen, Colour want, int tolerance = 12);
std::string show(Colour c);

// The page's pixel at page coordinates (top-left origin) in the view's
// newest frame; black before the first.
Colour pagePixel(const WebView* view, int x, int y);
// The pixel at (x, y) of the newest frame itself, which is the page's size
// times the view's pixel scale; black before the first.
Colour framePixel(const WebView* view, int x, int y);

// Pumps until the view's newest frame shows `want` at (x, y).
bool waitForPixel(cocos2d::testing::FramePump& pump, const WebView* view, int x, int y, Colour want,
                  std::chrono::milliseconds timeout = cocos2d::testing::kPatience);

// Runs a script in the page and pumps until its answer; "<failed: why>"
// when it did not run, "<no answer>" on time-out.
std::string evaluate(cocos2d::testing::FramePump& pump, WebView* view, const std::string& script,
                     std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
// Pumps until the script's answer is `want`.
bool waitForScript(cocos2d::testing::FramePump& pump, WebView* view, const std::string& script,
                   const std::string& want, std::chrono::milliseconds timeout = cocos2d::testing::kPatience);
int scrollY(cocos2d::testing::FramePump& pump, WebView* view);
// Pumps until the view's page texture has kept its generation (no new
// frame came) for `quiet` of real time: the page has done painting, however
// long a busy machine took for it. False at the deadline.
bool waitForStillPage(cocos2d::testing::FramePump& pump, const WebView* view, std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout = cocos2d::testing::kPatience);

// The web engine's processes among this process's children (their names
// begin with "WPE"), and whether one has ended (gone, or left a zombie).
std::vector<int> webProcesses();
bool processEnded(int pid);
// Those of the pages (WebKit's "WPEWebProcess"), and its network process
// ("WPENetworkProcess", 0 when there is none).
std::vector<int> pageProcesses();
int networkProcess();
// A process's resident memory in megabytes (0 once it has gone).
long residentMegabytes(int pid);
// Kills the processes of the pages (WebKit's "WPEWebProcess"), as a crash
// or the memory bound ends them; false when there was none.
bool endPageProcesses();

// A page of three bands of one view height each (colours band1..3), a
// title bar of `bar` on top (20 % of the height), and a button (id
// "action", #1E8E3E) in the middle of the first band whose click turns it
// #2E86C1; for the engine's own suites.
std::string bandsPage(const char* band1, const char* band2, const char* band3, const char* bar);
// A page of `count` bands of one view height each, for paging: band i's
// colour is stripeColour(i).
std::string stripesPage(int count);
Colour stripeColour(int index);

}  // namespace webviewtest
