// Synthesises every sound clip of the game and writes them as OGG Vorbis into assets/sounds/.
// Nothing is sampled: each clip is a few oscillators, noise and envelopes, so anyone can make
// them again (tools/sounds/make_sounds.sh) and change them by editing this file.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small fixed generator, so every run writes the same clips.
struct Noise {
  uint32_t state = 0x1234567u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / float(UINT32_MAX) * 2.0f - 1.0f;
  }
};

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
  float y = 0;
  float step(float x, double cutoff) {
    const float a = float(1.0 - std::exp(-2.0 * kPi * cutoff / kRate));
    y += a * (x - y);
    return y;
  }
};

float Triangle(double phase) { return float(2.0 * std::abs(2.0 * (phase - std::floor(phase + 0.5))) - 1.0); }
float Square(double phase, double duty = 0.5) { return phase - std::floor(phase) < duty ? 0.6f : -0.6f; }

// Adds a tone of `seconds` at `start` with an attack/decay envelope.
void Pluck(Samples& out, double start, double seconds, double freq, float gain,
           const std::function<float(double)>& wave, double decay = 6.0) {
  const int from = int(start * kRate), count = int(seconds * kRate);
  for (int i = 0; i < count && from + i < int(out.size()); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.005);
    const double release = std::min(1.0, (seconds - t) / 0.02);
    out[size_t(from + i)] += gain * float(attack * release * std::exp(-decay * t)) * wave(freq * t);
  }
}

void Normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
}

// ---------------------------------------------------------------- the clips

// A knock-down: a low thump falling in pitch with a puff of snow.
Samples Hit() {
  Samples s(size_t(0.4 * kRate));
  Noise n;
  LowPass lp;
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    phase += (55 + 110 * std::exp(-t * 18)) / kRate;
    const float body = float(std::sin(2 * kPi * phase) * std::exp(-t * 9));
    const float puff = lp.step(n.next(), 1800) * float(std::exp(-t * 22));
    s[i] = body + 0.9f * puff;
  }
  Normalise(s, 0.9f);
  return s;
}

// The finish: a rising major arpeggio and a held chord.
Samples Win() {
  Samples s(size_t(1.6 * kRate));
  const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6 (semitones from A4)
  auto wave = [](double p) { return 0.6f * Triangle(p) + 0.4f * Square(p, 0.25); };
  for (int i = 0; i < 4; ++i) Pluck(s, 0.11 * i, 0.35, Note(notes[i]), 0.5f, wave, 5);
  for (int k : {3, 7, 10, 15}) Pluck(s, 0.48, 1.1, Note(k), 0.3f, wave, 2.2);
  Normalise(s, 0.85f);
  return s;
}

// Snow leaving the ball: a short airy whoosh whose pitch rises and falls.
Samples Hyu() {
  Samples s(size_t(0.28 * kRate));
  Noise n;
  LowPass a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate, u = t / 0.28;
    const double cutoff = 600 + 2600 * std::sin(kPi * u);
    const float band = a.step(n.next(), cutoff) - b.step(n.next(), cutoff * 0.35);
    s[i] = band * float(std::sin(kPi * u));
  }
  Normalise(s, 0.7f);
  return s;
}

// Two crunchy steps in snow; loops seamlessly while the racer runs.
Samples Footsteps() {
  Samples s(size_t(0.56 * kRate));
  Noise n;
  LowPass lp, low;
  for (int step = 0; step < 2; ++step) {
    const double start = step * 0.28;
    for (int i = 0; i < int(0.12 * kRate); ++i) {
      const double t = double(i) / kRate;
      const float crunch = lp.step(n.next(), 2400 - step * 300) * float(std::exp(-t * 35));
      const float thud = low.step(n.next(), 250) * float(std::exp(-t * 25)) * 2.5f;
      s[size_t(start * kRate) + size_t(i)] += crunch + thud;
    }
  }
  Normalise(s, 0.6f);
  return s;
}

// A button press: a short bright tick.
Samples Click() {
  Samples s(size_t(0.06 * kRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / kRate;
    s[i] = float(std::sin(2 * kPi * 1800 * t) * std::exp(-t * 90) + 0.5 * std::sin(2 * kPi * 900 * t) * std::exp(-t * 60));
  }
  Normalise(s, 0.7f);
  return s;
}

// Background music: 8 bars at 112 beats a minute in C major (C Am F G, twice), bass, chords,
// a pentatonic tune and light drums; the last beat leads back into the first.
Samples Music() {
  constexpr double kBeat = 60.0 / 112.0;
  constexpr int kBars = 8;
  Samples s(size_t(kBars * 4 * kBeat * kRate));
  const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};  // C Am F G
  const int roots[4] = {-21, -24, -28, -26};
  // Tune in eighths, one row per bar; 99 is a rest.
  const int tune[8][8] = {
      {3, 99, 7, 10, 12, 10, 7, 99}, {12, 99, 10, 7, 3, 99, 0, 99}, {5, 7, 8, 99, 12, 99, 10, 8},
      {7, 99, 5, 2, 5, 7, 99, 99},   {15, 99, 12, 10, 12, 15, 17, 99}, {15, 12, 10, 99, 7, 99, 3, 99},
      {5, 8, 12, 99, 10, 8, 5, 99},  {7, 99, 10, 12, 14, 99, 99, 99}};
  auto lead = [](double p) { return 0.7f * Square(p, 0.3) + 0.3f * Triangle(p); };
  auto bass = [](double p) { return Triangle(p); };
  auto pad = [](double p) { return Triangle(p) * 0.8f + 0.2f * float(std::sin(4 * kPi * p)); };
  for (int bar = 0; bar < kBars; ++bar) {
    const int c = bar % 4;
    const double barStart = bar * 4 * kBeat;
    for (int k : chords[c]) Pluck(s, barStart, 4 * kBeat - 0.01, Note(k), 0.09f, pad, 0.5);
    for (int beat = 0; beat < 4; ++beat)
      Pluck(s, barStart + beat * kBeat, kBeat * 0.9, Note(roots[c] + (beat == 2 ? 7 : 0)), 0.35f, bass, 3);
    for (int e = 0; e < 8; ++e)
      if (tune[bar][e] != 99) Pluck(s, barStart + e * kBeat / 2, kBeat / 2 * 0.95, Note(tune[bar][e]), 0.18f, lead, 4);
  }
  // Drums: kick on 1 and 3, a soft hat on every off-beat.
  Noise n;
  LowPass hat;
  for (int b = 0; b < kBars * 4; ++b) {
    const double start = b * kBeat;
    if (b % 2 == 0) {
      double phase = 0;
      for (int i = 0; i < int(0.18 * kRate); ++i) {
        const double t = double(i) / kRate;
        phase += (50 + 90 * std::exp(-t * 30)) / kRate;
        s[size_t(start * kRate) + size_t(i)] += 0.45f * float(std::sin(2 * kPi * phase) * std::exp(-t * 14));
      }
    }
    const size_t off = size_t((start + kBeat / 2) * kRate);
    for (int i = 0; i < int(0.05 * kRate) && off + size_t(i) < s.size(); ++i) {
      const double t = double(i) / kRate;
      const float x = n.next();
      s[off + size_t(i)] += 0.06f * (x - hat.step(x, 6000)) * float(std::exp(-t * 70));
    }
  }
  Normalise(s, 0.7f);
  return s;
}

// ---------------------------------------------------------------- OGG Vorbis output

bool WriteOgg(const std::string& path, const Samples& samples, float quality) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, kRate, quality) != 0) {
    std::fprintf(stderr, "make_sounds: the encoder refused quality %.2f\n", quality);
    std::fclose(f);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "kelvora make_sounds");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 20261224);  // fixed serial: the same input gives the same file

  ogg_packet header, comments, codes;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codes);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) {
    std::fwrite(og.header, 1, size_t(og.header_len), f);
    std::fwrite(og.body, 1, size_t(og.body_len), f);
  }

  size_t at = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = std::min<size_t>(4096, samples.size() - at);
    if (chunk == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(chunk));
      for (size_t i = 0; i < chunk; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, int(chunk));
      at += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          std::fwrite(og.header, 1, size_t(og.header_len), f);
          std::fwrite(og.body, 1, size_t(og.body_len), f);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds ASSETS_SOUNDS_FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  struct Clip {
    const char* name;
    Samples (*make)();
    float quality;  // Vorbis VBR quality, -0.1 to 1
  };
  const Clip clips[] = {{"music_loop", Music, 0.2f}, {"hit", Hit, 0.3f},       {"win", Win, 0.3f},
                        {"hyu", Hyu, 0.3f},          {"footsteps", Footsteps, 0.2f}, {"click", Click, 0.3f}};
  for (const Clip& c : clips) {
    const std::string path = dir + "/" + c.name + ".ogg";
    if (!WriteOgg(path, c.make(), c.quality)) return 1;
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
