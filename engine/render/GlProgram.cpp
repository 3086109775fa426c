/*
 * Compiles a vertex and a fragment stage and links them into one GL program that the object owns.
 * _id stays 0 until linking has succeeded, so valid(), uniform() and the destructor all go by that
 * one value. A move hands _id over and leaves 0 behind, so the program is deleted once.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/GlDevice.h"

namespace engine {
namespace {
// Returns 0 after a compile error, with the shader object already deleted.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
  GLuint shader = glCreateShader(stage);
  const std::string text = GlDevice::ShaderSource(source);
  const char* device = text.c_str();
  glShaderSource(shader, 1, &device, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               ") does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::GlProgram(std::string name, const char* vertexSource, const char* fragmentSource) : _name(std::move(name)) {
  GLuint vs = Compile(_name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(_name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only flags it; GL frees it when the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Log::Error("shader '" + _name + "' does not link: " + info);
    glDeleteProgram(program);
    return;
  }
  _id = program;
}

GlProgram::~GlProgram() {
  if (_id) glDeleteProgram(_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : _name(std::move(other._name)), _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    // The program held so far must go first, as its id is overwritten below.
    if (_id) glDeleteProgram(_id);
    _name = std::move(other._name);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void GlProgram::use() const { glUseProgram(_id); }

int GlProgram::uniform(const char* name) const { return _id ? glGetUniformLocation(_id, name) : -1; }

}  // namespace engine
