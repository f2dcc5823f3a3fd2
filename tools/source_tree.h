#pragma once
// The rules of a title's source tree, shared by `cvdtool build` (sources to archives) and
// `cvdtool unbuild` (archives to sources), so that each is the other's inverse.
//
// A source tree holds one folder per archive, named as the archive without ".cvd". What a file
// of a folder becomes depends on the folder's kind:
//   data ("qd_data", "qd_data2"): a ".txt" file is a script or section in UTF-8, one line a
//     line, stored in Shift_JIS with a NUL ending each line;
//   pictures ("qd_gra", "qd_gra1", ...): a ".png" or ".ppm" file is encoded in the compressed
//     picture format; a PNG with alpha gives two entries, the picture and its mask picture
//     (the name with "M" in place of its first letter, the mask grey);
//   JPEG pictures ("qd_gjp"): a ".jpg" file is stored as it is;
//   sounds ("qd_wav...", "qd_se...", "qd_bgm"): a ".wav" file is encoded as a WADY sound, the
//     byte-code variant looping from its "smpl" loop start when it has one, else packed;
// and is named by the file name without that extension. Every other file is stored as it is,
// under its own name. An optional file ".order" in a folder lists entry names, one a line
// (UTF-8): those entries come first, in that order, and the rest after them by file name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvid::tool {

enum class SourceFolderKind { Data, Pictures, JpegPictures, Sounds, Other };

// The kind of an archive folder by its name (any case).
SourceFolderKind sourceFolderKind(std::string_view folderName);
// A folder the builder takes as an archive: "qd_" in any case, no ".".
bool isArchiveFolderName(std::string_view folderName);

// The extension (lower case, with its dot) that a folder's kind converts, or "" for none:
// ".txt", ".png" (also ".ppm" when reading), ".jpg" (also ".jpeg"), ".wav".
const char* convertedExtension(SourceFolderKind kind);
// True when the builder converts a file of this (lower-case) extension in such a folder.
bool convertsExtension(SourceFolderKind kind, std::string_view lowerExtension);

std::string lowerAscii(std::string text);

// UTF-8 script text to the stored form: Shift_JIS, each line ended by NUL. A line end of
// "\r\n" counts as one; a last line without a line end still gets its NUL. False with `error`
// ("line N ...") for a character Shift_JIS cannot hold, unless `replaceUnencodable` makes such
// characters "?".
bool scriptFromText(std::string_view utf8, std::vector<uint8_t>& out, std::string& error,
                    bool replaceUnencodable = false);
// The first character of a UTF-8 line that Shift_JIS cannot hold (as UTF-8), or empty.
std::string firstUnencodable(std::string_view utf8Line);
// The stored form back to UTF-8 text, one "\n"-ended line a line; false when the entry would
// not come back byte for byte (a last line without its NUL, a line break or a character
// inside a line that does not convert back to the same bytes).
bool scriptToText(const std::vector<uint8_t>& entry, std::string& utf8);

// The mask picture's entry name of a picture (Shift_JIS): "M" in place of the first byte;
// empty when the name is empty or starts with a double-byte character.
std::string maskNameOf(std::string_view sjisName);

inline constexpr const char* kOrderFileName = ".order";
// The entry names of an order file (UTF-8 lines; "\r\n" accepted, empty lines skipped).
std::vector<std::string> parseOrderFile(std::string_view text);

}  // namespace corvid::tool
