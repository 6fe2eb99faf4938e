// A linked GLSL program with its uniform locations looked up once.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"

namespace zw {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False and a message with the compiler's log when either stage or the link fails.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace zw
