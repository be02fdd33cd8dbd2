/*
 * Holds what one element of a scene tree needs to be placed, coloured, drawn, timed and reached by
 * events. A parent keeps its children in a list, and a child knows its parent through a plain back
 * pointer. Placement is stored as separate position, anchor, scale, rotation and skew values,
 * beside two cached matrices with a dirty flag each, which const getters may rebuild. Opacity and
 * colour exist twice, as the node's own value and as the one displayed. Drawing goes down the tree
 * through visit, which receives the parent's matrix and flag bits.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"
#include "math/CCMath.h"

namespace cocos2d {

// Forward declarations are enough because these types appear below only as pointers. A source file
// that calls into one of them has to include its header.
class Action;
class ActionManager;
class Director;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// The values count from 0 in this order, so one inserted in the middle renumbers those after it.
// The enum is unscoped, which puts its names directly into the cocos2d namespace.
enum {
    kNodeOnEnter,
    kNodeOnExit,
    kNodeOnEnterTransitionDidFinish,
    kNodeOnExitTransitionDidStart,
    kNodeOnCleanup
};

// Scene-graph node: a transform, children ordered by local z-order then by
// arrival, its timers and actions (paused while the node is not running) and
// the scene-graph event listeners bound to it.
class Node : public Ref {
public:
    // A node that was never given a tag holds this value, so -1 cannot serve as a tag of its own:
    // a lookup could not tell the two apart.
    static const int INVALID_TAG = -1;

    // Bits that are combined with | and tested with &. The mask covers only the two dirty bits (1
    // | 2 = 3), so flags of 9, a dirty transform on a 3D node, leave 1 when masked.
    enum {
        FLAGS_TRANSFORM_DIRTY = (1 << 0),
        FLAGS_CONTENT_SIZE_DIRTY = (1 << 1),
        FLAGS_RENDER_AS_3D = (1 << 3),
        FLAGS_DIRTY_MASK = (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY),
    };

    // The constructor is protected, so code outside the class hierarchy gets a plain node here and
    // not with new or on the stack.
    static Node* create();

    virtual bool init();

    // ----- hierarchy -----
    virtual void addChild(Node* child);
    // A subclass that overrides just one addChild overload hides the others for calls made through
    // its own type, unless it brings them back with a using declaration.
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // T is the pointer type itself, as in getChildByName<Scene*>("x"). The inner call names no T
    // and so resolves to the virtual overload, not to this template again. The cast is unchecked:
    // null stays null, but a child of another type gives undefined behaviour when used.
    template <typename T>
    T getChildByName(const std::string& name) const {
        return static_cast<T>(getChildByName(name));
    }
    // Casts as unchecked as the lookup by name, so the caller must know what type carries the tag.
    template <typename T>
    T getChildByTag(int tag) const {
        return static_cast<T>(getChildByTag(tag));
    }
    // name may be a plain name, "//name" (any depth) or "a/b" (path); the
    // callback returns true to stop the search.
    virtual void enumerateChildren(const std::string& name, std::function<bool(Node* node)> callback) const;
    // Hands out the live list, not a copy. Adding or removing children while iterating over it
    // upsets the loop, and changing the list directly leaves parent_ and reorderChildDirty_ as
    // they were.
    virtual Vector<Node*>& getChildren() { return children_; }
    virtual const Vector<Node*>& getChildren() const { return children_; }
    virtual ssize_t getChildrenCount() const { return children_.size(); }
    // Writes the back pointer only: no parent's child list changes and nothing is retained. Use
    // addChild and the remove methods to move a node in the tree.
    virtual void setParent(Node* parent) { parent_ = parent; }
    virtual Node* getParent() { return parent_; }
    virtual const Node* getParent() const { return parent_; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    // The order siblings are drawn in: by z-order, then by when they were added.
    static bool drawsBefore(const Node* a, const Node* b);
    // The running scene this node belongs to, or null.
    virtual Scene* getScene() const;

    // ----- ordering, naming -----
    virtual void setLocalZOrder(int localZOrder);
    virtual int getLocalZOrder() const { return localZOrder_; }
    // Forwards to the virtual setter, so a subclass that overrides setLocalZOrder sees both calls.
    virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    virtual int getZOrder() const { return localZOrder_; }
    // Siblings are sorted by local z-order, so this stores the number and does not ask for a new
    // sort.
    virtual void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    virtual float getGlobalZOrder() const { return globalZOrder_; }
    unsigned int getOrderOfArrival() const { return orderOfArrival_; }
    virtual int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    virtual void* getUserData() { return userData_; }
    virtual const void* getUserData() const { return userData_; }
    // The pointer is stored as it is, with no ownership: whoever sets it keeps the target alive
    // and frees it.
    virtual void setUserData(void* userData) { userData_ = userData; }
    virtual Ref* getUserObject() { return userObject_; }
    virtual const Ref* getUserObject() const { return userObject_; }
    virtual void setUserObject(Ref* userObject);

    // ----- geometry -----
    virtual void setPosition(const Vec2& position);
    virtual void setPosition(float x, float y);
    // A reference to the live member. Copy it if the old position is still needed after a move.
    virtual const Vec2& getPosition() const { return position_; }
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return position_.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return position_.y; }
    virtual void setPositionZ(float z) { positionZ_ = z; }
    virtual float getPositionZ() const { return positionZ_; }
    // Position as a fraction of the parent's content size.
    virtual void setPositionNormalized(const Vec2& position);
    virtual const Vec2& getPositionNormalized() const { return normalizedPosition_; }
    virtual void setNormalizedPosition(const Vec2& position) { setPositionNormalized(position); }
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return contentSize_; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual float getScale() const;
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return scaleX_; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return scaleY_; }
    virtual void setScaleZ(float scaleZ) { scaleZ_ = scaleZ; }
    virtual float getScaleZ() const { return scaleZ_; }
    // Degrees, clockwise, as the engine has always had it.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return rotationZ_; }
    virtual void setRotationSkewX(float rotationX) { setRotation(rotationX); }
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return skewX_; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return skewY_; }
    virtual Rect getBoundingBox() const;

    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual Mat4 getParentToNodeTransform() const;
    virtual Mat4 getWorldToNodeTransform() const;
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    // The transform relative to an ancestor (null: the world).
    Mat4 getNodeToParentTransform(Node* ancestor) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(Touch* touch) const;

    // ----- look -----
    virtual void setVisible(bool visible) { visible_ = visible; }
    virtual bool isVisible() const { return visible_; }
    // A culled node is left out of drawing only: it stays visible to focus,
    // hit tests and everything that asks isVisible(). A list sets it on the
    // rows outside its view, each frame before it draws.
    void setCulled(bool culled) { culled_ = culled; }
    bool isCulled() const { return culled_; }
    // The value set on this node itself. Drawing code wants getDisplayedOpacity instead, as the
    // particle quads use it for their alpha.
    virtual uint8_t getOpacity() const { return realOpacity_; }
    virtual uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    virtual const Color3B& getColor() const { return realColor_; }
    virtual const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    virtual void setCascadeColorEnabled(bool enabled);
    virtual void setOpacityModifyRGB(bool value) { opacityModifyRGB_ = value; }
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    virtual unsigned short getCameraMask() const { return cameraMask_; }

    // ----- life cycle -----
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    virtual void cleanup();
    virtual bool isRunning() const { return running_; }
    // There is room for one callback, and setting another replaces it. To add to what is there,
    // copy the present one from the getter and call it from the new one.
    void setOnEnterCallback(const std::function<void()>& callback) { onEnterCallback_ = callback; }
    const std::function<void()>& getOnEnterCallback() const { return onEnterCallback_; }
    void setOnExitCallback(const std::function<void()>& callback) { onExitCallback_ = callback; }
    const std::function<void()>& getOnExitCallback() const { return onExitCallback_; }
    // Called from the destructor with the node still whole (its children not
    // yet released), so observers can drop what they keep about it.
    void setOnDeleteCallback(const std::function<void(Node*)>& callback) { onDeleteCallback_ = callback; }
    // The node is being destroyed when this callback runs, so the pointer it receives must not be
    // kept or retained.
    const std::function<void(Node*)>& getOnDeleteCallback() const { return onDeleteCallback_; }

    // ----- drawing -----
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void visit();
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The shader the window's renderer draws this node with (null: the
    // engine's default). Kept headless too, so a grey look can be checked.
    virtual void setGLProgram(GLProgram* program);
    virtual GLProgram* getGLProgram() const;
    virtual void setGLProgramState(GLProgramState* state);
    virtual GLProgramState* getGLProgramState() const { return glProgramState_; }

    // ----- actions -----
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return actionManager_; }
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag);
    ssize_t getNumberOfRunningActions() const;

    // ----- timers -----
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return scheduler_; }
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    // Two std::function objects cannot be compared, so a string key identifies the timer. Keep the
    // key: isScheduled and unschedule need it.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    void unscheduleAllSelectors() { unscheduleAllCallbacks(); }
    virtual void resume();
    virtual void pause();
    // Runs through scheduleUpdate. ParticleSystem shows the usual pairing: schedule in onEnter,
    // unschedule in onExit, and do the frame's work in an override of this method.
    virtual void update(float delta);

    // ----- events -----
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

protected:
    Node();
    // Protected like the constructor: nodes are reference counted, so outside code gives one up
    // with release() and cannot delete it through a Node pointer.
    ~Node() override;

    // An empty hook for subclasses that keep colours in data of their own and must refresh it.
    virtual void updateColor() {}
    // Nothing to do, since children_ is a member by value and needs no allocation before use.
    void childrenAlloc() {}
    void insertChild(Node* child, int z);
    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void detachChild(Node* child, ssize_t index, bool cleanup);
    // The inverse is derived from the transform, so both go stale together. With only the first
    // flag set, a world-to-node conversion would go on using the old placement.
    void markTransformDirty() { transformDirty_ = true; inverseDirty_ = true; }
    void updateCascadeOpacity();
    void updateCascadeColor();
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);

    Director* director_ = nullptr;
    // Not retained. The parent's list already retains the child, and a reference in the other
    // direction would form a cycle that keeps both alive for good.
    Node* parent_ = nullptr;
    Vector<Node*> children_;
    // Marks the order of children_ as out of date, so that several changes can share one sort.
    bool reorderChildDirty_ = false;
    int localZOrder_ = 0;
    // Breaks ties between siblings of equal local z-order: with both at 0, arrival 7 is drawn
    // before arrival 9, hence beneath it.
    unsigned int orderOfArrival_ = 0;
    float globalZOrder_ = 0.0f;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    float positionZ_ = 0.0f;
    Vec2 normalizedPosition_;
    // Tells whether the place is given as a fraction of the parent. A normalized (0.5, 0.25) in a
    // 200 x 100 parent means (100, 25), and it has to be worked out again when the parent's size
    // changes.
    bool usingNormalizedPosition_ = false;
    Vec2 anchorPoint_;
    // The anchor fraction times the content size: (0.5, 0.5) of 200 x 100 is (100, 50). It depends
    // on both, so a change to either one calls for a new value.
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    bool ignoreAnchorPointForPosition_ = false;
    // 1 is the neutral scale. A scale of 0 on an axis flattens the node, and its matrix then has
    // no inverse for converting points back.
    float scaleX_ = 1.0f, scaleY_ = 1.0f, scaleZ_ = 1.0f;
    float rotationZ_ = 0.0f;
    float skewX_ = 0.0f, skewY_ = 0.0f;
    // The matrices and their flags are mutable because const getters rebuild them when they are
    // read.
    mutable Mat4 transform_;
    mutable Mat4 inverse_;
    // Both flags start set, so the first read builds the matrices instead of trusting their
    // initial contents.
    mutable bool transformDirty_ = true;
    mutable bool inverseDirty_ = true;
    Mat4 modelViewTransform_;

    bool visible_ = true;
    bool culled_ = false;
    // The real value is what the setter was given and the displayed one is what results under the
    // parent. Keeping them apart lets a node regain its own opacity when a faded parent comes
    // back.
    uint8_t displayedOpacity_ = 255, realOpacity_ = 255;
    Color3B displayedColor_ = Color3B::WHITE, realColor_ = Color3B::WHITE;
    // Off at first, so fading a container leaves its children alone until cascading is enabled on
    // it.
    bool cascadeOpacityEnabled_ = false, cascadeColorEnabled_ = false;
    bool opacityModifyRGB_ = false;
    unsigned short cameraMask_ = 1;
    GLProgramState* glProgramState_ = nullptr;

    bool running_ = false;
    bool isTransitionFinished_ = false;
    // Empty until set. Calling an empty std::function throws, so test each one before the call.
    std::function<void()> onEnterCallback_, onExitCallback_;
    std::function<void(Node*)> onDeleteCallback_;

    // These pointers start null. ParticleSystem::onEnter uses the scheduler without a null test,
    // so it must be in place before a node enters.
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

    // One counter for all nodes, whatever their parent. It has no lock, so it belongs to a single
    // thread, and being unsigned it wraps to 0 on overflow.
    static unsigned int s_globalOrderOfArrival;
};

} // namespace cocos2d
