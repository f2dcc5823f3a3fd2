#pragma once
// Gettext PO files through libgettextpo, the library PO editors' files are made for: a
// template written for the translators, a translated catalogue read back. Only what the
// translation commands need: singular entries with a context.

#include <cstddef>
#include <string>
#include <vector>

namespace corvid::tool {

struct PoEntry {
  std::string context;            // msgctxt
  std::string id;                 // msgid
  std::string translation;        // msgstr; empty in a template or when not yet translated
  bool fuzzy = false;
  std::string extractedComments;  // "#." lines, "\n" between them
  std::string referenceFile;      // "#:" reference; empty for none
  size_t referenceLine = 0;
};

// Writes a template (msgstr empty, a UTF-8 header) atomically. False with `error`.
bool writePoTemplate(const std::string& path, const std::vector<PoEntry>& entries,
                     std::string& error);

// Reads the entries of a PO file (obsolete entries and the header left out). False with
// `error` ("PATH:LINE: what") when the file cannot be read or parsed.
bool readPoFile(const std::string& path, std::vector<PoEntry>& out, std::string& error);

}  // namespace corvid::tool
