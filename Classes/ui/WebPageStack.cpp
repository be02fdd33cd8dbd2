/*
 * Limits how many scenes with a web view stand in the director's stack, by removing the oldest
 * others whenever such a scene enters.
 */
#include "ui/WebPageStack.h"

#include <glog/logging.h>

#include <vector>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "ui/UIWebView.h"

namespace web_page_stack {

// Searches depth first and stops at the first web view; a null node holds none.
bool holdsWebView(const cocos2d::Node* node) {
    if (!node) return false;
    if (dynamic_cast<const cocos2d::experimental::ui::WebView*>(node)) return true;
    for (const cocos2d::Node* child : node->getChildren()) {
        if (holdsWebView(child)) return true;
    }
    return false;
}

void entered(cocos2d::ZervaVirtualScene* scene) {
    if (!holdsWebView(scene)) return;
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // Oldest first; the copy, since removing changes the stack.
    std::vector<cocos2d::ZervaVirtualScene*> standing;
    for (cocos2d::ZervaVirtualScene* page : director->getSceneStack()) {
        if (page != scene && holdsWebView(page)) standing.push_back(page);
    }
    // The newcomer is not in the list but takes one place: with a limit of 2, two older pages lose
    // one and a single older page stays.
    for (size_t i = 0; i + kMaxStanding <= standing.size(); ++i) {
        LOG(INFO) << "a web page gives way to a newer one (at most " << kMaxStanding << " stand)";
        director->removeScene(standing[i]);
    }
}

} // namespace web_page_stack
