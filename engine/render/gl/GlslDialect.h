// The shaders are written once, as GLSL 3.30 core; a GLES 3 / WebGL 2 context takes them as
// GLSL ES 3.00, which differs in its first line and in needing default precisions.
#pragma once

#include <string>
#include <string_view>

namespace zw {

// `source` with its leading "#version 330 core" line swapped for "#version 300 es" and default
// precisions for floats, ints and 2D samplers. A source without that line comes back unchanged,
// so the compiler names the problem.
std::string glslForEs3(std::string_view source);

// The source as the current context takes it: unchanged on the desktop, glslForEs3 in a browser.
std::string glslForThisContext(const char* source);

} // namespace zw
