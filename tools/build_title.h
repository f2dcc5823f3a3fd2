#pragma once
// The title builder of `cvdtool build`, also used by `cvdtool lint` on a source tree (which
// builds the tree into a scratch folder, leniently and quickly, and checks what it built).

#include <filesystem>
#include <string>

namespace corvid::tool {

struct BuildOptions {
  bool replaceUnencodable = false;  // a script character Shift_JIS cannot hold becomes "?"
  bool quickPictures = false;       // pictures packed with the LZ stage alone, no search for
                                    // the smallest encoding
  bool progress = true;             // the progress line on a terminal
};

// Builds the source tree into OUT_DIR (created when missing); false with `error`.
bool buildTitle(const std::filesystem::path& src, const std::filesystem::path& out,
                const BuildOptions& options, std::string& error);

}  // namespace corvid::tool
