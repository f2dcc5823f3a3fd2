/*
 * Reads the definition scripts line by line from a position in the auxiliary image. It also splits
 * key lines and text fields into views that point into the caller's string. Views from
 * splitKeyLine and textFields stay valid only while that string does.
 */
#include "screens/definition_lines.h"

#include "data/sjis.h"
#include "script/script_text.h"

namespace corvid {

bool DefinitionLines::next(std::string& line) {
  if (atEnd()) return false;
  const std::string_view raw = readAuxLine(image_, position_);
  line.assign(raw);
  bool second = false;
  // `second` is carried from byte to byte along the line, so each call to upperSjisByte sees the
  // state the previous byte left.
  for (char& c : line) c = char(upperSjisByte(static_cast<unsigned char>(c), second));
  return true;
}

bool DefinitionLines::skipPast(std::string_view wanted) {
  std::string line;
  // Compares whole upper-cased lines, so the label has to be passed in upper case.
  while (next(line))
    if (line == wanted) return true;
  return false;
}

bool DefinitionLines::nextInBlock(std::string& line) {
  while (next(line)) {
    if (line.empty() || line == "{") continue;
    return line != "}";
  }
  return false;
}

KeyLine splitKeyLine(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {line, {}};
  return {line.substr(0, colon), line.substr(colon + 1)};
}

// "," and ":" are below 0x40, so neither is ever the second byte of a double-byte character.
std::vector<std::string_view> textFields(std::string_view value) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // The loop runs one step past the end so the text after the last separator becomes a field:
  // "A,B:" gives "A", "B", "". An empty value gives one empty field.
  for (size_t i = 0; i <= value.size(); ++i) {
    if (i < value.size() && value[i] != ',' && value[i] != ':') continue;
    fields.push_back(value.substr(start, i - start));
    start = i + 1;
  }
  return fields;
}

int32_t numberField(const std::vector<std::string_view>& fields, size_t k, int32_t absent) {
  const std::string_view f = fieldAt(fields, k);
  // An empty field counts as missing, so "5,,7" read at field 1 gives `absent`, not 0.
  return f.empty() ? absent : readArgumentNumber(f);
}

}  // namespace corvid
