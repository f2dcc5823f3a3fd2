// cvdtool lint TITLE_DIR|SRC_DIR: checks every script of the title's data archives without
// playing it (message pages that overflow the text window and choice texts wider than their
// bar among them), and the pictures that its scripts, "_bgset" and "_sprset" name. One line per
// finding on stdout, "SCRIPT:LINE: message" (the script or section as the archive's directory
// names it, lines counted from 1); exit 1 when anything was found, 0 when clean. Other
// definition sections ("_config", "VIEW_1", "map", ...) are not scripts and are left alone.
// Pictures are looked for beside the title only: a secondary directory is the player's setting.
// A source tree is checked as the title it builds, after its text: characters of its scripts
// that Shift_JIS cannot hold are reported as "FOLDER/FILE.txt:LINE: ...".

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/archive.h"
#include "data/game_config.h"
#include "data/sjis.h"
#include "gfx/picture_loader.h"
#include "gfx/picture_references.h"
#include "sound/sound_references.h"
#include "script/script_image.h"
#include "script/script_lint.h"
#include "build_title.h"
#include "data/file_io.h"
#include "source_tree.h"
#include "tool_command.h"

namespace corvid::tool {

namespace fs = std::filesystem;

namespace {

// The scripts in lookup order: "qd_data.cvd" first, then the names only "qd_data2.cvd" has;
// each name once (a name in both is read from "qd_data2.cvd", as the engine reads it).
std::vector<std::string> scriptNames(const Archives& archives) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const Archive& archive : archives.set(ArchiveSetKind::Data).slots)
    for (const ArchiveEntry& entry : archive.entries)
      if (!isDefinitionSection(entry.name) && seen.insert(entry.name).second)
        names.push_back(entry.name);
  return names;
}

// The picture commands and tags, by the way each uses its names.
class PictureCheck final : public ReferenceCheck {
 public:
  PictureCheck(const PictureReferences& pictures, const Archives& archives)
      : pictures_(pictures), archives_(archives) {}

  std::vector<std::string> check(CommandId id, std::string_view arguments) const override {
    switch (id) {
      case CommandId::Gra: case CommandId::Grb: return pictures_.check(PictureUse::Gra, arguments);
      case CommandId::Bg: return pictures_.check(PictureUse::Background, arguments);
      case CommandId::Spr: case CommandId::Char: return pictures_.check(PictureUse::Sprites, arguments);
      case CommandId::Ovr: return pictures_.check(PictureUse::Overlay, arguments);
      case CommandId::PartsLoad: return pictures_.check(PictureUse::Parts, arguments);
      case CommandId::Direct: return pictures_.check(PictureUse::Direct, arguments);
      default: return checkSoundReference(archives_, id, arguments);
    }
  }

 private:
  const PictureReferences& pictures_;
  const Archives& archives_;
};

// The title's configuration; one that stops early still gives what was read before the bad
// line, as at start-up.
GameConfig titleConfig(const Archives& archives) {
  GameConfig config;
  EntryRead section = archives.readDataEntry("_config", kDefinitionSectionMaxBytes);
  if (section.ok()) parseGameConfig(section.bytes, config, nullptr);
  return config;
}

int32_t pictureWidth(const Archives& archives, const char* name) {
  PictureLoader loader(archives);
  Surface picture;
  return loader.loadPicture(name, picture).ok() ? picture.width : 0;
}

// Prints the findings of one definition section; true when there were any.
bool lintSection(const Archives& archives, const char* name, bool sprites,
                 const PictureReferences& pictures) {
  EntryRead section = archives.readDataEntry(name, kDefinitionSectionMaxBytes);
  if (section.status == EntryReadStatus::NotFound) return false;
  const std::string shown = upperSjisName(name);
  if (!section.ok()) {
    std::printf("%s:1: cannot be read: %s\n", shown.c_str(), section.error.c_str());
    return true;
  }
  const std::vector<SectionProblem> problems =
      sprites ? pictures.checkSpriteSetSection(section.bytes)
              : pictures.checkBackgroundSetSection(section.bytes);
  for (const SectionProblem& p : problems)
    std::printf("%s:%d: %s\n", shown.c_str(), p.line, p.message.c_str());
  return !problems.empty();
}

// Prints the findings of a title folder; true when there were any.
bool lintTitle(const std::string& dir) {
  Archives archives;
  std::vector<std::string> problems = archives.openDataArchives(dir);
  const std::vector<std::string> media = archives.openMediaArchives(dir, {}, "", false);
  problems.insert(problems.end(), media.begin(), media.end());
  for (const std::string& p : problems) toolError(p);
  const GameConfig config = titleConfig(archives);
  const PictureReferences pictures(archives, readBackgroundSets(archives).lines,
                                   readSpriteSets(archives), config.tachiType);
  // A title without the wide bars draws its choices on the normal ones, as play does.
  const int32_t bar = pictureWidth(archives, "sys_sw"), wideBar = pictureWidth(archives, "sys_sww");
  const TextFit fit{&config, bar, wideBar > 0 ? wideBar : bar};
  const PictureCheck pictureCheck(pictures, archives);
  const ArchiveScriptSource source(archives);
  bool found = !problems.empty();
  for (const std::string& name : scriptNames(archives)) {
    const std::string shown = sjisToUtf8(name);
    EntryRead entry = source.readScript(name, kNoSizeLimit);
    if (!entry.ok()) {
      std::printf("%s:1: cannot be read: %s\n", shown.c_str(), entry.error.c_str());
      found = true;
      continue;
    }
    for (const LintFinding& f : lintScript(entry.bytes, source, &pictureCheck, &fit)) {
      std::printf("%s:%d: %s\n", shown.c_str(), f.line, f.message.c_str());
      found = true;
    }
  }
  found |= lintSection(archives, "_bgset", false, pictures);
  found |= lintSection(archives, "_sprset", true, pictures);
  return found;
}

// The data folders of a source tree ("qd_data", "qd_data2" in any case).
std::vector<fs::path> dataFolders(const fs::path& tree) {
  std::vector<fs::path> folders;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tree, ec))
    if (e.is_directory() && isArchiveFolderName(e.path().filename().string()) &&
        sourceFolderKind(e.path().filename().string()) == SourceFolderKind::Data)
      folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  return folders;
}

// Characters of the scripts' text that Shift_JIS cannot hold, "FOLDER/FILE.txt:LINE: ...";
// true when there were any.
bool lintSourceText(const fs::path& tree) {
  bool found = false;
  for (const fs::path& folder : dataFolders(tree)) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.is_regular_file() && lowerAscii(e.path().extension().string()) == ".txt")
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const auto bytes = readWholeFile(file.string());
      const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : "";
      size_t start = 0;
      for (int line = 1; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string bad = firstUnencodable(std::string_view(text).substr(start, end - start));
        if (!bad.empty()) {
          std::printf("%s/%s:%d: a character Shift_JIS cannot hold: \"%s\"\n",
                      folder.filename().c_str(), file.filename().c_str(), line, bad.c_str());
          found = true;
        }
        start = end + 1;
      }
    }
  }
  return found;
}

// A source tree is checked as the title it builds: its text first, then the title built into a
// scratch folder (characters Shift_JIS cannot hold as "?", pictures packed quickly).
int lintSourceTree(const fs::path& tree) {
  bool found = lintSourceText(tree);
  std::string pattern = (fs::temp_directory_path() / "cvdtool-lint-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return toolError("cannot make a scratch folder");
  std::string error;
  const bool built = buildTitle(tree, pattern, BuildOptions{true, true, false}, error);
  if (built) found |= lintTitle(pattern);
  std::error_code ec;
  fs::remove_all(pattern, ec);
  if (!built) return toolError(error);
  return found ? kExitFailure : kExitOk;
}

int runLint(const std::vector<std::string>& args) {
  if (args.size() != 1) return toolUsage("lint");
  const std::string& dir = args[0];
  if (mainDataArchiveExists(dir)) return lintTitle(dir) ? kExitFailure : kExitOk;
  if (!dataFolders(dir).empty()) return lintSourceTree(dir);
  return toolError(dir + ": no qd_data.cvd in the folder, and no qd_data folder of a source tree");
}

const ToolCommandRegistrar kLint({"lint", "lint TITLE_DIR|SRC_DIR", runLint});

}  // namespace

}  // namespace corvid::tool
