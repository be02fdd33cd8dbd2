/*
 * Holds shader sources, the uniform values set for them and a cache of programs by name, without
 * making a GL call. A GLProgramState keeps its program alive by a reference, and the cache does
 * the same for its entries. The GL object is built later, when GLRenderer::compile first meets the
 * program and stores the result in it.
 */
#include "renderer/CCGLProgram.h"

#include "base/ccMacros.h"

namespace cocos2d {

// The renderer ties these three names to fixed attribute slots before linking, so a custom vertex
// source has to use them as spelled here.
const char* GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* GLProgram::UNIFORM_NAME_MVP_MATRIX = "CC_MVPMatrix";
const char* GLProgram::UNIFORM_NAME_SAMPLER0 = "CC_Texture0";

const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* GLProgram::SHADER_NAME_POSITION_GRAYSCALE = "ShaderUIGrayScale";

namespace {

// Shared by the built-in programs. It uses CC_MVPMatrix undeclared because the renderer's prefix
// declares it.
const char kVertex[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char kFragment[] = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// A discarded fragment leaves no mark in the stencil. The texel's own alpha is tested, before the
// node's opacity comes in: at a threshold of 0.5 a texel of 0.5 is dropped and one of 0.6 stays.
const char kAlphaTestFragment[] = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Luminance weights of the interface's grey (disabled) look.
const char kGrayFragment[] = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    vec4 c = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

GLProgramCache* s_cache = nullptr;

} // namespace

GLProgram::GLProgram() = default;
GLProgram::~GLProgram() = default;

// The result is autoreleased, so a caller that keeps it has to retain it. A null source gives
// null.
GLProgram* GLProgram::createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vShaderByteArray, fShaderByteArray)) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray) {
    if (!vShaderByteArray || !fShaderByteArray) return false;
    vertexSource_ = vShaderByteArray;
    fragmentSource_ = fShaderByteArray;
    // Forgetting the GL program and any earlier failure makes the renderer build the new sources
    // at the next use.
    backendProgram_ = 0;
    failed_ = false;
    return true;
}

// Makes a new state at each call, so two nodes given states this way do not share uniform values.
// The reference taken on the program is returned in the destructor.
GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new GLProgramState();
    state->program_ = program;
    program->retain();
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    // An unknown name yields a null program, and create() then returns null.
    return create(GLProgramCache::getInstance()->getGLProgram(name));
}

GLProgramState::~GLProgramState() { CC_SAFE_RELEASE(program_); }

void GLProgramState::setUniformFloat(const std::string& name, float value) {
    Uniform u;
    u.size = 1;
    u.v[0] = value;
    // Replaces the whole entry, size included, so a name set earlier as a vec4 becomes a float.
    uniforms_[name] = u;
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    Uniform u;
    u.size = 4;
    u.v[0] = x;
    u.v[1] = y;
    u.v[2] = z;
    u.v[3] = w;
    uniforms_[name] = u;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!s_cache) s_cache = new GLProgramCache();
    return s_cache;
}

void GLProgramCache::destroyInstance() {
    delete s_cache;
    s_cache = nullptr;
}

GLProgramCache::GLProgramCache() { loadDefaultGLPrograms(); }

GLProgramCache::~GLProgramCache() {
    for (auto& entry : programs_) entry.second->release();
}

const char* GLProgramCache::defaultVertexSource() { return kVertex; }
const char* GLProgramCache::defaultFragmentSource() { return kFragment; }

void GLProgramCache::loadDefaultGLPrograms() {
    auto add = [this](const char* name, const char* fragment) {
        // Names already present are skipped, so calling this again keeps a program that was put in
        // place of a built-in one.
        if (programs_.count(name)) return;
        auto* program = new GLProgram();
        program->initWithByteArrays(kVertex, fragment);
        // The map takes over the reference that came with new; the cache's destructor releases it.
        programs_[name] = program;
    };
    add(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, kFragment);
    add(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, kFragment);
    add(GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, kAlphaTestFragment);
    add(GLProgram::SHADER_NAME_POSITION_GRAYSCALE, kGrayFragment);
}

// The caller gets a borrowed pointer, valid while the cache or someone else holds the program.
GLProgram* GLProgramCache::getGLProgram(const std::string& name) const {
    auto it = programs_.find(name);
    return it == programs_.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name) {
    if (!program) return;
    // Retained before the old entry is released, so putting a program in its own place cannot
    // destroy it.
    program->retain();
    auto it = programs_.find(name);
    if (it != programs_.end()) {
        it->second->release();
        it->second = program;
    } else {
        programs_[name] = program;
    }
}

} // namespace cocos2d
