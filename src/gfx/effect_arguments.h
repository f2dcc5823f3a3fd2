#pragma once
// The argument texts of the effect commands taken apart: the text-field rule of "effect",
// "bg_anim" and "efxanim" (and of the effect script's lines), the colour digits, and the
// argument table of "manpu" and "sprmv".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvid {

// Field k of `text`: the text between the k-th and the (k+1)-th "," or ":" (field 0 before the
// first one). Blanks belong to the field; a field past the last separator is empty.
std::string_view textField(std::string_view text, int k);

// One colour channel from a digit: "0"-"9" give 0, 16, ... 144; "a"-"f" and "A"-"F" 160 ... 240;
// "g" and "G" 255; any other character 0.
int colourDigit(char c);

// The argument table of "manpu" and "sprmv": up to 32 fields of at most 31 bytes, each with its
// number (kNoNumber where the text is not a number).
inline constexpr int kArgumentFields = 32;
inline constexpr size_t kArgumentTextMax = 31;  // bytes
inline constexpr int32_t kNoNumber = -99999;

struct ArgumentField {
  std::string text;
  int32_t number = kNoNumber;
};

struct ArgumentTable {
  std::array<ArgumentField, kArgumentFields> fields;
  // The number of fields the text had (separators + 1; 0 for an empty text). It may exceed
  // kArgumentFields: the fields past the table are counted but not kept.
  int count = 0;
};

// Blanks between fields are skipped; "," and ":" move to the next field; any other byte starts
// the field's text, which runs to the next separator with its blanks, cut to 31 bytes (never in
// the middle of a double-byte character). A field's number is the decimal value of its text
// (leading blanks and a sign allowed) when that value is not 0 or the text begins with "0".
// So "A,,5" gives 3 fields: A (no number), an empty field (no number) and 5 (5).
void splitArguments(std::string_view text, ArgumentTable& table);

}  // namespace corvid
