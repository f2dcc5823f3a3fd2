/*
 * Keeps a ring of 50 page records indexed by pageCount mod 50, together with the voice list
 * gathered for the page being read. addPageVoice appends names while the page plays. storePage
 * copies the grid's character plane, the scene text, some S variables and that voice list into the
 * current slot. It then empties the list and advances pageCount. The save methods write and read
 * all 50 slots as seven blocks, each holding one field for every page.
 */
#include "script/page_history.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "data/byte_reader.h"
#include "data/byte_writer.h"

namespace corvid {

namespace {

// firstVoice cuts its result to this many bytes even when the list holds no blank.
constexpr size_t kFirstVoiceBytes = 128;  // the longest first voice a shown page plays

// The field up to its first NUL, or the whole field when it has none.
std::string_view textOf(const char* field, size_t size) { return {field, strnlen(field, size)}; }

// Copies `text` into a NUL-terminated field, cut to fit.
template <size_t N>
void storeText(std::array<char, N>& field, std::string_view text) {
  field.fill('\0');
  // At most N - 1 bytes are copied, so the last byte keeps the NUL from fill; a 200-byte text in a
  // 128-byte field keeps 127.
  std::memcpy(field.data(), text.data(), std::min(text.size(), N - 1));
}

void writeInts(ByteWriter& out, const int32_t* values, size_t n) {
  for (size_t i = 0; i < n; ++i) out.i32(values[i]);
}

void readInts(ByteReader& in, int32_t* values, size_t n) {
  for (size_t i = 0; i < n; ++i) values[i] = in.i32();
}

}  // namespace

// ---- The records -------------------------------------------------------------------------------

std::string_view PageHistory::Page::backgroundName() const {
  const std::string_view text = textOf(scene.data(), scene.size());
  // With no separator find_first_of gives npos, and min then takes the whole text.
  return text.substr(0, std::min(text.find_first_of(",:"), text.size()));
}

std::string_view PageHistory::Page::spriteLine() const {
  const std::string_view text = textOf(scene.data(), scene.size());
  const size_t separator = text.find_first_of(",:");
  return separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
}

std::string_view PageHistory::Page::firstVoice() const {
  const std::string_view text = textOf(voices.data(), voices.size());
  // For "a01 b02 " this is "a01"; a list with no blank is cut to 128 bytes.
  return text.substr(0, std::min({text.find(' '), text.size(), kFirstVoiceBytes}));
}

void PageHistory::clear() {
  pages_.fill(Page{});
  pageCount_ = 0;
  voiceList_.fill('\0');
  voiceLength_ = 0;
}

// ---- Storing pages and voices ------------------------------------------------------------------

void PageHistory::storePage(const TextGrid& grid, std::string_view backgroundName,
                            std::string_view spriteLine, std::array<int32_t, 200>& S) {
  // The slot is taken before pageCount grows: page 53 goes into slot 3.
  Page& page = pages_[size_t(slotOf(pageCount_))];
  for (int r = 0; r < TextGrid::kRows; ++r)
    std::memcpy(page.grid.data() + r * TextGrid::kColumns, grid.characters[size_t(r)].data(),
                size_t(TextGrid::kColumns));
  // The layer state keeps both names short (29 and 59 bytes), so the pair fits its 128 bytes.
  char scene[kSceneBytes * 2];
  const size_t b = std::min(backgroundName.size(), size_t(kSceneBytes));
  std::memcpy(scene, backgroundName.data(), b);
  // The ',' is the separator that backgroundName and spriteLine split on.
  scene[b] = ',';
  const size_t s = std::min(spriteLine.size(), size_t(kSceneBytes));
  std::memcpy(scene + b + 1, spriteLine.data(), s);
  storeText(page.scene, std::string_view(scene, b + 1 + s));
  page.s23 = S[23];
  page.s160 = S[160];
  // newestPageHolds adds S39 to pageCount, so zeroing it here points that lookup at the page just
  // stored.
  S[39] = 0;
  std::copy_n(S.begin() + 80, 10, page.s80.begin());
  std::copy_n(S.begin() + 90, 10, page.s90.begin());
  // The page keeps a copy of the list, which is then emptied for the next page.
  page.voices = voiceList_;
  voiceList_.fill('\0');
  voiceLength_ = 0;
  ++pageCount_;
}

void PageHistory::addPageVoice(std::string_view name) {
  const int32_t room = kVoiceBytes - 1 - voiceLength_;
  // The +1 is the blank after the name. With 250 bytes used, room is 5: a 4-byte name fits
  // exactly, and a 5-byte one is dropped.
  if (int64_t(name.size()) + 1 > room) return;
  std::memcpy(voiceList_.data() + voiceLength_, name.data(), name.size());
  voiceLength_ += int32_t(name.size());
  voiceList_[size_t(voiceLength_++)] = ' ';
}

std::string_view PageHistory::voiceList() const {
  return {voiceList_.data(), size_t(voiceLength_)};
}

bool PageHistory::newestPageHolds(const TextGrid& grid, int32_t s39) const {
  // With s39 at 0 this is page pageCount - 1, the one stored last; the int64 sum cannot overflow
  // before slotOf.
  const Page& newest = pages_[size_t(slotOf(int64_t(pageCount_) + s39 - 1))];
  for (int r = 0; r < TextGrid::kRows; ++r)
    if (std::memcmp(newest.grid.data() + r * TextGrid::kColumns, grid.characters[size_t(r)].data(),
                    size_t(TextGrid::kColumns)) != 0)
      return false;
  return true;
}

// ---- Which slot a page lies in -----------------------------------------------------------------

int PageHistory::slotOf(int64_t page) {
  // C++ % keeps the sign, so page -1 gives -1, which is moved to slot 49.
  const int64_t k = page % kSlots;
  return int(k < 0 ? k + kSlots : k);
}

// ---- Save slots ---------------------------------------------------------------------------------

void PageHistory::writeSlots(ByteWriter& out) const {
  // The block order must match readSlots exactly; the bytes carry no markers between blocks.
  for (const Page& p : pages_) out.bytes(p.grid.data(), p.grid.size());
  for (const Page& p : pages_) out.i32(p.s23);
  for (const Page& p : pages_) writeInts(out, p.s80.data(), p.s80.size());
  for (const Page& p : pages_) writeInts(out, p.s90.data(), p.s90.size());
  for (const Page& p : pages_) out.bytes(p.scene.data(), p.scene.size());
  for (const Page& p : pages_) out.bytes(p.voices.data(), p.voices.size());
  for (const Page& p : pages_) out.i32(p.s160);
}

bool PageHistory::readSlots(ByteReader& in) {
  if (!in.ok() || in.remaining() < kSavedBytes) return false;
  // Read into a copy, so that a reader failing half-way changes nothing.
  auto pages = std::make_unique<std::array<Page, kSlots>>();
  for (Page& p : *pages) in.bytes(p.grid.data(), p.grid.size());
  for (Page& p : *pages) p.s23 = in.i32();
  for (Page& p : *pages) readInts(in, p.s80.data(), p.s80.size());
  for (Page& p : *pages) readInts(in, p.s90.data(), p.s90.size());
  for (Page& p : *pages) in.bytes(p.scene.data(), p.scene.size());
  for (Page& p : *pages) in.bytes(p.voices.data(), p.voices.size());
  for (Page& p : *pages) p.s160 = in.i32();
  if (!in.ok()) return false;
  for (Page& p : *pages) {
    p.scene.back() = '\0';
    p.voices.back() = '\0';
  }
  // Only here does the live history change. pageCount is left alone; a load sets it through
  // setPageCount.
  pages_ = *pages;
  return true;
}

}  // namespace corvid
