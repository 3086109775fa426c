#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A vertex array fed by one GL array buffer that is refilled every frame (a pass's vertex or
// instance list). The buffer only grows, doubling when a frame no longer fits, so a steady
// scene uploads into the storage it already has. Instanced passes can also attach the
// unit square all their quads are drawn from. Needs a current OpenGL 3.3 context.
class DynamicVertexBuffer {
 public:
  DynamicVertexBuffer();
  ~DynamicVertexBuffer();
  DynamicVertexBuffer(const DynamicVertexBuffer&) = delete;
  DynamicVertexBuffer& operator=(const DynamicVertexBuffer&) = delete;

  // Float attribute `index` with `size` components, read from the refilled buffer at `offset`
  // bytes into each `stride`-byte element; per instance (divisor 1) when `perInstance`.
  void Attribute(uint32_t index, int size, size_t stride, size_t offset, bool perInstance = false);
  // Attribute `index` as the corners (-1,-1) (1,-1) (1,1) (-1,1) of a square, read per vertex
  // from a static buffer: draw it as a triangle fan of 4 vertices.
  void AttachCornerQuad(uint32_t index);

  // Binds the refilled buffer to GL_ARRAY_BUFFER and copies `bytes` to its start.
  void Upload(const void* data, size_t bytes);
  template <class T>
  void Upload(const std::vector<T>& items) {
    Upload(items.data(), items.size() * sizeof(T));
  }

  void BindArray() const;
  // The refilled buffer, for passes that point their attributes into parts of it.
  uint32_t buffer() const { return _buffer; }

 private:
  uint32_t _vao = 0, _buffer = 0, _corners = 0;
  size_t _capacity = 0;
};

}  // namespace engine
