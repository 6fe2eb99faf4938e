// The shaders as a WebGL 2 / GLES 3 context takes them: the header swap, and every shader of the
// renderer compiled and linked that way in a real GLES 3 context (Xvfb + llvmpipe under ./check).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlslDialect.h"

using namespace zw;

namespace {

constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";

// The swap happens when the text begins with the exact core line and a line end, either \n or
// \r\n, which is consumed with it. Anything else comes back unchanged: "core2" shares the prefix
// but is a longer word, and a header with no line end stays too.
TEST(GlslDialect, SwapsOnlyAWholeCoreHeaderLine) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"core header", "#version 330 core\nvoid main() {}\n", std::string(kEsHeader) + "void main() {}\n"},
        {"windows line end", "#version 330 core\r\nvoid main() {}\n", std::string(kEsHeader) + "void main() {}\n"},
        {"header only", "#version 330 core\n", kEsHeader},
        {"another version", "#version 450 core\nvoid main() {}\n", "#version 450 core\nvoid main() {}\n"},
        {"longer word", "#version 330 core2\nx\n", "#version 330 core2\nx\n"},
        {"no line end", "#version 330 core", "#version 330 core"},
        {"header not first", "// a\n#version 330 core\n", "// a\n#version 330 core\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(glslForEs3(c.in), c.out) << c.name;
}

struct Pass {
    const char* name;
    std::string vertex;
    std::string fragment;
};
// The mesh argument is a set of bits: 1 adds the texture, 2 the highlight, so 3 = 1 + 2 is both.
// All four combinations are listed because each yields its own source to compile.
const Pass kPasses[] = {
    {"mesh", glsl::meshVertex(0), glsl::meshFragment(0)},
    {"mesh textured", glsl::meshVertex(1), glsl::meshFragment(1)},
    {"mesh highlighted", glsl::meshVertex(2), glsl::meshFragment(2)},
    {"mesh textured and highlighted", glsl::meshVertex(3), glsl::meshFragment(3)},
    {"sun", glsl::kSunVertex, glsl::kSunFragment},
    {"particle", glsl::particleVertex(), glsl::particleFragment(false)},
    {"shadow", glsl::particleVertex(), glsl::particleFragment(true)},
    {"sky", glsl::kSkyVertex, glsl::kSkyFragment},
    {"overlay", glsl::kOverlayVertex, glsl::kOverlayFragment},
};

// A hidden window with a GLES 3.0 context, the kind a browser gives.
class Es3Context : public ::testing::Test {
protected:
    // GTEST_SKIP and FAIL return from here at once and the test body is not run, but TearDown
    // still is. The members therefore record how far the setup came.
    void SetUp() override {
        // Without any display there is nothing to compile on; with one, a missing context is a fault.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) FAIL() << "no video: " << SDL_GetError();
        video_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        window_ = SDL_CreateWindow("zedway es3", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) FAIL() << "no window: " << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) FAIL() << "no GLES 3 context: " << SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
    }
    void TearDown() override {
        // Released in reverse order of creation, each only if SetUp got that far.
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_Quit();
        // Later tests in this program ask for desktop GL again.
        SDL_GL_ResetAttributes();
    }

    // "" when the stage compiles, else the compiler's log.
    static std::string compile(GLuint shader, const std::string& source) {
        const char* src = source.c_str();
        glShaderSource(shader, 1, &src, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok) return "";
        // Zero-filled, so a driver that writes no log leaves an empty string and the fallback text
        // is returned: a failure never looks like the "" of success.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        return log[0] ? log : "failed without a log";
    }

    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

TEST_F(Es3Context, EveryPassCompilesAndLinksAsGlslEs) {
    for (const Pass& p : kPasses) {
        SCOPED_TRACE(p.name);
        // The checks below are EXPECT, not ASSERT: a broken pass still reaches the deletes, and
        // the remaining passes are still tried. A stage that fails to compile also fails the link,
        // so it reports twice.
        const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
        EXPECT_EQ(compile(vs, glslForEs3(p.vertex)), "") << "vertex";
        EXPECT_EQ(compile(fs, glslForEs3(p.fragment)), "") << "fragment";
        const GLuint prog = glCreateProgram();
        glAttachShader(prog, vs);
        glAttachShader(prog, fs);
        glLinkProgram(prog);
        GLint linked = 0;
        glGetProgramiv(prog, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked) << "link";
        // Deleting the program detaches its shaders, so the two deletes after it free them at
        // once.
        glDeleteProgram(prog);
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
}

} // namespace
