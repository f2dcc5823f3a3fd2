// cvdtool unbuild TITLE_DIR SRC_DIR [--alpha]: a title back to a source tree that `build`
// takes (source_tree.h), so that building it again gives the same entries in the same order:
// scripts and sections byte for byte, pictures pixel for pixel, sounds sample for sample with
// their variant and loop. Entries that would not come back the same through their converted
// form (a script line that does not convert back, a picture or sound that does not decode or
// re-encode the same) are written as they are. A name that cannot be a file name inside
// SRC_DIR, or whose file would be read back as another name, is refused and named on stderr.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/archive.h"
#include "data/file_io.h"
#include "data/picture_codec.h"
#include "data/sjis.h"
#include "image_files.h"
#include "platform/headless/png_writer.h"
#include "progress.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wav_file.h"
#include "source_tree.h"
#include "tool_command.h"

namespace corvid::tool {

namespace fs = std::filesystem;

namespace {

struct UnbuildOptions {
  bool alpha = false;  // a standing picture and its mask as one RGBA PNG
};

// One archive being written out into its folder.
class ArchiveUnbuilder {
 public:
  ArchiveUnbuilder(const Archive& archive, fs::path folder, const UnbuildOptions& options,
                   Progress& progress)
      : archive_(archive), folder_(std::move(folder)),
        kind_(sourceFolderKind(folder_.filename().string())), options_(options),
        progress_(progress) {}

  // False when any entry was refused or could not be written (the others still are).
  bool run() {
    for (size_t i = 0; i < archive_.entries.size(); ++i)
      upperIndex_.emplace(upperSjisName(archive_.entries[i].name), i);
    for (size_t i = 0; i < archive_.entries.size(); ++i) {
      if (!pairedMasks_.count(i)) writeEntry(i);
      progress_.step();
    }
    writeOrderFile();
    return ok_;
  }

 private:
  std::string shown(size_t i) const {
    return archive_.path + ": entry " + std::to_string(i) + " \"" +
           sjisToUtf8(archive_.entries[i].name) + "\"";
  }
  bool refuse(size_t i, const std::string& why) {
    toolError(shown(i) + ": " + why);
    ok_ = false;
    return false;
  }

  // The entry's name as a file name: it must convert to UTF-8 and back to the same bytes and
  // stay a plain name inside the folder.
  bool fileNameOf(size_t i, std::string& utf8) {
    const std::string& name = archive_.entries[i].name;
    utf8 = sjisToUtf8(name);
    std::string back;
    if (!utf8ToSjisStrict(utf8, back) || back != name)
      return refuse(i, "the name does not convert to UTF-8 and back the same; not written");
    if (utf8.empty() || utf8 == "." || utf8 == ".." || utf8 == kOrderFileName ||
        utf8.find('/') != std::string::npos || utf8.find('\0') != std::string::npos)
      return refuse(i, "the name cannot be a file name inside " + folder_.string() +
                           "; not written");
    return true;
  }

  void writeEntry(size_t i) {
    std::string name;
    if (!fileNameOf(i, name)) return;
    if (upperIndex_.at(upperSjisName(archive_.entries[i].name)) != i) {
      std::fprintf(stderr,
                   "cvdtool: %s: the name occurs again; the engine reads only the first, and this "
                   "one is left out\n",
                   shown(i).c_str());
      return;
    }
    EntryRead read = readEntry(archive_, int(i));
    if (!read.ok()) {
      refuse(i, read.error);
      return;
    }
    order_[i] = name;
    if (writeConverted(i, name, read.bytes)) return;
    if (convertsExtension(kind_, lowerAscii(fs::path(name).extension().string()))) {
      refuse(i, "kept as it is, its file name would be read back as another entry's; not written");
      return;
    }
    writeFile(i, name, read.bytes);
  }

  // The converted form, when it gives the entry back; false to keep the bytes as they are.
  bool writeConverted(size_t i, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string file = name + convertedExtension(kind_);
    switch (kind_) {
      case SourceFolderKind::Data: {
        std::string text;
        if (!scriptToText(bytes, text)) return false;
        writeFile(i, file, std::vector<uint8_t>(text.begin(), text.end()));
        return true;
      }
      case SourceFolderKind::Pictures: return writePicture(i, file, bytes);
      case SourceFolderKind::JpegPictures: writeFile(i, file, bytes); return true;
      case SourceFolderKind::Sounds: return writeSound(i, file, bytes);
      case SourceFolderKind::Other: break;
    }
    return false;
  }

  bool writePicture(size_t i, const std::string& file, const std::vector<uint8_t>& bytes) {
    Surface picture;
    if (!decodePicture(bytes, picture)) return false;
    std::string error;
    const std::optional<size_t> maskIndex = maskOf(i);
    Surface mask;
    if (maskIndex && decodedMask(*maskIndex, picture, mask)) {
      if (!writePngWithAlpha((folder_ / file).string(), picture, mask, error)) fail(error);
      pairedMasks_.insert(*maskIndex);
      return true;
    }
    if (!writePng((folder_ / file).string(), picture, &error)) fail(error);
    return true;
  }

  // With --alpha, the mask picture entry of a standing picture ("B..." with an "M..." beside
  // it), when it is still to be written.
  std::optional<size_t> maskOf(size_t i) const {
    const std::string& name = archive_.entries[i].name;
    if (!options_.alpha || name.empty() || (name[0] != 'B' && name[0] != 'b')) return std::nullopt;
    auto it = upperIndex_.find(upperSjisName(maskNameOf(name)));
    if (it == upperIndex_.end() || it->second <= i) return std::nullopt;
    return it->second;
  }

  // The mask when it can be the picture's alpha: the same size and grey, and its name a file
  // name. Otherwise it is written as a picture of its own when its turn comes.
  bool decodedMask(size_t index, const Surface& picture, Surface& mask) {
    EntryRead read = readEntry(archive_, int(index));
    if (!read.ok() || !decodePicture(read.bytes, mask)) return false;
    if (mask.width != picture.width || mask.height != picture.height) return false;
    for (size_t p = 0; p < mask.pixels.size(); p += 3)
      if (mask.pixels[p] != mask.pixels[p + 1] || mask.pixels[p] != mask.pixels[p + 2]) return false;
    std::string maskName;
    if (!fileNameOf(index, maskName)) return false;
    order_[index] = maskName;
    return true;
  }

  // A WADY sound as a WAV, when encoding the WAV again gives the same samples and variant.
  bool writeSound(size_t i, const std::string& file, const std::vector<uint8_t>& bytes) {
    DecodedSound sound;
    std::string error;
    if (!decodeWadyFile(bytes, sound, error)) return false;
    const PcmSound pcm{sound.channels, sound.framesPerSecond, sound.samples};
    WavLoop loop;
    if (sound.byteCodes) {
      const int32_t frames = int32_t(sound.samples.size() / size_t(std::max(sound.channels, 1)));
      loop = WavLoop{true, sound.loopStartFrame, std::max(frames - 1, 0)};
    }
    std::vector<uint8_t> again;
    const bool encoded = loop.present ? encodeByteCodeWady(pcm, loop.startFrame, again, error)
                                      : encodePackedWady(pcm, again, error);
    DecodedSound check;
    if (!encoded || !decodeWadyFile(again, check, error) || check.samples != sound.samples ||
        check.byteCodes != sound.byteCodes || check.loopStartFrame != sound.loopStartFrame ||
        check.framesPerSecond != sound.framesPerSecond)
      return false;
    writeFile(i, file, writeWav(pcm, loop));
    return true;
  }

  void writeFile(size_t i, const std::string& file, const std::vector<uint8_t>& bytes) {
    std::string error;
    if (!writeFileAtomic((folder_ / file).string(), bytes, &error))
      fail((folder_ / file).string() + ": " + error);
  }
  void fail(const std::string& error) {
    toolError(error);
    ok_ = false;
  }

  void writeOrderFile() {
    std::string text;
    for (const auto& [index, name] : order_) text += name + "\n";
    writeFile(0, kOrderFileName, std::vector<uint8_t>(text.begin(), text.end()));
  }

  const Archive& archive_;
  fs::path folder_;
  SourceFolderKind kind_;
  const UnbuildOptions& options_;
  Progress& progress_;
  std::map<std::string, size_t> upperIndex_;  // the first entry of each name under the name rule
  std::set<size_t> pairedMasks_;              // mask entries written as a picture's alpha
  std::map<size_t, std::string> order_;       // the entry names written, by entry index
  bool ok_ = true;
};

// The archives beside the title that the builder can make again: "qd_....cvd" in any case.
std::vector<fs::path> titleArchives(const fs::path& titleDir) {
  std::vector<fs::path> archives;
  for (const auto& e : fs::directory_iterator(titleDir)) {
    const fs::path& p = e.path();
    if (!e.is_regular_file() || lowerAscii(p.extension().string()) != ".cvd") continue;
    if (isArchiveFolderName(p.stem().string())) archives.push_back(p);
  }
  std::sort(archives.begin(), archives.end());
  return archives;
}

int runUnbuild(const std::vector<std::string>& args) {
  UnbuildOptions options;
  std::vector<std::string> positional;
  for (const std::string& a : args) {
    if (a == "--alpha") options.alpha = true;
    else if (a.rfind("--", 0) == 0) return toolUsage("unbuild");
    else positional.push_back(a);
  }
  if (positional.size() != 2) return toolUsage("unbuild");
  const fs::path title = positional[0], src = positional[1];
  std::error_code ec;
  if (!fs::is_directory(title, ec)) return toolError(title.string() + ": not a folder");
  const std::vector<fs::path> paths = titleArchives(title);
  if (paths.empty()) return toolError(title.string() + ": no archives (qd_data.cvd, ...)");
  std::vector<Archive> archives;
  size_t total = 0;
  for (const fs::path& path : paths) {
    std::string error;
    std::optional<Archive> archive =
        readArchive(path.string(), layoutForArchiveName(path.filename().string()), error,
                    EntryNames::AsStored);
    if (!archive) return toolError(error);
    total += archive->entries.size();
    archives.push_back(std::move(*archive));
  }
  Progress progress("unbuild", total);
  bool ok = true;
  for (const Archive& archive : archives) {
    const fs::path folder = src / fs::path(archive.path).stem();
    std::string error;
    if (!makeDirectories(folder.string(), &error)) return toolError(folder.string() + ": " + error);
    ok = ArchiveUnbuilder(archive, folder, options, progress).run() && ok;
  }
  return ok ? kExitOk : kExitFailure;
}

const ToolCommandRegistrar kUnbuild({"unbuild", "unbuild TITLE_DIR SRC_DIR [--alpha]", runUnbuild});

}  // namespace

}  // namespace corvid::tool
