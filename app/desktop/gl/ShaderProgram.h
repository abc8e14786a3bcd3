// A linked GLSL program with its uniform locations looked up once by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace dh::desktop {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure `error` says why and the program stays unusable.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const;
    unsigned id() const { return program_; }
    // -1 for a name the program does not use (the GL calls ignore -1).
    int Uniform(const char* name);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace dh::desktop
