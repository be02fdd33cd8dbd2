#pragma once

#include <vector>

#include "base/ccTypes.h"
#include "math/Vec2.h"

namespace cocos2d {

class Texture2D;

// A node that draws itself as textured triangles in its own space (a
// particle system, a picture broken into pieces). The renderer asks for the
// triangles every frame and draws them in one batch with the node's texture
// and blend function; a node that answers false is drawn as its class would
// be without this.
class TexturedTriangles {
public:
    struct Vertex {
        Vec2 position;  // the node's own space
        Vec2 uv;        // texture coordinates, (0, 0) the top-left texel
        Color4B colour;
    };

    virtual ~TexturedTriangles() = default;

    virtual Texture2D* getTrianglesTexture() const = 0;
    virtual BlendFunc getTrianglesBlend() const = 0;
    // Appends three vertices per triangle; false: draw the node as usual.
    virtual bool appendTriangles(std::vector<Vertex>& out) const = 0;
};

} // namespace cocos2d
