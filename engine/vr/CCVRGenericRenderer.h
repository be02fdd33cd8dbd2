#pragma once

#include "vr/CCVRProtocol.h"

namespace cocos2d {

// The side-by-side renderer of the VR mode. Without a window there is
// nothing to split; the windowed backend draws it.
class VRGenericRenderer : public VRIRenderer {
public:
    VRGenericRenderer() = default;
    ~VRGenericRenderer() override = default;

    void setup(GLView* glview) override { glview_ = glview; }
    void cleanup() override { glview_ = nullptr; }
    GLView* getGLView() const { return glview_; }

private:
    GLView* glview_ = nullptr;
};

} // namespace cocos2d
