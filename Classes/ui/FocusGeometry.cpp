// The focus manager's geometry: world frames, what is on screen, which
// widgets a context offers and the nearest of them in a direction.
#include "ui/FocusManagerInternal.h"

#include <cmath>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "ui/CocosGUI.h"
#include "ui/Dialog.h"

using cocos2d::Director;
using cocos2d::Node;
using cocos2d::ui::Widget;
using focus_internal::designSize;
using focus_internal::kScreenHeight;
using focus_internal::kScreenWidth;
using focus_internal::runningScene;

namespace focus_internal {

cocos2d::Size designSize() {
    if (cocos2d::GLView* view = Director::getInstance()->getOpenGLView()) {
        const cocos2d::Size& size = view->getDesignResolutionSize();
        if (size.width > 0 && size.height > 0) {
            return size;
        }
    }
    return cocos2d::Size(kScreenWidth, kScreenHeight);
}

Node* runningScene() { return Director::getInstance()->getRunningScene(); }

} // namespace focus_internal

namespace {

// A clipping list shows a part of its rows; those outside the part still
// count as on screen (the list brings the one that takes the focus into
// view), also when they lie past the screen's edge.
bool isScrollingList(Node* node) {
    auto* list = dynamic_cast<cocos2d::ui::ListView*>(node);
    return list && !dynamic_cast<cocos2d::ui::PageView*>(node) && list->isClippingEnabled();
}

bool sharesScrollingList(Widget* widget, Widget* other) {
    for (Node* list = widget->getParent(); list; list = list->getParent()) {
        if (!isScrollingList(list)) continue;
        for (Node* parent = other->getParent(); parent; parent = parent->getParent()) {
            if (parent == list) return true;
        }
    }
    return false;
}

// A page of a page view other than the one it shows.
bool isHiddenPage(Node* node) {
    Node* container = node->getParent();
    auto* pages = container ? dynamic_cast<cocos2d::ui::PageView*>(container->getParent()) : nullptr;
    if (!pages || pages->getInnerContainer() != container) return false;
    auto* page = dynamic_cast<Widget*>(node);
    return page && pages->getItem(pages->getCurrentPageIndex()) != page;
}

// How far past the screen's edge the rows of a long list may lie.
constexpr float kBeyondScreen = 1.0e6f;

bool isFocusable(Node* node, Widget** out) {
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget || !widget->isEnabled() || !widget->isFocusEnabled()) {
        return false;
    }
    *out = widget;
    return true;
}

// The last shown dialog met in tree order under `node`: the focus context
// there. A hidden dialog is none, and its widgets are no one's: the page
// below keeps the keys.
Dialog* lastShownDialog(Node* node) {
    Dialog* last = nullptr;
    for (Node* child : node->getChildren()) {
        auto* dialog = dynamic_cast<Dialog*>(child);
        if (dialog && !FocusManager::isVisibleInTree(dialog)) continue;
        if (dialog) last = dialog;
        if (Dialog* inner = lastShownDialog(child)) last = inner;
    }
    return last;
}

// The focusable widgets under `node`, a hidden dialog's left out.
void collectInto(Node* node, bool includeOffScreen, std::vector<Widget*>& out) {
    for (Node* child : node->getChildren()) {
        if (dynamic_cast<Dialog*>(child) && !FocusManager::isVisibleInTree(child)) continue;
        Widget* widget = nullptr;
        if (isFocusable(child, &widget) &&
            (includeOffScreen || (FocusManager::isVisibleInTree(widget) && FocusManager::isOnScreen(widget)))) {
            out.push_back(widget);
        }
        collectInto(child, includeOffScreen, out);
    }
}

} // namespace

// The one world frame of the shared node functions, so focus distances and
// every other frame agree.
WorldFrame FocusManager::getWorldFrame(Node* node) { return NodeUtils::getWorldFrame(node); }

bool FocusManager::intersectFrames(const WorldFrame& a, const WorldFrame& b, WorldFrame* out) {
    WorldFrame result;
    result.left = std::max(a.left, b.left);
    result.bottom = std::max(a.bottom, b.bottom);
    result.right = std::min(a.right, b.right);
    result.top = std::min(a.top, b.top);
    result.centerX = (result.left + result.right) / 2;
    result.centerY = (result.bottom + result.top) / 2;
    if (out) {
        *out = result;
    }
    return result.left < result.right && result.bottom < result.top;
}

bool FocusManager::isVisibleInTree(Node* node) {
    for (Node* current = node; current; current = current->getParent()) {
        if (!current->isVisible()) {
            return false;
        }
    }
    return node != nullptr;
}

bool FocusManager::isOnScreen(Widget* widget) {
    if (!widget) {
        return false;
    }
    // A page view shows its current page; the others stand beside it out of
    // sight (and may reach into its frame), rows of their lists too.
    for (Node* page = widget; page->getParent(); page = page->getParent()) {
        if (isHiddenPage(page)) return false;
    }
    for (Node* parent = widget->getParent(); parent; parent = parent->getParent()) {
        if (isScrollingList(parent)) {
            return true;
        }
    }
    const WorldFrame frame = getWorldFrame(widget);
    const cocos2d::Size size = designSize();
    WorldFrame screen;
    screen.right = size.width;
    screen.top = size.height;
    if (!intersectFrames(frame, screen, nullptr)) {
        return false;
    }
    for (Node* parent = widget->getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<cocos2d::ui::Layout*>(parent);
        if (layout && layout->isClippingEnabled() && !intersectFrames(frame, getWorldFrame(layout), nullptr)) {
            return false;
        }
    }
    return true;
}

Dialog* FocusManager::getContextDialog() {
    Node* scene = focus_internal::runningScene();
    return scene ? lastShownDialog(scene) : nullptr;
}

std::vector<Widget*> FocusManager::collectFocusableWidgets(Node* root, bool includeOffScreen) {
    std::vector<Widget*> found;
    if (!root) {
        return found;
    }
    // Within the focus context: the last dialog shown under the root.
    if (Dialog* dialog = lastShownDialog(root)) {
        return collectFocusableWidgets(dialog, includeOffScreen);
    }
    collectInto(root, includeOffScreen, found);
    return found;
}

Widget* FocusManager::findNearestWidget(FocusMove move, const std::vector<Widget*>& candidates, Widget* exclude,
                                        const WorldFrame& area, float originX, float originY) {
    const float width = area.right - area.left;
    const float height = area.top - area.bottom;
    const bool wide = width >= kScreenWidth || height >= kScreenHeight;
    const bool vertical = move == FocusMove::UP || move == FocusMove::DOWN;
    const bool horizontal = move == FocusMove::LEFT || move == FocusMove::RIGHT;
    Widget* best = nullptr;
    double bestDistance = 0;
    for (Widget* candidate : candidates) {
        if (candidate == exclude) {
            continue;
        }
        const WorldFrame frame = getWorldFrame(candidate);
        WorldFrame inside;
        if (!intersectFrames(frame, area, &inside)) {
            continue;
        }
        bool accepted = frame.left == inside.left && frame.bottom == inside.bottom && frame.right == inside.right &&
                        frame.top == inside.top;
        if (!accepted) {
            const float insideWidth = inside.right - inside.left;
            const float insideHeight = inside.top - inside.bottom;
            if ((vertical && !wide) || (horizontal && wide)) {
                accepted = insideWidth / width > 0.5f || insideWidth / (frame.right - frame.left) > 0.5f;
            } else if ((horizontal && !wide) || (vertical && wide)) {
                accepted = insideHeight / height > 0.5f || insideHeight / (frame.top - frame.bottom) > 0.5f;
            }
        }
        if (!accepted) {
            continue;
        }
        const float dx = std::fabs(frame.centerX - originX);
        const float dy = std::fabs(frame.centerY - originY);
        const double distance = static_cast<double>(dx) * dx + static_cast<double>(dy) * dy;
        if (!best || distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

namespace focus_internal {

Widget* findInDirection(FocusMove move, Widget* from, bool widen) {
    if (!from) {
        return nullptr;
    }
    const WorldFrame start = FocusManager::getWorldFrame(from);
    WorldFrame first = start;
    WorldFrame widened = start;
    switch (move) {
    case FocusMove::UP:
        first.left = start.left, first.bottom = start.top, first.right = start.right, first.top = kScreenHeight;
        widened.left = 0, widened.bottom = start.top, widened.right = kScreenWidth, widened.top = kScreenHeight;
        break;
    case FocusMove::DOWN:
        first.left = start.left, first.bottom = 0, first.right = start.right, first.top = start.bottom;
        widened.left = 0, widened.bottom = 0, widened.right = kScreenWidth, widened.top = start.bottom;
        break;
    case FocusMove::LEFT:
        first.left = 0, first.bottom = start.bottom, first.right = start.left, first.top = start.top;
        widened.left = 0, widened.bottom = 0, widened.right = start.left, widened.top = kScreenHeight;
        break;
    default:
        first.left = start.right, first.bottom = start.bottom, first.right = kScreenWidth, first.top = start.top;
        widened.left = start.right, widened.bottom = 0, widened.right = kScreenWidth, widened.top = kScreenHeight;
        break;
    }
    const std::vector<Widget*> candidates = FocusManager::collectFocusableWidgets(runningScene(), false);
    Widget* found = FocusManager::findNearestWidget(move, candidates, from, first, start.centerX, start.centerY);
    if (!found) {
        // The band goes on past the screen's edge through the lists the
        // widget stands in: their next row may lie wholly beyond it (a list
        // reaching the window's edge, a title between its groups).
        std::vector<Widget*> rows;
        for (Widget* candidate : candidates) {
            if (candidate != from && sharesScrollingList(from, candidate)) rows.push_back(candidate);
        }
        WorldFrame band = first;
        switch (move) {
        case FocusMove::UP: band.top = kBeyondScreen; break;
        case FocusMove::DOWN: band.bottom = -kBeyondScreen; break;
        case FocusMove::LEFT: band.left = -kBeyondScreen; break;
        default: band.right = kBeyondScreen; break;
        }
        if (!rows.empty()) {
            found = FocusManager::findNearestWidget(move, rows, from, band, start.centerX, start.centerY);
        }
    }
    if (!found && widen) {
        found = FocusManager::findNearestWidget(move, candidates, from, widened, start.centerX, start.centerY);
    }
    return found;
}

} // namespace focus_internal

using focus_internal::findInDirection;

Widget* FocusManager::findUpWidget(Widget* from, bool widen) { return findInDirection(FocusMove::UP, from, widen); }
Widget* FocusManager::findDownWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::DOWN, from, widen);
}
Widget* FocusManager::findLeftWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::LEFT, from, widen);
}
Widget* FocusManager::findRightWidget(Widget* from, bool widen) {
    return findInDirection(FocusMove::RIGHT, from, widen);
}