#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The replacement character stands in for every malformed sequence, so text from any source
// (a typed name, a stored value, a language table) lays out without stopping.
inline constexpr uint32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at `index` and moves `index` past it (by at least one
// byte). Overlong forms, surrogates and truncated sequences give kReplacement.
uint32_t Next(std::string_view text, size_t& index);

// Appends the UTF-8 form of `codepoint` (kReplacement when it is not a scalar value).
void Append(std::string& out, uint32_t codepoint);

// Number of code points.
size_t Length(std::string_view text);

// Byte index of the start of the code point before `index` (0 when there is none).
size_t PreviousBoundary(std::string_view text, size_t index);

// Chinese, Japanese and Korean characters: a line may break before and after each of them,
// since those scripts do not separate words with spaces.
bool IsCjk(uint32_t codepoint);

}  // namespace engine::utf8
