#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A linked GLSL 3.30 program. Construction needs a current OpenGL 3.3 context; compile and link
// errors are logged with the program's name and leave the program invalid (drawing with it does
// nothing) rather than stopping the game.
class GlProgram {
 public:
  GlProgram() = default;
  GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool valid() const { return _id != 0; }
  uint32_t id() const { return _id; }
  void use() const;
  int uniform(const char* name) const;  // -1 when absent (setting -1 is a no-op in GL)

 private:
  std::string _name;
  uint32_t _id = 0;
};

}  // namespace engine
