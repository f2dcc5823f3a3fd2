// A setting's text on arbitrary bytes: as a value, a name and a section header, it is written
// to the settings file's text and read back to the same bytes; and any text the file may hold
// reads without fault, as a number too. The file's lines have their own target
// (settings_file_fuzz.cpp). Inputs over 1 KiB are skipped.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "persist/settings_text.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A text is read and written a character at a time: a kilobyte reaches every rule.
  if (size > 1024) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  for (SettingTextRole role :
       {SettingTextRole::Value, SettingTextRole::Name, SettingTextRole::Section}) {
    std::string decoded;
    require(decodeSettingText(encodeSettingText(bytes, role), decoded) && decoded == bytes);
  }

  // The bytes as the file's text: what reads, written again, reads to the same.
  std::string sjis;
  if (decodeSettingText(bytes, sjis)) {
    std::string again;
    require(decodeSettingText(encodeSettingText(sjis, SettingTextRole::Value), again) &&
            again == sjis);
    if (auto number = parseSettingInt(sjis))
      require(*parseSettingInt(formatSettingInt(*number)) == *number);
  }
  return 0;
}
