/*
 * Reads pixels out of a web view's page texture, runs scripts in the page, and looks up or kills
 * the web engine's processes through /proc. The waiting functions drive the frame pump they are
 * given and test a condition as it runs. Pixel waits go through pagePixel, which scales page
 * coordinates to the frame and hands over to framePixel; script waits go through evaluate. The
 * process functions start from webProcesses and filter by name and state. The two page builders
 * make HTML of flat colours that those pixel reads can recognise.
 */
#include "WebViewTestSupport.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "renderer/CCTexture2D.h"
#include "ui/UIWebView.h"

namespace webviewtest {

Colour colour(const char* hex) {
    // "#E8B23A" parses to 0xE8B23A; each cast keeps the low 8 bits, so the shift by 8 leaves
    // 0xE8B2 and yields 0xB2 for green. Text that is not hexadecimal gives 0, which is black.
    const unsigned long value = std::strtoul(hex + (hex[0] == '#' ? 1 : 0), nullptr, 16);
    return Colour{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

bool near(Colour seen, Colour want, int tolerance) {
    // The uint8_t channels are promoted to int before subtracting, so a negative difference is no
    // wrap-around. With the default tolerance 12, 0x10 against 0x1C still passes and 0x1D does
    // not.
    return std::abs(seen.r - want.r) <= tolerance && std::abs(seen.g - want.g) <= tolerance &&
           std::abs(seen.b - want.b) <= tolerance;
}

std::string show(Colour c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

Colour framePixel(const WebView* view, int x, int y) {
    const cocos2d::Texture2D* texture = view ? view->getPageTexture() : nullptr;
    // A null view, a missing texture and a view without a frame all read as black, so black cannot
    // be told from a page that has not painted.
    if (!texture || view->getFrameCount() == 0) return Colour{};
    const uint32_t rgba = texture->getPixelRGBA(x, y);
    // The texture's value has red in its top byte and alpha in its lowest, which is dropped here.
    return Colour{static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8)};
}

Colour pagePixel(const WebView* view, int x, int y) {
    const cocos2d::Texture2D* texture = view ? view->getPageTexture() : nullptr;
    // The frame is smaller than the page where the window shows it smaller.
    if (texture && view->getPageWidth() > 0 && view->getPageHeight() > 0) {
        // Multiplying before dividing keeps the precision: x 670 of a page 1340 wide in a frame
        // 670 wide gives 670 * 670 / 1340 = 335, where dividing first would give 0.
        x = static_cast<int>(static_cast<long>(x) * texture->getPixelsWide() / view->getPageWidth());
        y = static_cast<int>(static_cast<long>(y) * texture->getPixelsHigh() / view->getPageHeight());
    }
    return framePixel(view, x, y);
}

bool waitForPixel(cocos2d::testing::FramePump& pump, const WebView* view, int x, int y, Colour want,
                  std::chrono::milliseconds timeout) {
    // The pixel is read anew at each check, so a later frame or a changed frame size is taken into
    // account.
    return pump.runUntil([&] { return near(pagePixel(view, x, y), want); }, timeout);
}

std::string evaluate(cocos2d::testing::FramePump& pump, WebView* view, const std::string& script,
                     std::chrono::milliseconds timeout) {
    // Answer and flag are shared with the callback because it may still run after a time-out has
    // ended this function; references to locals would dangle then.
    auto answer = std::make_shared<std::string>();
    auto answered = std::make_shared<bool>(false);
    view->evaluateJS(script, [answer, answered](bool ok, const std::string& value) {
        *answer = ok ? value : "<failed: " + value + ">";
        *answered = true;
    });
    if (!pump.settleUntil([&] { return *answered; }, timeout)) return "<no answer>";
    return *answer;
}

bool waitForScript(cocos2d::testing::FramePump& pump, WebView* view, const std::string& script,
                   const std::string& want, std::chrono::milliseconds timeout) {
    // The deadline is looked at between attempts, so an answer to a script begun before it still
    // counts, and a zero timeout does not run the script at all.
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (evaluate(pump, view, script) == want) return true;
        // One frame between attempts lets the director move on before the script is asked again.
        pump.frames(1);
    }
    return false;
}

bool waitForStillPage(cocos2d::testing::FramePump& pump, const WebView* view, std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout) {
    // Without a texture the generation counts as 0, so a view that shows nothing for the whole
    // quiet time is also still.
    const auto generation = [view] { return view->getPageTexture() ? view->getPageTexture()->getGeneration() : 0; };
    uint64_t seen = generation();
    auto since = std::chrono::steady_clock::now();
    return pump.runUntil(
        [&] {
            // Each new generation restarts the quiet time: with 200 ms wanted and a frame at 150
            // ms, the wait ends at 350 ms at the earliest.
            const auto now = std::chrono::steady_clock::now();
            if (generation() != seen) {
                seen = generation();
                since = now;
            }
            return now - since >= quiet;
        },
        timeout);
}

int scrollY(cocos2d::testing::FramePump& pump, WebView* view) {
    // atoi makes 0 of "<no answer>" and "<failed: ...>", so 0 means the top of the page or a
    // script that gave no number.
    return std::atoi(evaluate(pump, view, "Math.round(scrollY)").c_str());
}

namespace {

std::string processName(int pid) {
    // For a process that has gone the file does not open and the name stays empty, which matches
    // none of the prefixes asked for.
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

}  // namespace

std::vector<int> webProcesses() {
    std::vector<int> found;
    // Linux lists children under the thread that started them, so the file of each thread is read,
    // not just the main one's. Grandchildren do not appear.
    const std::string tasks = "/proc/" + std::to_string(::getpid()) + "/task";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(tasks.c_str()), ::closedir);
    if (!dir) return found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream in(tasks + "/" + entry->d_name + "/children");
        int pid = 0;
        while (in >> pid) {
            // rfind with position 0 tests for a prefix without searching the rest of the name.
            if (processName(pid).rfind("WPE", 0) == 0) found.push_back(pid);
        }
    }
    return found;
}

std::vector<int> pageProcesses() {
    std::vector<int> pages;
    for (int pid : webProcesses()) {
        // A zombie keeps its name and its place in the children list until it is reaped, hence the
        // second check. "WPEWebProcess" has 13 characters and is not cut by the kernel, so it is
        // compared whole.
        if (processName(pid) == "WPEWebProcess" && !processEnded(pid)) pages.push_back(pid);
    }
    return pages;
}

int networkProcess() {
    for (int pid : webProcesses()) {
        // The kernel keeps the first 15 characters of a process's name.
        if (processName(pid).rfind("WPENetworkProc", 0) == 0 && !processEnded(pid)) return pid;
    }
    return 0;
}

long residentMegabytes(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        // A line such as "VmRSS: 123456 kB" gives 123456 / 1024 = 120, rounded down. A zombie has
        // no such line and ends at the 0 below.
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    }
    return 0;
}

bool endPageProcesses() {
    bool any = false;
    for (int pid : webProcesses()) {
        if (processName(pid) != "WPEWebProcess") continue;
        // kill stands before "|| any" so that it runs for each page process; the other way round
        // the first success would skip the rest.
        any = ::kill(pid, SIGKILL) == 0 || any;
    }
    return any;
}

bool processEnded(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    if (!in) return true;
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "pid (name) S ...": the state follows the name's closing bracket.
    const size_t close = stat.rfind(')');
    // The last bracket is searched because a name may hold brackets and spaces itself. The state
    // is two characters on, Z for a zombie and X for dead; a text too short to hold it counts as
    // ended.
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z' || stat[close + 2] == 'X';
}

std::string bandsPage(const char* band1, const char* band2, const char* band3, const char* bar) {
    std::ostringstream page;
    // Sizes in vh and vw follow the view: at 1340 x 695 the bar covers y 0 to 139 and the button x
    // 536 to 804 and y 347.5 to 486.5. Scrolling by one view height moves on exactly one band.
    page << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
            "html,body{margin:0}.band{height:100vh;position:relative}"
            "#bar{height:20vh;background:" << bar << "}"
            "#action{position:absolute;left:40vw;top:50vh;width:20vw;height:20vh;border:0;background:#1E8E3E}"
            "#action.done{background:#2E86C1}"
            "</style></head><body>"
            "<div class=\"band\" style=\"background:" << band1 << "\"><div id=\"bar\"></div>"
            "<button id=\"action\" onclick=\"this.classList.add('done')\"></button></div>"
            "<div class=\"band\" style=\"background:" << band2 << "\"></div>"
            "<div class=\"band\" style=\"background:" << band3 << "\"></div>"
            "</body></html>";
    return page.str();
}

Colour stripeColour(int index) {
    // Index 0 gives (40, 200, 180) and index 1 (60, 185, 60): neighbours differ by more than the
    // default tolerance of near in all three channels. Colours repeat after ten bands, so index 10
    // looks like index 0.
    return Colour{static_cast<uint8_t>(40 + 20 * (index % 10)), static_cast<uint8_t>(200 - 15 * (index % 10)),
                  static_cast<uint8_t>(index % 2 ? 60 : 180)};
}

std::string stripesPage(int count) {
    std::ostringstream page;
    page << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html,body{margin:0}div{height:100vh}"
            "</style></head><body>";
    for (int i = 0; i < count; ++i) page << "<div style=\"background:" << show(stripeColour(i)) << "\"></div>";
    page << "</body></html>";
    return page.str();
}

}  // namespace webviewtest
