#include "platform/CCMessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "base/CCDirector.h"
#include "platform/CCGLViewImpl.h"

namespace cocos2d {

namespace {

SDL_Window* ownerWindow() {
    auto* view = dynamic_cast<GLViewImpl*>(Director::getInstance()->getOpenGLView());
    return view ? view->getWindow() : nullptr;
}

} // namespace

bool MessageBox(const std::string& message, const std::string& title) {
    if (GLViewImpl::hasDisplay() &&
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), ownerWindow()) == 0) {
        return true;
    }
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    return false;
}

bool MessageBoxConfirm(const std::string& message, const std::string& title) {
    if (GLViewImpl::hasDisplay()) {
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
