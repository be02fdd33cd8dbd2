// What a video picture's conversion costs a software GL per frame, form by
// form: a 1280 x 720 SDL2 window (GL 2.1, as the client's) shows a 3-plane
// 1280 x 720 picture texel for pixel, uploaded each frame as a stream's is,
// with no clear and no blend under it. Each form draws N frames in turn,
// the forms alternating round by round, and the process's CPU per frame
// (getrusage: the software GL's own threads included) is printed as the
// median of the rounds beside the first form's.
//
//     scripts/xvfb-test --screen 1280x720x24 build/tests/engine/window/planes_shader_bench [FRAMES] [ROUNDS]
//
// The forms: the conversion read from uniforms (a mat3 and an offset, half
// a level down, a clamp, times the node's colour), then one change each,
// then their sums, the same written in as constants (the client's way), the
// floors (nothing drawn, the luma alone), SDL's own renderer as ffmpeg's
// -f sdl2 draws, and windows of fewer buffers than the client's (a window
// asked for stencil alone gets depth with it). It also
// checks that every form that converts shows the same picture as the first
// (to within 1 of a channel), so a cheaper form is one the client may take.
#include <SDL.h>
#include <SDL_opengl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Picture and window share this size, so one luma texel falls on one pixel. Both numbers must stay
// even, as the chroma planes are half as wide and half as high (640 x 360).
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// One row of the bench. The shader's switches and the GL state are set separately and have to
// agree: a form with rectangle set needs RECT among its defines, or a sampler2D would be pointed
// at a rectangle texture.
struct Form {
    const char* name;
    // Each switch ends with a newline, since prepare() appends further #define lines directly
    // after this text.
    const char* defines;  // the fragment's and the vertex program's switches
    bool rectangle;       // GL_TEXTURE_RECTANGLE planes
    bool red;             // GL_R8 / GL_RED planes instead of GL_LUMINANCE
    bool strip;           // 4 vertices as a strip instead of 6
    int visual;           // the window's buffers: a kVisuals index
    bool overlay;         // 23 small blended quads over the picture, one draw each
    bool noDraw;          // the upload and the swap alone
    bool sdlRenderer = false;  // SDL's own renderer, an IYUV texture (ffmpeg -f sdl2's way)
    bool clearFirst = false;   // the window cleared under the picture
};

// The first row is the yardstick for the rest: main() compares the other converted pictures with
// its picture and divides the other medians by its median. A row put before it would change both.
// Rows that leave out the last two fields get false for them.
const Form kForms[] = {
    {"uniforms: mat3, offset, -0.5/255, clamp, x colour", "#define COLOUR\n#define CLAMP\n", false, false, false, 0, false, false},
    {"without x colour (varying kept)", "#define CLAMP\n#define VARYING\n", false, false, false, 0, false, false},
    {"without x colour and its varying", "#define CLAMP\n", false, false, false, 0, false, false},
    {"without clamp", "#define COLOUR\n", false, false, false, 0, false, false},
    {"dot products for mat3", "#define COLOUR\n#define CLAMP\n#define DOTS\n", false, false, false, 0, false, false},
    {"offset folded: M*yuv + b", "#define COLOUR\n#define CLAMP\n#define FOLDED\n", false, false, false, 0, false, false},
    {"GL_TEXTURE_RECTANGLE", "#define COLOUR\n#define CLAMP\n#define RECT\n", true, false, false, 0, false, false},
    {"GL_R8 / GL_RED", "#define COLOUR\n#define CLAMP\n", false, true, false, 0, false, false},
    {"4 vertices (strip)", "#define COLOUR\n#define CLAMP\n", false, false, true, 0, false, false},
    {"+ 23 small blended quads", "#define COLOUR\n#define CLAMP\n", false, false, false, 0, true, false},
    {"all: no colour, no clamp, folded", "#define FOLDED\n", false, false, false, 0, false, false},
    {"all + rectangle", "#define FOLDED\n#define RECT\n", true, false, false, 0, false, false},
    {"floor: upload and swap, nothing drawn", "", false, false, false, 0, false, true},
    {"floor: the luma alone, no conversion", "#define LUMA_ONLY\n", false, false, false, 0, false, false},
    {"uniforms + a clear under it", "#define COLOUR\n#define CLAMP\n", false, false, false, 0, false, false, false, true},
    {"constants for the uniforms", "#define COLOUR\n#define CLAMP\n#define CONSTANTS\n", false, false, false, 0, false, false},
    {"constants, no colour, no clamp (the client's, white)", "#define CONSTANTS\n", false, false, false, 0, false, false},
    {"constants, folded", "#define COLOUR\n#define CLAMP\n#define CONSTANTS\n#define FOLDED\n", false, false, false, 0, false, false},
    {"constants, folded, no colour, no clamp", "#define CONSTANTS\n#define FOLDED\n", false, false, false, 0, false, false},
    {"constants, folded, no colour, no clamp, rectangle", "#define CONSTANTS\n#define FOLDED\n#define RECT\n", true, false, false, 0, false, false},
    {"SDL_Renderer, IYUV texture (ffmpeg -f sdl2)", "", false, false, false, 0, false, false, true},
    {"uniforms, window of RGB", "#define COLOUR\n#define CLAMP\n", false, false, false, 1, false, false},
    {"all, window of RGB", "#define FOLDED\n", false, false, false, 1, false, false},
    {"the client's (constants, white), window of RGB", "#define CONSTANTS\n", false, false, false, 1, false, false},
    {"the client's, window of RGBA", "#define CONSTANTS\n", false, false, false, 2, false, false},
    {"the client's, window of RGB, depth, stencil", "#define CONSTANTS\n", false, false, false, 3, false, false},
    {"the client's, window of RGBA, stencil", "#define CONSTANTS\n", false, false, false, 4, false, false},
};
constexpr int kFormCount = static_cast<int>(sizeof kForms / sizeof kForms[0]);

// Positions arrive in clip space already, so no matrix is applied. The colour is passed on only
// under COLOUR or VARYING, which lets one form pay for interpolating it without using it in the
// fragment program.
const char kVertex[] = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
#if defined(COLOUR) || defined(VARYING)
varying vec4 v_fragmentColor;
#endif
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
#if defined(COLOUR) || defined(VARYING)
    v_fragmentColor = a_color;
#endif
}
)";

// Rectangle samplers take coordinates in texels instead of 0..1, hence the halving for chroma:
// luma at 1279.5 reads chroma at 639.75, the last column of 640. The branches are tried in order,
// so CONSTANTS wins over DOTS if both are set. LUMA_ONLY replaces the converted value afterwards,
// and uniforms that a variant does not use simply have no location.
const char kFragment[] = R"(
#ifdef RECT
#extension GL_ARB_texture_rectangle : require
#define SAMPLER sampler2DRect
#define LUMA(t, c) texture2DRect(t, c)
#define CHROMA(t, c) texture2DRect(t, (c) * 0.5)
#else
#define SAMPLER sampler2D
#define LUMA(t, c) texture2D(t, c)
#define CHROMA(t, c) texture2D(t, c)
#endif
varying vec2 v_texCoord;
#if defined(COLOUR) || defined(VARYING)
varying vec4 v_fragmentColor;
#endif
uniform SAMPLER u_luma;
uniform SAMPLER u_chromaU;
uniform SAMPLER u_chromaV;
uniform mat3 u_toRgb;
uniform vec3 u_offset;
uniform vec3 u_bias;
uniform vec3 u_r;
uniform vec3 u_g;
uniform vec3 u_b;
void main() {
    vec3 yuv = vec3(LUMA(u_luma, v_texCoord).r, CHROMA(u_chromaU, v_texCoord).r, CHROMA(u_chromaV, v_texCoord).r);
#if defined(CONSTANTS) && defined(FOLDED)
    vec3 rgb = TO_RGB * yuv + BIAS;
#elif defined(CONSTANTS)
    vec3 rgb = TO_RGB * (yuv - OFFSET) - 0.5 / 255.0;
#elif defined(FOLDED)
    vec3 rgb = u_toRgb * yuv + u_bias;
#elif defined(DOTS)
    vec3 c = yuv - u_offset;
    vec3 rgb = vec3(dot(c, u_r), dot(c, u_g), dot(c, u_b)) - 0.5 / 255.0;
#else
    vec3 rgb = u_toRgb * (yuv - u_offset) - 0.5 / 255.0;
#endif
#ifdef LUMA_ONLY
    rgb = yuv.xxx;
#endif
#ifdef CLAMP
    rgb = clamp(rgb, 0.0, 1.0);
#endif
#ifdef COLOUR
    gl_FragColor = vec4(rgb, 1.0) * v_fragmentColor;
#else
    gl_FragColor = vec4(rgb, 1.0);
#endif
}
)";

// The overlay's program. It names its attributes as the picture's program does, so program() gives
// them the same locations, 0 and 2; it has no texture coordinate.
const char kSolidVertex[] = R"(
attribute vec2 a_position;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
void main() { gl_Position = vec4(a_position, 0.0, 1.0); v_fragmentColor = a_color; }
)";
const char kSolidFragment[] = R"(
varying vec4 v_fragmentColor;
void main() { gl_FragColor = v_fragmentColor; }
)";

// Compiles one stage or ends the process with the driver's log, so callers never see a failed
// shader.
GLuint shader(GLenum type, const std::string& source) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        std::fprintf(stderr, "planes_shader_bench: %s\n", log);
        std::exit(1);
    }
    return s;
}

// Both stages get the same defines, which keeps their varyings matched. The version line has to
// come first; the #define lines may stand before the fragment's #extension because they are
// preprocessor lines too, and GLSL only bars an #extension after ordinary code.
GLuint program(const std::string& defines, const char* vertex, const char* fragment) {
    const std::string head = "#version 120\n" + defines;
    GLuint p = glCreateProgram();
    glAttachShader(p, shader(GL_VERTEX_SHADER, head + vertex));
    // The extension line must come before anything else but the version.
    std::string frag = fragment;
    glAttachShader(p, shader(GL_FRAGMENT_SHADER, head + frag));
    // Locations take effect at link time, so they are bound before it. drawFrame() relies on the
    // numbers 0, 1 and 2 without asking the program.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_texCoord");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "planes_shader_bench: the program does not link\n");
        std::exit(1);
    }
    return p;
}

// BT.709 limited range, as the stream's clips are.
void conversion(float m[9], float offset[3], float bias[3]) {
    // The three weights sum to 1, which makes kg 0.7152. The scales stretch the limited ranges to
    // the full one: 219 luma steps and 224 chroma steps become 255.
    const float kr = 0.2126f, kb = 0.0722f, kg = 1.0f - kr - kb;
    const float luma = 255.0f / 219.0f, chroma = 255.0f / 224.0f;
    // Column by column, as OpenGL stores a matrix: what Y, then U, then V adds to red, green and
    // blue. In numbers: Y adds 1.164 to each, U adds 0, -0.213 and 2.112, V adds 1.793, -0.533 and
    // 0.
    const float column[9] = {luma, luma, luma,
                             0.0f, -chroma * 2.0f * kb * (1.0f - kb) / kg, chroma * 2.0f * (1.0f - kb),
                             chroma * 2.0f * (1.0f - kr), -chroma * 2.0f * kr * (1.0f - kr) / kg, 0.0f};
    // The size is taken from the local array, as m is only a pointer in here and sizeof m would
    // give the pointer's size.
    std::memcpy(m, column, sizeof column);
    offset[0] = 16.0f / 255.0f;
    offset[1] = offset[2] = 128.0f / 255.0f;
    // Folds the subtraction into one addition: M * (yuv - offset) - 0.5/255 equals M * yuv + bias,
    // with bias = -0.5/255 - M * offset. For red that is -0.00196 - 1.164 * 0.0627 - 1.793 *
    // 0.502, about -0.975.
    for (int row = 0; row < 3; ++row) {
        bias[row] = -0.5f / 255.0f;
        for (int col = 0; col < 3; ++col) bias[row] -= m[col * 3 + row] * offset[col];
    }
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// The windows' buffers: the client's (alpha, depth, stencil), then less.
const struct Visual {
    const char* name;
    int alpha, depth, stencil;
} kVisuals[] = {{"RGBA, depth 24, stencil 8", 8, 24, 8},
                {"RGB", 0, 0, 0},
                {"RGBA", 8, 0, 0},
                {"RGB, depth 24, stencil 8", 0, 24, 8},
                {"RGBA, stencil 8", 8, 0, 8}};
constexpr int kVisualCount = static_cast<int>(sizeof kVisuals / sizeof kVisuals[0]);

// Opens a window with its own context and leaves that context current, which main() uses to query
// it at once. The attributes are global to SDL and are read when the window and context are made,
// so all of them are set beforehand on each call; otherwise a window would inherit the previous
// one's alpha, depth or stencil request. Failure ends the process.
Window openWindow(const Visual& visual) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, visual.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, visual.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, visual.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Window w;
    w.window = SDL_CreateWindow(visual.name, 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!w.window) {
        std::fprintf(stderr, "planes_shader_bench: %s\n", SDL_GetError());
        std::exit(1);
    }
    w.context = SDL_GL_CreateContext(w.window);
    if (!w.context) {
        std::fprintf(stderr, "planes_shader_bench: %s\n", SDL_GetError());
        std::exit(1);
    }
    // No waiting for the display's refresh at a swap, so frames follow one another as fast as they
    // are drawn.
    SDL_GL_SetSwapInterval(0);
    return w;
}

// A form's GL objects, made in its window's context.
struct Prepared {
    // These names mean something only in the context they were made in, so the window of the
    // form's visual must be current whenever they are used. The entry of the SDL renderer's form
    // keeps the zeros.
    GLuint program = 0;
    GLuint solid = 0;
    GLuint planes[3] = {0, 0, 0};
    GLenum target = GL_TEXTURE_2D;
    GLenum format = GL_LUMINANCE;
};

// Two pictures that differ everywhere, a stream's alternating contents.
std::vector<unsigned char> g_pictures[2][3];

// Has to run before prepare(), which uploads picture 0 when it creates the textures.
void makePictures() {
    for (int k = 0; k < 2; ++k) {
        for (int p = 0; p < 3; ++p) {
            const int w = p == 0 ? kWidth : kWidth / 2, h = p == 0 ? kHeight : kHeight / 2;
            auto& plane = g_pictures[k][p];
            plane.resize(static_cast<size_t>(w) * h);
            // A different seed for each of the six planes, from 12345 for the first to 12345 + 777
            // * 5 = 16230 for the last, so the noise differs between the two pictures.
            unsigned seed = 12345u + 777u * static_cast<unsigned>(k * 3 + p);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // A linear congruential step; unsigned arithmetic wraps by definition, so the
                    // overflow is harmless and each run gets the same pictures.
                    seed = seed * 1103515245u + 12345u;
                    // A gradient kept in the video range: luma 16..235, chroma 64..191. For luma
                    // the sum can reach 218 + 39 = 257, which the remainder by 220 wraps to 37,
                    // giving 53. Only chroma shifts with the picture number; luma differs through
                    // the noise of -4..4 added next.
                    const int base = p == 0 ? 16 + (x * 219 / w + y * 40 / h) % 220 : 64 + (x + y + k * 37) % 128;
                    plane[static_cast<size_t>(y) * w + x] = static_cast<unsigned char>(
                        std::clamp(base + static_cast<int>((seed >> 16) % 9) - 4, 0, 255));
                }
            }
        }
    }
}

// The conversion written into the program as constants.
std::string constants() {
    // Nine decimals in exponent form give ten significant digits, enough to bring back the same
    // float, so the constant forms work with the same numbers as the uniform ones. The form also
    // always has a decimal point, so even a zero is a float literal in GLSL. Fifteen numbers of at
    // most 16 characters and the text round them fit the buffer.
    float m[9], offset[3], bias[3];
    conversion(m, offset, bias);
    char text[512];
    std::snprintf(text, sizeof text,
                  "#define TO_RGB mat3(%.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e, %.9e)\n"
                  "#define OFFSET vec3(%.9e, %.9e, %.9e)\n#define BIAS vec3(%.9e, %.9e, %.9e)\n",
                  m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], offset[0], offset[1], offset[2], bias[0],
                  bias[1], bias[2]);
    return text;
}

// Builds a form's programs, textures and uniforms in whichever context is current, so main()
// selects the form's window first. The constants are defined for every form but expanded only
// under CONSTANTS.
Prepared prepare(const Form& form) {
    Prepared r;
    r.program = program(form.defines + constants(), kVertex, kFragment);
    r.solid = program("", kSolidVertex, kSolidFragment);
    r.target = form.rectangle ? GL_TEXTURE_RECTANGLE_ARB : GL_TEXTURE_2D;
    r.format = form.red ? GL_RED : GL_LUMINANCE;
    // The shader reads only the red channel, which holds the sample in both formats: luminance is
    // repeated over red, green and blue, and GL_R8 stores red alone.
    const GLint internal = form.red ? GL_R8 : GL_LUMINANCE;
    glGenTextures(3, r.planes);
    // The planes have no padding between rows. Widths of 1280 and 640 also suit the default
    // alignment of 4, but another size might not.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int p = 0; p < 3; ++p) {
        const int w = p == 0 ? kWidth : kWidth / 2, h = p == 0 ? kHeight : kHeight / 2;
        glBindTexture(r.target, r.planes[p]);
        // No mipmaps are uploaded, and the default minifying filter would need them. Nearest
        // sampling also makes each chroma texel cover the same 2 x 2 pixels in normal and
        // rectangle forms, so their pictures can be compared. Rectangle textures do not accept the
        // default repeat wrapping either.
        glTexParameteri(r.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(r.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(r.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(r.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Storage is allocated here once; drawFrame() only replaces its contents, so the sizes and
        // format there must match these.
        glTexImage2D(r.target, 0, internal, w, h, 0, r.format, GL_UNSIGNED_BYTE, g_pictures[0][p].data());
    }
    // glUniform calls write to the program in use, so it is selected before any of them.
    glUseProgram(r.program);
    const char* names[3] = {"u_luma", "u_chromaU", "u_chromaV"};
    // Plane p is read from texture unit p, where drawFrame() binds it. A uniform missing from this
    // variant gives location -1, which glUniform ignores, so no form needs its own list.
    for (int p = 0; p < 3; ++p) glUniform1i(glGetUniformLocation(r.program, names[p]), p);
    float m[9], offset[3], bias[3];
    conversion(m, offset, bias);
    glUniformMatrix3fv(glGetUniformLocation(r.program, "u_toRgb"), 1, GL_FALSE, m);
    glUniform3fv(glGetUniformLocation(r.program, "u_offset"), 1, offset);
    glUniform3fv(glGetUniformLocation(r.program, "u_bias"), 1, bias);
    // The rows of the column-ordered matrix, for the dot products: red takes elements 0, 3 and 6,
    // that is 1.164, 0 and 1.793.
    const float rows[3][3] = {{m[0], m[3], m[6]}, {m[1], m[4], m[7]}, {m[2], m[5], m[8]}};
    glUniform3fv(glGetUniformLocation(r.program, "u_r"), 1, rows[0]);
    glUniform3fv(glGetUniformLocation(r.program, "u_g"), 1, rows[1]);
    glUniform3fv(glGetUniformLocation(r.program, "u_b"), 1, rows[2]);
    return r;
}

// The reference's way: SDL's renderer with a streaming IYUV texture,
// cleared, copied and presented each frame.
struct SdlReference {
    // Owned by main(), which destroys them in reverse order of creation.
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

// Each step is skipped once an earlier one gave null, so the single check on the texture covers
// window, renderer and texture.
SdlReference openReference() {
    SdlReference r;
    r.window = SDL_CreateWindow("planes (SDL renderer)", 0, 0, kWidth, kHeight, 0);
    r.renderer = r.window ? SDL_CreateRenderer(r.window, -1, 0) : nullptr;
    r.texture = r.renderer ? SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                               kWidth, kHeight)
                           : nullptr;
    if (!r.texture) {
        std::fprintf(stderr, "planes_shader_bench: %s\n", SDL_GetError());
        std::exit(1);
    }
    // SDL picks the driver itself (index -1, no flags), so its name is printed: the figures for
    // this form depend on it.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r.renderer, &info);
    std::printf("the reference's SDL renderer: %s\n", info.name);
    return r;
}

void drawReference(const SdlReference& r, int frame) {
    // Even frames show picture 0 and odd ones picture 1, so consecutive uploads carry different
    // contents.
    const int k = frame & 1;
    SDL_UpdateYUVTexture(r.texture, nullptr, g_pictures[k][0].data(), kWidth, g_pictures[k][1].data(), kWidth / 2,
                         g_pictures[k][2].data(), kWidth / 2);
    SDL_SetRenderDrawColor(r.renderer, 0, 0, 0, 255);
    SDL_RenderClear(r.renderer);
    SDL_RenderCopy(r.renderer, r.texture, nullptr, nullptr);
    SDL_RenderPresent(r.renderer);
}

// 20 bytes: position at 0, texture coordinate at 8, colour at 16. drawFrame() passes these offsets
// as plain numbers, so a change of layout must be made there too.
struct Vertex {
    float x, y, u, v;
    unsigned char r, g, b, a;
};

// Uploads the three planes, then draws the form into the back buffer. It neither selects the
// context nor swaps: the caller makes the form's window current before and swaps after, with room
// to read the pixels in between.
void drawFrame(const Form& form, const Prepared& prep, int frame) {
    const int k = frame & 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int p = 0; p < 3; ++p) {
        const int w = p == 0 ? kWidth : kWidth / 2, h = p == 0 ? kHeight : kHeight / 2;
        glActiveTexture(GL_TEXTURE0 + p);
        glBindTexture(prep.target, prep.planes[p]);
        glTexSubImage2D(prep.target, 0, 0, 0, w, h, prep.format, GL_UNSIGNED_BYTE, g_pictures[k][p].data());
    }
    // Rectangle textures are addressed in texels, so the far corner is (1280, 720) instead of (1,
    // 1).
    const float su = form.rectangle ? static_cast<float>(kWidth) : 1.0f;
    const float sv = form.rectangle ? static_cast<float>(kHeight) : 1.0f;
    // The picture's top row first, as a decoder's picture is drawn.
    const Vertex bl{-1, -1, 0, sv, 255, 255, 255, 255}, br{1, -1, su, sv, 255, 255, 255, 255};
    const Vertex tl{-1, 1, 0, 0, 255, 255, 255, 255}, tr{1, 1, su, 0, 255, 255, 255, 255};
    // Two triangles, bl-br-tl and tl-br-tr. The strip reaches the same area with four vertices, as
    // its second triangle reuses br and tl.
    const Vertex six[6] = {bl, br, tl, tl, br, tr};
    const Vertex four[4] = {bl, br, tl, tr};
    const Vertex* v = form.strip ? four : six;
    // Leaves after the upload, so this form costs the upload and the caller's swap only.
    if (form.noDraw) return;
    if (form.clearFirst) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Forms of one visual share a context, and the overlay form leaves blending on and its own
    // program in use. Both are set anew here so that no form depends on the one before it.
    glDisable(GL_BLEND);
    glUseProgram(prep.program);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // No buffer object is bound, so the pointers are addresses in this function's memory;
    // glDrawArrays reads the vertices before it returns, while they still exist.
    const char* base = reinterpret_cast<const char*>(v);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + 8);
    // Normalised: 255 becomes 1.0, so multiplying by this white leaves the picture unchanged.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), base + 16);
    glDrawArrays(form.strip ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0, form.strip ? 4 : 6);
    if (form.overlay) {
        // Small marks over the picture (a tool bar's icons, a label), each a
        // draw of its own.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(prep.solid);
        // The solid program has no texture coordinate, so its array is switched off for these
        // draws.
        glDisableVertexAttribArray(1);
        for (int i = 0; i < 23; ++i) {
            // The marks run from -0.95 to 0.87 across (the last starts at -0.95 + 0.08 * 22 =
            // 0.81) and from 0.85 to 0.91 up. In pixels the lowest row is about (0.85 + 1) / 2 *
            // 720 = 666, above the 540 rows that main() compares.
            const float x = -0.95f + 0.08f * i, y = 0.85f, s = 0.06f;
            const Vertex q[6] = {{x, y, 0, 0, 255, 255, 255, 128},     {x + s, y, 0, 0, 255, 255, 255, 128},
                                 {x, y + s, 0, 0, 255, 255, 255, 128}, {x, y + s, 0, 0, 255, 255, 255, 128},
                                 {x + s, y, 0, 0, 255, 255, 255, 128}, {x + s, y + s, 0, 0, 255, 255, 255, 128}};
            const char* qb = reinterpret_cast<const char*>(q);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), qb);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), qb + 16);
            glDrawArrays(GL_TRIANGLES, 0, 6);
        }
        glEnableVertexAttribArray(1);
    }
}

// User and system time of all threads of this process. What the display server spends in its own
// process is not included.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reads the back buffer, whose contents are undefined after a swap, so it must be called between
// drawing and swapping. The first row returned is the bottom one.
std::vector<unsigned char> readBack() {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Takes a copy, so sorting leaves the caller's list in round order. An even count averages the
// middle two: 1, 2, 3, 4 gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, so there is at least one frame to
    // divide by and one round to take a median of.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "planes_shader_bench: %s\n", SDL_GetError());
        return 1;
    }
    makePictures();
    Window windows[kVisualCount];
    for (int v = 0; v < kVisualCount; ++v) {
        windows[v] = openWindow(kVisuals[v]);
        // The attributes asked for are minimums, so what each context really got is read back and
        // printed beside the request.
        GLint bits[3] = {0, 0, 0};
        glGetIntegerv(GL_ALPHA_BITS, &bits[0]);
        glGetIntegerv(GL_DEPTH_BITS, &bits[1]);
        glGetIntegerv(GL_STENCIL_BITS, &bits[2]);
        std::printf("window %d asked %s: alpha %d, depth %d, stencil %d\n", v, kVisuals[v].name, bits[0], bits[1],
                    bits[2]);
    }
    // The loop left the last window's context current; the GL strings printed next are those of
    // the first.
    SDL_GL_MakeCurrent(windows[0].window, windows[0].context);
    std::printf("GL: %s / %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
    const SdlReference sdl = openReference();
    Prepared prepared[kFormCount];
    for (int f = 0; f < kFormCount; ++f) {
        if (kForms[f].sdlRenderer) continue;
        const Window& w = windows[kForms[f].visual];
        // Needed before every form, here and in the loops below: the previous form may have used
        // another window, and the SDL renderer may have made a context of its own current.
        SDL_GL_MakeCurrent(w.window, w.context);
        prepared[f] = prepare(kForms[f]);
    }

    // The same picture from every form (the overlay's marks aside).
    std::vector<unsigned char> first;
    int worstOff[kFormCount] = {0};
    for (int f = 0; f < kFormCount; ++f) {
        if (kForms[f].sdlRenderer) continue;  // its own conversion, not a form the client may take
        const Window& w = windows[kForms[f].visual];
        SDL_GL_MakeCurrent(w.window, w.context);
        drawFrame(kForms[f], prepared[f], 0);
        glFinish();
        std::vector<unsigned char> seen = readBack();
        SDL_GL_SwapWindow(w.window);
        // The first form is then compared with itself and comes out as 0.
        if (f == 0) first = seen;
        for (int y = 0; y < kHeight * 3 / 4; ++y) {  // below the overlay's marks
            for (int x = 0; x < kWidth; ++x) {
                for (int c = 0; c < 3; ++c) {
                    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4 + c;
                    // The bytes are promoted to int before subtracting, so the difference may be
                    // negative and abs gives the true distance.
                    worstOff[f] = std::max(worstOff[f], std::abs(seen[i] - first[i]));
                }
            }
        }
    }

    std::vector<double> perFrame[kFormCount];
    // Forms take turns within a round, so a busy spell of the machine touches one round of several
    // forms rather than all rounds of one, and the median can drop it.
    for (int round = 0; round < rounds; ++round) {
        for (int f = 0; f < kFormCount; ++f) {
            if (kForms[f].sdlRenderer) {
                // One frame outside the measurement, so first-use costs are not counted.
                drawReference(sdl, 0);
                const double start = cpuSeconds();
                for (int i = 0; i < frames; ++i) drawReference(sdl, i);
                perFrame[f].push_back((cpuSeconds() - start) / frames * 1000.0);
                continue;
            }
            const Window& w = windows[kForms[f].visual];
            SDL_GL_MakeCurrent(w.window, w.context);
            drawFrame(kForms[f], prepared[f], 0);  // warm: the form's code is compiled
            SDL_GL_SwapWindow(w.window);
            // Work still queued from the warming frame is finished before the clock is read; the
            // matching call after the loop makes the timed frames pay for all of theirs.
            glFinish();
            const double start = cpuSeconds();
            for (int i = 0; i < frames; ++i) {
                drawFrame(kForms[f], prepared[f], i);
                SDL_GL_SwapWindow(w.window);
            }
            glFinish();
            // CPU milliseconds per frame: 0.6 s over 120 frames gives 5 ms. With several rendering
            // threads this can exceed the time that passed.
            perFrame[f].push_back((cpuSeconds() - start) / frames * 1000.0);
        }
    }
    // Printed so that a noisy run can be recognised. It stays 0 where the file cannot be opened
    // and shows -1 if it cannot be parsed.
    double load[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf("%d frames x %d rounds, load %.2f; CPU ms per frame (median of rounds, min..max), ratio to the first\n",
                frames, rounds, load[0]);
    const double reference = median(perFrame[0]);
    bool same = true;
    for (int f = 0; f < kFormCount; ++f) {
        // Dereferencing both ends is valid because rounds is at least 1, so every form has a
        // figure.
        const auto [lo, hi] = std::minmax_element(perFrame[f].begin(), perFrame[f].end());
        const double m = median(perFrame[f]);
        std::printf("  %-52s %6.2f ms (%5.2f..%5.2f)  %4.2fx  off by %d\n", kForms[f].name, m, *lo, *hi,
                    reference > 0 ? m / reference : 0.0, worstOff[f]);
        // A difference of 1 is allowed for rounding. The two floors are exempt because they show
        // no converted picture, and the SDL renderer's form passes with the 0 it started with, as
        // it was not compared.
        same = same && (worstOff[f] <= 1 || kForms[f].noDraw || std::strstr(kForms[f].defines, "LUMA_ONLY"));
    }
    SDL_DestroyTexture(sdl.texture);
    SDL_DestroyRenderer(sdl.renderer);
    SDL_DestroyWindow(sdl.window);
    // Each context goes before the window it was made for.
    for (auto& w : windows) {
        SDL_GL_DeleteContext(w.context);
        SDL_DestroyWindow(w.window);
    }
    SDL_Quit();
    // Checked last, so the whole table is printed even when the run ends with a failing exit code.
    if (!same) {
        std::fprintf(stderr, "planes_shader_bench: a form shows another picture\n");
        return 1;
    }
    return 0;
}
