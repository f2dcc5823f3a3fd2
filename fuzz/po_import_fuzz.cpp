// The translation import on arbitrary input: a PO catalogue and a script of the source tree,
// separated by the first NUL byte. The catalogue is read by libgettextpo; each translation that
// the rules accept replaces its text, and the translated script must give the same entries
// again (the same contexts and kinds, the translations as their texts): what `cvdtool text
// export` of an imported tree promises. Inputs over 4 KiB are skipped.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "data/file_io.h"
#include "po_catalog.h"
#include "script_translation.h"

// The catalogue reader leaves its allocations behind when a damaged file stops it (its error
// callback must not return); those leaks are libgettextpo's, not the import's.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using namespace corvid;
using namespace corvid::tool;

void require(bool ok) {
  if (!ok) std::abort();
}

const std::string& catalogueFile() {
  static const std::string path = "/tmp/corvid-po-import-fuzz-" + std::to_string(::getpid()) + ".po";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string po = input.substr(0, split);
  const std::string script = split == std::string::npos ? "" : input.substr(split + 1);

  if (!writeFileAtomic(catalogueFile(), std::vector<uint8_t>(po.begin(), po.end()))) return 0;
  std::vector<PoEntry> entries;
  std::string error;
  if (!readPoFile(catalogueFile(), entries, error)) return 0;
  std::map<std::string, const PoEntry*> catalogue;
  for (const PoEntry& e : entries) catalogue.emplace(e.context, &e);

  std::vector<std::string> lines = splitLines(script);
  const std::vector<TranslatableText> before = translatableTexts(lines);
  std::map<int, std::string> translated;
  for (const TranslatableText& t : before) {
    const auto it = catalogue.find(textContext("main", t.line));
    if (it == catalogue.end() || it->second->fuzzy || it->second->translation.empty()) continue;
    if (it->second->id != t.text || !checkTranslation(t, it->second->translation).empty()) continue;
    lines[size_t(t.line) - 1] = t.prefix + it->second->translation;
    translated[t.line] = it->second->translation;
  }

  const std::vector<TranslatableText> after = translatableTexts(lines);
  require(after.size() == before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    require(after[i].line == before[i].line && after[i].kind == before[i].kind);
    const auto it = translated.find(after[i].line);
    require(after[i].text == (it == translated.end() ? before[i].text : it->second));
  }
  return 0;
}
