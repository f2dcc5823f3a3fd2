// The settings store on arbitrary bytes as its file, on a memory file system (nothing is
// written to disk): it reads and writes values of its own section, and every value of the
// other sections stays as it was, in its place; on a full disk it keeps the old file and holds
// its new values in memory. Inputs whose length is a multiple of 5 meet a full disk. Before the
// writes, inputs whose length is a multiple of 4 have the player settings read from the file as
// the start-up reads them (some sixty values, which would slow every input). Inputs over 1 KiB
// are skipped.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/sjis.h"
#include "persist/file_system.h"
#include "persist/settings_document.h"
#include "persist/player_settings.h"
#include "persist/settings_store.h"
#include "persist/settings_text.h"
#include "script/variables.h"

namespace {

using namespace corvid;

void require(bool ok) {
  if (!ok) std::abort();
}

const SettingsSection kTitle{"Software\\Corvid", "FUZZ"};

// The values of every section but the title's, in file order.
std::vector<SettingsEntry> othersThan(const std::string& title, std::vector<SettingsEntry> all) {
  std::erase_if(all, [&](const SettingsEntry& e) { return sjisNamesEqual(e.section, title); });
  return all;
}

bool sameEntries(const std::vector<SettingsEntry>& a, const std::vector<SettingsEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.section == y.section && x.name == y.name && x.value == y.value;
  });
}

// The store reads the bytes as its file, reads and writes values of its own section; every
// value of the other sections stays as it was, in its place.
void throughTheStore(const std::string& bytes, bool fullDisk, bool readsPlayerSettings) {
  const std::string path = "/cfg/corvid/settings.ini";
  const std::string title = settingsSectionName(kTitle);
  MemoryFileSystem fs;
  fs.putFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  SettingsStore store(path, fs);
  const std::vector<SettingsEntry> others = othersThan(title, store.entries());
  if (readsPlayerSettings) {
    const SettingDefaults defaults{"Font", 22, {-100, -200, -300, -400}, 10, 20, 30, 128, 200,
                                   {"A", "B", "C"}};
    VariableSpaces vars;
    applyPlayerSettings(loadPlayerSettings(store, kTitle, defaults, {800, 600, 640, 480}),
                        defaults, vars);
  }
  fs.writesFail = fullDisk;
  const std::string text = bytes.substr(0, 40);
  // Both in one rewrite of the file, as the global data writes its variables.
  const SettingChange changes[] = {{"FuzzInt", formatSettingInt(-12345)}, {"FuzzText", text}};
  store.write(kTitle, changes);
  (void)store.takeWarnings();
  require(store.readInt(kTitle, "fuzzint", 0) == -12345 && store.readText(kTitle, "FUZZTEXT") == text);
  if (fullDisk) {
    require(fs.files().at(path) == std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return;
  }
  // The file as the next start-up finds it (read as a document: the store's own reading, with
  // its warnings, was tried above).
  const std::vector<uint8_t>& file = fs.files().at(path);
  const SettingsDocument again = SettingsDocument::parse(
      std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  const auto number = again.find(title, "FuzzInt"), written = again.find(title, "FuzzText");
  require(number && number->value == "-12345" && written && written->value == text);
  require(sameEntries(othersThan(title, again.entries()), others));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // As for the settings file: a kilobyte of lines reaches every rule of the reader and the
  // store, while a longer file is parsed and written again several times for each input.
  if (size > 1024) return 0;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  throughTheStore(bytes, size % 5 == 0, size % 4 == 0);
  return 0;
}
