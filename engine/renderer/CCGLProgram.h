#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "base/CCRef.h"

namespace cocos2d {

// A shader pair for the window's renderer, written in GLSL 1.20 / ES 2.0
// style. The renderer compiles it the first time a node drawn with it
// reaches a GL context, so programs can be made and attached headless.
//
// What the renderer gives every program:
//   attribute vec4 a_position;   world position (x, y, 0, 1)
//   attribute vec2 a_texCoord;   texture coordinate, v = 0 on the top row
//   attribute vec4 a_color;      the node's colour and opacity, 0..1
//   uniform mat4 CC_MVPMatrix;   world to clip space (also CC_PMatrix)
//   uniform sampler2D CC_Texture0;
//   uniform float CC_alpha_value; alpha-test threshold of stencil drawing
// The uniform declarations are put in front of both sources, so the
// sources must not declare them again; "lowp", "mediump" and "highp" are
// accepted on desktop GL. The renderer draws non-textured geometry with a
// white texture, so one fragment shader serves both.
class GLProgram : public Ref {
public:
    static const char* ATTRIBUTE_NAME_POSITION;
    static const char* ATTRIBUTE_NAME_COLOR;
    static const char* ATTRIBUTE_NAME_TEX_COORD;
    static const char* UNIFORM_NAME_MVP_MATRIX;
    static const char* UNIFORM_NAME_SAMPLER0;

    // Names of the built-in programs in the GLProgramCache.
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* SHADER_NAME_POSITION_GRAYSCALE;

    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);

    // Kept for code written for the engine's older interface; compiling and
    // linking happen when the renderer first uses the program.
    bool link() { return true; }
    void updateUniforms() {}
    void use() {}

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }

    // The renderer's GL objects. A program that failed to compile is marked
    // and drawn with the default program instead, once logged.
    unsigned int getBackendProgram() const { return backendProgram_; }
    void setBackendProgram(unsigned int program) { backendProgram_ = program; }
    bool hasFailed() const { return failed_; }
    void setFailed(bool failed) { failed_ = failed; }
    // Context generation the backend program belongs to; a new window
    // context makes the renderer compile again.
    unsigned int getBackendGeneration() const { return backendGeneration_; }
    void setBackendGeneration(unsigned int generation) { backendGeneration_ = generation; }

    GLProgram();
    ~GLProgram() override;

private:
    std::string vertexSource_;
    std::string fragmentSource_;
    unsigned int backendProgram_ = 0;
    unsigned int backendGeneration_ = 0;
    bool failed_ = false;
};

// A program with the values of its own uniforms (floats and vec4s), set on
// the UI thread and handed to GL when a node is drawn.
class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program) { return create(program); }
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgram* getGLProgram() const { return program_; }
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);

    struct Uniform {
        int size = 1;
        float v[4] = {0, 0, 0, 0};
    };
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }

    ~GLProgramState() override;

private:
    GLProgramState() = default;
    GLProgram* program_ = nullptr;
    std::map<std::string, Uniform> uniforms_;
};

// Programs by name; the built-in ones exist from the first getInstance().
class GLProgramCache {
public:
    static GLProgramCache* getInstance();
    static void destroyInstance();

    GLProgram* getGLProgram(const std::string& name) const;
    void addGLProgram(GLProgram* program, const std::string& name);
    void loadDefaultGLPrograms();

    // Sources of the default program, for programs that change only one side.
    static const char* defaultVertexSource();
    static const char* defaultFragmentSource();

private:
    GLProgramCache();
    ~GLProgramCache();
    std::unordered_map<std::string, GLProgram*> programs_;
};

} // namespace cocos2d
