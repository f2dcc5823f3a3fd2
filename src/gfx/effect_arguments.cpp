/*
 * Takes effect argument texts apart. textField counts separators to cut out one field as a view
 * into the text. colourDigit maps one character to a channel value. splitArguments fills a fixed
 * table with field texts and their numbers.
 */
#include "gfx/effect_arguments.h"

#include "data/sjis.h"
#include "gfx/picture_arguments.h"

namespace corvid {

namespace {

bool isSeparator(char c) { return c == ',' || c == ':'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string_view textField(std::string_view text, int k) {
  size_t start = 0;
  for (int i = 0; i < k; ++i) {
    // Field k starts after the k-th separator. In "a,b:c", k = 2 gives "c" and k = 3 gives an
    // empty field.
    const size_t at = text.find_first_of(",:", start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  const size_t end = text.find_first_of(",:", start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

int colourDigit(char c) {
  if (c >= '0' && c <= '9') return (c - '0') * 16;
  if (c >= 'a' && c <= 'f') return (c - 'a' + 10) * 16;
  if (c >= 'A' && c <= 'F') return (c - 'A' + 10) * 16;
  if (c == 'g' || c == 'G') return 255;
  return 0;
}

void splitArguments(std::string_view text, ArgumentTable& table) {
  for (ArgumentField& f : table.fields) {
    f.text.clear();
    f.number = kNoNumber;
  }
  table.count = 0;
  if (text.empty()) return;
  int b = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (isBlank(c)) {
      ++i;
      continue;
    }
    if (isSeparator(c)) {
      ++b;
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !isSeparator(text[end])) ++end;
    const std::string_view whole = text.substr(i, end - i);
    i = end;
    // Fields past the table are still scanned, so b, and with it count, keeps counting separators.
    if (b >= kArgumentFields) continue;
    ArgumentField& field = table.fields[size_t(b)];
    field.text.assign(whole.substr(0, sjisCutLength(whole, kArgumentTextMax)));
    const int32_t value = leadingNumber(field.text);
    // A value of 0 counts as a number only when the text starts with "0". So "0" gives 0, while
    // "-0" and "A" keep kNoNumber.
    if (value != 0 || field.text[0] == '0') field.number = value;
  }
  table.count = b + 1;
}

}  // namespace corvid
