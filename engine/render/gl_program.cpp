/*
 * Compiles and links GLSL programs and sets their uniforms. build() must succeed before the
 * program is of use, and use() must come before set(), since the glUniform calls act on the
 * program in use.
 */
#include "engine/render/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {
// Returns 0 on failure, with the stage named in `error` and no shader object left behind. A log
// longer than the buffer is cut short.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Once linked, the program no longer needs the shaders; GL keeps them until the program they
    // are attached to goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    // Only a program that linked replaces the old one, so a failed rebuild leaves the earlier
    // program working.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

// A name the program does not use gives location -1, which GL ignores without an error.
void GlProgram::set(const char* name, const Mat4& m) const {
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::set(const char* name, const Vec3& v) const {
    glUniform3f(uniform(name), v.x, v.y, v.z);
}
void GlProgram::set(const char* name, const Vec2& v) const {
    glUniform2f(uniform(name), v.x, v.y);
}
void GlProgram::set(const char* name, float f) const {
    glUniform1f(uniform(name), f);
}
void GlProgram::set(const char* name, int i) const {
    glUniform1i(uniform(name), i);
}
void GlProgram::set(const char* name, const glm::vec4& v) const {
    glUniform4f(uniform(name), v.x, v.y, v.z, v.w);
}
void GlProgram::set(const char* name, const glm::vec4* first, int count) const {
    // With a count of 0, `first` is not dereferenced.
    if (count > 0) glUniform4fv(uniform(name), count, glm::value_ptr(*first));
}
void GlProgram::set(const char* name, const Vec3* first, int count) const {
    if (count > 0) glUniform3fv(uniform(name), count, glm::value_ptr(*first));
}

}  // namespace engine
