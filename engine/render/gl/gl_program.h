// A linked GLSL program written once for both GL 3.3 core and GLES 3.0: the version line is chosen at load.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/core/math.h"

namespace eng::gl {

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Sources come without a #version line; defines are inserted after it. Returns false and fills error.
    bool build(const std::string& vertex, const std::string& fragment, bool gles, const std::string& defines,
               std::string* error);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint location(const char* name);

    void set(const char* name, int v) { glUniform1i(location(name), v); }
    void set(const char* name, float v) { glUniform1f(location(name), v); }
    void set(const char* name, const Vec2& v) { glUniform2f(location(name), v.x, v.y); }
    void set(const char* name, const Vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
    void set(const char* name, const Vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
    void set(const char* name, const Mat3& m) { glUniformMatrix3fv(location(name), 1, GL_FALSE, &m[0][0]); }
    void set(const char* name, const Mat4& m) { glUniformMatrix4fv(location(name), 1, GL_FALSE, &m[0][0]); }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace eng::gl
