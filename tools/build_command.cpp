// cvdtool build SRC_DIR OUT_DIR: a whole title from a source tree. Each subfolder named after
// an archive ("qd_data", "qd_gra", "qd_se0", ...) becomes OUT_DIR/<name>.cvd; what each file
// of a folder becomes is told in source_tree.h.

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/archive.h"
#include "data/archive_writer.h"
#include "data/file_io.h"
#include "data/picture_encoder.h"
#include "data/sjis.h"
#include "build_title.h"
#include "image_files.h"
#include "progress.h"
#include "sound/wady_encoder.h"
#include "sound/wav_file.h"
#include "source_tree.h"
#include "tool_command.h"

namespace corvid::tool {

namespace fs = std::filesystem;

namespace {

// Packs one picture. With quickPictures only the LZ stage is used, with a chain depth of 1;
// otherwise the encoder's default options choose. On failure the file's path is put before the
// encoder's error.
bool encodedPicture(const Surface& picture, const fs::path& file, const BuildOptions& options,
                    std::vector<uint8_t>& out, std::string& error) {
  PictureEncodeOptions encoding;
  if (options.quickPictures) {
    encoding.stages = PictureStages::Lz;
    encoding.chainDepth = 1;
  }
  if (encodePicture(picture, out, &error, encoding)) return true;
  error = file.string() + ": " + error;
  return false;
}

// A picture file as its compressed entry; a PNG with alpha also gives its mask picture's entry.
bool addPictureEntries(const fs::path& file, const std::vector<uint8_t>& bytes, ArchiveSource source,
                       const BuildOptions& options, std::vector<ArchiveSource>& sources,
                       std::string& error) {
  Surface picture, mask;
  if (lowerAscii(file.extension().string()) == ".png") {
    // Splits the PNG into its colour picture and, when it has alpha, a mask picture; without alpha
    // the mask stays empty and only one entry results.
    if (!decodePngWithAlpha(bytes, picture, mask, error)) {
      error = file.string() + ": " + error;
      return false;
    }
  } else if (!readImageFile(file.string(), picture, error)) {
    return false;
  }
  if (!encodedPicture(picture, file, options, source.bytes, error)) return false;
  if (mask.empty()) {
    sources.push_back(std::move(source));
    return true;
  }
  ArchiveSource maskSource;
  // The mask entry's name comes from the picture's Shift_JIS name; the unbuild tests join Bgirl
  // with its mask Mgirl and get both back from one PNG.
  maskSource.name = maskNameOf(source.name);
  if (maskSource.name.empty()) {
    error = file.string() + ": a PNG with alpha, but its name gives its mask picture no name";
    return false;
  }
  if (!encodedPicture(mask, file, options, maskSource.bytes, error)) return false;
  sources.push_back(std::move(source));
  sources.push_back(std::move(maskSource));
  return true;
}

bool soundEntry(const fs::path& file, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out,
                std::string& error) {
  PcmSound pcm;
  WavLoop loop;
  // A WAV with a loop point becomes the byte-code variant keeping its loop start; one without
  // becomes the packed variant. The encoders are not reached when parsing fails, and the path is
  // put before whichever error came first.
  const bool ok = parseWav(bytes, pcm, error, &loop) &&
                  (loop.present ? encodeByteCodeWady(pcm, loop.startFrame, out, error)
                                : encodePackedWady(pcm, out, error));
  if (!ok) error = file.string() + ": " + error;
  return ok;
}

// The entries one file of a folder gives (two for a picture with alpha).
bool addEntries(const fs::path& file, SourceFolderKind kind, const BuildOptions& options,
                std::vector<ArchiveSource>& sources, std::string& error) {
  auto bytes = readWholeFile(file.string());
  if (!bytes) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  // A converted file drops its extension in the entry name: Abg.png in a picture folder gives the
  // entry Abg, while a raw file such as blob keeps its whole name.
  const bool converted = convertsExtension(kind, lowerAscii(file.extension().string()));
  const std::string utf8Name = converted ? file.stem().string() : file.filename().string();
  ArchiveSource source;
  // Strict conversion fails on a character Shift_JIS cannot hold; only with replaceUnencodable is
  // the lossy conversion used instead.
  if (!utf8ToSjisStrict(utf8Name, source.name)) {
    if (!options.replaceUnencodable) {
      error = file.string() + ": the name has a character that Shift_JIS cannot hold";
      return false;
    }
    source.name = utf8ToSjis(utf8Name);
  }
  // JPEG files keep their bytes; only their name loses the extension.
  if (!converted || kind == SourceFolderKind::JpegPictures) {
    source.bytes = std::move(*bytes);
  } else if (kind == SourceFolderKind::Pictures) {
    // Returns at once, because a picture with alpha adds its two entries itself.
    return addPictureEntries(file, *bytes, std::move(source), options, sources, error);
  } else if (kind == SourceFolderKind::Sounds) {
    if (!soundEntry(file, *bytes, source.bytes, error)) return false;
  } else if (!scriptFromText(std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                              bytes->size()),
                             source.bytes, error, options.replaceUnencodable)) {
    error = file.string() + ": " + error;
    return false;
  }
  sources.push_back(std::move(source));
  return true;
}

// The entries the order file names first, in its order; the rest keep their place after them.
void applyOrder(const fs::path& folder, std::vector<ArchiveSource>& sources) {
  // Without an order file, the sorted file order from folderFiles stays.
  const auto text = readWholeFile((folder / kOrderFileName).string());
  if (!text) return;
  std::map<std::string, size_t> rank;
  for (const std::string& name : parseOrderFile(
           std::string_view(reinterpret_cast<const char*>(text->data()), text->size()))) {
    std::string sjis;
    // Keys go through upperSjisName on both sides, so the lookup compares that form. The rank is
    // the map's size before the insert, so listed names get 0, 1, 2 in order. A repeated name
    // keeps its first rank, and a name Shift_JIS cannot hold is skipped.
    if (utf8ToSjisStrict(name, sjis)) rank.emplace(upperSjisName(sjis), rank.size());
  }
  auto rankOf = [&](const ArchiveSource& s) {
    auto it = rank.find(upperSjisName(s.name));
    // An unlisted entry ranks after every listed one.
    return it == rank.end() ? rank.size() : it->second;
  };
  // Stable, so unlisted entries keep their file order. Example: an order file listing M02 then
  // M01, with files M01.wav and M02.wav, gives them ranks 1 and 0, so M02 comes first.
  std::stable_sort(sources.begin(), sources.end(),
                   [&](const ArchiveSource& a, const ArchiveSource& b) { return rankOf(a) < rankOf(b); });
}

std::vector<fs::path> folderFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().filename() != kOrderFileName) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

int runBuild(const std::vector<std::string>& args) {
  if (args.size() != 2) return toolUsage("build");
  std::string error;
  return buildTitle(args[0], args[1], BuildOptions{}, error) ? kExitOk : toolError(error);
}

const ToolCommandRegistrar kBuild({"build", "build SRC_DIR OUT_DIR", runBuild});

}  // namespace

bool buildTitle(const fs::path& src, const fs::path& out, const BuildOptions& options,
                std::string& error) {
  std::error_code ec;
  // The error_code overload reports a missing source as an error rather than throwing.
  if (!fs::is_directory(src, ec)) {
    error = src.string() + ": not a folder";
    return false;
  }
  fs::create_directories(out, ec);
  if (ec) {
    error = out.string() + ": cannot create the folder: " + ec.message();
    return false;
  }
  std::vector<fs::path> folders;
  for (const auto& e : fs::directory_iterator(src))
    if (e.is_directory() && isArchiveFolderName(e.path().filename().string()))
      folders.push_back(e.path());
  std::sort(folders.begin(), folders.end());
  if (folders.empty()) {
    error = src.string() + ": no archive folders (qd_data, qd_gra, ...)";
    return false;
  }
  std::vector<std::vector<fs::path>> files;
  size_t total = 0;
  // Every folder is listed before any file is packed, so the progress line knows its total.
  for (const fs::path& folder : folders) total += files.emplace_back(folderFiles(folder)).size();
  Progress progress("build", total, options.progress);
  for (size_t f = 0; f < folders.size(); ++f) {
    const std::string archiveName = folders[f].filename().string() + ".cvd";
    const SourceFolderKind kind = sourceFolderKind(folders[f].filename().string());
    std::vector<ArchiveSource> sources;
    for (const fs::path& file : files[f]) {
      // The first failing file stops the build; archives already written for earlier folders stay
      // in OUT_DIR.
      if (!addEntries(file, kind, options, sources, error)) return false;
      progress.step();
    }
    // Applied once all of the folder's entries are in, so mask entries are ranked too.
    applyOrder(folders[f], sources);
    // The archive layout is chosen by the archive's file name.
    if (!writeArchiveFile((out / archiveName).string(), layoutForArchiveName(archiveName), sources,
                          error))
      return false;
  }
  return true;
}

}  // namespace corvid::tool
