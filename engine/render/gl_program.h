#pragma once
// A linked GLSL program, owning its GL object.

#include <epoxy/gl.h>

#include <string>

#include "engine/core/math.h"

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's log in `error`.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    void set(const char* name, const Mat4& m) const;
    void set(const char* name, const Vec3& v) const;
    void set(const char* name, const Vec2& v) const;
    void set(const char* name, float f) const;
    void set(const char* name, int i) const;
    void set(const char* name, const glm::vec4& v) const;
    // Arrays of uniforms: `count` elements from `first`.
    void set(const char* name, const glm::vec4* first, int count) const;
    void set(const char* name, const Vec3* first, int count) const;

  private:
    GLuint id_ = 0;
};

}  // namespace engine
