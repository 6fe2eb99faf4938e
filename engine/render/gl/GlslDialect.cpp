#include "engine/render/gl/GlslDialect.h"

namespace zw {

std::string glslForEs3(std::string_view source) {
    constexpr std::string_view core = "#version 330 core";
    if (source.substr(0, core.size()) != core) return std::string(source);
    std::string_view rest = source.substr(core.size());
    if (!rest.empty() && rest.front() == '\r') rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '\n') return std::string(source); // "#version 330 core2"
    rest.remove_prefix(1);
    // highp everywhere: positions across a long track lose whole units at mediump.
    std::string out = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    out += rest;
    return out;
}

std::string glslForThisContext(const char* source) {
#ifdef __EMSCRIPTEN__
    return glslForEs3(source);
#else
    return source;
#endif
}

} // namespace zw
