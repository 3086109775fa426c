/*
 * Converts between UTF-8 bytes and code points. Next is the only decoder, and Length counts by
 * calling it, so the two agree on malformed text; PreviousBoundary steps back by looking at byte
 * patterns alone. Append encodes, and IsCjk sorts code points by range.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

// `index` must be below text.size(), since the lead byte is read without a check.
uint32_t Next(std::string_view text, size_t& index) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(index);
  if (lead < 0x80) {
    ++index;
    return lead;
  }
  int extra = 0;
  uint32_t cp = 0;
  // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  uint32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
    min = 0x10000;
  } else {
    ++index;  // stray continuation byte or invalid lead
    return kReplacement;
  }
  size_t i = index + 1;
  for (int k = 0; k < extra; ++k, ++i) {
    // In E2 82 41 the sequence breaks at 41, which the next call decodes as 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
      index = i;  // resume at the byte that broke the sequence
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  index = i;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void Append(std::string& out, uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // 0x20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

size_t Length(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) Next(text, i);
  return n;
}

// An index past the end is clamped to it. For 'a' followed by a three-byte character, index 4
// steps back over bytes 3 and 2 and returns 1.
size_t PreviousBoundary(std::string_view text, size_t index) {
  if (index == 0 || text.empty()) return 0;
  if (index > text.size()) index = text.size();
  // Walk back over continuation bytes, at most three, to the lead byte.
  size_t i = index - 1;
  for (int k = 0; k < 3 && i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k) --i;
  return i;
}

// Includes the ideographic space 0x3000 and closing marks such as 0x3002, so a caller that breaks
// lines has to exclude those marks itself.
bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x2FDF)     // radicals
         || (c >= 0x3000 && c <= 0x30FF)  // CJK punctuation, hiragana, katakana
         || (c >= 0x3100 && c <= 0x31FF)  // bopomofo, kana extensions
         || (c >= 0x3400 && c <= 0x4DBF)  // extension A
         || (c >= 0x4E00 && c <= 0x9FFF)  // unified ideographs
         || (c >= 0xAC00 && c <= 0xD7AF)  // hangul syllables
         || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
         || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
         || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace engine::utf8
