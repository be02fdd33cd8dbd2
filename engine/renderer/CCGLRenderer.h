#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/CCTexturedTriangles.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "renderer/CCTexture2D.h"
#include "renderer/Renderer.h"

namespace cocos2d {

class GLProgram;
class Label;
class GLProgramState;
class Sprite;

// Draws the scene graph with OpenGL 2.1 (ES 2.0-style shaders) while a
// context is current: every node becomes textured triangles in world
// coordinates, batched while texture, program and blend function stay the
// same. Layout and scroll-view clipping use the scissor box, clipping nodes
// the stencil buffer (one bit per nesting level, up to eight). Textures are
// uploaded on first use and re-uploaded (glTexSubImage2D when the size is
// unchanged) when their generation moves on; the renderer holds a reference
// on each uploaded texture and frees it once nobody else does. A video
// picture kept as its decoder's planes is uploaded plane by plane (three
// textures for YUV 4:2:0, two for NV12) and drawn through a shader that
// converts it with the picture's colour matrix and range; where the context
// lacks what that shader needs, the renderer says so at its start and video
// pictures are converted on the CPU instead (Texture2D::arePlanesDrawn).
class GLRenderer : public Renderer {
public:
    struct Vertex {
        float x, y;
        float u, v;
        uint8_t r, g, b, a;
    };

    // Needs the context current; the destructor too.
    GLRenderer();
    ~GLRenderer() override;

    // The window's framebuffer: its size in pixels and the part the design
    // area covers (pixels, bottom-left origin).
    void setWindowTarget(int drawableWidth, int drawableHeight, const Rect& viewport, const Size& designSize);
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    // Frames go to this framebuffer object instead of the window (0).
    // Another framebuffer (a capture's) starts with its depth and stencil cleared.
    void setWindowFramebuffer(unsigned int framebuffer) {
        window_.framebuffer = framebuffer;
        stencilWritten_ = true;
    }

    void beginFrame() override;
    void endFrame() override;
    void drawNode(Node* node, const Mat4& transform, uint32_t flags) override;
    void beginVisit(Node* node, const Mat4& transform) override;
    void endVisit(Node* node) override;
    void addCommand(CustomCommand* command) override;
    void clear() override;
    bool isDrawing() const override { return true; }

    // Render targets (RenderTexture): world (0, 0)..worldSize lands on the
    // whole framebuffer object.
    void pushTarget(unsigned int framebuffer, int width, int height, const Size& worldSize);
    void popTarget();
    void clearTarget(const Color4F& color, bool depthStencil);
    // Pixels of the current target, RGBA rows top first.
    std::vector<unsigned char> readPixels(int x, int y, int width, int height);

    void flush();
    // Triangles in world coordinates (three vertices each).
    void drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend,
                       GLProgramState* state);
    // `shown`: the most pixels of the window a texel of it covers where it
    // is drawn. A large opaque still picture drawn at most four fifths of
    // its size has a copy of that size on the GPU instead of itself, made
    // again larger should it be drawn larger (a window made bigger, say).
    // (Pictures of TextureCache::kSmallestCopied pixels or more.)
    unsigned int textureId(Texture2D* texture, float shown = 1.0f);
    unsigned int getWhiteTexture() const { return whiteTexture_; }

    // Frees GPU textures of dropped pictures; endFrame does it once a frame.
    void collectTextures();
    void releaseUnusedResources() override { collectTextures(); }
    // Where this renderer's copy of the texture is its pixels as they are
    // (uploaded at their own size, not as planes), the texture's copy in
    // memory goes: it reads them back from the GPU when they are wanted,
    // and before its copy goes while anything else holds the texture.
    bool keepPixelsOnGpuAlone(Texture2D* texture) override;
    // Frees the GPU copies of the pictures the last frame drawn did not draw
    // (a page's under the one shown, a part hidden) whose pixels can come
    // again; drawn again, they are uploaded anew. For a rest, not a frame:
    // the pictures of the page shown stay. Returns how many went.
    size_t releaseTexturesNotDrawn();
    size_t getUploadedTextureCount() const { return textures_.size(); }
    // Bytes of the GPU's copies of those textures (Mesa's software GL keeps
    // them in the process's memory): RGBA pictures and a video's planes.
    size_t getUploadedTextureBytes() const;
    unsigned int getUploadCount() const { return uploads_; }
    // Uploads of a moving picture's new pixels (a stream's, a video's, a web
    // page's: a texture given new pixels at its size), the frames that showed one.
    unsigned int getPictureUploadCount() const { return pictureUploads_; }
    // Frames whose window was cleared (one that an opaque picture covers
    // whole is not), and the draw calls issued, since the renderer began.
    unsigned int getWindowClearCount() const { return windowClears_; }
    unsigned int getDrawCallCount() const { return drawCalls_; }

    // The director's renderer when it draws with GL, else null.
    static GLRenderer* current();

private:
    struct Scissor {
        Node* owner;
        Rect pixels;
    };
    struct StencilLayer {
        Node* owner = nullptr;
        unsigned int ref = 0, mask = 0;
        bool writing = false;
        float alphaThreshold = 1.0f;
    };
    struct Target {
        unsigned int framebuffer = 0;
        int width = 0, height = 0;     // framebuffer pixels
        Rect viewport;                 // pixels, bottom-left origin
        Size world;
        // The clips of the target below, kept while this one is drawn.
        std::vector<Scissor> savedScissors;
        std::vector<StencilLayer> savedStencils;
    };
    struct TextureEntry {
        unsigned int id = 0;
        int width = 0, height = 0;
        bool antiAlias = true;
        // A video picture's planes: luma, then chroma (one or two).
        unsigned int planes[3] = {0, 0, 0};
        int planeWidth[3] = {0, 0, 0};
        int planeHeight[3] = {0, 0, 0};
        int planeCount = 0;
        int lumaFilter = 0;
        uint64_t drawnInFrame = 0;
        // A sheet's regions, each a texture of its own made when first
        // drawn (0: not on the GPU), with the frame that last drew it.
        std::vector<unsigned int> regions;
        std::vector<uint64_t> regionDrawnInFrame;
        uint64_t regionsGeneration = 0;
        int regionFilter = 0;
        size_t lastRegion = 0; // the region drawn last: the next draw likely samples it too
    };
    TextureEntry& entryFor(Texture2D* texture);
    // The region of a sheet the triangles sample, uploaded if it is not
    // yet: its texture, and the rectangle it is of the sheet; 0 when they
    // sample more than one region (or it does not decode), and the sheet is
    // drawn whole.
    unsigned int regionTextureId(Texture2D* texture, const Vertex* vertices, size_t count, Rect* region);
    void releaseRegions(TextureEntry& entry, bool onlyNotDrawn);
    void applyTarget();
    Mat4 projection() const;
    Rect worldToPixels(const Rect& world) const;
    void pushScissor(Node* owner, const Rect& worldRect);
    void popScissor();
    void applyScissor();
    void prepareClipping(Node* node);
    void beginStencil(Node* clippingNode, Node* stencil);
    void endStencilWrite();
    void popStencil();
    void applyStencil();
    void clearWindowIfPending();
    void coverWindow();
    bool coversWindow(const Vertex* vertices, size_t count) const;
    bool texelPerPixel(const Vertex* vertices, size_t count, int width, int height) const;
    // Pixels of the window per texel the triangles take of a width x height
    // texture, the larger of the two ways (1 into a render target).
    float pixelsPerTexel(const Vertex* vertices, size_t count, int width, int height) const;
    unsigned int programFor(GLProgramState* state, GLProgram** used);
    unsigned int compile(GLProgram* program);
    void bindState();

    void quad(const Mat4& t, const Rect& dest, Texture2D* tex, const Vec2 uv[4], const Color4B& c,
              const BlendFunc& blend, GLProgramState* state);
    void solidRect(const Mat4& t, const Rect& dest, const Color4B& top, const Color4B& bottom,
                   const BlendFunc& blend);
    void drawSprite(Sprite* sprite, const Mat4& t, Node* colourSource, GLProgramState* state);
    // A video picture as planes: uploads them when the picture is new, then
    // draws the quad through the conversion shader.
    bool uploadPlanes(Texture2D* texture);
    void drawPlanes(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend);
    void releaseEntry(Texture2D* texture, TextureEntry& entry);
    // The entry's pixels read back from the GPU; empty where it does not
    // hold them at the texture's size.
    std::vector<unsigned char> readTexture(const Texture2D* texture, const TextureEntry& entry);
    void drawVertices(const Vertex* vertices, size_t count);
    int uniformLocation(unsigned int program, const std::string& name);
    void drawSpritePolygon(Sprite* sprite, const Mat4& t, const std::vector<Vec2>& fan, const Color4B& c,
                           GLProgramState* state);
    void drawPrimitives(Node* node, const Mat4& t);
    void drawProgress(Node* node, const Mat4& t);
    void drawStats();

    const unsigned int generation_;
    std::vector<Target> targets_;
    Target window_;
    Color4F clearColor_{0, 0, 0, 0};

    std::vector<Vertex> batch_;
    unsigned int batchTexture_ = 0;
    unsigned int batchProgram_ = 0;
    GLProgramState* batchState_ = nullptr;
    BlendFunc batchBlend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;

    unsigned int defaultProgram_ = 0;
    unsigned int alphaTestProgram_ = 0;
    // A program per plane layout, colour conversion and tint, made when a
    // picture first needs it: a software GL shades a conversion written in
    // as constants at about two thirds of the cost of one read from uniforms.
    // A program converts one colour matrix and range, written into it.
    struct PlanesProgram {
        bool pairs = false;   // NV12's: chroma as pairs on one texture
        bool tinted = false;  // times the node's colour (else opaque white)
        Texture2D::ColourMatrix matrix = Texture2D::ColourMatrix::BT709;
        bool fullRange = false;
        unsigned int id = 0;
    };
    unsigned int planesProgram(bool pairs, bool tinted, Texture2D::ColourMatrix matrix, bool fullRange);
    bool planesDrawn_ = false;  // false: the context cannot draw planes
    std::vector<PlanesProgram> planesPrograms_;
    unsigned int whiteTexture_ = 0;
    std::unordered_map<unsigned int, std::unordered_map<std::string, int>> uniformLocations_;
    std::unordered_map<Texture2D*, TextureEntry> textures_;
    uint64_t frameNumber_ = 0;
    unsigned int uploads_ = 0;
    unsigned int pictureUploads_ = 0;
    unsigned int windowClears_ = 0;
    unsigned int drawCalls_ = 0;
    // Whether a frame since the last clear wrote the window's stencil: nothing
    // else writes it or its depth, so a frame without clipping leaves both
    // uncleared (a full-window pass a frame in a software GL).
    bool stencilWritten_ = true;
    // The window's clear of this frame is still to come (see beginFrame).
    bool windowClearPending_ = false;

    // Kept across frames, so drawing allocates nothing once they have grown.
    std::vector<TexturedTriangles::Vertex> meshScratch_;
    std::vector<Vertex> vertexScratch_;
    std::vector<Vec2> pointScratch_;
    std::vector<Vec2> polygonScratch_;
    std::vector<Rect> rectScratch_;

    std::vector<Node*> visitStack_;
    std::vector<Node*> prepared_;
    std::vector<Scissor> scissors_;
    std::vector<StencilLayer> stencils_;
    Label* statsLabel_ = nullptr;
    double statsSince_ = 0;
    unsigned int statsFrames_ = 0;
};

} // namespace cocos2d
