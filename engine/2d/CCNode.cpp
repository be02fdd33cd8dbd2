/*
 * Implements a scene tree node: child lists, geometry, inherited colour and opacity, life cycle,
 * drawing order, and the hand-off of actions, timers and events to shared managers. Setters mark
 * the transform dirty and the matrix is rebuilt on the next read; changes of order likewise set a
 * flag that the next visit resolves by sorting. Entering and leaving a running tree passes down
 * from parent to child and resumes or pauses each node's work in the managers. User handlers can
 * change the tree during these passes, so several loops walk a copy of the child list and check
 * each child's parent again.
 */
#include "2d/CCNode.h"

#include <algorithm>
#include <cmath>

#include "2d/CCAction.h"
#include "2d/CCActionManager.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "renderer/CCGLProgram.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// One counter serves all nodes, so a larger number means a later arrival; it is compared between
// siblings to break ties in drawing order.
unsigned int Node::s_globalOrderOfArrival = 0;

// The three managers are retained because the destructor still calls them.
Node::Node() {
    director_ = Director::getInstance();
    scheduler_ = director_->getScheduler();
    scheduler_->retain();
    actionManager_ = director_->getActionManager();
    actionManager_->retain();
    eventDispatcher_ = director_->getEventDispatcher();
    eventDispatcher_->retain();
}

Node::~Node() {
    // Observers first, while the node is still whole.
    if (onDeleteCallback_) {
        // Moving the callback to a local lets it change onDeleteCallback_ without destroying the
        // function that is being run.
        auto callback = std::move(onDeleteCallback_);
        callback(this);
    }
    CC_SAFE_RELEASE_NULL(userObject_);
    CC_SAFE_RELEASE_NULL(glProgramState_);
    // A child retained elsewhere outlives this node, so its parent pointer must be cleared before
    // the list lets go of it.
    for (Node* child : children_) {
        child->parent_ = nullptr;
    }
    children_.clear();
    // The managers know this node by its address, so they must forget it before it is gone, and
    // before this node gives up its references to them.
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    actionManager_->release();
    scheduler_->release();
    eventDispatcher_->release();
}

// Construction and init are separate so that a failed init can end in a null result. The node
// returned is autoreleased: add it to a parent or retain it to keep it.
Node* Node::create() {
    auto* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool Node::init() { return true; }

// ----- hierarchy ------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0, child ? child->name_ : ""); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->name_ : ""); }

// Sets the tag and leaves the child's name alone, whereas the overload taking a name leaves the
// tag alone.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    addChildHelper(child, localZOrder, tag, child->name_, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag) {
    // A child has one parent at a time. A refused child stays exactly where it was, so it must be
    // removed from its old parent before being added here.
    if (child->parent_ || child == this) {
        CCLOG("Node::addChild: child already has a parent");
        return;
    }
    insertChild(child, localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    // The parent is set before onEnter so that the child's handlers can already reach it.
    child->setParent(this);
    child->markTransformDirty();
    // A child joining a running tree enters at once. If this node's transition is already over,
    // the child gets that notice here as well, since the pass that delivers it has gone by.
    if (running_) {
        child->onEnter();
        if (isTransitionFinished_) child->onEnterTransitionDidFinish();
    }
    // The new child takes on this node's share of colour and opacity now; otherwise it would keep
    // its own look until the next change up the tree.
    if (cascadeColorEnabled_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(displayedOpacity_);
}

// Appends without sorting. The new arrival number places the child after its siblings of equal z
// once visit sorts the list.
void Node::insertChild(Node* child, int z) {
    reorderChildDirty_ = true;
    children_.pushBack(child);
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++s_globalOrderOfArrival;
}

// Returns the first match in the current list order. Sorting reorders that same list, so with
// duplicate tags a different child may be found later.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // Without this test an empty name would match the first unnamed child.
    if (name.empty()) return nullptr;
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

namespace {
// Goes depth first and offers a matching node before its descendants. A true from the callback
// travels up through each level and ends the whole search.
bool enumerateRecursive(const Node* node, const std::string& name, const std::function<bool(Node*)>& callback) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == name && callback(child)) return true;
        if (enumerateRecursive(child, name, callback)) return true;
    }
    return false;
}

bool enumeratePath(const Node* node, const std::vector<std::string>& parts, size_t index,
                   const std::function<bool(Node*)>& callback) {
    for (Node* child : node->getChildren()) {
        if (parts[index] != "*" && child->getName() != parts[index]) continue;
        if (index + 1 == parts.size()) {
            if (callback(child)) return true;
        } else if (enumeratePath(child, parts, index + 1, callback)) {
            return true;
        }
    }
    return false;
}
} // namespace

void Node::enumerateChildren(const std::string& name, std::function<bool(Node*)> callback) const {
    if (name.empty() || !callback) return;
    // A leading "//" searches the whole subtree for one name, so "//hp" finds hp at any depth. The
    // rest is not split, and a further slash would be compared as part of the name.
    if (name.size() > 2 && name[0] == '/' && name[1] == '/') {
        enumerateRecursive(this, name.substr(2), callback);
        return;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped, so "/a//b" gives a and b. For "a/b" start moves from 0 to 2 to 4,
    // past the length 3, which ends the loop.
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        if (slash > start) parts.push_back(name.substr(start, slash - start));
        start = slash + 1;
    }
    if (!parts.empty()) enumeratePath(this, parts, 0, callback);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || children_.empty()) return;
    ssize_t index = children_.getIndex(child);
    // A node that is not a direct child is ignored.
    if (index != -1) detachChild(child, index, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each child leaves as if removed alone; copy first because exit handlers
    // may change the list.
    Vector<Node*> children = children_;
    for (Node* child : children) {
        // An earlier child's exit handler may have removed this one or moved it to another parent.
        if (child->parent_ != this) continue;
        removeChild(child, cleanup);
    }
}

// The order is fixed: exit notices come while the parent is still set, then the optional cleanup,
// then the parent is cleared and the list entry erased.
void Node::detachChild(Node* child, ssize_t index, bool cleanup) {
    child->retain(); // keep it alive through its exit handlers
    if (running_ || child->running_) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
    }
    // Without cleanup the child keeps its actions and timers. onExit has paused them, and they go
    // on when it enters a tree again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    // The position is looked up afresh because exit handlers may have added or removed siblings;
    // -1 means a handler already took this child out.
    ssize_t now = children_.getIndex(child);
    if (now != -1) children_.erase(now);
    (void)index;
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    reorderChildDirty_ = true;
    // A fresh arrival number moves the child on top of siblings with the same z. setLocalZOrder
    // keeps the old number, so there the earlier order among equals remains.
    child->orderOfArrival_ = ++s_globalOrderOfArrival;
    child->localZOrder_ = localZOrder;
}

void Node::setLocalZOrder(int localZOrder) {
    if (localZOrder_ == localZOrder) return;
    localZOrder_ = localZOrder;
    if (parent_) parent_->reorderChildDirty_ = true;
}

// Lower z goes first, then earlier arrival. Children given as (z, arrival) of (0, 5), (0, 9) and
// (-1, 12) are ordered (-1, 12), (0, 5), (0, 9).
bool Node::drawsBefore(const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
}

// Sorting is put off until a visit needs it, so several changes in one frame cost one sort. In
// between, children_ may be out of drawing order.
void Node::sortAllChildren() {
    if (!reorderChildDirty_) return;
    // Sorting in place rearranges the same pointers, so reference counts need no adjustment.
    auto& data = const_cast<std::vector<Node*>&>(children_.asStdVector());
    std::stable_sort(data.begin(), data.end(), drawsBefore);
    reorderChildDirty_ = false;
}

// Climbs to the root and gives null when that root is not a Scene, as with a detached subtree.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::setUserObject(Ref* userObject) {
    // Retaining before releasing makes it harmless to set the object that is already held.
    CC_SAFE_RETAIN(userObject);
    CC_SAFE_RELEASE(userObject_);
    userObject_ = userObject;
}

// ----- geometry ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) { setPosition(position.x, position.y); }

void Node::setPosition(float x, float y) {
    // Equal coordinates still go through while a normalized position is in use, because the call
    // must switch that mode off. Otherwise the next resize of the parent would move the node.
    if (position_.x == x && position_.y == y && !usingNormalizedPosition_) return;
    position_.set(x, y);
    usingNormalizedPosition_ = false;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    *x = position_.x;
    *y = position_.y;
}

void Node::setPositionX(float x) { setPosition(x, position_.y); }
void Node::setPositionY(float y) { setPosition(position_.x, y); }

// Stores a fraction of the parent's size: (0.5, 0.25) in a 200 by 100 parent becomes (100, 25).
// With no parent there is no size to multiply by, so position_ keeps its value.
void Node::setPositionNormalized(const Vec2& position) {
    normalizedPosition_ = position;
    usingNormalizedPosition_ = true;
    if (parent_) {
        const Size& s = parent_->getContentSize();
        position_.set(position.x * s.width, position.y * s.height);
    }
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& point) {
    if (point == anchorPoint_) return;
    anchorPoint_ = point;
    // The anchor in points depends on both the fraction and the content size, so setContentSize
    // has to recompute it too.
    anchorPointInPoints_.set(contentSize_.width * point.x, contentSize_.height * point.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    anchorPointInPoints_.set(size.width * anchorPoint_.x, size.height * anchorPoint_.y);
    markTransformDirty();
    // Children placed by fraction depend on this size and are placed again; the others stay at
    // their coordinates.
    for (Node* child : children_) {
        if (child->usingNormalizedPosition_) child->setPositionNormalized(child->normalizedPosition_);
    }
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    // A uniform scale sets the z scale as well, while differing x and y values leave it as it was.
    scaleZ_ = scaleX == scaleY ? scaleX : scaleZ_;
    markTransformDirty();
}

float Node::getScale() const { return scaleX_; }
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; markTransformDirty(); }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; markTransformDirty(); }
void Node::setRotation(float rotation) { rotationZ_ = rotation; markTransformDirty(); }
void Node::setSkewX(float skewX) { skewX_ = skewX; markTransformDirty(); }
void Node::setSkewY(float skewY) { skewY_ = skewY; markTransformDirty(); }

// The box is in the parent's coordinates. All four corners are transformed because rotation or
// skew can make any of them the extreme one: a 100 by 50 node turned by 90 degrees gets a box of
// about 50 by 100.
Rect Node::getBoundingBox() const {
    Rect rect(0, 0, contentSize_.width, contentSize_.height);
    AffineTransform t = getNodeToParentAffineTransform();
    Vec2 corners[4] = {PointApplyAffineTransform(Vec2(rect.getMinX(), rect.getMinY()), t),
                       PointApplyAffineTransform(Vec2(rect.getMaxX(), rect.getMinY()), t),
                       PointApplyAffineTransform(Vec2(rect.getMinX(), rect.getMaxY()), t),
                       PointApplyAffineTransform(Vec2(rect.getMaxX(), rect.getMaxY()), t)};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Returns the cached matrix, so the reference shows later changes after the next rebuild; copy it
// to keep a value.
const Mat4& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // position, then rotation (clockwise degrees), skew and scale about the
    // anchor point.
    float x = position_.x, y = position_.y;
    // When the anchor is ignored the position means the bottom-left corner, so the anchor offset
    // is added here and cancels the one subtracted below for an unrotated, unscaled node.
    if (ignoreAnchorPointForPosition_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    // The sign is flipped because sine and cosine turn counter-clockwise. At 90 degrees c is 0 and
    // s is -1, so the x axis (1, 0) maps to (0, -1), pointing down.
    float radians = -CC_DEGREES_TO_RADIANS(rotationZ_);
    float c = std::cos(radians), s = std::sin(radians);
    float tanX = std::tan(CC_DEGREES_TO_RADIANS(skewX_));
    float tanY = std::tan(CC_DEGREES_TO_RADIANS(skewY_));
    // Linear part L = R * K * S where K = [[1, tanX], [tanY, 1]].
    float k00 = scaleX_, k01 = tanX * scaleY_, k10 = tanY * scaleX_, k11 = scaleY_;
    float a = c * k00 - s * k10;
    float b = s * k00 + c * k10;
    float cc = c * k01 - s * k11;
    float d = s * k01 + c * k11;
    float ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    // The translation is chosen so that the anchor lands on the position. Turned by 90 degrees at
    // (100, 100) with the anchor at (50, 20), tx is 100 - 20 = 80 and ty is 100 + 50 = 150, and
    // the anchor maps back to (100, 100).
    float tx = x - (a * ax + cc * ay);
    float ty = y - (b * ax + d * ay);
    Mat4& m = transform_;
    m.setIdentity();
    // The matrix is stored by columns: 0 and 1 hold the image of the x axis, 4 and 5 that of the y
    // axis, and 12 to 14 the translation.
    m.m[0] = a;
    m.m[1] = b;
    m.m[4] = cc;
    m.m[5] = d;
    m.m[10] = scaleZ_;
    m.m[12] = tx;
    m.m[13] = ty;
    m.m[14] = positionZ_;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToParentAffineTransform() const {
    AffineTransform t;
    GLToCGAffine(getNodeToParentTransform().m, &t);
    return t;
}

// Multiplies each parent's matrix on the left while climbing and stops below the ancestor, whose
// own transform is left out. A null ancestor, or one that is not above this node, takes the walk
// to the root.
Mat4 Node::getNodeToParentTransform(Node* ancestor) const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = parent_; p && p != ancestor; p = p->parent_) {
        t = p->getNodeToParentTransform() * t;
    }
    return t;
}

Mat4 Node::getNodeToWorldTransform() const { return getNodeToParentTransform(nullptr); }

AffineTransform Node::getNodeToWorldAffineTransform() const {
    AffineTransform t;
    Mat4 m = getNodeToWorldTransform();
    GLToCGAffine(m.m, &t);
    return t;
}

Mat4 Node::getParentToNodeTransform() const {
    // The inverse has its own flag because reading the forward matrix clears transformDirty_, and
    // the inverse could still be old at that point.
    if (inverseDirty_) {
        inverse_ = getNodeToParentTransform().getInversed();
        inverseDirty_ = false;
    }
    return inverse_;
}

// Computed on each call, as it depends on the whole chain of ancestors. When converting many
// points, fetch the matrix once.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Measures from the anchor instead of the bottom-left corner: a point at (60, 30) in the node with
// its anchor at (50, 20) gives (10, 10).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

// The touch must not be null.
Vec2 Node::convertTouchToNodeSpace(Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// ----- look -------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    // The displayed value is only provisional here; the next call recomputes it with the parent's
    // share.
    displayedOpacity_ = realOpacity_ = opacity;
    updateCascadeOpacity();
}

void Node::updateCascadeOpacity() {
    uint8_t parentOpacity = 255;
    // The parent's displayed opacity already includes its own ancestors, so one step up is enough.
    // A parent that does not cascade counts as 255, the neutral factor.
    if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Adding 0.5 rounds to nearest: 128 under a parent at 127 is 63.75 and becomes 64, where plain
    // truncation would give 63.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255.0f + 0.5f);
    updateColor();
    if (cascadeOpacityEnabled_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    if (enabled) {
        updateCascadeOpacity();
    } else {
        displayedOpacity_ = realOpacity_;
        // The factor 255 takes this node's share out of the children, who pass the new result on
        // if they cascade themselves.
        for (Node* child : children_) child->updateDisplayedOpacity(255);
    }
}

void Node::setColor(const Color3B& color) {
    displayedColor_ = realColor_ = color;
    updateCascadeColor();
}

void Node::updateCascadeColor() {
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled separately with the same rounding as opacity, so a white parent
    // leaves the colour unchanged and a black one turns it black.
    displayedColor_.r = static_cast<uint8_t>(realColor_.r * parentColor.r / 255.0f + 0.5f);
    displayedColor_.g = static_cast<uint8_t>(realColor_.g * parentColor.g / 255.0f + 0.5f);
    displayedColor_.b = static_cast<uint8_t>(realColor_.b * parentColor.b / 255.0f + 0.5f);
    updateColor();
    if (cascadeColorEnabled_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    if (enabled) {
        updateCascadeColor();
    } else {
        displayedColor_ = realColor_;
        // White is the neutral factor for colour, as 255 is for opacity.
        for (Node* child : children_) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// The flag is passed on as true, so the mask reaches the whole subtree and not just the direct
// children.
void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    cameraMask_ = mask;
    if (applyChildren) {
        for (Node* child : children_) child->setCameraMask(mask, true);
    }
}

// ----- life cycle -------------------------------------------------------------

void Node::onEnter() {
    // The callback runs before running_ is set. A child added inside it is not entered by addChild
    // but is picked up by the loop below.
    if (onEnterCallback_) onEnterCallback_();
    isTransitionFinished_ = false;
    running_ = true;
    resume();
    Vector<Node*> children = children_;
    for (Node* child : children) {
        // From here on addChild enters new children itself, so one that is already running must
        // not be entered twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the children are told, so a child added by one of their handlers gets both
    // notices from addChild.
    isTransitionFinished_ = true;
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

// The callback still sees a running node. Work is paused and running_ cleared before the children
// leave, so a child added during their handlers is not started.
void Node::onExit() {
    if (onExitCallback_) onExitCallback_();
    pause();
    running_ = false;
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Drops actions and timers for the whole subtree, running or not. Event listeners are not touched
// here.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = children_;
    for (Node* child : children) child->cleanup();
}

// ----- drawing ----------------------------------------------------------------

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // The parent's matrix goes on the left, so a point passes through this node's transform first.
    modelViewTransform_ = parentTransform * getNodeToParentTransform();
    return parentFlags;
}

// Can start at any node: the parent's world matrix is worked out from the ancestors instead of
// being handed down by a visit.
void Node::visit() {
    Renderer* renderer = director_->getRenderer();
    Mat4 parentTransform = parent_ ? parent_->getNodeToWorldTransform() : Mat4::IDENTITY;
    visit(renderer, parentTransform, 0);
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden or culled node takes its whole subtree with it. Leaving before beginVisit keeps the
    // begin and end calls in pairs.
    if (!visible_ || culled_) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (renderer) renderer->beginVisit(this, modelViewTransform_);
    // Must come before the loops, which rely on children with negative z standing at the front.
    sortAllChildren();
    size_t i = 0;
    const auto& children = children_.asStdVector();
    // Children with negative z are drawn behind this node and the rest in front. With z values -1,
    // 0 and 2 the order is -1, the node itself, 0, 2.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    draw(renderer, modelViewTransform_, flags);
    for (; i < children.size(); ++i) {
        children[i]->visit(renderer, modelViewTransform_, flags);
    }
    if (renderer) renderer->endVisit(this);
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (renderer) renderer->drawNode(this, transform, flags);
}

void Node::setGLProgram(GLProgram* program) {
    // Setting the same program again keeps the existing state object; a different one gets a new
    // state, and null removes it.
    if (glProgramState_ && glProgramState_->getGLProgram() == program) return;
    setGLProgramState(program ? GLProgramState::create(program) : nullptr);
}

GLProgram* Node::getGLProgram() const { return glProgramState_ ? glProgramState_->getGLProgram() : nullptr; }

void Node::setGLProgramState(GLProgramState* state) {
    if (state == glProgramState_) return;
    // The new state is retained before the old one is let go; either may be null.
    CC_SAFE_RETAIN(state);
    CC_SAFE_RELEASE(glProgramState_);
    glProgramState_ = state;
}

// ----- actions ----------------------------------------------------------------

void Node::setActionManager(ActionManager* actionManager) {
    // Null is refused because actionManager_ is used without checks elsewhere in the class.
    if (actionManager == actionManager_ || !actionManager) return;
    // Actions under the old manager are dropped, not carried over, so set the manager before
    // running any.
    actionManager_->removeAllActionsFromTarget(this);
    actionManager->retain();
    actionManager_->release();
    actionManager_ = actionManager;
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node outside the running tree is added paused and starts when onEnter
    // resumes the node.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) { return actionManager_->getActionByTag(tag, this); }
ssize_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// ----- timers -----------------------------------------------------------------

void Node::setScheduler(Scheduler* scheduler) {
    if (scheduler == scheduler_ || !scheduler) return;
    // Timers of the old scheduler are lost in the change and have to be scheduled again.
    scheduler_->unscheduleAllForTarget(this);
    scheduler->retain();
    scheduler_->release();
    scheduler_ = scheduler;
}

bool Node::isScheduled(SEL_SCHEDULE selector) const { return scheduler_->isScheduled(selector, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }
void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
// As with actions, a node that is not running gets its timers paused until it enters.
void Node::scheduleUpdateWithPriority(int priority) { scheduler_->scheduleUpdate(this, priority, !running_); }
void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }
void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, CC_REPEAT_FOREVER, 0.0f); }
void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, CC_REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler_->schedule(selector, this, interval, repeat, delay, !running_);
}

// A repeat count of 0 means a single call after the delay.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }
void Node::unschedule(SEL_SCHEDULE selector) { scheduler_->unschedule(selector, this); }

// The key names the timer for this node and is what isScheduled and unschedule later look it up
// by.
void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    scheduler_->schedule(callback, this, 0.0f, !running_, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    scheduler_->schedule(callback, this, interval, !running_, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    scheduler_->schedule(callback, this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

// Wakes timers, actions and event listeners together; onEnter relies on it to start what was added
// while the node was not running.
void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

// Affects this node alone. Children go on unless they are paused themselves, which onExit does by
// visiting each of them.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

// Does nothing by default; a derived class overrides it to receive the calls requested by
// scheduleUpdate.
void Node::update(float) {}

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
    if (dispatcher == eventDispatcher_ || !dispatcher) return;
    // Listeners tied to this node stay behind with the old dispatcher and are removed there, so
    // they must be registered again with the new one.
    eventDispatcher_->removeEventListenersForTarget(this);
    dispatcher->retain();
    eventDispatcher_->release();
    eventDispatcher_ = dispatcher;
}

} // namespace cocos2d
