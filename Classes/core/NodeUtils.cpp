/*
 * Walks the node tree, measures nodes in world coordinates, greys sprites and turns a node into an
 * image. The walks build on forEachChild(), and the capture uses getWorldFrame() for the size of
 * its result. Capturing draws the node at the corner of an off-screen picture, puts it back, then
 * reads the picture and crops it before calling back. Functions given a null node return an empty
 * result or do nothing, and captureNode() reports null to its callback.
 */
#include "core/NodeUtils.h"

#include "2d/CCNode.h"
#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "renderer/CCCustomCommand.h"
#include "renderer/CCGLProgram.h"
#include "renderer/CCImage.h"
#include "renderer/CCRenderTexture.h"
#include "renderer/Renderer.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

using cocos2d::Node;

namespace {

// The weights add up to 1, so white stays white and greys keep their value, while pure red becomes
// a grey of 0.299. The node's tint is multiplied in first and alpha passes through, so tinting and
// fading still work.
const char kGrayFragment[] = R"(#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
varying vec4 v_fragmentColor;
void main() {
    vec4 col = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(col.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, col.a);
}
)";

// GL_DEPTH24_STENCIL8: the dialog shade captures clipping nodes too.
constexpr unsigned int kDepth24Stencil8 = 0x88F0;

// The `width` x `height` pixels of the node's area of a design-size picture.
// The node sits at the picture's bottom-left corner: in a picture stored top
// row first that is its last rows.
cocos2d::Image* cropNodeArea(cocos2d::Image* whole, int width, int height, bool topRowFirst) {
    // A result that is not null carries one reference, which the caller must release.
    if (!whole || !whole->getData() || width < 1 || height < 1) {
        return nullptr;
    }
    // A node larger than the picture is cut to it; the row copies below would otherwise read past
    // the pixel data.
    width = std::min(width, whole->getWidth());
    height = std::min(height, whole->getHeight());
    // Four bytes for each RGBA8888 pixel, matching the format captureNode() asks for.
    const size_t wholeRow = static_cast<size_t>(whole->getWidth()) * 4;
    const size_t row = static_cast<size_t>(width) * 4;
    // In a picture 1080 rows high with a node of 300, top row first starts at row 780 and ends at
    // 1079; stored bottom row first, the node begins at row 0.
    const int firstRow = topRowFirst ? whole->getHeight() - height : 0;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = whole->getData() + static_cast<size_t>(firstRow + y) * wholeRow;
        std::copy(from, from + row, pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    }
    auto* image = new cocos2d::Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8, false)) {
        image->release();
        return nullptr;
    }
    return image;
}

} // namespace

void NodeUtils::forEachChild(Node* node, const std::function<void(Node*)>& f, bool recursive) {
    if (!node || node->getChildrenCount() == 0) {
        return;
    }
    // A copy that holds references: the function may remove children.
    const cocos2d::Vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        // The child's own children are read only after this call, so changes made to them here are
        // walked. Siblings added to the parent meanwhile are not, since the list was copied
        // before.
        f(child);
        if (recursive) {
            forEachChild(child, f, true);
        }
    }
}

Node* NodeUtils::findChildByName(Node* root, const std::string& name) {
    Node* found = nullptr;
    // The walk has no early stop: each match overwrites the one before, and the whole subtree is
    // visited. The root's own name is not compared.
    forEachChild(
        root,
        [&](Node* node) {
            if (node->getName() == name) {
                found = node;
            }
        },
        true);
    return found;
}

std::string NodeUtils::className(const Node* node) {
    if (!node) return {};
    // Dereferencing makes typeid look at the dynamic type, so a subclass behind a Node pointer
    // gives its own name.
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter. When it fails,
    // the mangled name is used below.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
    // Told apart by their own class name, whatever namespace holds them.
    const size_t colon = name.rfind("::");
    // "cocos2d::ui::ImageView" becomes "ImageView": the position of the last "::" plus 2 skips
    // both colons.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void NodeUtils::onceNextTurn(Node* node, const std::string& key, const std::function<void()>& task) {
    // The key stands for the job. While one is pending, a second request with the same key is
    // dropped together with its task, so the first task is the one that runs.
    if (!node || node->isScheduled(key)) return;
    node->scheduleOnce([task](float) { task(); }, 0, key);
}

bool NodeUtils::isDescendant(const Node* root, const Node* node) {
    if (!root || !node || root == node) {
        return false;
    }
    // Climbs from the node towards the root, so the cost is the node's depth and not the size of
    // the tree.
    for (const Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (parent == root) {
            return true;
        }
    }
    return false;
}

cocos2d::Vec2 NodeUtils::getWorldOrigin(Node* node) {
    if (!node) {
        return cocos2d::Vec2::ZERO;
    }
    // For a 100 by 40 node with its anchor in the middle, at world (300, 200), the offset is (50,
    // 20) and the corner (250, 180).
    return node->convertToWorldSpaceAR(cocos2d::Vec2::ZERO) - node->getAnchorPointInPoints();
}

WorldFrame NodeUtils::getWorldFrame(Node* node) {
    WorldFrame frame;
    if (!node) {
        return frame;
    }
    const cocos2d::Vec2 origin = getWorldOrigin(node);
    // The bounding box is in the parent's coordinates: it includes the node's own scale and
    // rotation, but not the scale of its ancestors.
    const cocos2d::Size size = node->getBoundingBox().size;
    frame.left = origin.x;
    frame.bottom = origin.y;
    frame.right = frame.left + size.width;
    frame.top = frame.bottom + size.height;
    frame.centerX = (frame.left + frame.right) / 2;
    frame.centerY = (frame.bottom + frame.top) / 2;
    return frame;
}

void NodeUtils::setGray(Node* node) {
    cocos2d::Sprite* sprite = nullptr;
    // A null node fails both casts and ends at the null check below.
    if (auto* image = dynamic_cast<cocos2d::ui::ImageView*>(node)) {
        auto* nineSlice = dynamic_cast<cocos2d::ui::Scale9Sprite*>(image->getVirtualRenderer());
        sprite = nineSlice ? nineSlice->getSprite() : nullptr;
    } else {
        sprite = dynamic_cast<cocos2d::Sprite*>(node);
    }
    if (!sprite) {
        return;
    }
    auto* cache = cocos2d::GLProgramCache::getInstance();
    // The engine's own vertex stage is kept, so positions, colours and texture coordinates reach
    // the grey fragment stage under the names it expects.
    const cocos2d::GLProgram* plain = cache->getGLProgram(cocos2d::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    const std::string vertex = plain ? plain->getVertexSource() : cocos2d::GLProgramCache::defaultVertexSource();
    cocos2d::GLProgram* program = cocos2d::GLProgram::createWithByteArrays(vertex.c_str(), kGrayFragment);
    if (!program) {
        return;
    }
    // The renderer binds position 0, colour 1 and texture coordinate 2 by
    // the engine's attribute names when it links the program.
    sprite->setGLProgram(program);
    program->link();
    // Uniform locations exist only in a linked program, so this has to come after link().
    program->updateUniforms();
}

void NodeUtils::captureNode(Node* node, bool keepOrientation, const CaptureDone& done) {
    if (!node) {
        if (done) {
            done(nullptr);
        }
        return;
    }
    auto* director = cocos2d::Director::getInstance();
    cocos2d::Size design(1920, 1080);
    // Without a view the size stays at 1920 by 1080.
    if (auto* view = director->getOpenGLView()) {
        design = view->getDesignResolutionSize();
    }
    auto* target = cocos2d::RenderTexture::create(static_cast<int>(design.width), static_cast<int>(design.height),
                                                  cocos2d::Texture2D::PixelFormat::RGBA8888, kDepth24Stencil8);
    if (!target) {
        if (done) {
            done(nullptr);
        }
        return;
    }
    const cocos2d::Vec2 position = node->getPosition();
    const cocos2d::Vec2 anchor = node->getAnchorPoint();
    // Puts the node's bottom-left corner at the picture's corner, where cropNodeArea() looks for
    // it. Position and anchor are saved above and restored after drawing.
    node->setAnchorPoint(cocos2d::Vec2::ZERO);
    node->setPosition(cocos2d::Vec2::ZERO);
    target->beginWithClear(0, 0, 0, 0);
    // The identity as parent transform leaves the ancestors' position and scale out of the
    // picture.
    node->visit(director->getRenderer(), cocos2d::Mat4::IDENTITY, 0);
    target->end();
    // Keeps the autoreleased target alive for readBack, which releases it as its last step.
    target->retain();
    node->setAnchorPoint(anchor);
    node->setPosition(position);

    // Measured after the node is back in place; the anchor set for drawing would give another
    // origin.
    const WorldFrame frame = getWorldFrame(node);
    // A frame 400 wide gives 399, and fractions are dropped. A frame under 2 wide or high gives
    // less than 1, and the callback then gets null.
    const int width = static_cast<int>(frame.right - frame.left - 1);
    const int height = static_cast<int>(frame.top - frame.bottom - 1);
    auto readBack = [target, width, height, keepOrientation, done] {
        // The same flag decides the flip and tells the crop which end holds the node's rows; the
        // two must agree.
        cocos2d::Image* whole = target->newImage(!keepOrientation);
        cocos2d::Image* image = cropNodeArea(whole, width, height, !keepOrientation);
        if (whole) {
            whole->release();
        }
        if (done) {
            // The image is released right after the call, so a callback that wants to keep it must
            // retain it.
            done(image);
        }
        if (image) {
            image->release();
        }
        target->release();
    };
    // The window's renderer runs a custom command at once with the context
    // current; without one the picture holds what the clear left.
    cocos2d::Renderer* renderer = director->getRenderer();
    if (renderer && renderer->isDrawing()) {
        // A local object, which works only because the renderer runs the command before
        // addCommand() returns.
        cocos2d::CustomCommand command;
        command.func = readBack;
        renderer->addCommand(&command);
    } else {
        readBack();
    }
}

// Only builds the path, with its closing slash; the folder is not created here.
std::string NodeUtils::getTempPath() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "Temp/"; }

std::string NodeUtils::getVoicePath() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "Voice/"; }
