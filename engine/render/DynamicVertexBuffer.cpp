/*
 * Keeps a vertex array and the buffer it reads from. The attribute layout is recorded once at
 * set-up, and later uploads change only the contents or storage of the same buffer object, so the
 * layout stays valid as the buffer grows.
 */
#include "engine/render/DynamicVertexBuffer.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace engine {

DynamicVertexBuffer::DynamicVertexBuffer() {
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_buffer);
}

DynamicVertexBuffer::~DynamicVertexBuffer() {
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_buffer);
  if (_corners) glDeleteBuffers(1, &_corners);
}

void DynamicVertexBuffer::Attribute(uint32_t index, int size, size_t stride, size_t offset, bool perInstance) {
  glBindVertexArray(_vao);
  // glVertexAttribPointer records whichever buffer is bound at that moment, so this bind has to
  // come first.
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
  if (perInstance) glVertexAttribDivisor(index, 1);
  glBindVertexArray(0);
}

void DynamicVertexBuffer::AttachCornerQuad(uint32_t index) {
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, 1};
  if (!_corners) glGenBuffers(1, &_corners);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _corners);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

void DynamicVertexBuffer::Upload(const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, _buffer);
  if (bytes > _capacity) {
    // With a capacity of 1000 bytes, 1200 needed allocates 2000 and 5000 needed allocates 5000.
    // Reallocating drops the old contents, which the copy below replaces.
    _capacity = std::max(bytes, _capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_capacity), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

void DynamicVertexBuffer::BindArray() const { glBindVertexArray(_vao); }

}  // namespace engine
