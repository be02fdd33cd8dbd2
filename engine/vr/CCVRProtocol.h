#pragma once

namespace cocos2d {

class GLView;
class Renderer;
class Scene;

// A renderer that draws the scene for a head-mounted display instead of the
// window. The GL view owns the one it is given.
class VRIRenderer {
public:
    virtual ~VRIRenderer() = default;
    virtual void setup(GLView* glview) { (void)glview; }
    virtual void cleanup() {}
    virtual void render(Scene* scene, Renderer* renderer) {
        (void)scene;
        (void)renderer;
    }
};

} // namespace cocos2d
