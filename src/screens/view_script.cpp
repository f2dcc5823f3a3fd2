/*
 * Reads gallery pages from the VIEW definition script. A page search first reads the shared
 * ':VIEW_0' block for M buttons, then skips to the page's label. The block after the label sets
 * the page's layout keys and SET, and the next SET blocks list each set's entries. CG flags are
 * dealt out by one running counter over the entries in order, so buildCgList and readGalleryPage
 * must walk the same entries the same way for flag numbers to agree. The page '2_VIEW_1' starts
 * its counter at the CG list's base.
 */
#include "screens/view_script.h"

#include <algorithm>

#include "data/sjis.h"
#include "screens/definition_lines.h"
#include "script/script_text.h"

namespace corvid {

namespace {

constexpr int kMaxSetLines = 51;  // a set block's lines before its "}" that count

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "P" or "M" followed by `maxDigits` digits at most (at least one): the button's number.
int buttonNumber(std::string_view key, char letter, size_t maxDigits) {
  // For example, 'P12' with two digits gives 12, while 'P123' and 'M' give -1, and 'MUSIC' fails
  // the length check for M.
  if (key.size() < 2 || key.size() > 1 + maxDigits || key[0] != letter) return -1;
  for (size_t i = 1; i < key.size(); ++i)
    if (!isDigit(key[i])) return -1;
  return readArgumentNumber(key.substr(1));
}

ViewRect rectOf(const std::vector<std::string_view>& f) {
  return {numberField(f, 0), numberField(f, 1), numberField(f, 2), numberField(f, 3)};
}

void readPageButton(int i, const std::vector<std::string_view>& f, GalleryPage& page) {
  if (i < 0 || i >= GalleryPage::kPageButtons) return;
  // 0 and 99 are numberField's fallbacks for fields 4 and 5; indexes outside kPageButtons are
  // dropped.
  page.pageButtons[size_t(i)] = {rectOf(f), numberField(f, 4, 0), numberField(f, 5, 99)};
}

// The M keys of the ":VIEW_0" block.
void readCommonBlock(DefinitionLines& lines, GalleryPage& page) {
  std::string line;
  while (lines.nextInBlock(line)) {
    const KeyLine kv = splitKeyLine(line);
    readPageButton(buttonNumber(kv.key, 'M', 1), textFields(kv.value), page);
  }
}

// Positions the reader after the page's label, past the ":VIEW_0" block.
bool findPage(DefinitionLines& lines, std::string_view name, GalleryPage* page) {
  if (!lines.skipPast(":VIEW_0")) return false;
  // scratch lets viewPageExists pass over the block without a page to fill.
  GalleryPage scratch;
  readCommonBlock(lines, page ? *page : scratch);
  return lines.skipPast(":" + upperSjisName(name));
}

void readPageKey(const KeyLine& kv, GalleryPage& page) {
  const std::vector<std::string_view> f = textFields(kv.value);
  const std::string_view key = kv.key;
  if (key.empty()) return;
  if (isDigit(key[0])) {
    const int32_t n = readArgumentNumber(key);
    // Entry 0 and numbers from kEntries up are ignored.
    if (n < 1 || n >= GalleryPage::kEntries) return;
    page.entryX[size_t(n)] = numberField(f, 0);
    page.entryY[size_t(n)] = numberField(f, 1);
  } else if (key == "TYPE") {
    page.type = numberField(f, 0);
  } else if (key == "GRA") {
    page.setPictures[0] = std::string(kv.value);
  } else if (key == "PLATE") {
    page.plateName = std::string(fieldAt(f, 0));
  } else if (key == "PLATE2") {
    page.plate2Name = std::string(fieldAt(f, 0));
    // Only a non-empty PLATE2 clears noPlate2, which readGalleryPage sets before the search.
    if (!page.plate2Name.empty()) page.noPlate2 = false;
  } else if (key == "SET") {
    // Clamped so the number of set blocks read stays within kSets.
    page.setCount = std::clamp(numberField(f, 0), 0, GalleryPage::kSets);
  } else if (key == "MUSIC") {
    page.music = numberField(f, 0);
  } else if (key == "THM_SIZE") {
    page.thumbW = numberField(f, 0);
    page.thumbH = numberField(f, 1);
  } else if (key == "NEXT") {
    page.next = rectOf(f);
  } else if (key == "PREV") {
    page.prev = rectOf(f);
  } else if (key == "EXIT") {
    page.exit = rectOf(f);
  } else if (key == "CAPTION") {
    page.caption = rectOf(f);
  } else if (key == "PER_NUM") {
    page.digitSheetName = std::string(fieldAt(f, 0));
  } else if (key == "PER_POS") {
    page.percentX = numberField(f, 0);
    page.percentY = numberField(f, 1);
  } else if (const int p = buttonNumber(key, 'P', 2); p >= 0) {
    if (p >= GalleryPage::kSetButtons) return;
    page.setButtons[size_t(p)] = {rectOf(f), numberField(f, 4, 0), numberField(f, 5, 99),
                                  numberField(f, 6, p)};
  } else if (const int m = buttonNumber(key, 'M', 1); m >= 0) {
    readPageButton(m, f, page);
  }
}

// The lines of one set block that count (at most 51); the rest up to its "}" is passed over.
template <typename Fn>
void forEachSetLine(DefinitionLines& lines, Fn&& fn) {
  std::string line;
  // n counts every line, so lines past the 51st are read and dropped and the block is still
  // consumed to its end.
  for (int n = 0; lines.nextInBlock(line); ++n)
    if (n < kMaxSetLines) fn(splitKeyLine(line));
}

// The header block's SET; the other keys are passed over.
int32_t headerSetCount(DefinitionLines& lines) {
  GalleryPage page;
  std::string line;
  while (lines.nextInBlock(line)) {
    const KeyLine kv = splitKeyLine(line);
    // Passing SET through readPageKey gives it the same clamp as in readGalleryPage.
    if (kv.key == "SET") readPageKey(kv, page);
  }
  return page.setCount;
}

template <typename Fn>
void forEachListedEntry(const ScriptImage& view, std::string_view page, Fn&& fn) {
  DefinitionLines lines(view);
  if (!lines.skipPast(":" + std::string(page))) return;
  const int32_t sets = headerSetCount(lines);
  for (int32_t i = 0; i < sets; ++i)
    forEachSetLine(lines, [&](const KeyLine& kv) {
      // Takes every digit key, even numbers outside 1 to kEntries - 1, since readSetBlock gives
      // those entries flags too.
      if (!kv.key.empty() && isDigit(kv.key[0])) fn(kv.value);
    });
}

void resetPage(GalleryPage& page) {
  page.type = 0;
  page.setCount = 0;
  page.percentX = page.percentY = page.digitW = page.digitH = 0;
  page.next = page.prev = page.exit = ViewRect{};
  for (SetButton& b : page.setButtons) b.rect = ViewRect{};
  page.entryX.fill(GalleryPage::kNoEntryX);
  page.entryY.fill(0);
  for (std::string& s : page.setPictures) s.clear();
  page.plateName.clear();
  page.plate2Name.clear();
  page.digitSheetName.clear();
}

// A TYPE 0 entry: its pictures take the CG flags from the counter on.
uint8_t pictureEntryState(std::string_view value, int32_t& counter, GalleryPage& page,
                          VariableSpaces& vars) {
  const std::vector<std::string_view> pictures = entryPictures(value);
  // For example, three pictures from counter 10 with only flag 11 set give seen 1 and state 2.
  // With noPlate2, flags 10 to 12 are then set and the state is 3. The counter always moves by the
  // picture count.
  const int32_t first = counter;
  int32_t seen = 0;
  for (size_t k = 0; k < pictures.size(); ++k)
    if (vars.galleryBits.get(counter++)) ++seen;
  const int32_t count = int32_t(pictures.size());
  if (page.noPlate2 && seen > 0) {
    for (int32_t k = 0; k < count; ++k) vars.galleryBits.set(first + k);
    seen = count;
  }
  page.pictureTotal += count;
  page.pictureSeen += seen;
  // States: 1 means none seen, 2 some, 3 all.
  if (seen == 0) return 1;
  return seen == count ? 3 : 2;
}

void readSetBlock(DefinitionLines& lines, int set, GalleryPage& page, VariableSpaces& vars,
                  int32_t& counter) {
  page.entryState[size_t(set)].fill(0);
  forEachSetLine(lines, [&](const KeyLine& kv) {
    if (kv.key == "GRA") {
      page.setPictures[size_t(set)] = std::string(kv.value);
      return;
    }
    if (kv.key.empty() || !isDigit(kv.key[0])) return;
    const int32_t n = readArgumentNumber(kv.key);
    const bool listed = n >= 1 && n < GalleryPage::kEntries;
    if (page.type == 0) {
      // Entries out of range still take their CG flags, as the CG list counts them.
      GalleryPage scratch;
      // The scratch page keeps unlisted entries out of the page's totals, while noPlate2 still
      // decides whether their flags are filled.
      GalleryPage& target = listed ? page : scratch;
      scratch.noPlate2 = page.noPlate2;
      const int32_t firstFlag = counter;
      const uint8_t state = pictureEntryState(kv.value, counter, target, vars);
      if (!listed) return;
      page.entryFirstFlag[size_t(set)][size_t(n)] = firstFlag;
      page.entryNames[size_t(set)][size_t(n)] = std::string(kv.value);
      page.entryState[size_t(set)][size_t(n)] = state;
    } else if (listed && page.type == 1) {
      const std::vector<std::string_view> f = textFields(kv.value);
      page.entryNames[size_t(set)][size_t(n)] = std::string(fieldAt(f, 1));
      page.entryCaptions[size_t(set)][size_t(n)] = std::string(fieldAt(f, 2));
      ++page.pictureTotal;
      // For TYPE 1, field 0 names an E flag, field 1 the name and field 2 the caption; the state
      // is 3 when the flag is set, else 1.
      const bool seen = vars.E.get(numberField(f, 0, -1));
      if (seen) ++page.pictureSeen;
      page.entryState[size_t(set)][size_t(n)] = seen ? 3 : 1;
    } else if (listed && page.type == 2) {
      page.entryNames[size_t(set)][size_t(n)] = std::string(kv.value);
      // TYPE 2 entries are always marked 2 and count toward no total.
      page.entryState[size_t(set)][size_t(n)] = 2;
    }
  });
}

}  // namespace

std::vector<std::string_view> entryPictures(std::string_view value) {
  std::vector<std::string_view> pictures;
  for (std::string_view f : textFields(value)) {
    if (f.empty()) continue;
    // Empty fields are skipped without counting, and at most kPicturesPerEntry pictures are kept.
    if (pictures.size() == size_t(GalleryPage::kPicturesPerEntry)) break;
    pictures.push_back(f);
  }
  return pictures;
}

int32_t CgList::flagOf(std::string_view upperName) const {
  const auto it = std::find(names.begin(), names.end(), upperName);
  // A name's flag is its position in the list, so the first match wins.
  return it == names.end() ? -1 : int32_t(it - names.begin());
}

int32_t SceneList::flagOf(std::string_view name) const {
  for (const auto& [script, flag] : entries)
    if (sjisNamesEqual(script, name)) return flag;
  return -1;
}

CgList buildCgList(const ScriptImage& view, std::string_view page) {
  CgList list;
  forEachListedEntry(view, page, [&](std::string_view value) {
    for (std::string_view picture : entryPictures(value)) list.names.emplace_back(picture);
  });
  // base is the number of pictures listed on that page, which is the first flag after them.
  list.base = int32_t(list.names.size());
  return list;
}

SceneList buildSceneList(const ScriptImage& view, std::string_view page) {
  SceneList list;
  forEachListedEntry(view, page, [&](std::string_view value) {
    const std::vector<std::string_view> f = textFields(value);
    // Entries without a script name are left out; field 0 is the scene's flag.
    if (fieldAt(f, 1).empty()) return;
    list.entries.emplace_back(std::string(f[1]), numberField(f, 0));
  });
  return list;
}

bool viewPageExists(const ScriptImage& view, std::string_view name) {
  DefinitionLines lines(view);
  return findPage(lines, name, nullptr);
}

bool readGalleryPage(const ScriptImage& view, std::string_view name, GalleryPage& page,
                     VariableSpaces& vars, const CgList& cg) {
  // These are cleared here, not in resetPage, because findPage fills them from ':VIEW_0' before
  // the page's own keys may change them.
  for (PageButton& b : page.pageButtons) b.rect = ViewRect{};
  page.caption = ViewRect{};
  page.noPlate2 = true;
  DefinitionLines lines(view);
  if (!findPage(lines, name, &page)) return false;
  resetPage(page);
  page.name = upperSjisName(name);
  std::string line;
  while (lines.nextInBlock(line)) readPageKey(splitKeyLine(line), page);
  // Totals are reset after the header so that only set blocks count.
  page.pictureTotal = page.pictureSeen = 0;
  int32_t counter = page.name == "2_VIEW_1" ? cg.base : 0;
  // The counter runs on across sets, so each set's flags follow the previous set's.
  for (int32_t i = 0; i < page.setCount; ++i) readSetBlock(lines, int(i), page, vars, counter);
  return true;
}

}  // namespace corvid
