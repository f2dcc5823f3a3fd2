/*
 * Classifies archive folders by name, maps each folder kind to the file extensions it converts,
 * converts scripts between UTF-8 text and the stored Shift_JIS form with a NUL after each line,
 * derives mask entry names and reads order files. Folder names are lowered before every test, so
 * case never changes a folder's kind. scriptFromText and scriptToText are paired: the second
 * refuses any entry that the first would not rebuild byte for byte, so unbuild writes a script as
 * text only when build gives the same bytes back.
 */
#include "source_tree.h"

#include <algorithm>

#include "data/archive.h"
#include "data/sjis.h"

namespace corvid::tool {

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool isArchiveFolderName(std::string_view folderName) {
  const std::string lower = lowerAscii(std::string(folderName));
  // rfind with position 0 is a prefix test, so "QD_GRA1" passes, while "qd_data.cvd" fails because
  // of its dot.
  return lower.rfind("qd_", 0) == 0 && lower.find('.') == std::string::npos;
}

SourceFolderKind sourceFolderKind(std::string_view folderName) {
  const std::string lower = lowerAscii(std::string(folderName));
  // Data is decided first, by the layout of the name with ".cvd" appended ("qd_data" is tested as
  // "qd_data.cvd"), so whatever that layout calls data wins over the prefix tests below.
  if (layoutForArchiveName(lower + ".cvd") == ArchiveLayout::Data) return SourceFolderKind::Data;
  if (lower.rfind("qd_gra", 0) == 0) return SourceFolderKind::Pictures;
  // An exact match, unlike the prefix tests, so "qd_gjp2" falls through to Other.
  if (lower == "qd_gjp") return SourceFolderKind::JpegPictures;
  if (lower.rfind("qd_wav", 0) == 0 || lower.rfind("qd_se", 0) == 0 || lower == "qd_bgm")
    return SourceFolderKind::Sounds;
  return SourceFolderKind::Other;
}

const char* convertedExtension(SourceFolderKind kind) {
  switch (kind) {
    case SourceFolderKind::Data: return ".txt";
    case SourceFolderKind::Pictures: return ".png";
    case SourceFolderKind::JpegPictures: return ".jpg";
    case SourceFolderKind::Sounds: return ".wav";
    case SourceFolderKind::Other: break;
  }
  // Other gives "", so a name with convertedExtension appended stays unchanged.
  return "";
}

// Wider than convertedExtension, because reading also takes ".ppm" and ".jpeg"; writeEntry in
// unbuild uses this to refuse keeping raw bytes under a name the builder would convert.
bool convertsExtension(SourceFolderKind kind, std::string_view ext) {
  switch (kind) {
    case SourceFolderKind::Data: return ext == ".txt";
    case SourceFolderKind::Pictures: return ext == ".png" || ext == ".ppm";
    case SourceFolderKind::JpegPictures: return ext == ".jpg" || ext == ".jpeg";
    case SourceFolderKind::Sounds: return ext == ".wav";
    case SourceFolderKind::Other: break;
  }
  return false;
}

bool scriptFromText(std::string_view utf8, std::vector<uint8_t>& out, std::string& error,
                    bool replaceUnencodable) {
  // A byte-order mark is dropped only at the very start of the text.
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // a byte-order mark
  out.clear();
  size_t start = 0, lineNo = 1;
  std::string sjis;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    // A last line without '\n' still ends at the text's end and gets its NUL; a text ending in
    // "\n" adds no empty line, because the loop stops once start reaches the size: "a\nb" and
    // "a\nb\n" both give "a\0b\0", and an empty text gives no bytes.
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    // Only one '\r' before the '\n' is removed, so "\r\n" counts as a single line end.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!utf8ToSjisStrict(line, sjis)) {
      if (!replaceUnencodable) {
        error = "line " + std::to_string(lineNo) + " has a character that Shift_JIS cannot hold";
        return false;
      }
      // The lenient conversion replaces each character that cannot be held, as the header says, so
      // the line is kept but loses those characters.
      sjis = utf8ToSjis(line);
    }
    out.insert(out.end(), sjis.begin(), sjis.end());
    out.push_back(0);
    start = end + 1;
    ++lineNo;
  }
  return true;
}

bool scriptToText(const std::vector<uint8_t>& entry, std::string& utf8) {
  utf8.clear();
  // A non-empty entry must end with NUL; an empty entry yields empty text and true.
  if (!entry.empty() && entry.back() != 0) return false;
  std::string back;
  size_t start = 0;
  while (start < entry.size()) {
    // Because the last byte is NUL, the search always finds a terminator before the end.
    const size_t end = size_t(std::find(entry.begin() + long(start), entry.end(), 0) - entry.begin());
    const std::string_view line(reinterpret_cast<const char*>(entry.data()) + start, end - start);
    // A CR or LF inside a stored line would be taken as a line end by scriptFromText and split the
    // line.
    if (line.find_first_of("\r\n") != std::string_view::npos) return false;
    const std::string text = sjisToUtf8(line);
    // The text is kept only when a strict conversion back gives exactly the stored bytes.
    if (!utf8ToSjisStrict(text, back) || back != line) return false;
    utf8 += text;
    utf8 += '\n';
    start = end + 1;
  }
  // A first line starting with a byte-order mark would lose it on the way back.
  return utf8.substr(0, 3) != "\xEF\xBB\xBF";
}

std::string firstUnencodable(std::string_view line) {
  std::string sjis;
  for (size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // The sequence length comes from the lead byte; a byte that cannot lead a sequence is taken
    // alone.
    const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const std::string_view character = line.substr(i, length);
    if (!utf8ToSjisStrict(character, sjis)) return std::string(character);
    i += length;
  }
  return "";
}

std::string maskNameOf(std::string_view sjisName) {
  // Replacing one byte of a double-byte first character would leave its trail byte orphaned;
  // "Bfoo" gives "Mfoo".
  if (sjisName.empty() || isSjisLeadByte(static_cast<unsigned char>(sjisName[0]))) return "";
  return "M" + std::string(sjisName.substr(1));
}

std::vector<std::string> parseOrderFile(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are skipped so they never name an empty entry.
    if (!line.empty()) names.emplace_back(line);
    start = end + 1;
  }
  return names;
}

}  // namespace corvid::tool
