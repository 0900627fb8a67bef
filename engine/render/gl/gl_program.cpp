/*
 * Turns a vertex and a fragment source into a linked program and answers uniform lookups by name.
 * build() puts the same header and defines before both sources, compiles and links them, and swaps
 * the result in once everything has succeeded. The cached uniform locations belong to the current
 * program, so a successful build empties them.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace eng::gl {

namespace {

GLuint compile(GLenum type, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::build(const std::string& vertex, const std::string& fragment, bool gles,
                    const std::string& defines, std::string* error) {
    std::string head = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision highp sampler2DShadow;\n"
                            : "#version 330 core\n";
    head += defines;
    // Restarts line numbering, so errors in the log count from the source's own first line
    // whatever the defines add.
    head += "\n#line 1\n";
    GLuint vs = compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, head + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are merely marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return false;
    }
    // The old program is kept until this point, so a failed build leaves it usable with its
    // locations.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    locations_.clear();
    return true;
}

// A missing uniform gives -1, which is cached too. glUniform calls ignore that location, so
// callers may set names that a variant has compiled out.
GLint Program::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace eng::gl
