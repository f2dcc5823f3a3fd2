#include "persist/settings_text.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "data/sjis.h"

namespace corvid {

namespace {

bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

void appendEscaped(std::string& out, unsigned char c) {
  static const char kHex[] = "0123456789ABCDEF";
  const char escaped[3] = {'%', kHex[c >> 4], kHex[c & 15]};
  out.append(escaped, sizeof escaped);
}

// Whether a single-byte character at index `i` must be escaped. [begin, end) is the text
// without its leading and trailing blanks.
bool mustEscapeAscii(unsigned char c, size_t i, size_t begin, size_t end, SettingTextRole role) {
  if (c == '%' || c < 0x20 || c == 0x7F) return true;
  if (isBlank(c) && (i < begin || i >= end)) return true;
  if (role != SettingTextRole::Name) return false;
  if (c == '=') return true;
  return i == 0 && (c == '[' || c == ';' || c == '#');
}

// The UTF-8 form of every Shift_JIS character that converts there and back to the same bytes,
// made a lead byte at a time on first use: texts are encoded a character at a time, and two
// conversions for every character were most of the time spent writing the settings file.
class RoundTrips {
 public:
  // Empty when the character has no such form.
  std::string_view utf8(std::string_view sjisChar) {
    const unsigned lead = sjisChar.size() == 2 ? static_cast<unsigned char>(sjisChar[0]) : 0;
    std::call_once(made_[lead], [&] { make(lead); });
    const Utf8Char& c = (*rows_[lead])[static_cast<unsigned char>(sjisChar.back())];
    return {c.bytes, c.size};
  }

 private:
  struct Utf8Char {
    uint8_t size = 0;
    char bytes[4] = {};
  };
  using Row = std::array<Utf8Char, 256>;

  // Row 0 holds the single-byte characters.
  void make(unsigned lead) {
    rows_[lead] = std::make_unique<Row>();
    for (unsigned second = 0; second < 256; ++second) {
      std::string sjis;
      if (lead) sjis.push_back(char(lead));
      sjis.push_back(char(second));
      const std::string utf8 = sjisToUtf8(sjis);
      std::string back;
      if (utf8.size() > 4 || !utf8ToSjisStrict(utf8, back) || back != sjis) continue;
      Utf8Char& c = (*rows_[lead])[second];
      c.size = uint8_t(utf8.size());
      std::copy(utf8.begin(), utf8.end(), c.bytes);
    }
  }

  std::array<std::once_flag, 256> made_;
  std::array<std::unique_ptr<Row>, 256> rows_;
};

std::string_view roundTrippingUtf8(std::string_view sjisChar) {
  static RoundTrips table;
  return table.utf8(sjisChar);
}

// Whether the UTF-8 text is single-byte characters that Shift_JIS writes as the same bytes,
// so that it needs no conversion (most names and values are).
bool convertsAsItself(std::string_view utf8) {
  static const std::array<bool, 128> same = [] {
    std::array<bool, 128> t{};
    for (size_t c = 0; c < t.size(); ++c) {
      const std::string one(1, char(c));
      std::string back;
      t[c] = utf8ToSjisStrict(one, back) && back == one;
    }
    return t;
  }();
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= same.size() || !same[u]) return false;
  }
  return true;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string encodeSettingText(std::string_view sjis, SettingTextRole role) {
  size_t begin = 0;
  while (begin < sjis.size() && isBlank(static_cast<unsigned char>(sjis[begin]))) ++begin;
  size_t end = sjis.size();
  while (end > begin && isBlank(static_cast<unsigned char>(sjis[end - 1]))) --end;

  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  for (size_t i = 0; i < sjis.size();) {
    auto c = static_cast<unsigned char>(sjis[i]);
    if (c < 0x80 && mustEscapeAscii(c, i, begin, end, role)) {
      appendEscaped(out, c);
      ++i;
      continue;
    }
    if (c < 0x80) {  // the run of characters written as they are, in one append
      size_t run = i + 1;
      while (run < sjis.size() && static_cast<unsigned char>(sjis[run]) < 0x80 &&
             !mustEscapeAscii(static_cast<unsigned char>(sjis[run]), run, begin, end, role))
        ++run;
      out.append(sjis, i, run - i);
      i = run;
      continue;
    }
    size_t width = isSjisLeadByte(c) && i + 1 < sjis.size() ? 2 : 1;
    if (std::string_view utf8 = roundTrippingUtf8(sjis.substr(i, width)); !utf8.empty()) {
      out += utf8;
      i += width;
      continue;
    }
    // Only this byte is escaped; the next one is looked at afresh, so every byte survives.
    appendEscaped(out, c);
    ++i;
  }
  return out;
}

bool decodeSettingText(std::string_view text, std::string& sjis) {
  sjis.clear();
  sjis.reserve(text.size());
  size_t literalFrom = 0;  // the UTF-8 since the last escape, converted as one run
  auto flush = [&](size_t end) {
    const std::string_view literal = text.substr(literalFrom, end - literalFrom);
    if (literal.empty()) return true;
    if (convertsAsItself(literal)) {
      sjis += literal;
      return true;
    }
    std::string converted;
    if (!utf8ToSjisStrict(literal, converted)) return false;
    sjis += converted;
    return true;
  };
  for (size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
    const int hi = i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? hexValue(text[i + 2]) : -1;
    if (lo < 0) continue;  // a '%' that escapes nothing is text
    if (!flush(i)) return false;
    sjis.push_back(char(hi * 16 + lo));
    i += 2;
    literalFrom = i + 1;
  }
  return flush(text.size());
}

std::string formatSettingInt(int32_t value) { return std::to_string(value); }

std::optional<int32_t> parseSettingInt(std::string_view text) {
  bool negative = !text.empty() && text[0] == '-';
  std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > int64_t(INT32_MAX) + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > INT32_MAX) return std::nullopt;
  return int32_t(value);
}

}  // namespace corvid
