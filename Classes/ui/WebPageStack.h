// The pages that hold a web view (the web page scene, the agreement, the VIP
// privileges, ...) each run a WebKit process of their own, of a hundred
// megabytes and more. A page that opens web pages again and again (the
// agreement by a page action, one of the service's pages linking to the
// next) would stack views and processes without end, so at most
// kMaxStanding of them stand in the director's stack: as one more enters,
// the oldest leave the stack (the back key goes past them), and their views
// and processes end with them. UI thread.
#pragma once

#include <cstddef>

namespace cocos2d {
class Node;
class ZervaVirtualScene;
} // namespace cocos2d

namespace web_page_stack {

constexpr size_t kMaxStanding = 2;

// Whether the node or one of its descendants is a web view.
bool holdsWebView(const cocos2d::Node* node);
// The scene that has just come on top (every scene tells, as it enters).
void entered(cocos2d::ZervaVirtualScene* scene);

} // namespace web_page_stack
