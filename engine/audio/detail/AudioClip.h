#pragma once
#include <string>

struct Mix_Chunk;

namespace engine {

// A sound asset: a file under assets/sounds/ (OGG Vorbis), decoded once into memory when a sound
// device is open. Without a device a clip still exists (so what would be played can be traced)
// but holds no samples. Clips are owned by the AudioSystem and live as long as the runtime.
class AudioClip {
 public:
  AudioClip(std::string name, std::string path, Mix_Chunk* chunk);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Asset name, as fields and templates spell it ("hit", "music_loop").
  const std::string& name() const { return _name; }
  const std::string& path() const { return _path; }
  // Decoded samples; null without a sound device.
  Mix_Chunk* chunk() const { return _chunk; }
  // Length in seconds; 0 without a sound device.
  float length() const;

 private:
  std::string _name;
  std::string _path;
  Mix_Chunk* _chunk = nullptr;
};

}  // namespace engine
