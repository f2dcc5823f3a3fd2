// cvdtool text export SRC_DIR OUT.pot / text import SRC_DIR LANG.po OUT_SRC_DIR: the
// translatable texts of a source tree's scripts as a gettext template, and a translated source
// tree from a translated catalogue (script_translation.h says what is translated and what a
// translation must keep). An entry whose translation breaks a rule is reported as
// "FILE:LINE: CONTEXT: what differs" and keeps its source text.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/file_io.h"
#include "data/sjis.h"
#include "script/command_table.h"
#include "script/script_lint.h"
#include "po_catalog.h"
#include "progress.h"
#include "script_translation.h"
#include "source_tree.h"
#include "tool_command.h"

namespace corvid::tool {

namespace fs = std::filesystem;

namespace {

// A script of the tree: its file, the name its entries take in their contexts, its lines.
struct SourceScript {
  // The path as found on disk; its stem is what the definition and roll filters test.
  fs::path file;
  // Used as the location written into each template entry, as the prefix of reported problems, and
  // as the same relative path inside the output tree.
  std::string reference;  // "qd_data/main.txt", relative to the tree
  // Only a folder named "qd_data" in any case is left out, so scripts of the same stem in other
  // data folders get contexts of their own.
  std::string contextName;  // "main"; "qd_data2/main" outside the first data folder
  std::vector<std::string> lines;
  // splitLines loses whether the text ended with a line end, so it is kept here for writeScript to
  // restore.
  bool endsWithLineBreak = true;
};

std::string fileText(const fs::path& file) {
  const auto bytes = readWholeFile(file.string());
  std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : "";
  // An unreadable file reads as empty text, which gives a script with no lines and so no texts.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

std::vector<SourceScript> allScripts(const fs::path& tree) {
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(tree))
    if (e.is_directory() && isArchiveFolderName(e.path().filename().string()) &&
        sourceFolderKind(e.path().filename().string()) == SourceFolderKind::Data)
      folders.push_back(e.path());
  // Sorting folders and then files makes the template's entry order independent of directory
  // iteration order.
  std::sort(folders.begin(), folders.end());
  std::vector<SourceScript> scripts;
  for (const fs::path& folder : folders) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && lowerAscii(e.path().extension().string()) == ".txt")
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    const std::string folderName = folder.filename().string();
    const bool first = lowerAscii(folderName) == "qd_data";
    for (const fs::path& file : files) {
      SourceScript s;
      s.file = file;
      s.reference = folderName + "/" + file.filename().string();
      s.contextName = (first ? "" : folderName + "/") + file.stem().string();
      const std::string text = fileText(file);
      s.lines = splitLines(text);
      // An empty text counts as ending with a line break; nothing is written for it anyway.
      s.endsWithLineBreak = text.empty() || text.back() == '\n';
      scripts.push_back(std::move(s));
    }
  }
  return scripts;
}

// Names are compared under the upper-case Shift_JIS name rule, so "Staff" and "STAFF" name the
// same script.
std::string upperName(const std::string& utf8) { return upperSjisName(utf8ToSjis(utf8)); }

// The scripts that `roll` and `sroll` lines name: staff rolls read as definitions, not played.
std::set<std::string> rollScripts(const std::vector<SourceScript>& scripts) {
  std::set<std::string> names;
  for (const SourceScript& s : scripts)
    for (const std::string& line : s.lines) {
      // Only command lines starting with '*' or '@' are examined; that first character is dropped
      // before the command is matched.
      if (line.empty() || (line[0] != '*' && line[0] != '@')) continue;
      const std::string_view command = std::string_view(line).substr(1);
      const auto id = matchCommand(command);
      if (id != CommandId::Roll && id != CommandId::SRoll) continue;
      std::string_view name = commandArguments(*id, command);
      // The script name ends at the first space or comma of the arguments.
      name = name.substr(0, name.find_first_of(" ,"));
      names.insert(upperName(std::string(name)));
    }
  return names;
}

// The scripts the interpreter plays, without the definition sections the screens read.
std::vector<SourceScript> sourceScripts(const fs::path& tree) {
  std::vector<SourceScript> all = allScripts(tree);
  const std::set<std::string> rolls = rollScripts(all);
  // Definition sections and roll scripts are left out of both the template and the import, but
  // runImport still copies them unchanged into the output tree.
  std::erase_if(all, [&](const SourceScript& s) {
    const std::string name = upperName(s.file.stem().string());
    return isDefinitionSection(name) || rolls.count(name);
  });
  return all;
}

std::string comments(const TranslatableText& t) {
  std::string out;
  if (!t.speaker.empty()) out += "speaker: " + t.speaker;
  // Gives "speaker: A", "voice: V" or both on two lines, which become the entry's comments.
  if (!t.voice.empty()) out += (out.empty() ? "" : "\n") + ("voice: " + t.voice);
  return out;
}

int runExport(const std::string& src, const std::string& pot) {
  if (!fs::is_directory(src)) return toolError(src + ": not a folder");
  const std::vector<SourceScript> scripts = sourceScripts(src);
  if (scripts.empty()) return toolError(src + ": no scripts (qd_data/*.txt)");
  std::vector<PoEntry> entries;
  Progress progress("text export", scripts.size());
  for (const SourceScript& s : scripts) {
    for (const TranslatableText& t : translatableTexts(s.lines))
      entries.push_back({textContext(s.contextName, t.line), t.text, "", false, comments(t),
                         s.reference, size_t(t.line)});
    progress.step();
  }
  std::string error;
  if (!writePoTemplate(pot, entries, error)) return toolError(error);
  return kExitOk;
}

// Puts the catalogue's translations into one script; false when an entry was reported.
bool translateScript(SourceScript& s, const std::map<std::string, const PoEntry*>& catalogue,
                     bool& changed) {
  bool clean = true;
  for (const TranslatableText& t : translatableTexts(s.lines)) {
    const std::string context = textContext(s.contextName, t.line);
    const auto it = catalogue.find(context);
    // Missing, fuzzy or empty translations leave the line as it is and are not reported.
    if (it == catalogue.end() || it->second->fuzzy || it->second->translation.empty()) continue;
    const PoEntry& e = *it->second;
    // Contexts name only a line, so an edited script could put another text on the same line; the
    // id comparison keeps an old translation from landing there.
    std::string problem = e.id != t.text ? "the source text is no longer the one translated"
                                         : checkTranslation(t, e.translation);
    if (!problem.empty()) {
      std::fprintf(stderr, "%s:%d: %s: %s\n", s.reference.c_str(), t.line, context.c_str(),
                   problem.c_str());
      clean = false;
      continue;
    }
    // The prefix keeps the line's ">", "{(...)" or "*title " part, and the 1-based line is
    // replaced in place, so the line count and thus every later context stay the same.
    s.lines[size_t(t.line) - 1] = t.prefix + e.translation;
    changed = true;
  }
  // False when any entry was reported; the entries that passed are still replaced.
  return clean;
}

bool writeScript(const SourceScript& s, const fs::path& file, std::string& error) {
  std::string text;
  for (size_t i = 0; i < s.lines.size(); ++i)
    text += s.lines[i] + (i + 1 < s.lines.size() || s.endsWithLineBreak ? "\n" : "");
  return writeFileAtomic(file.string(), std::vector<uint8_t>(text.begin(), text.end()), &error);
}

int runImport(const std::string& src, const std::string& po, const std::string& out) {
  if (!fs::is_directory(src)) return toolError(src + ": not a folder");
  std::vector<PoEntry> entries;
  std::string error;
  if (!readPoFile(po, entries, error)) return toolError(error);
  std::map<std::string, const PoEntry*> catalogue;
  // emplace keeps the first entry when a context occurs twice.
  for (const PoEntry& e : entries) catalogue.emplace(e.context, &e);
  std::error_code ec;
  // Copying a tree onto itself and rewriting its scripts would change the tree being read.
  if (fs::equivalent(src, out, ec)) return toolError(out + ": is the source tree itself");
  fs::create_directories(out, ec);
  // The whole tree is copied first, so untranslated scripts, excluded sections and other folders
  // come out unchanged; only scripts that changed are rewritten below over their copies.
  fs::copy(src, out, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) return toolError(out + ": cannot copy the source tree: " + ec.message());
  // Scripts are read from src, so the copy into out does not affect what is translated.
  std::vector<SourceScript> scripts = sourceScripts(src);
  Progress progress("text import", scripts.size());
  bool clean = true;
  for (SourceScript& s : scripts) {
    bool changed = false;
    // translateScript is called before the && so that every script is still translated and
    // reported after an earlier failure.
    clean = translateScript(s, catalogue, changed) && clean;
    if (changed && !writeScript(s, fs::path(out) / s.reference, error)) return toolError(error);
    progress.step();
  }
  // A reported entry gives the failure exit, although the output tree is still fully written.
  return clean ? kExitOk : kExitFailure;
}

int runText(const std::vector<std::string>& args) {
  // Each subcommand needs exactly its own number of arguments; anything else prints the usage.
  if (args.size() == 3 && args[0] == "export") return runExport(args[1], args[2]);
  if (args.size() == 4 && args[0] == "import") return runImport(args[1], args[2], args[3]);
  return toolUsage("text");
}

const ToolCommandRegistrar kText(
    {"text",
     "text export SRC_DIR OUT.pot            the scripts' translatable texts as a template\n"
     "text import SRC_DIR LANG.po OUT_SRC_DIR  a translated source tree; entries whose\n"
     "                                        translation breaks a rule keep their source",
     runText});

}  // namespace

}  // namespace corvid::tool
