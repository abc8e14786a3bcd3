// Shader compile and link with the driver's messages kept for the log.
#include "app/desktop/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace dh::desktop {
namespace {
// Turns a pair of GLSL sources into one linked program. Build sends each source through Compile,
// links the two and replaces the held program only on success, so a failed rebuild leaves an
// earlier one in place. Uniform then answers from a table of locations that lasts until the next
// successful Build.
GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    GLuint s = glCreateShader(kind);
    // A string_view need not end in a zero, so the length is passed along with the pointer.
    const char* text = source.data();
    auto length = static_cast<GLint>(source.size());
    glShaderSource(s, 1, &text, &length);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // The extra zeroed byte keeps the log a valid string even when the driver reports a length
        // of 0.
        std::vector<char> log(static_cast<std::size_t>(n) + 1);
        glGetShaderInfoLog(s, n, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // While attached, the shaders are only marked for deletion, and they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<std::size_t>(n) + 1);
        glGetProgramInfoLog(p, n, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program; kept ones could point at different uniforms in the
    // new one.
    uniforms_.clear();
    return true;
}

void ShaderProgram::Use() const { glUseProgram(program_); }

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A -1 is stored too, so an absent name is also asked for only once.
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace dh::desktop
