#include "platform/CCMessageBox.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "base/CCDirector.h"
#include "platform/CCGLViewImpl.h"

extern char** environ;

namespace cocos2d {

namespace {

SDL_Window* ownerWindow() {
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    return view ? view->getWindow() : nullptr;
}

// The desktop's dialog program draws with the fonts fontconfig finds. SDL's
// box on X11 draws with the X server's core fonts, which seldom hold Chinese
// (an Xvfb's none): its texts came out as garbage. The message and the title
// are single arguments, never read by a shell, and shown as plain text. The
// program's exit status (0 for OK, 1 for Cancel or a closed box); none when
// it could not be run or failed in its own way, and SDL's box stands in.
std::optional<int> runDesktopDialog(const char* kind, const std::string& message, const std::string& title) {
    std::vector<std::string> argv = {"zenity", kind, "--title=" + title, "--text=" + message, "--no-markup"};
    if (std::string(kind) == "--question") {
        argv.insert(argv.end(), {"--ok-label=OK", "--cancel-label=Cancel"});
    }
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // It ran, and no second box follows it: read as closed.
        if (errno != EINTR) return 1;
    }
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace

bool MessageBox(const std::string& message, const std::string& title) {
    // Also in the log of a start no one watches, box or not.
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    if (!GLViewImpl::hasDisplay()) return false;
    if (runDesktopDialog("--info", message, title)) return true;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), ownerWindow()) == 0;
}

bool MessageBoxConfirm(const std::string& message, const std::string& title) {
    if (GLViewImpl::hasDisplay()) {
        if (const std::optional<int> answer = runDesktopDialog("--question", message, title)) return *answer == 0;
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        };
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION;
        data.window = ownerWindow();
        data.title = title.c_str();
        data.message = message.c_str();
        data.numbuttons = 2;
        data.buttons = buttons;
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) == 0) return pressed == 1;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    return false;
}

} // namespace cocos2d
