#pragma once
// The definition scripts of the extras' screens ("view", "sys_flashbak") read line by line from
// the auxiliary image: every line upper-cased before use (so keys and names ignore case),
// blocks of lines after a label ending at a line that is exactly "}", and key lines split into
// text fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_image.h"

namespace corvid {

class DefinitionLines {
 public:
  explicit DefinitionLines(const ScriptImage& image) : image_(image) {}

  // The next line, upper-cased; false at the end of the image.
  bool next(std::string& line);
  // Reads on up to and past the line that is exactly `line` (upper case); false when the
  // script ends first.
  bool skipPast(std::string_view line);
  // The next line of the block: empty lines and "{" are passed over; false at "}" (which is
  // taken) or at the end of the image.
  bool nextInBlock(std::string& line);
  bool atEnd() const { return position_ >= image_.size(); }

 private:
  const ScriptImage& image_;
  int32_t position_ = 0;
};

// KEY:VALUE split at the first ":"; a line without ":" is all key and no value.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};
KeyLine splitKeyLine(std::string_view line);

// The text-field rule: field 0 is the text before the first "," or ":", field k the text
// between the k-th and the next separator; a separator at the end leaves an empty last field.
std::vector<std::string_view> textFields(std::string_view value);
// Field k, or an empty text when there are fewer fields.
inline std::string_view fieldAt(const std::vector<std::string_view>& fields, size_t k) {
  return k < fields.size() ? fields[k] : std::string_view{};
}
// The number of field k (leading blanks and a sign allowed; 0 when absent), or `absent` when
// the field is missing or empty.
int32_t numberField(const std::vector<std::string_view>& fields, size_t k, int32_t absent = 0);

}  // namespace corvid
