/*
 * Parses INI-style settings text into a list of lines that keeps each input line's text, so
 * serialize writes back what was read, apart from line endings and edited lines. Values are found
 * through index_, which is keyed by section number and folded name and points at a position in
 * lines_. Sections are numbered by folded name in sectionNumbers_, and sectionNames_ keeps their
 * first spelling. Lookups compare a raw name against the folded keys through compareFolded, so
 * callers never fold. set either rewrites a value's line in place or inserts a new line and shifts
 * the index to match.
 */
#include "persist/settings_document.h"

#include <algorithm>

#include "data/sjis.h"
#include "persist/settings_text.h"

namespace corvid {

namespace {

std::string_view trimBlanks(std::string_view s) {
  // Only spaces and tabs count as blanks; an all-blank line trims to empty.
  size_t begin = s.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(" \t");
  return s.substr(begin, end - begin + 1);
}

std::vector<std::string_view> splitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  lines.reserve(size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  size_t start = 0;
  // Stopping once start reaches the end means a trailing newline adds no empty last line, and
  // empty input gives no lines; "a\r\nb\n" gives "a" and "b".
  while (start < bytes.size()) {
    size_t nl = bytes.find('\n', start);
    size_t end = nl == std::string_view::npos ? bytes.size() : nl;
    std::string_view line = bytes.substr(start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF files
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string fold(std::string_view sjis) { return upperSjisName(sjis); }

// How `folded` sorts against `raw` folded by the name rule (below zero: before), without
// making the folded copy.
int compareFolded(std::string_view folded, std::string_view raw) {
  bool secondByte = false;
  // Each raw byte is folded in turn, with secondByte carried from byte to byte, and compared
  // unsigned with the folded byte at the same position; if one text is a prefix of the other, the
  // shorter sorts first.
  for (size_t i = 0; i < folded.size() && i < raw.size(); ++i) {
    const unsigned char r = upperSjisByte(static_cast<unsigned char>(raw[i]), secondByte);
    const auto f = static_cast<unsigned char>(folded[i]);
    if (f != r) return f < r ? -1 : 1;
  }
  return folded.size() < raw.size() ? -1 : folded.size() > raw.size() ? 1 : 0;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

SettingsDocument SettingsDocument::parse(std::string_view bytes,
                                         std::vector<SettingsIssue>* issues) {
  SettingsDocument doc;
  // A leading UTF-8 byte order mark is removed before splitting and remembered, so serialize can
  // write it back.
  if (bytes.substr(0, kBom.size()) == kBom) {
    bytes.remove_prefix(kBom.size());
    doc.byteOrderMark_ = true;
  }
  size_t section = 0;
  // Why values cannot be used here: before any header, or below an unreadable one.
  const char* noSection = "lies outside any section";
  int number = 0;
  const std::vector<std::string_view> rawLines = splitLines(bytes);
  doc.lines_.reserve(rawLines.size());
  // Each raw line pushes exactly one Line, so position i in lines_ is file line i + 1; issues,
  // find and the duplicate message all use this numbering.
  for (std::string_view raw : rawLines) {
    ++number;
    Line line;
    line.text = std::string(raw);
    auto ignore = [&](std::string_view message) {
      if (issues) issues->push_back({number, line.text, std::string(message)});
    };
    std::string_view text = trimBlanks(raw);
    if (text.empty() || text[0] == ';' || text[0] == '#') {
      doc.lines_.push_back(std::move(line));
      continue;
    }
    if (text[0] == '[') {
      std::string header;
      if (text.size() < 2 || text.back() != ']') {
        ignore("is a section header without its closing ']'; the values below it are ignored");
        // Turning sections off means the values below a malformed header are reported instead of
        // landing in the previous section.
        noSection = "lies below a section header that could not be read";
      } else if (!decodeSettingText(trimBlanks(text.substr(1, text.size() - 2)), header)) {
        ignore("names a section in text that cannot be read; the values below it are ignored");
        noSection = "lies below a section header that could not be read";
      } else {
        // A header whose folded name was seen before reuses that section's number, so values under
        // both headers share one namespace and can clash as duplicates.
        section = doc.addSection(fold(header), header);
        noSection = nullptr;
        line.kind = Kind::Section;
        line.section = section;
      }
      doc.lines_.push_back(std::move(line));
      continue;
    }
    size_t eq = text.find('=');
    std::string name, value;
    // The checks run in order and a line gets only the first reason that applies; for example, a
    // line without '=' above every header is reported as not name=value.
    if (eq == std::string_view::npos) {
      ignore("is not a name=value line");
    } else if (noSection) {
      ignore(noSection);
    } else if (trimBlanks(text.substr(0, eq)).empty()) {
      ignore("has no name before '='");
    } else if (!decodeSettingText(trimBlanks(text.substr(0, eq)), name)) {
      ignore("has a name that cannot be read");
    } else if (!decodeSettingText(trimBlanks(text.substr(eq + 1)), value)) {
      ignore("has a value that is not readable text (invalid UTF-8 or a character Shift_JIS "
             "lacks)");
    } else if (auto [it, fresh] = doc.index_.emplace(Key{section, fold(name)}, doc.lines_.size());
               !fresh) {
      // emplace stored lines_.size(), the position this line is about to take. On a repeat,
      // it->second is the first line's position, which stays indexed while this line is kept as
      // plain text.
      if (issues) ignore("repeats the name of line " + std::to_string(it->second + 1));
    } else {
      line.kind = Kind::Value;
      line.section = section;
      line.name = std::move(name);
      line.value = std::move(value);
    }
    doc.lines_.push_back(std::move(line));
  }
  return doc;
}

// A stored Key of section and folded name is compared with a Lookup that holds a raw name, first
// by section and then through compareFolded, so index_.find works on the caller's spelling.
bool SettingsDocument::KeyOrder::operator()(const Key& a, const Lookup& b) const {
  if (a.first != b.section) return a.first < b.section;
  return compareFolded(a.second, b.name) < 0;
}

bool SettingsDocument::KeyOrder::operator()(const Lookup& a, const Key& b) const {
  if (a.section != b.first) return a.section < b.first;
  return compareFolded(b.second, a.name) > 0;
}

// Does the same for sectionNumbers_, which holds folded names and is searched with raw ones.
bool SettingsDocument::FoldedOrder::operator()(const std::string& a, std::string_view b) const {
  return compareFolded(a, b) < 0;
}

bool SettingsDocument::FoldedOrder::operator()(std::string_view a, const std::string& b) const {
  return compareFolded(b, a) > 0;
}

std::optional<size_t> SettingsDocument::sectionNumber(std::string_view section) const {
  auto it = sectionNumbers_.find(section);
  if (it == sectionNumbers_.end()) return std::nullopt;
  return it->second;
}

size_t SettingsDocument::addSection(std::string folded, std::string_view name) {
  // A folded name is inserted only the first time, numbered by sectionNames_.size(), so numbers
  // run 0, 1, 2 in order of first appearance; two headers that fold alike both get the same
  // number.
  auto [it, fresh] = sectionNumbers_.try_emplace(std::move(folded), sectionNames_.size());
  if (fresh) sectionNames_.emplace_back(name);
  return it->second;
}

std::optional<SettingsValue> SettingsDocument::find(std::string_view section,
                                                    std::string_view name) const {
  std::optional<size_t> number = sectionNumber(section);
  if (!number) return std::nullopt;
  auto it = index_.find(Lookup{*number, name});
  if (it == index_.end()) return std::nullopt;
  return SettingsValue{lines_[it->second].value, int(it->second) + 1};
}

void SettingsDocument::set(std::string_view section, std::string_view name,
                           std::string_view value) {
  std::optional<size_t> number = sectionNumber(section);
  if (number) {
    auto it = index_.find(Lookup{*number, name});
    if (it != index_.end()) {
      Line& line = lines_[it->second];
      // The text is rebuilt from the stored spelling of the name, so the old line's spacing is
      // lost.
      line.value = std::string(value);
      line.text = encodeSettingText(line.name, SettingTextRole::Name) + "=" +
                  encodeSettingText(value, SettingTextRole::Value);
      return;
    }
  }
  Line line;
  line.kind = Kind::Value;
  line.name = std::string(name);
  line.value = std::string(value);
  line.text = encodeSettingText(name, SettingTextRole::Name) + "=" +
              encodeSettingText(value, SettingTextRole::Value);

  // After the last header or value of the section; a new section goes at the end.
  size_t at = lines_.size();
  if (number) {
    // Only Section and Value lines count, so the new value goes right after the section's last
    // entry and before any blank or comment lines that follow it.
    for (size_t i = 0; i < lines_.size(); ++i)
      if (lines_[i].kind != Kind::Other && lines_[i].section == *number) at = i + 1;
  } else {
    // A blank line is added before the new section only when the last line has text.
    if (!lines_.empty() && !trimBlanks(lines_.back().text).empty()) lines_.push_back(Line{});
    Line header;
    header.kind = Kind::Section;
    header.section = addSection(fold(section), section);
    header.text = "[" + encodeSettingText(section, SettingTextRole::Section) + "]";
    number = header.section;
    lines_.push_back(std::move(header));
    at = lines_.size();
  }
  line.section = *number;
  // The index follows the insertion in place: rebuilding it for every new value would make
  // writing many values at once (a title's global variables) quadratic.
  for (auto& entry : index_)
    if (entry.second >= at) ++entry.second;
  // The shift above runs before this emplace, so the new entry keeps position at; with at = 5,
  // entries at 5 and 6 have become 6 and 7.
  index_.emplace(Key{*number, fold(name)}, at);
  lines_.insert(lines_.begin() + std::ptrdiff_t(at), std::move(line));
}

std::string SettingsDocument::serialize() const {
  // Each line is followed by '\n', so a file without a final newline gains one, and CRLF lines
  // come back as LF because parse stripped their '\r'.
  std::string out(byteOrderMark_ ? kBom : std::string_view());
  for (const Line& line : lines_) {
    out += line.text;
    out += '\n';
  }
  return out;
}

std::vector<SettingsEntry> SettingsDocument::entries() const {
  std::vector<SettingsEntry> out;
  // Each Value line has exactly one index entry, so index_.size() is the result's size.
  out.reserve(index_.size());
  for (const Line& line : lines_) {
    if (line.kind != Kind::Value) continue;
    out.push_back({sectionNames_[line.section], line.name, line.value});
  }
  return out;
}

}  // namespace corvid
