/*
 * Draws the scene through GL. A frame runs from beginFrame through the visits and drawNode calls
 * to endFrame; nodes become triangles in world coordinates, which drawTriangles gathers while
 * texture, program, blend and uniform state stay the same, and flush sends to GL. Projection,
 * scissor and stencil are taken as they stand at flush time, so code that changes one of them
 * flushes first. Video planes and custom commands go around the batch but flush it too, which
 * keeps the scene's order. Textures are uploaded when first drawn and held in textures_ until only
 * renderers refer to them.
 */
#include "renderer/CCGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <string>

#include "2d/CCClippingNode.h"
#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCLayer.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCSprite.h"
#include "2d/CCTexturedTriangles.h"
#include "base/CCDirector.h"
#include "extension/CCScrollView.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCImage.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"
#include "ui/UILayout.h"

extern "C" {
#include <libavutil/frame.h>
}
#include "ui/UIScale9Sprite.h"

namespace cocos2d {

namespace {

// Slots given to the attribute names in linkProgram and fed in drawVertices; one set serves all
// programs, so switching program needs no new layout.
constexpr GLuint kPositionAttrib = 0;
constexpr GLuint kTexCoordAttrib = 1;
constexpr GLuint kColorAttrib = 2;
// One stencil bit per nested clipping layer, which uses up the eight bits that glStencilMask(0xFF)
// opens.
constexpr int kMaxStencilLayers = 8;
// 24576 vertices, or 4096 quads of two triangles.
constexpr size_t kMaxBatchVertices = 6 * 4096;

// In front of every program's sources: the renderer's uniforms and
// desktop stand-ins for the ES precision words.
const char kProgramPrefix[] =
    "#version 120\n"
    "#define lowp\n#define mediump\n#define highp\n"
    "uniform mat4 CC_MVPMatrix;\nuniform mat4 CC_PMatrix;\nuniform sampler2D CC_Texture0;\n"
    "uniform float CC_alpha_value;\n";

// A video picture's planes to RGB: luma on unit 0, chroma on units 1 and 2
// (NV12, built with INTERLEAVED: both on unit 1, as luminance and alpha; a
// program of its own, since a software GL shades a branch on a uniform at
// the cost of both ways in every pixel), with the picture's colour
// conversion written in as TO_RGB and OFFSET. Chroma is sampled at its
// nearest sample and the result cut down rather than rounded (half a level
// off), as the CPU conversion does, so both show the same picture. A node
// of opaque white (built without TINTED) needs neither the product nor the
// clamp: an 8-bit colour buffer clamps what it stores.
const char kPlanesFragment[] = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_chromaU;
uniform sampler2D u_chromaV;
void main() {
    float y = texture2D(CC_Texture0, v_texCoord).r;
#ifdef INTERLEAVED
    vec2 chroma = texture2D(u_chromaU, v_texCoord).ra;
#else
    vec2 chroma = vec2(texture2D(u_chromaU, v_texCoord).r, texture2D(u_chromaV, v_texCoord).r);
#endif
    vec3 rgb = TO_RGB * (vec3(y, chroma) - OFFSET) - 0.5 / 255.0;
#ifdef TINTED
    gl_FragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0) * v_fragmentColor;
#else
    gl_FragColor = vec4(rgb, 1.0);
#endif
}
)";

// The planes' program's switches and its conversion, as GLSL; every float
// written with all its digits, so the GPU multiplies by the very numbers
// the CPU conversion does.
std::string planesDefines(bool pairs, bool tinted, const float matrix[9], const float offset[3]) {
    // The result goes in front of the fragment source. GLSL fills a mat3 column by column, so
    // matrix[0] to matrix[2] are what luma adds to red, green and blue. The twelve numbers take at
    // most 16 characters each, about 260 with the text around them, which fits the buffer.
    std::string text = pairs ? "#define INTERLEAVED\n" : "";
    if (tinted) text += "#define TINTED\n";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer,
                  "#define TO_RGB mat3(%.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e)\n"
                  "#define OFFSET vec3(%.9e, %.9e, %.9e)\n",
                  matrix[0], matrix[1], matrix[2], matrix[3], matrix[4], matrix[5], matrix[6], matrix[7], matrix[8],
                  offset[0], offset[1], offset[2]);
    return text + buffer;
}

// ES sources may carry a version and precision statements; both clash with
// the desktop prefix.
std::string desktopSource(const std::string& source) {
    std::string out;
    size_t pos = 0;
    while (pos < source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(pos, end - pos);
        size_t first = line.find_first_not_of(" \t");
        // The whole line is dropped when its first word matches, so code sharing a line with a
        // precision statement goes with it.
        bool drop = first != std::string::npos &&
                    (line.compare(first, 8, "#version") == 0 || line.compare(first, 9, "precision") == 0);
        if (!drop) out += line;
        // A dropped line leaves an empty one behind, so line numbers in the compiler's log stay a
        // fixed distance from those of the source.
        out += '\n';
        pos = end + 1;
    }
    return out;
}

// Returns 0 on failure, with the reason in log; on success log is left alone.
GLuint compileShader(GLenum type, const std::string& source, std::string* log) {
    GLuint shader = glCreateShader(type);
    // The prefix has to come first, since GLSL wants #version ahead of everything but comments and
    // blanks.
    std::string full = std::string(kProgramPrefix) + desktopSource(source);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled, with one byte kept back, so the text is terminated even when a long log is
        // cut.
        char buffer[2048] = {0};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        *log = buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 when a stage or the link fails, having deleted the shaders and the program made on the
// way, so a caller has nothing to clean up.
GLuint linkProgram(const std::string& vertex, const std::string& fragment, std::string* log) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, log);
    if (!vs) return 0;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(program, kPositionAttrib, GLProgram::ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, kTexCoordAttrib, GLProgram::ATTRIBUTE_NAME_TEX_COORD);
    glBindAttribLocation(program, kColorAttrib, GLProgram::ATTRIBUTE_NAME_COLOR);
    glLinkProgram(program);
    // Shaders still attached are merely marked for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {0};
        glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
        *log = buffer;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

Color4B nodeColour(const Node* node) {
    const Color3B& c = node->getDisplayedColor();
    return Color4B(c.r, c.g, c.b, node->getDisplayedOpacity());
}

Color4B modulate(const Color4F& c, const Color4B& node) {
    auto channel = [](float v, uint8_t k) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * k));
    };
    return Color4B(channel(c.r, 255), channel(c.g, 255), channel(c.b, 255), channel(c.a, node.a));
}

// The transform is applied here on the CPU, so nodes with different transforms can share one draw
// call.
GLRenderer::Vertex vertex(const Mat4& t, float x, float y, float u, float v, const Color4B& c) {
    Vec2 p = t.transformPoint(Vec2(x, y));
    return GLRenderer::Vertex{p.x, p.y, u, v, c.r, c.g, c.b, c.a};
}

// Texture coordinates of a texture rectangle's corners, in the order
// bottom-left, bottom-right, top-left, top-right of the drawn quad.
void rectUV(const Rect& src, int pw, int ph, bool rotated, bool flipX, bool flipY, Vec2 uv[4]) {
    // An empty texture counts as one texel, which avoids a division by zero.
    float w = pw > 0 ? static_cast<float>(pw) : 1.0f;
    float h = ph > 0 ? static_cast<float>(ph) : 1.0f;
    if (!rotated) {
        float l = src.origin.x / w, r = (src.origin.x + src.size.width) / w;
        // v runs from the top row down, so b is the larger value. The rectangle (0, 0, 32, 16) of
        // a 64 x 64 texture gives l = 0, r = 0.5, t = 0, b = 0.25, and the quad's bottom-left
        // corner gets (0, 0.25).
        float t = src.origin.y / h, b = (src.origin.y + src.size.height) / h;
        if (flipX) std::swap(l, r);
        if (flipY) std::swap(t, b);
        uv[0] = Vec2(l, b);
        uv[1] = Vec2(r, b);
        uv[2] = Vec2(l, t);
        uv[3] = Vec2(r, t);
    } else {
        // Packed a quarter turn clockwise: the region is height x width.
        float l = src.origin.x / w, r = (src.origin.x + src.size.height) / w;
        // The rectangle's size is that of the upright picture: one of 30 x 10 takes 10 columns and
        // 30 rows of the sheet. The picture's bottom-left corner lies at the region's top-left.
        float t = src.origin.y / h, b = (src.origin.y + src.size.width) / h;
        // The picture's horizontal axis runs down the sheet here, so a horizontal flip exchanges t
        // and b, and a vertical one l and r.
        if (flipX) std::swap(t, b);
        if (flipY) std::swap(l, r);
        uv[0] = Vec2(l, t);
        uv[1] = Vec2(l, b);
        uv[2] = Vec2(r, t);
        uv[3] = Vec2(r, b);
    }
}

// The bound texture's filter, near and far.
void setFilter(GLint filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// A picture's settings, on the bound texture: its filter, its edges
// clamped (a filter at an edge reads nothing beyond it).
void setPictureParameters(GLint filter) {
    setFilter(filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

namespace {
// Each renderer has a context of its own; programs compiled for an earlier
// one are compiled again.
unsigned int s_contextGeneration = 0;
} // namespace

// Null when the director's renderer is of another kind, so callers have to check.
GLRenderer* GLRenderer::current() { return dynamic_cast<GLRenderer*>(Director::getInstance()->getRenderer()); }

// Needs a current GL context. The generation is raised before anything is compiled, because
// compile() compares it with the one stored in a program to tell names of an earlier context from
// its own.
GLRenderer::GLRenderer() : generation_(++s_contextGeneration) {
    std::string log;
    defaultProgram_ =
        linkProgram(GLProgramCache::defaultVertexSource(), GLProgramCache::defaultFragmentSource(), &log);
    // Construction goes on without a default program; flush then drops what is batched for program
    // 0.
    if (!defaultProgram_) std::fprintf(stderr, "GLRenderer: default program: %s\n", log.c_str());
    GLProgram* alpha = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST);
    alphaTestProgram_ = alpha ? compile(alpha) : 0;

    // Video pictures as planes need three texture units and the shader.
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    std::string why;
    if (units < 3) {
        why = "the GL context has " + std::to_string(units) + " texture units, the planes need 3";
    } else {
        // The programs of the usual conversion (BT.709, limited range) for
        // both layouts and both tints: the shader builds, and a stream's
        // first picture is not kept waiting for its program.
        planesDrawn_ = true;
        for (const bool pairs : {false, true}) {
            for (const bool tinted : {false, true}) {
                // The && stops building after the first failure: one program missing is enough to
                // give up drawing planes.
                planesDrawn_ = planesDrawn_ && planesProgram(pairs, tinted, Texture2D::ColourMatrix::BT709, false) != 0;
            }
        }
        if (!planesDrawn_) why = "the planes' shader does not build";
    }
    if (!planesDrawn_) {
        std::fprintf(stderr, "GLRenderer: video pictures are converted to RGBA on the CPU: %s\n", why.c_str());
    }
    // Texture2D is told the outcome and the reason; the destructor takes the permission back.
    Texture2D::setPlanesDrawn(planesDrawn_, why);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const unsigned char white[4] = {255, 255, 255, 255};
    // GL's initial minifying filter expects mipmaps; without another filter this single-level
    // texture would be incomplete and not sample as white.
    setFilter(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // drawTriangles flushes before a batch would pass this size, so the vector grows again only
    // for a single call that brings more.
    batch_.reserve(kMaxBatchVertices);
}

// Has to run with the renderer's context current, since it reads pixels back and deletes GL
// objects.
GLRenderer::~GLRenderer() {
    Texture2D::setPlanesDrawn(false);
    if (statsLabel_) statsLabel_->release();
    // The entries stay in the map while they are released, because the reader installed by
    // keepPixelsOnGpuAlone looks its texture up there.
    for (auto& entry : textures_) releaseEntry(entry.first, entry.second);
    textures_.clear();
    glDeleteTextures(1, &whiteTexture_);
    if (defaultProgram_) glDeleteProgram(defaultProgram_);
    for (const PlanesProgram& program : planesPrograms_) {
        if (program.id) glDeleteProgram(program.id);
    }
}

void GLRenderer::releaseEntry(Texture2D* texture, TextureEntry& entry) {
    // Pixels the GPU alone has come back first, unless only renderers
    // hold the texture (it goes with this copy).
    if (texture->arePixelsOnGpuAlone() && texture->getReferenceCount() > texture->getDrawingHolds()) {
        texture->getPixels();
    }
    releaseRegions(entry, false);
    if (entry.id) glDeleteTextures(1, &entry.id);
    if (entry.planeCount > 0) glDeleteTextures(entry.planeCount, entry.planes);
    // Clears the stored name, so nobody takes the deleted GL object for a live one.
    texture->setBackendHandle(0, 0);
    // Comes last: this may be the final reference, after which the texture must not be touched.
    // Callers afterwards use nothing but the map's iterator.
    texture->releaseFromDrawing();
}

// ----- targets ----------------------------------------------------------------

void GLRenderer::setWindowTarget(int drawableWidth, int drawableHeight, const Rect& viewport, const Size& designSize) {
    // Just stored; the viewport reaches GL the next time applyTarget runs, as in beginFrame. The
    // viewport is in drawable pixels, while designSize is the world area shown in it.
    window_.width = drawableWidth;
    window_.height = drawableHeight;
    window_.viewport = viewport;
    window_.world = designSize;
}

void GLRenderer::applyTarget() {
    // The innermost pushed target is in force, or the window when none is.
    const Target& t = targets_.empty() ? window_ : targets_.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(static_cast<GLint>(std::lround(t.viewport.origin.x)), static_cast<GLint>(std::lround(t.viewport.origin.y)),
               static_cast<GLsizei>(std::lround(t.viewport.size.width)),
               static_cast<GLsizei>(std::lround(t.viewport.size.height)));
}

Mat4 GLRenderer::projection() const {
    const Target& t = targets_.empty() ? window_ : targets_.back();
    Mat4 m;
    // World coordinates start at 0 in the bottom-left corner of the target; depth from -1024 to
    // 1024 is let through.
    Mat4::createOrthographicOffCenter(0, t.world.width, 0, t.world.height, -1024, 1024, &m);
    return m;
}

// With a viewport of (100, 0, 800, 600) over a world of 400 x 300 the scale is 2, and the
// rectangle (10, 20, 50, 50) becomes (120, 40, 100, 100). A world without extent scales by 1
// instead of dividing by zero.
Rect GLRenderer::worldToPixels(const Rect& world) const {
    const Target& t = targets_.empty() ? window_ : targets_.back();
    float sx = t.world.width > 0 ? t.viewport.size.width / t.world.width : 1.0f;
    float sy = t.world.height > 0 ? t.viewport.size.height / t.world.height : 1.0f;
    return Rect(t.viewport.origin.x + world.origin.x * sx, t.viewport.origin.y + world.origin.y * sy,
                world.size.width * sx, world.size.height * sy);
}

void GLRenderer::pushTarget(unsigned int framebuffer, int width, int height, const Size& worldSize) {
    // The batch has to go out before the target changes: flush takes its projection from the
    // innermost target and draws into the bound framebuffer.
    flush();
    clearWindowIfPending();
    Target t;
    t.framebuffer = framebuffer;
    t.width = width;
    t.height = height;
    t.viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    t.world = worldSize;
    // The outer scissors and stencils are in the outer target's pixels, so they are put aside and
    // the new target starts with none; popTarget swaps them back.
    t.savedScissors.swap(scissors_);
    t.savedStencils.swap(stencils_);
    targets_.push_back(std::move(t));
    applyTarget();
    applyScissor();
    applyStencil();
}

void GLRenderer::popTarget() {
    // What is still batched belongs to the target being left. Without a pushed target this just
    // applies the window's settings again.
    flush();
    if (!targets_.empty()) {
        scissors_.swap(targets_.back().savedScissors);
        stencils_.swap(targets_.back().savedStencils);
        targets_.pop_back();
    }
    applyTarget();
    applyScissor();
    applyStencil();
}

void GLRenderer::clearTarget(const Color4F& color, bool depthStencil) {
    flush();
    clearWindowIfPending();
    // glClear obeys the scissor and the write masks, so they are opened for it and set again
    // below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (depthStencil ? (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) : 0));
    applyScissor();
    applyStencil();
}

std::vector<unsigned char> GLRenderer::readPixels(int x, int y, int width, int height) {
    // Drawing still in the batch or a window clear still pending would otherwise be missing from
    // the result. The pixels come from the target in force, x and y counting from its bottom-left
    // corner; an empty size gives an empty vector.
    flush();
    clearWindowIfPending();
    std::vector<unsigned char> pixels;
    if (width <= 0 || height <= 0) return pixels;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    // Rows are exchanged from the outside in: with a height of 5, rows 0 and 4, then 1 and 3; the
    // middle one stays.
    for (int i = 0; i < height / 2; ++i) {
        std::swap_ranges(pixels.begin() + i * row, pixels.begin() + (i + 1) * row,
                         pixels.begin() + (height - 1 - i) * row);
    }
    return pixels;
}

// ----- frames -----------------------------------------------------------------

void GLRenderer::beginFrame() {
    Renderer::beginFrame();
    ++frameNumber_;
    // Whatever an unfinished walk left behind is dropped, so the stacks start empty and match the
    // visits to come.
    targets_.clear();
    visitStack_.clear();
    prepared_.clear();
    scissors_.clear();
    stencils_.clear();
    batch_.clear();
    batchState_ = nullptr;
    clearColor_ = Director::getInstance()->getClearColor();

    glBindFramebuffer(GL_FRAMEBUFFER, window_.framebuffer);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    // The window is cleared before the first thing drawn in it: a picture
    // that covers all of it opaquely (a stream's) leaves nothing of the
    // clear to show, and a software GL then writes every pixel once.
    windowClearPending_ = true;
    applyTarget();
}

void GLRenderer::clearWindowIfPending() {
    // Runs at most once per frame. Whatever draws, reads or changes target calls this or
    // coverWindow first.
    if (!windowClearPending_) return;
    windowClearPending_ = false;
    ++windowClears_;
    // Another target may be in force, so the window is bound explicitly and applyTarget at the end
    // goes back to the one in use.
    glBindFramebuffer(GL_FRAMEBUFFER, window_.framebuffer);
    glViewport(0, 0, window_.width, window_.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    // The letterbox bars are always black; the design area gets the clear colour.
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    // Each clipping layer clears its own stencil bit as it begins, and no
    // window drawing tests depth: the frame needs them cleared only where
    // the last one wrote them.
    glClear(GL_COLOR_BUFFER_BIT | (stencilWritten_ ? (GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : 0));
    stencilWritten_ = false;
    // A clear colour of four zeros needs no second pass, the area being black already.
    if (clearColor_.a > 0 || clearColor_.r > 0 || clearColor_.g > 0 || clearColor_.b > 0) {
        Rect px = window_.viewport;
        // glClear ignores the viewport, so the scissor confines the colour to the design area.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(px.origin.x), static_cast<GLint>(px.origin.y),
                  static_cast<GLsizei>(px.size.width), static_cast<GLsizei>(px.size.height));
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    applyTarget();
    applyScissor();
    applyStencil();
}

// The clear is left out when the first thing drawn covers every pixel of
// the window, unclipped and opaque; only a stencil the last frame wrote is
// cleared still.
void GLRenderer::coverWindow() {
    if (!windowClearPending_) return;
    windowClearPending_ = false;
    if (!stencilWritten_) return;
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stencilWritten_ = false;
    // The stencil mask was opened for the clear; this sets it back to what the current layer
    // needs.
    applyStencil();
}

// Accepts one quad of two triangles drawn straight into the window with no clipping. Its corners
// are turned into drawable pixels and may miss the window's edges by half a pixel: at 1280 x 720
// the right edge has to reach 1279.5. A picture that fills just the viewport between letterbox
// bars fails here, and the bars get their clear.
bool GLRenderer::coversWindow(const Vertex* vertices, size_t count) const {
    if (!targets_.empty() || !scissors_.empty() || !stencils_.empty() || count != 6) return false;
    if (window_.width <= 0 || window_.height <= 0 || window_.world.width <= 0 || window_.world.height <= 0) return false;
    const float sx = window_.viewport.size.width / window_.world.width;
    const float sy = window_.viewport.size.height / window_.world.height;
    float px[6], py[6];
    for (size_t i = 0; i < count; ++i) {
        px[i] = window_.viewport.origin.x + vertices[i].x * sx;
        py[i] = window_.viewport.origin.y + vertices[i].y * sy;
    }
    const float left = *std::min_element(px, px + 6), right = *std::max_element(px, px + 6);
    const float bottom = *std::min_element(py, py + 6), top = *std::max_element(py, py + 6);
    constexpr float kHalfPixel = 0.5f;
    if (left > kHalfPixel || bottom > kHalfPixel || right < window_.width - kHalfPixel ||
        top < window_.height - kHalfPixel) {
        return false;
    }
    // An upright rectangle: every corner on the box's edges (a turned one
    // leaves the box's corners out).
    for (size_t i = 0; i < count; ++i) {
        const bool onX = std::fabs(px[i] - left) < kHalfPixel || std::fabs(px[i] - right) < kHalfPixel;
        const bool onY = std::fabs(py[i] - bottom) < kHalfPixel || std::fabs(py[i] - top) < kHalfPixel;
        if (!onX || !onY) return false;
    }
    return true;
}

// Whether a quad, drawn straight into the window, puts each texel of a
// width x height texture on one pixel, centre on centre (upright, unscaled,
// on whole pixels; mirrored is fine).
bool GLRenderer::texelPerPixel(const Vertex* vertices, size_t count, int width, int height) const {
    if (!targets_.empty() || count == 0 || width <= 0 || height <= 0) return false;
    if (window_.world.width <= 0 || window_.world.height <= 0) return false;
    const float sx = window_.viewport.size.width / window_.world.width;
    const float sy = window_.viewport.size.height / window_.world.height;
    constexpr float kSlack = 1.0f / 64;
    auto whole = [](float value) { return std::fabs(value - std::round(value)) < kSlack; };
    // Index 0 follows texel minus pixel, index 1 texel plus pixel. v runs down while y runs up, so
    // an upright picture 1080 high keeps the sum: texel row 1080 at y = 0 and row 0 at y = 1080
    // both give 1080.
    float offsetX[2] = {0, 0}, offsetY[2] = {0, 0};
    bool keepsX[2] = {true, true}, keepsY[2] = {true, true};
    for (size_t i = 0; i < count; ++i) {
        const float px = window_.viewport.origin.x + vertices[i].x * sx;
        const float py = window_.viewport.origin.y + vertices[i].y * sy;
        const float tx = vertices[i].u * static_cast<float>(width);
        const float ty = vertices[i].v * static_cast<float>(height);
        if (!whole(px) || !whole(py) || !whole(tx) || !whole(ty)) return false;
        // Texel minus pixel stays the same along the quad, or texel plus
        // pixel where it is mirrored.
        for (int side = 0; side < 2; ++side) {
            const float ox = side == 0 ? tx - px : tx + px, oy = side == 0 ? ty - py : ty + py;
            // The first vertex sets the values that the others are compared with.
            if (i == 0) {
                offsetX[side] = ox;
                offsetY[side] = oy;
            }
            keepsX[side] = keepsX[side] && std::fabs(ox - offsetX[side]) < kSlack;
            keepsY[side] = keepsY[side] && std::fabs(oy - offsetY[side]) < kSlack;
        }
    }
    // The axes are judged apart, so a mirror in one of them passes. A picture turned by a quarter
    // fails, since its texel column then changes with y while x stays.
    return (keepsX[0] || keepsX[1]) && (keepsY[0] || keepsY[1]);
}

void GLRenderer::endFrame() {
    // The figures go through the batch like any node, so they come before the last flush and lie
    // on top of the scene.
    if (Director::getInstance()->isDisplayStats()) drawStats();
    flush();
    // A frame in which nothing was drawn still owes the window its clear.
    clearWindowIfPending();
    // After the flush, because triangles in the batch name their texture by GL id, and releasing
    // one would delete it under them.
    collectTextures();
}

// Frame rate and drawn nodes in the bottom-left corner, refreshed twice a
// second so the text is not rasterised every frame.
void GLRenderer::drawStats() {
    Director* director = Director::getInstance();
    const double now = director->now();
    ++statsFrames_;
    if (!statsLabel_) {
        statsLabel_ = Label::createWithSystemFont("", "", 24);
        // Kept for the renderer's lifetime by this reference and given back in the destructor.
        statsLabel_->retain();
        statsLabel_->setAnchorPoint(Vec2::ZERO);
        statsSince_ = now;
    }
    if (now - statsSince_ >= 0.5 || statsLabel_->getString().empty()) {
        char text[64];
        // 30 frames in 0.5 seconds show as 60.0. On the first call no time has passed, and 0 is
        // shown instead of a division by zero.
        const double fps = now > statsSince_ ? statsFrames_ / (now - statsSince_) : 0.0;
        std::snprintf(text, sizeof(text), "%.1f fps  %u nodes", fps, getDrawnNodeCount());
        statsLabel_->setString(text);
        statsFrames_ = 0;
        statsSince_ = now;
    }
    Mat4 corner;
    Mat4::createTranslation(8, 8, 0, &corner);
    const Size size = statsLabel_->getContentSize();
    // A dark backing that reaches 4 units past the text at the sides and 2 above and below.
    solidRect(corner, Rect(-4, -2, size.width + 8, size.height + 4), Color4B(0, 0, 0, 160), Color4B(0, 0, 0, 160),
              BlendFunc::ALPHA_NON_PREMULTIPLIED);
    drawNode(statsLabel_, corner, 0);
}

void GLRenderer::clear() { clearTarget(clearColor_, true); }

size_t GLRenderer::getUploadedTextureBytes() const {
    size_t bytes = 0;
    for (const auto& uploaded : textures_) {
        const TextureEntry& entry = uploaded.second;
        bytes += static_cast<size_t>(entry.width) * static_cast<size_t>(entry.height) * 4;
        const auto& regions = uploaded.first->getRegions();
        // Sizes come from the texture's current list and ids from the last upload; checking both
        // lengths keeps the index valid when the two differ.
        for (size_t region = 0; region < entry.regions.size() && region < regions.size(); ++region) {
            if (entry.regions[region]) {
                bytes += static_cast<size_t>(regions[region].width) * static_cast<size_t>(regions[region].height) * 4;
            }
        }
        for (int plane = 0; plane < entry.planeCount; ++plane) {
            bytes += static_cast<size_t>(entry.planeWidth[plane]) * static_cast<size_t>(entry.planeHeight[plane]);
        }
    }
    return bytes;
}

void GLRenderer::collectTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* texture = it->first;
        // Only renderers hold it (this one, a frame's sum): nothing shows it.
        if (texture->getReferenceCount() <= texture->getDrawingHolds()) {
            // Released first and erased after: releaseEntry may need the entry in the map to read
            // its pixels back.
            releaseEntry(texture, it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Judges by the current frame number, so it belongs after a frame's drawing and before the next
// beginFrame raises the number. Video planes and textures that cannot be uploaded again stay. The
// result counts whole textures, not the regions dropped from sheets that remain.
size_t GLRenderer::releaseTexturesNotDrawn() {
    size_t released = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        Texture2D* texture = it->first;
        if (it->second.drawnInFrame != frameNumber_ && it->second.planeCount == 0 && texture->canUploadAgain()) {
            releaseEntry(texture, it->second);
            it = textures_.erase(it);
            ++released;
        } else {
            // A sheet drawn: the regions of it the frame did not draw go.
            if (it->second.planeCount == 0) releaseRegions(it->second, true);
            ++it;
        }
    }
    return released;
}

bool GLRenderer::keepPixelsOnGpuAlone(Texture2D* texture) {
    const auto it = texture ? textures_.find(texture) : textures_.end();
    if (it == textures_.end()) return false;
    const TextureEntry& entry = it->second;
    // The GL copy may stand in for the pixels if it is the same picture at full size: a copy
    // scaled down for display, or one of an older generation, would lose data when read back.
    const bool asTheyAre = entry.id && entry.planeCount == 0 && texture->getBackendHandle() == entry.id &&
                           texture->getUploadedGeneration() == texture->getGeneration() &&
                           entry.width == texture->getPixelsWide() && entry.height == texture->getPixelsHigh();
    if (!asTheyAre || texture->isStillPicture() || texture->getHeldPixelBytes() == 0) return false;
    // The reader is tied to this renderer. It finds the entry anew on each call and returns
    // nothing if it has gone; releaseEntry fetches the pixels before it deletes the GL texture.
    texture->letPixelsGoToGpu([this, texture] {
        const auto held = textures_.find(texture);
        return held == textures_.end() ? std::vector<unsigned char>() : readTexture(texture, held->second);
    });
    return texture->arePixelsOnGpuAlone();
}

std::vector<unsigned char> GLRenderer::readTexture(const Texture2D* texture, const TextureEntry& entry) {
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // An entry of another size, such as a copy at display size, gives an empty result.
    if (!entry.id || entry.width != w || entry.height != h || w <= 0 || h <= 0) return {};
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows as they were uploaded: the top one first.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Other uploads do the same: the active unit is left with the batch's texture bound.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    return pixels;
}

// The id is set to 0 but its slot stays, so region numbers hold and regionTextureId uploads the
// region again when it is next needed. With onlyNotDrawn set, regions drawn in the current frame
// are spared.
void GLRenderer::releaseRegions(TextureEntry& entry, bool onlyNotDrawn) {
    for (size_t region = 0; region < entry.regions.size(); ++region) {
        if (entry.regions[region] && (!onlyNotDrawn || entry.regionDrawnInFrame[region] != frameNumber_)) {
            glDeleteTextures(1, &entry.regions[region]);
            entry.regions[region] = 0;
        }
    }
}

void GLRenderer::addCommand(CustomCommand* command) {
    if (!command || !command->func) return;
    // Nodes batched so far lie below the command's drawing, so they have to reach GL before it.
    flush();
    // Left pending, the clear would come with the next node drawn and wipe out what the command
    // drew.
    clearWindowIfPending();
    command->func();
    bindState();
}

// ----- textures and programs ---------------------------------------------------

GLRenderer::TextureEntry& GLRenderer::entryFor(Texture2D* texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) {
        // One hold per entry, returned in releaseEntry, keeps the pointers used as keys in
        // textures_ alive.
        texture->holdForDrawing();
        it = textures_.emplace(texture, TextureEntry{}).first;
    }
    // Marks the texture as used now, which is what releaseTexturesNotDrawn goes by.
    it->second.drawnInFrame = frameNumber_;
    return it->second;
}

// Finds the one region that contains the texels these vertices span, uploads it if needed and
// gives its rectangle in sampled, so the caller can rebase the coordinates. Returns 0 when no
// region holds the whole span or its pixels cannot be decoded; drawTriangles then uses the whole
// texture. Needs at least one vertex.
unsigned int GLRenderer::regionTextureId(Texture2D* texture, const Vertex* vertices, size_t count, Rect* sampled) {
    const std::vector<Texture2D::Region>& regions = texture->getRegions();
    float left = vertices[0].u, right = vertices[0].u, top = vertices[0].v, bottom = vertices[0].v;
    for (size_t i = 1; i < count; ++i) {
        left = std::min(left, vertices[i].u);
        right = std::max(right, vertices[i].u);
        top = std::min(top, vertices[i].v);
        bottom = std::max(bottom, vertices[i].v);
    }
    const float wide = static_cast<float>(texture->getPixelsWide()), high = static_cast<float>(texture->getPixelsHigh());
    left *= wide;
    right *= wide;
    top *= high;
    bottom *= high;
    // A region holds the padding around its frames: what a filter reads at
    // a frame's edge is in the frame's region.
    const auto holds = [&](const Texture2D::Region& r) {
        return left >= static_cast<float>(r.x) && right <= static_cast<float>(r.x + r.width) &&
               top >= static_cast<float>(r.y) && bottom <= static_cast<float>(r.y + r.height);
    };
    TextureEntry& entry = entryFor(texture);
    // The region found last time is tried first, which spares the search while one sheet's
    // neighbours are drawn in a row.
    size_t index = entry.lastRegion;
    if (index >= regions.size() || !holds(regions[index])) {
        index = 0;
        while (index < regions.size() && !holds(regions[index])) ++index;
        if (index == regions.size()) return 0;
        entry.lastRegion = index;
    }
    // A new generation or another number of regions makes the uploaded ones stale: they are
    // deleted and the slots start over at 0.
    if (entry.regions.size() != regions.size() || entry.regionsGeneration != texture->getGeneration()) {
        releaseRegions(entry, false);
        entry.regions.assign(regions.size(), 0);
        entry.regionDrawnInFrame.assign(regions.size(), 0);
        entry.regionsGeneration = texture->getGeneration();
    }
    const GLint filter = texture->isAntiAlias() ? GL_LINEAR : GL_NEAREST;
    // Regions uploaded earlier get the new filter here; one uploaded below gets it as it is made.
    if (entry.regionFilter != filter) {
        for (const unsigned int id : entry.regions) {
            if (!id) continue;
            glBindTexture(GL_TEXTURE_2D, id);
            setFilter(filter);
        }
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        entry.regionFilter = filter;
    }
    const Texture2D::Region& region = regions[index];
    if (!entry.regions[index]) {
        const std::vector<unsigned char> pixels = texture->decodeRegion(index);
        if (pixels.empty()) return 0;
        unsigned int id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        setPictureParameters(filter);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, region.width, region.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
        ++uploads_;
        entry.regions[index] = id;
    }
    entry.regionDrawnInFrame[index] = frameNumber_;
    *sampled = Rect(static_cast<float>(region.x), static_cast<float>(region.y), static_cast<float>(region.width),
                    static_cast<float>(region.height));
    return entry.regions[index];
}

// How many window pixels one texel covers, from the bounds of the vertices: 1000 texels across 400
// pixels give 0.4. The larger of the two axes counts, so a copy made to this scale is too small in
// neither. Drawing into another target, or without any extent, answers 1, which means full size.
float GLRenderer::pixelsPerTexel(const Vertex* vertices, size_t count, int width, int height) const {
    if (!targets_.empty() || count == 0 || width <= 0 || height <= 0) return 1.0f;
    if (window_.world.width <= 0 || window_.world.height <= 0) return 1.0f;
    float left = vertices[0].x, right = left, bottom = vertices[0].y, top = bottom;
    float u0 = vertices[0].u, u1 = u0, v0 = vertices[0].v, v1 = v0;
    for (size_t i = 1; i < count; ++i) {
        left = std::min(left, vertices[i].x);
        right = std::max(right, vertices[i].x);
        bottom = std::min(bottom, vertices[i].y);
        top = std::max(top, vertices[i].y);
        u0 = std::min(u0, vertices[i].u);
        u1 = std::max(u1, vertices[i].u);
        v0 = std::min(v0, vertices[i].v);
        v1 = std::max(v1, vertices[i].v);
    }
    const float texelsWide = (u1 - u0) * static_cast<float>(width), texelsHigh = (v1 - v0) * static_cast<float>(height);
    // Written as a negation so that a NaN is turned away along with zero.
    if (!(texelsWide > 0) || !(texelsHigh > 0)) return 1.0f;
    // A turned picture's bounds only make it look larger: never too small a copy.
    const float wide = (right - left) * window_.viewport.size.width / window_.world.width;
    const float high = (top - bottom) * window_.viewport.size.height / window_.world.height;
    return std::max(wide / texelsWide, high / texelsHigh);
}

// Returns the GL texture to bind, uploading the picture when the GL copy is absent, outdated or
// too small. shown is the scale from pixelsPerTexel; 1 asks for full size. A null texture gives
// the white one.
unsigned int GLRenderer::textureId(Texture2D* texture, float shown) {
    if (!texture) return whiteTexture_;
    if (textures_.find(texture) == textures_.end()) {
        // A texture whose pixels live in GL already (a render texture's).
        if (texture->getBackendHandle() != 0) return static_cast<unsigned int>(texture->getBackendHandle());
        if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return whiteTexture_;
    }
    TextureEntry& entry = entryFor(texture);
    if (!entry.id) glGenTextures(1, &entry.id);
    // A width above 0 means something was uploaded before. The batch goes out first, because its
    // triangles were added under the old filter.
    if (entry.width > 0 && entry.antiAlias != texture->isAntiAlias()) {
        flush();
        entry.antiAlias = texture->isAntiAlias();
        glBindTexture(GL_TEXTURE_2D, entry.id);
        setFilter(entry.antiAlias ? GL_LINEAR : GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, batchTexture_);
    }
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    // The size held on the GPU: the picture's own, or its copy at the size shown.
    int toWide = w, toHigh = h;
    // A smaller copy is made from a scale of 0.8 down. A picture of 1000 x 500 shown at 0.4 is
    // held as 400 x 200; at 0.9 it is held whole. Rounding up and the minimum of 1 keep both sides
    // from reaching zero.
    if (shown * 5 <= 4 && shown > 0) {
        toWide = std::max(1, static_cast<int>(std::ceil(static_cast<float>(w) * shown)));
        toHigh = std::max(1, static_cast<int>(std::ceil(static_cast<float>(h) * shown)));
    }
    // Drawn larger than the copy it has: made again, that large.
    const bool tooSmall = entry.width > 0 && (entry.width < toWide || entry.height < toHigh);
    // Compared against the size needed now, so a copy larger than that is kept: shrinking a
    // picture uploads nothing, while growing from 0.4 to 0.6 makes a new copy.
    if (tooSmall || texture->getUploadedGeneration() != texture->getGeneration() ||
        texture->getBackendHandle() != entry.id) {
        const auto& pixels = texture->getPixels();
        if (w > 0 && h > 0 && pixels.size() >= static_cast<size_t>(w) * h * 4) {
            // Triangles in the batch may use this very texture with its old pixels, so they are
            // drawn before those are replaced.
            flush();
            std::vector<unsigned char> copy;
            if (toWide != w || toHigh != h) copy = Image::scaleRGBA(pixels.data(), w, h, toWide, toHigh);
            // An empty copy means no scaling was wanted or none came back; the full picture is
            // uploaded then.
            if (copy.empty()) {
                toWide = w;
                toHigh = h;
            }
            const unsigned char* shownPixels = copy.empty() ? pixels.data() : copy.data();
            glBindTexture(GL_TEXTURE_2D, entry.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            entry.antiAlias = texture->isAntiAlias();
            setPictureParameters(entry.antiAlias ? GL_LINEAR : GL_NEAREST);
            // Same size as before: the storage is reused and just its content replaced. Any other
            // size allocates anew and records the new size.
            if (entry.width == toWide && entry.height == toHigh) {
                // The video picture changes every frame at the same size.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, toWide, toHigh, GL_RGBA, GL_UNSIGNED_BYTE, shownPixels);
                ++pictureUploads_;
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, toWide, toHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, shownPixels);
                entry.width = toWide;
                entry.height = toHigh;
            }
            ++uploads_;
            glBindTexture(GL_TEXTURE_2D, batchTexture_);
            // Records which generation the GL copy shows, so later draws skip the upload until the
            // pixels change.
            texture->setBackendHandle(entry.id, texture->getGeneration());
            // GL keeps its own copy: a picture of a file need not be held twice.
            texture->letUploadedPixelsGo();
        } else {
            texture->setBackendHandle(entry.id, texture->getGeneration());
        }
    }
    return entry.id;
}

unsigned int GLRenderer::compile(GLProgram* program) {
    // The stored name belongs to an earlier context and means nothing in this one, so it is
    // forgotten without being deleted. A failure is forgotten too and the program gets another
    // try.
    if (program->getBackendGeneration() != generation_) {
        program->setBackendProgram(0);
        program->setFailed(false);
        program->setBackendGeneration(generation_);
    }
    if (program->getBackendProgram() != 0) return program->getBackendProgram();
    // A failed program is tried once per context, so its message is printed once and not with each
    // draw.
    if (program->hasFailed()) return 0;
    std::string log;
    GLuint id = linkProgram(program->getVertexSource(), program->getFragmentSource(), &log);
    if (!id) {
        std::fprintf(stderr, "GLRenderer: a custom program does not build, drawn with the default one: %s\n",
                     log.c_str());
        program->setFailed(true);
        return 0;
    }
    program->setBackendProgram(id);
    return id;
}

// A stencil being written with a threshold below 1 takes the alpha test, whatever program the node
// has. Otherwise the node's own program is used if it builds, and the default one if not. used
// stays null unless the node's own was taken, which tells drawTriangles whether its uniforms
// apply.
unsigned int GLRenderer::programFor(GLProgramState* state, GLProgram** used) {
    *used = nullptr;
    if (!stencils_.empty() && stencils_.back().writing && stencils_.back().alphaThreshold < 1.0f && alphaTestProgram_) {
        return alphaTestProgram_;
    }
    if (state && state->getGLProgram()) {
        unsigned int id = compile(state->getGLProgram());
        if (id) {
            *used = state->getGLProgram();
            return id;
        }
    }
    return defaultProgram_;
}

void GLRenderer::bindState() {
    glUseProgram(batchProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour so that coverage adds up in a target: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(batchBlend_.src, batchBlend_.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Triangles from client memory with the renderer's three attributes.
void GLRenderer::drawVertices(const Vertex* vertices, size_t count) {
    const char* base = reinterpret_cast<const char*>(vertices);
    glEnableVertexAttribArray(kPositionAttrib);
    glEnableVertexAttribArray(kTexCoordAttrib);
    glEnableVertexAttribArray(kColorAttrib);
    // With no buffer bound, GL reads the pointers below as addresses in client memory; the
    // vertices have to stay put until glDrawArrays returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kPositionAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, x));
    glVertexAttribPointer(kTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1. The position gives x and y; GL supplies
    // z = 0 and w = 1.
    glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), base + offsetof(Vertex, r));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    ++drawCalls_;
}

// Keeps what GL answered per program, also the -1 for a name the program does not use, so GL is
// asked once for each name.
int GLRenderer::uniformLocation(unsigned int program, const std::string& name) {
    auto& locations = uniformLocations_[program];
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    const int loc = glGetUniformLocation(program, name.c_str());
    locations[name] = loc;
    return loc;
}

void GLRenderer::flush() {
    if (batch_.empty()) return;
    // No program could be built, so the triangles are dropped; keeping them would let the batch
    // grow.
    if (!batchProgram_) {
        batch_.clear();
        return;
    }
    bindState();
    auto location = [this](const std::string& name) { return uniformLocation(batchProgram_, name); };
    // Taken now and not when the triangles were added, as is the threshold below. This is why a
    // change of target or stencil has to flush before it touches the stacks.
    Mat4 mvp = projection();
    glUniformMatrix4fv(location("CC_MVPMatrix"), 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(location("CC_PMatrix"), 1, GL_FALSE, mvp.m);
    glUniform1i(location("CC_Texture0"), 0);
    float threshold = stencils_.empty() ? 1.0f : stencils_.back().alphaThreshold;
    glUniform1f(location("CC_alpha_value"), threshold);
    if (batchState_) {
        for (const auto& uniform : batchState_->getUniforms()) {
            int loc = location(uniform.first);
            // A state may carry uniforms its program lacks or the compiler removed; they are
            // passed over.
            if (loc < 0) continue;
            if (uniform.second.size == 1) {
                glUniform1f(loc, uniform.second.v[0]);
            } else {
                glUniform4fv(loc, 1, uniform.second.v);
            }
        }
    }
    drawVertices(batch_.data(), batch_.size());
    batch_.clear();
}

// The entry to the batch for everything but video planes. Vertices are in world coordinates with
// texture coordinates over the whole texture; they are copied, so the caller may reuse its buffer
// at once. Fewer than three are ignored.
void GLRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend,
                               GLProgramState* state) {
    if (!vertices || count < 3) return;
    // Triangles blended by an alpha of 0 everywhere leave every pixel as it
    // was; a transparent layer over the window would still cost a read and
    // a write of each pixel under it. (Not while a stencil is written,
    // which they would mark, nor with a program of the node's own.)
    if (!state && blend == BlendFunc::ALPHA_NON_PREMULTIPLIED && (stencils_.empty() || !stencils_.back().writing)) {
        bool clear = true;
        // Stops at the first vertex that is not fully transparent.
        for (size_t i = 0; clear && i < count; ++i) clear = vertices[i].a == 0;
        if (clear) return;
    }
    clearWindowIfPending();
    // A sheet in regions: the region the triangles sample, they in its place.
    Rect region;
    // 0 here stands for a texture without regions as well as for one whose regions do not serve
    // these triangles.
    unsigned int tex = texture && !texture->getRegions().empty() ? regionTextureId(texture, vertices, count, &region) : 0;
    if (!tex) {
        // Only large, smooth, opaque still pictures are measured for a smaller copy; the rest pass
        // a scale of 1 and are held whole.
        const bool copyable = texture && texture->isStillPicture() && !texture->hasAlpha() && texture->isAntiAlias() &&
                              static_cast<long long>(texture->getPixelsWide()) * texture->getPixelsHigh() >=
                                  TextureCache::kSmallestCopied;
        tex = textureId(texture, copyable ? pixelsPerTexel(vertices, count, texture->getPixelsWide(),
                                                             texture->getPixelsHigh())
                                          : 1.0f);
    }
    GLProgram* used = nullptr;
    unsigned int program = programFor(state, &used);
    // Uniform values are kept only with the program they were meant for, not with a fallback.
    GLProgramState* usedState = used ? state : nullptr;
    // bindState leaves blending enabled, so a disabled blend is expressed as source times one plus
    // destination times zero.
    BlendFunc b = blend == BlendFunc::DISABLE ? BlendFunc{GL_ONE, GL_ZERO} : blend;
    if (tex != batchTexture_ || program != batchProgram_ || b != batchBlend_ || usedState != batchState_ ||
        batch_.size() + count > kMaxBatchVertices) {
        // The old batch is drawn with the old settings, so flush has to come before they are
        // overwritten.
        flush();
        batchTexture_ = tex;
        batchProgram_ = program;
        batchBlend_ = b;
        batchState_ = usedState;
    }
    const size_t first = batch_.size();
    batch_.insert(batch_.end(), vertices, vertices + count);
    // The copies in the batch are moved from sheet to region coordinates. In a sheet 1024 wide, u
    // = 0.3125 is texel 320; in a region starting at 256 and 128 wide it becomes (320 - 256) / 128
    // = 0.5. Without a region the width is 0 and nothing changes.
    if (region.size.width > 0) {
        const float wide = static_cast<float>(texture->getPixelsWide());
        const float high = static_cast<float>(texture->getPixelsHigh());
        for (size_t i = first; i < batch_.size(); ++i) {
            batch_[i].u = (batch_[i].u * wide - region.origin.x) / region.size.width;
            batch_[i].v = (batch_[i].v * high - region.origin.y) / region.size.height;
        }
    }
}

// ----- geometry ---------------------------------------------------------------

void GLRenderer::quad(const Mat4& t, const Rect& d, Texture2D* tex, const Vec2 uv[4], const Color4B& c,
                      const BlendFunc& blend, GLProgramState* state) {
    const float l = d.origin.x, r = d.origin.x + d.size.width;
    const float b = d.origin.y, tp = d.origin.y + d.size.height;
    Vertex bl = vertex(t, l, b, uv[0].x, uv[0].y, c);
    Vertex br = vertex(t, r, b, uv[1].x, uv[1].y, c);
    Vertex tl = vertex(t, l, tp, uv[2].x, uv[2].y, c);
    Vertex tr = vertex(t, r, tp, uv[3].x, uv[3].y, c);
    // Two triangles sharing the edge between tl and br. Face culling is off, so a mirrored
    // transform that reverses their winding still draws.
    Vertex v[6] = {bl, br, tl, tl, br, tr};
    drawTriangles(tex, v, 6, blend, state);
}

// Colours at the top and bottom corners are interpolated by GL, giving a vertical gradient; equal
// ones give a plain fill. Without a texture the white one is sampled, so the vertex colour shows
// unchanged.
void GLRenderer::solidRect(const Mat4& t, const Rect& d, const Color4B& top, const Color4B& bottom,
                           const BlendFunc& blend) {
    const float l = d.origin.x, r = d.origin.x + d.size.width;
    const float b = d.origin.y, tp = d.origin.y + d.size.height;
    Vertex bl = vertex(t, l, b, 0, 0, bottom);
    Vertex br = vertex(t, r, b, 0, 0, bottom);
    Vertex tl = vertex(t, l, tp, 0, 0, top);
    Vertex tr = vertex(t, r, tp, 0, 0, top);
    Vertex v[6] = {bl, br, tl, tl, br, tr};
    drawTriangles(nullptr, v, 6, blend, nullptr);
}

// colourSource is the node whose colour and opacity are applied; drawNode passes the sprite
// itself.
void GLRenderer::drawSprite(Sprite* sprite, const Mat4& t, Node* colourSource, GLProgramState* state) {
    Texture2D* tex = sprite->getTexture();
    if (!tex) return;
    const Rect& rect = sprite->getTextureRect();
    Vec2 uv[4];
    rectUV(rect, tex->getPixelsWide(), tex->getPixelsHigh(), sprite->isTextureRectRotated(), sprite->isFlippedX(),
           sprite->isFlippedY(), uv);
    // The quad has the size of the texture rectangle, as upright even when packed turned, and sits
    // at the sprite's offset.
    Rect dest(sprite->getOffsetPosition(), rect.size);
    // Video planes take a path of their own with their own program; the node's program state is
    // not used for them.
    if (tex->isPlanar()) {
        const Color4B c = nodeColour(colourSource);
        const float l = dest.origin.x, r = dest.origin.x + dest.size.width;
        const float b = dest.origin.y, tp = dest.origin.y + dest.size.height;
        const Vertex v[6] = {vertex(t, l, b, uv[0].x, uv[0].y, c), vertex(t, r, b, uv[1].x, uv[1].y, c),
                             vertex(t, l, tp, uv[2].x, uv[2].y, c), vertex(t, l, tp, uv[2].x, uv[2].y, c),
                             vertex(t, r, b, uv[1].x, uv[1].y, c), vertex(t, r, tp, uv[3].x, uv[3].y, c)};
        drawPlanes(tex, v, 6, sprite->getBlendFunc());
        return;
    }
    quad(t, dest, tex, uv, nodeColour(colourSource), sprite->getBlendFunc(), state);
}

unsigned int GLRenderer::planesProgram(bool pairs, bool tinted, Texture2D::ColourMatrix colours, bool fullRange) {
    // Looks for a program already made for this combination. One that failed is found too, with id
    // 0.
    for (const PlanesProgram& known : planesPrograms_) {
        if (known.pairs == pairs && known.tinted == tinted && known.matrix == colours && known.fullRange == fullRange) {
            return known.id;
        }
    }
    PlanesProgram made;
    made.pairs = pairs;
    made.tinted = tinted;
    made.matrix = colours;
    made.fullRange = fullRange;
    float matrix[9], offset[3];
    Texture2D::colourConversion(colours, fullRange, matrix, offset);
    std::string log;
    made.id = linkProgram(GLProgramCache::defaultVertexSource(),
                          planesDefines(pairs, tinted, matrix, offset) + kPlanesFragment, &log);
    // Kept when it fails too, so a picture does not ask for it again each frame.
    if (!made.id) std::fprintf(stderr, "GLRenderer: a picture's planes' program does not build: %s\n", log.c_str());
    planesPrograms_.push_back(made);
    return made.id;
}

// Puts the current video frame's planes into GL textures. Returns false when planes are not drawn
// here or there is no frame, in which case drawPlanes draws nothing.
bool GLRenderer::uploadPlanes(Texture2D* texture) {
    if (!planesDrawn_) return false;
    auto it = textures_.find(texture);
    if (it == textures_.end()) {
        texture->holdForDrawing();
        it = textures_.emplace(texture, TextureEntry{}).first;
    }
    TextureEntry& entry = it->second;
    const AVFrame* frame = texture->getVideoFrame();
    if (!frame) return false;
    // Each picture once: a frame drawn again (a capture) is on the GPU already.
    if (entry.planeCount > 0 && texture->getUploadedGeneration() == texture->getGeneration()) return true;
    const bool nv12 = texture->getPlaneLayout() == Texture2D::PlaneLayout::NV12;
    const int count = nv12 ? 2 : 3;
    const int w = frame->width, h = frame->height;
    // Chroma has half the size in both directions, rounded up: 1919 x 1079 gives 960 x 540.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    // The two layouts have different numbers of planes. After a change the textures are made anew
    // and the sizes set to 0, so each plane allocates its storage below.
    if (entry.planeCount != count) {
        if (entry.planeCount > 0) glDeleteTextures(entry.planeCount, entry.planes);
        glGenTextures(count, entry.planes);
        entry.planeCount = count;
        for (int i = 0; i < 3; ++i) entry.planeWidth[i] = entry.planeHeight[i] = 0;
    }
    flush();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < count; ++i) {
        const int pw = i == 0 ? w : cw, ph = i == 0 ? h : ch;
        const bool pairs = nv12 && i == 1;  // u and v side by side
        const GLenum format = pairs ? GL_LUMINANCE_ALPHA : GL_LUMINANCE;
        glBindTexture(GL_TEXTURE_2D, entry.planes[i]);
        // linesize counts bytes and includes padding, while GL counts a row in pixels; an
        // interleaved pixel takes two bytes, so a line of 1984 bytes is 992 pixels.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->linesize[i] / (pairs ? 2 : 1));
        if (entry.planeWidth[i] == pw && entry.planeHeight[i] == ph) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pw, ph, format, GL_UNSIGNED_BYTE, frame->data[i]);
        } else {
            // Chroma at its nearest sample, as the CPU conversion takes it;
            // the luma's filter is chosen as each draw places the picture.
            setPictureParameters(GL_NEAREST);
            if (i == 0) entry.lumaFilter = GL_NEAREST;
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), pw, ph, 0, format, GL_UNSIGNED_BYTE,
                         frame->data[i]);
            entry.planeWidth[i] = pw;
            entry.planeHeight[i] = ph;
        }
    }
    // Other uploads pass tightly packed rows and do not set this, so a length left here would skew
    // them.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    ++uploads_;
    ++pictureUploads_;
    // The first plane stands for the whole set; the generation stored with it is what the check
    // above compares.
    texture->setBackendHandle(entry.planes[0], texture->getGeneration());
    return true;
}

// Draws outside the batch, because several textures are bound at once. It flushes what came
// before, sets up its own program and blending, and ends with bindState so the batch's settings
// are in force again.
void GLRenderer::drawPlanes(Texture2D* texture, const Vertex* vertices, size_t count, const BlendFunc& blend) {
    if (!uploadPlanes(texture)) return;
    TextureEntry& entry = textures_[texture];
    flush();
    // Luma filtered as the picture's texture is, unless each of its samples
    // lands on one pixel of the window: there a filtered sample is the
    // sample itself, and a software GL would still weigh four for it.
    const GLint filter = texture->isAntiAlias() && !texelPerPixel(vertices, count, entry.planeWidth[0],
                                                                     entry.planeHeight[0])
                             ? GL_LINEAR
                             : GL_NEAREST;
    if (entry.lumaFilter != filter) {
        glBindTexture(GL_TEXTURE_2D, entry.planes[0]);
        setFilter(filter);
        entry.lumaFilter = filter;
    }
    // One walk of the vertices: opaque white needs no tint, opaque no blend.
    bool white = true, opaqueVertices = true;
    for (size_t i = 0; i < count; ++i) {
        opaqueVertices = opaqueVertices && vertices[i].a == 255;
        white = white && vertices[i].r == 255 && vertices[i].g == 255 && vertices[i].b == 255;
    }
    white = white && opaqueVertices;
    // Two planes mean the interleaved layout. A vertex that is not opaque white asks for the
    // tinted program.
    const unsigned int program =
        planesProgram(entry.planeCount == 2, !white, texture->getColourMatrix(), texture->isFullRange());
    if (!program) return;
    glUseProgram(program);
    auto location = [this, program](const char* name) { return uniformLocation(program, name); };
    const Mat4 mvp = projection();
    glUniformMatrix4fv(location("CC_MVPMatrix"), 1, GL_FALSE, mvp.m);
    glUniform1i(location("CC_Texture0"), 0);
    glUniform1i(location("u_chromaU"), 1);
    // The interleaved program does not sample a third plane.
    if (entry.planeCount > 2) glUniform1i(location("u_chromaV"), 2);
    for (int i = 0; i < entry.planeCount; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, entry.planes[i]);
    }
    const BlendFunc b = blend == BlendFunc::DISABLE ? BlendFunc{GL_ONE, GL_ZERO} : blend;
    // A picture has no alpha of its own: drawn whole over the usual blends
    // it covers what lies below exactly, and a software GL then need not
    // read the window back under every pixel of it.
    const bool opaque = opaqueVertices && (b == BlendFunc{GL_ONE, GL_ZERO} || b == BlendFunc::ALPHA_PREMULTIPLIED ||
                                           b == BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Decided before drawing: a picture over the whole window replaces the clear, any other needs
    // it underneath.
    if (opaque && coversWindow(vertices, count)) {
        coverWindow();
    } else {
        clearWindowIfPending();
    }
    if (opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(b.src, b.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawVertices(vertices, count);
    // From the highest unit down to 1, then unit 0 is selected again: the rest of the renderer
    // binds textures without choosing a unit and relies on 0 being active.
    for (int i = entry.planeCount - 1; i > 0; --i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    bindState();
}

// A polygon (a fan around its first point) in the sprite's own space,
// textured as the sprite's quad would be at those points.
void GLRenderer::drawSpritePolygon(Sprite* sprite, const Mat4& t, const std::vector<Vec2>& fan, const Color4B& c,
                                   GLProgramState* state) {
    Texture2D* tex = sprite->getTexture();
    if (!tex || fan.size() < 3) return;
    const Rect& rect = sprite->getTextureRect();
    Vec2 uv[4];
    rectUV(rect, tex->getPixelsWide(), tex->getPixelsHigh(), sprite->isTextureRectRotated(), sprite->isFlippedX(),
           sprite->isFlippedY(), uv);
    const Vec2 origin = sprite->getOffsetPosition();
    // Interpolates between the quad's corner coordinates, first along the bottom and top edges,
    // then between them. Since rectUV has already settled rotation and flips in those corners, the
    // polygon needs no cases of its own.
    auto map = [&](const Vec2& p) {
        float fx = rect.size.width > 0 ? (p.x - origin.x) / rect.size.width : 0.0f;
        float fy = rect.size.height > 0 ? (p.y - origin.y) / rect.size.height : 0.0f;
        Vec2 bottom = uv[0] + (uv[1] - uv[0]) * fx;
        Vec2 top = uv[2] + (uv[3] - uv[2]) * fx;
        Vec2 r = bottom + (top - bottom) * fy;
        return vertex(t, p.x, p.y, r.x, r.y, c);
    };
    // A buffer shared with drawPrimitives and the mesh drawing; it is free again once
    // drawTriangles has copied it.
    std::vector<Vertex>& v = vertexScratch_;
    v.clear();
    // n points make n - 2 triangles: five points give three, or nine vertices. Each point has to
    // be visible from the first one for the fan to match the shape.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        v.push_back(map(fan[0]));
        v.push_back(map(fan[i]));
        v.push_back(map(fan[i + 1]));
    }
    drawTriangles(tex, v.data(), v.size(), sprite->getBlendFunc(), state);
}

// Turns the shapes into one list of triangles in the order they were added, so later ones lie on
// top, and submits it in a single call. Shapes take their own colours and just the opacity of the
// node.
void GLRenderer::drawPrimitives(Node* node, const Mat4& t) {
    auto* drawNode = static_cast<DrawNode*>(node);
    const uint8_t opacity = node->getDisplayedOpacity();
    std::vector<Vertex>& v = vertexScratch_;
    v.clear();
    auto colour = [&](const Color4F& c) { return modulate(c, Color4B(255, 255, 255, opacity)); };
    auto tri = [&](const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& col) {
        v.push_back(vertex(t, a.x, a.y, 0, 0, col));
        v.push_back(vertex(t, b.x, b.y, 0, 0, col));
        v.push_back(vertex(t, c.x, c.y, 0, 0, col));
    };
    auto fan = [&](const std::vector<Vec2>& points, const Color4B& col) {
        for (size_t i = 1; i + 1 < points.size(); ++i) tri(points[0], points[i], points[i + 1], col);
    };
    auto disc = [&](const Vec2& centre, float radius, const Color4B& col) {
        // About one segment per unit of radius: 5 gives 12, 50 gives 50 and 500 gives 96. The
        // radius is in the node's units, so scaling the node does not change the count.
        const int segments = std::clamp(static_cast<int>(radius), 12, 96);
        std::vector<Vec2>& points = pointScratch_;
        points.clear();
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * static_cast<float>(M_PI) * i / segments;
            points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
        }
        fan(points, col);
    };
    auto segment = [&](const Vec2& a, const Vec2& b, float halfWidth, const Color4B& col) {
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A segment without length has no direction; leaving here avoids dividing by zero.
        if (len <= 0.0f) return;
        // The perpendicular at half the width: from (0, 0) to (10, 0) with a half width of 2 it is
        // (0, 2), and the strip runs from y = -2 to 2.
        Vec2 n(-d.y / len * halfWidth, d.x / len * halfWidth);
        tri(a + n, a - n, b + n, col);
        tri(b + n, a - n, b - n, col);
    };
    auto outline = [&](const std::vector<Vec2>& points, float halfWidth, const Color4B& col) {
        // The modulo joins the last point to the first and closes the outline.
        for (size_t i = 0; i < points.size(); ++i) segment(points[i], points[(i + 1) % points.size()], halfWidth, col);
    };
    for (const auto& p : drawNode->getPrimitives()) {
        switch (p.type) {
        case DrawNode::PrimitiveType::LINE:
            // Lines are at least one unit wide, so a width of 0 still shows.
            if (p.points.size() >= 2) segment(p.points[0], p.points[1], std::max(p.lineWidth, 1.0f) / 2, colour(p.borderColor));
            break;
        case DrawNode::PrimitiveType::SEGMENT:
            if (p.points.size() >= 2) {
                Color4B col = colour(p.fillColor);
                segment(p.points[0], p.points[1], p.radius, col);
                // Discs at both ends round the thick line off.
                disc(p.points[0], p.radius, col);
                disc(p.points[1], p.radius, col);
            }
            break;
        case DrawNode::PrimitiveType::RECT:
            outline(p.points, std::max(p.lineWidth, 1.0f) / 2, colour(p.borderColor));
            break;
        case DrawNode::PrimitiveType::SOLID_RECT:
            fan(p.points, colour(p.fillColor));
            break;
        case DrawNode::PrimitiveType::POLYGON:
            if (p.fillColor.a > 0) fan(p.points, colour(p.fillColor));
            // The width is passed as a half width, so the border reaches borderWidth to either
            // side of the edge. It comes after the fill and lies over it.
            if (p.borderWidth > 0) outline(p.points, p.borderWidth, colour(p.borderColor));
            break;
        case DrawNode::PrimitiveType::DOT:
        case DrawNode::PrimitiveType::SOLID_CIRCLE:
            if (!p.points.empty()) disc(p.points[0], p.radius, colour(p.fillColor));
            break;
        case DrawNode::PrimitiveType::CIRCLE:
            if (!p.points.empty()) {
                // The scratch list that disc also uses; outline reads it and does not go through
                // disc, so the points survive.
                std::vector<Vec2>& ring = pointScratch_;
                ring.clear();
                const int segments = std::clamp(static_cast<int>(p.radius), 12, 96);
                for (int i = 0; i < segments; ++i) {
                    float a = 2.0f * static_cast<float>(M_PI) * i / segments;
                    ring.emplace_back(p.points[0].x + p.radius * std::cos(a), p.points[0].y + p.radius * std::sin(a));
                }
                outline(ring, std::max(p.lineWidth, 1.0f) / 2, colour(p.borderColor));
            }
            break;
        }
    }
    drawTriangles(nullptr, v.data(), v.size(), drawNode->getBlendFunc(), nullptr);
}

// Cuts the shown part out of the sprite as a polygon in the sprite's own space and lets
// drawSpritePolygon texture it. Nothing is drawn without a sprite or texture, or at 0 percent.
void GLRenderer::drawProgress(Node* node, const Mat4& t) {
    auto* progress = static_cast<ProgressTimer*>(node);
    Sprite* sprite = progress->getSprite();
    if (!sprite || !sprite->getTexture() || progress->getPercentage() <= 0.0f) return;
    const Rect box(sprite->getOffsetPosition(), sprite->getTextureRect().size);
    Color4B c = nodeColour(sprite);
    // The colour is the inner sprite's, and the two opacities multiply: 200 and 128 give 100.
    c.a = static_cast<uint8_t>(c.a * node->getDisplayedOpacity() / 255);
    std::vector<Vec2>& polygon = polygonScratch_;
    polygon.clear();
    if (progress->getType() == ProgressTimer::Type::BAR) {
        Rect r = progress->getVisibleRect();
        // The visible part is cut to the sprite's box, since points beyond it would get texture
        // coordinates outside the sprite's rectangle.
        float l = std::max(r.getMinX(), box.getMinX()), rt = std::min(r.getMaxX(), box.getMaxX());
        float b = std::max(r.getMinY(), box.getMinY()), tp = std::min(r.getMaxY(), box.getMaxY());
        if (rt <= l || tp <= b) return;
        polygon.insert(polygon.end(), {Vec2(l, b), Vec2(rt, b), Vec2(rt, tp), Vec2(l, tp)});
    } else {
        // A clockwise sweep from twelve o'clock around the midpoint (counter-
        // clockwise when reversed), bounded by the sprite's box.
        const Size& size = sprite->getContentSize();
        Vec2 mid(progress->getMidpoint().x * size.width, progress->getMidpoint().y * size.height);
        float sweep = progress->getPercentage() / 100.0f * 2.0f * static_cast<float>(M_PI);
        float dir = progress->isReverseDirection() ? -1.0f : 1.0f;
        auto boundary = [&](float angle) {
            // Angle 0 points up and a quarter turn points right; dir mirrors x for the reversed
            // sweep.
            Vec2 d(std::sin(angle) * dir, std::cos(angle));
            // The distance along d to the vertical and to the horizontal side it heads for; the
            // nearer one is where the ray leaves the box. A direction parallel to a side keeps the
            // large start value and so does not count. From the middle of a 100 x 100 box at 45
            // degrees both are about 70.7, which is the corner.
            float tx = 1e9f, ty = 1e9f;
            if (d.x > 1e-6f) tx = (box.getMaxX() - mid.x) / d.x;
            if (d.x < -1e-6f) tx = (box.getMinX() - mid.x) / d.x;
            if (d.y > 1e-6f) ty = (box.getMaxY() - mid.y) / d.y;
            if (d.y < -1e-6f) ty = (box.getMinY() - mid.y) / d.y;
            float k = std::max(0.0f, std::min(tx, ty));
            return mid + d * k;
        };
        polygon.push_back(mid);
        // 180 steps to a full turn, one for each two degrees, so 25 percent takes about 45. At
        // least two are made, so a thin slice still forms a polygon.
        const int steps = std::max(2, static_cast<int>(sweep / (2.0f * static_cast<float>(M_PI)) * 180));
        for (int i = 0; i <= steps; ++i) polygon.push_back(boundary(sweep * i / steps));
    }
    drawSpritePolygon(sprite, t, polygon, c, node->getGLProgramState());
}

// ----- nodes ------------------------------------------------------------------

void GLRenderer::drawNode(Node* node, const Mat4& t, uint32_t flags) {
    Renderer::drawNode(node, t, flags);
    GLProgramState* state = node->getGLProgramState();
    if (auto* mesh = dynamic_cast<TexturedTriangles*>(node)) {
        std::vector<TexturedTriangles::Vertex>& triangles = meshScratch_;
        triangles.clear();
        // False sends the node on to the ordinary drawing of its type below; true ends here, even
        // with nothing to draw.
        if (mesh->appendTriangles(triangles)) {
            Texture2D* tex = mesh->getTrianglesTexture();
            if (!tex || triangles.empty()) return;
            std::vector<Vertex>& v = vertexScratch_;
            v.clear();
            for (const auto& p : triangles) v.push_back(vertex(t, p.position.x, p.position.y, p.uv.x, p.uv.y, p.colour));
            drawTriangles(tex, v.data(), v.size(), mesh->getTrianglesBlend(), state);
            return;
        }
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        drawSprite(sprite, t, sprite, state);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        Texture2D* tex = label->getTexture();
        if (!tex || tex->getPixelsWide() <= 0) return;
        Vec2 uv[4];
        rectUV(Rect(0, 0, tex->getPixelsWide(), tex->getPixelsHigh()), tex->getPixelsWide(), tex->getPixelsHigh(),
               false, false, false, uv);
        const float h = static_cast<float>(tex->getPixelsHigh());
        // The texture is drawn at its own size with its top at the top of the content: a texture
        // 32 high in a content 40 high starts at y = 8.
        Rect dest(0, label->getContentSize().height - h, static_cast<float>(tex->getPixelsWide()), h);
        quad(t, dest, tex, uv, nodeColour(label), BlendFunc::ALPHA_NON_PREMULTIPLIED, state);
    } else if (auto* nine = dynamic_cast<ui::Scale9Sprite*>(node)) {
        Sprite* sprite = nine->getSprite();
        Texture2D* tex = sprite ? sprite->getTexture() : nullptr;
        if (!tex) return;
        // A grey look may be given to the panel or to the picture inside it.
        GLProgramState* look = state ? state : sprite->getGLProgramState();
        if (!look && nine->getState() == ui::Scale9Sprite::State::GRAY) {
            look = GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_GRAYSCALE);
        }
        const Size& size = nine->getContentSize();
        ui::Scale9Sprite::Slice slices[ui::Scale9Sprite::kMaxSlices];
        const int count = nine->fillSlices(slices);
        for (int i = 0; i < count; ++i) {
            const ui::Scale9Sprite::Slice& slice = slices[i];
            // A part squeezed to nothing is left out.
            if (slice.dest.size.width <= 0 || slice.dest.size.height <= 0) continue;
            // A stretched part samples only its own texels: linear filtering
            // at its edges would otherwise smear the neighbouring part across it.
            Rect source = slice.source;
            // Half a texel comes off each end when the size changes: texels 10 to 20 stretched to
            // 50 units are sampled from 10.5 to 19.5. A part at its own size keeps its full range,
            // and one a single texel wide is left alone, since nothing would remain of it.
            if (std::fabs(slice.dest.size.width - source.size.width) > 0.5f && source.size.width > 1.0f) {
                source.origin.x += 0.5f;
                source.size.width -= 1.0f;
            }
            if (std::fabs(slice.dest.size.height - source.size.height) > 0.5f && source.size.height > 1.0f) {
                source.origin.y += 0.5f;
                source.size.height -= 1.0f;
            }
            Vec2 uv[4];
            rectUV(source, tex->getPixelsWide(), tex->getPixelsHigh(), false, false, false, uv);
            Rect dest = slice.dest;
            // The part moves to the mirrored place and its picture is mirrored too: in a panel 100
            // wide, one at 0 to 10 goes to 90 to 100.
            if (nine->isFlippedX()) {
                dest.origin.x = size.width - dest.getMaxX();
                std::swap(uv[0], uv[1]);
                std::swap(uv[2], uv[3]);
            }
            if (nine->isFlippedY()) {
                dest.origin.y = size.height - dest.getMaxY();
                std::swap(uv[0], uv[2]);
                std::swap(uv[1], uv[3]);
            }
            quad(t, dest, tex, uv, nodeColour(nine), sprite->getBlendFunc(), look);
        }
    } else if (auto* atlas = dynamic_cast<LabelAtlas*>(node)) {
        Texture2D* tex = atlas->getTexture();
        if (!tex) return;
        std::vector<Rect>& rects = rectScratch_;
        atlas->fillCharRects(rects);
        const float w = static_cast<float>(atlas->getItemWidth()), h = static_cast<float>(atlas->getItemHeight());
        for (size_t i = 0; i < rects.size(); ++i) {
            // A character without a rectangle draws nothing but keeps its cell, because the
            // position comes from the index i.
            if (rects[i].size.width <= 0) continue;
            Vec2 uv[4];
            rectUV(rects[i], tex->getPixelsWide(), tex->getPixelsHigh(), false, false, false, uv);
            quad(t, Rect(w * i, 0, w, h), tex, uv, nodeColour(atlas), BlendFunc::ALPHA_NON_PREMULTIPLIED, state);
        }
    } else if (dynamic_cast<DrawNode*>(node)) {
        drawPrimitives(node, t);
    } else if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        Color4B c = nodeColour(layer);
        solidRect(t, Rect(Vec2::ZERO, layer->getContentSize()), c, c, layer->getBlendFunc());
    } else if (dynamic_cast<ProgressTimer*>(node)) {
        drawProgress(node, t);
    }
}

// A layout's colour lies under everything of it; its clipping covers its
// renderers (a list's inner container) and its children alike.
void GLRenderer::prepareClipping(Node* node) {
    prepared_.push_back(node);
    Mat4 t = node->getNodeToWorldTransform();
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) {
        // Pushed before the background is drawn, so the layout's own clipping cuts that as well.
        if (layout->isClippingEnabled()) pushScissor(node, layout->getClippingRect());
        auto type = layout->getBackGroundColorType();
        if (type != ui::Layout::BackGroundColorType::NONE) {
            // The background's opacity and the layout's displayed opacity multiply, scaled back to
            // 0..255.
            uint8_t a = static_cast<uint8_t>(layout->getBackGroundColorOpacity() * layout->getDisplayedOpacity() / 255);
            Color4B top = type == ui::Layout::BackGroundColorType::SOLID ? Color4B(layout->getBackGroundColor(), a)
                                                                        : Color4B(layout->getBackGroundStartColor(), a);
            Color4B bottom = type == ui::Layout::BackGroundColorType::SOLID ? top
                                                                           : Color4B(layout->getBackGroundEndColor(), a);
            solidRect(t, Rect(Vec2::ZERO, layout->getContentSize()), top, bottom, BlendFunc::ALPHA_NON_PREMULTIPLIED);
        }
    } else if (auto* scroll = dynamic_cast<extension::ScrollView*>(node)) {
        if (scroll->isClippingToBounds()) pushScissor(node, scroll->getViewRect());
    }
}

// A clipping node visits its stencil first inside its own bracket: the
// stencil is written from beginVisit(clipping node) to endVisit(stencil),
// and the children are drawn through it until endVisit(clipping node).
void GLRenderer::beginVisit(Node* node, const Mat4& transform) {
    (void)transform;
    if (auto* clip = dynamic_cast<ClippingNode*>(node)) {
        Node* stencil = clip->getStencil();
        // Without a (visible) stencil the children show unclipped.
        if (stencil && stencil->isVisible()) beginStencil(clip, stencil);
    } else if (dynamic_cast<ui::Layout*>(node) || dynamic_cast<extension::ScrollView*>(node)) {
        prepareClipping(node);
    }
    // Pushed for every node, whether it clips or not, so endVisit finds its own node on top.
    visitStack_.push_back(node);
}

void GLRenderer::endVisit(Node* node) {
    if (!visitStack_.empty() && visitStack_.back() == node) visitStack_.pop_back();
    if (!stencils_.empty()) {
        StencilLayer& layer = stencils_.back();
        // The cast holds because beginVisit starts a stencil for a ClippingNode alone.
        auto* clip = static_cast<ClippingNode*>(layer.owner);
        // Two different visits end here: the stencil's, after which the children are drawn through
        // it, and later the clipping node's own, which removes the layer.
        if (layer.writing && clip->getStencil() == node) {
            endStencilWrite();
        } else if (layer.owner == node) {
            popStencil();
        }
    }
    while (!scissors_.empty() && scissors_.back().owner == node) popScissor();
    if (!prepared_.empty() && prepared_.back() == node) prepared_.pop_back();
}

// ----- scissor ----------------------------------------------------------------

void GLRenderer::pushScissor(Node* owner, const Rect& worldRect) {
    flush();
    Rect px = worldToPixels(worldRect);
    if (!scissors_.empty()) {
        const Rect& outer = scissors_.back().pixels;
        float l = std::max(px.getMinX(), outer.getMinX()), r = std::min(px.getMaxX(), outer.getMaxX());
        float b = std::max(px.getMinY(), outer.getMinY()), t = std::min(px.getMaxY(), outer.getMaxY());
        px = Rect(l, b, std::max(0.0f, r - l), std::max(0.0f, t - b));
    }
    scissors_.push_back({owner, px});
    applyScissor();
}

void GLRenderer::popScissor() {
    // The batch was gathered under the inner rectangle and has to be drawn before that goes.
    flush();
    scissors_.pop_back();
    applyScissor();
}

void GLRenderer::applyScissor() {
    if (scissors_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& px = scissors_.back().pixels;
    glEnable(GL_SCISSOR_TEST);
    // The edges are rounded and the size taken from them, so neighbours share an edge: 10.4 to
    // 20.4 and 20.4 to 30.4 meet at 20 without gap or overlap.
    GLint x = static_cast<GLint>(std::floor(px.origin.x + 0.5f));
    GLint y = static_cast<GLint>(std::floor(px.origin.y + 0.5f));
    GLint r = static_cast<GLint>(std::floor(px.getMaxX() + 0.5f));
    GLint t = static_cast<GLint>(std::floor(px.getMaxY() + 0.5f));
    glScissor(x, y, std::max(0, r - x), std::max(0, t - y));
}

// ----- stencil ----------------------------------------------------------------

void GLRenderer::beginStencil(Node* clippingNode, Node* stencil) {
    (void)stencil;
    flush();
    clearWindowIfPending();
    auto* clip = static_cast<ClippingNode*>(clippingNode);
    StencilLayer layer;
    layer.owner = clippingNode;
    layer.writing = true;
    layer.alphaThreshold = clip->getAlphaThreshold();
    // The number of layers outside this one, which also picks its bit.
    const int depth = static_cast<int>(stencils_.size());
    if (depth >= kMaxStencilLayers) {
        // Too deep to clip: the content shows unclipped rather than vanishing.
        layer.mask = 0;
        layer.ref = depth > 0 ? stencils_.back().ref : 0;
        stencils_.push_back(layer);
        applyStencil();
        return;
    }
    // At depth 2 the bit is 4 and the bits below are 3, so the mask is 7. Content then shows where
    // the masked value is 7, or 3 when the clipping is inverted.
    const unsigned int bit = 1u << depth;
    const unsigned int below = bit - 1;
    layer.mask = bit | below;
    layer.ref = clip->isInverted() ? below : (bit | below);
    stencils_.push_back(layer);
    // Tells the next window clear to wipe the stencil too.
    stencilWritten_ = true;
    glEnable(GL_STENCIL_TEST);
    // glClear respects this mask, so just this layer's bit is reset and the outer layers' marks
    // stay.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    applyStencil();
}

void GLRenderer::endStencilWrite() {
    // The stencil's triangles have to be drawn while the layer still counts as writing:
    // programFor, the masks and the stencil function depend on it.
    flush();
    stencils_.back().writing = false;
    applyStencil();
}

void GLRenderer::popStencil() {
    // The children are drawn through this layer before it goes. Its bit stays in the buffer; the
    // outer layer's mask does not include it, and a later layer at this depth clears it first.
    flush();
    stencils_.pop_back();
    applyStencil();
}

void GLRenderer::applyStencil() {
    if (stencils_.empty()) {
        glDisable(GL_STENCIL_TEST);
        // The masks may be those of a layer just removed, which wrote no colour or no stencil.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilMask(0xFF);
        return;
    }
    const StencilLayer& layer = stencils_.back();
    if (layer.mask == 0) {
        // An unclippable layer: keep the outer clip, draw the stencil not at all.
        if (layer.writing) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        } else {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        return;
    }
    glEnable(GL_STENCIL_TEST);
    if (layer.writing) {
        // Recovers the layer's own bit from its mask: (7 + 1) >> 1 = 4.
        const unsigned int bit = (layer.mask + 1) >> 1;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(bit);
        // The test fails for each fragment on purpose: nothing is coloured, and the failure itself
        // writes the bit through GL_REPLACE. Fragments the alpha test discards do not get this far
        // and leave no mark.
        glStencilFunc(GL_NEVER, bit, bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    } else {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Drawing the content must not alter the marks it is tested against.
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, layer.ref, layer.mask);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

} // namespace cocos2d
