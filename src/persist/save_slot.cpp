/*
 * Converts a SaveSlot to and from the fixed 220738-byte slot file, and builds and reads the
 * 128-byte header. writeSaveSlot and readSaveSlot walk the blocks in the same order, so the two
 * must change together. Text fields go through writeText and readText: writing always leaves a NUL
 * in the field, and reading accepts a field that has none. The names block is written field by
 * field and zero-padded, and read back by seeking past that padding. The header helpers put the
 * date and title in bytes 0 .. 95 and the comment in 96 .. 127, and the summary and title readers
 * take those same ranges back apart.
 */
#include "persist/save_slot.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/byte_reader.h"
#include "data/byte_writer.h"
#include "data/sjis.h"

namespace corvid {

namespace L = slot_layout;

namespace {

// A name field: the text cut so that its NUL fits, never inside a double-byte character.
void writeText(ByteWriter& w, std::string_view text, size_t width) {
  // The cut is at most width - 1 bytes, so zeros(width - n) always writes at least one byte; in a
  // 30-byte field a 40-byte name keeps at most 29 bytes, followed by one or more zeros.
  const size_t n = sjisCutLength(text, width - 1);
  w.bytes(text.data(), n);
  w.zeros(width - n);
}

// A field's text up to its first NUL, or the whole field when it has none.
std::string readText(ByteReader& r, size_t width) {
  // take consumes the whole field whatever the text's length, so the reader always lands on the
  // next field.
  std::span<const uint8_t> field = r.take(width);
  const void* nul = std::memchr(field.data(), 0, field.size());
  const size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - field.data()) : field.size();
  return std::string(reinterpret_cast<const char*>(field.data()), n);
}

// Each value goes through i32 in array order, so N values take 4 * N bytes; the 1000 V values fill
// 4000.
template <size_t N>
void writeInts(ByteWriter& w, const std::array<int32_t, N>& values) {
  for (int32_t v : values) w.i32(v);
}
template <size_t N>
void readInts(ByteReader& r, std::array<int32_t, N>& values) {
  for (int32_t& v : values) v = r.i32();
}
template <size_t N>
void readBytes(ByteReader& r, std::array<uint8_t, N>& out) {
  r.bytes(out.data(), N);
}

// The fields add up to 560 bytes: nine call names of 30 make 270, three names bring it to 360, the
// 60-byte sprite line to 420, four names to 540 and the 20-byte speaker to 560.
void writeNames(ByteWriter& w, const SlotNames& n) {
  const size_t start = w.size();
  for (const std::string& name : n.callNames) writeText(w, name, kSlotNameBytes);
  for (const std::string* name : {&n.currentScript, &n.loadedScript, &n.background})
    writeText(w, *name, kSlotNameBytes);
  writeText(w, n.spriteLine, 60);
  for (const std::string* name : {&n.overlay, &n.recScript, &n.loopName, &n.lastVoice})
    writeText(w, *name, kSlotNameBytes);
  writeText(w, n.speakerName, 20);
  // Padding is measured from start, so the block is 1024 bytes whatever the writer held before it;
  // here that is 464 zero bytes.
  w.zeros(L::kNamesBytes - (w.size() - start));
}

void readNames(ByteReader& r, SlotNames& n) {
  const size_t start = r.pos();
  for (std::string& name : n.callNames) name = readText(r, kSlotNameBytes);
  for (std::string* name : {&n.currentScript, &n.loadedScript, &n.background})
    *name = readText(r, kSlotNameBytes);
  n.spriteLine = readText(r, 60);
  for (std::string* name : {&n.overlay, &n.recScript, &n.loopName, &n.lastVoice})
    *name = readText(r, kSlotNameBytes);
  n.speakerName = readText(r, 20);
  // Seeking to the block's end skips the 464 padding bytes, so the string slots are read from
  // offset 34898.
  r.seek(start + L::kNamesBytes);
}

}  // namespace

std::vector<uint8_t> writeSaveSlot(const SaveSlot& s) {
  ByteWriter w;
  w.reserve(L::kSlotBytes);
  w.bytes(s.header);
  w.bytes(s.fFlags);
  w.bytes(s.reserved);
  writeInts(w, s.V);
  writeInts(w, s.S);
  w.bytes(s.readMarks);
  w.bytes(s.tFlags);
  writeInts(w, s.record);
  w.bytes(s.log);
  w.bytes(s.line);
  writeNames(w, s.names);
  // Each of the 10 string slots is 64 bytes, so longer text keeps at most 63.
  for (const std::string& text : s.strings) writeText(w, text, L::kStringBytes);
  w.bytes(s.gridCharacters);
  w.bytes(s.gridColours);
  w.bytes(s.pageHistory);
  w.bytes(s.thumbnail);
  return w.take();
}

std::unique_ptr<SaveSlot> readSaveSlot(std::span<const uint8_t> bytes, std::string* error) {
  // Any size other than exactly kSlotBytes is refused before anything is parsed, with a separate
  // message for an empty file.
  if (bytes.size() != L::kSlotBytes) {
    if (error)
      *error = bytes.empty() ? "the file is empty"
                             : "the file has " + std::to_string(bytes.size()) +
                                   " bytes instead of " + std::to_string(L::kSlotBytes);
    return nullptr;
  }
  auto s = std::make_unique<SaveSlot>();
  ByteReader r(bytes);
  readBytes(r, s->header);
  readBytes(r, s->fFlags);
  readBytes(r, s->reserved);
  readInts(r, s->V);
  readInts(r, s->S);
  readBytes(r, s->readMarks);
  readBytes(r, s->tFlags);
  readInts(r, s->record);
  readBytes(r, s->log);
  readBytes(r, s->line);
  readNames(r, s->names);
  for (std::string& text : s->strings) text = readText(r, L::kStringBytes);
  readBytes(r, s->gridCharacters);
  readBytes(r, s->gridColours);
  readBytes(r, s->pageHistory);
  readBytes(r, s->thumbnail);
  if (!r.ok() || !r.atEnd()) {  // the table adds up to the size checked above
    if (error) *error = "the file does not follow the slot layout";
    return nullptr;
  }
  return s;
}

// ---- The header and the comment -------------------------------------------------------------

SlotTime localSlotTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, hence the two adjustments below.
  localtime_r(&now, &t);
  return SlotTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

std::string slotHeaderText(const SlotTime& time, std::string_view title, bool mapScreen) {
  char date[64];
  // With a four-digit year, the date and its two blanks take 21 bytes, so the title starts at byte
  // 21, where slotTitle reads it.
  std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d  ", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  std::string text = date;
  text.append(title.substr(0, sjisCutLength(title, kSlotTitleBytes)));
  constexpr size_t kTextBytes = 94;
  // 21 bytes of date plus a 63-byte title make 84, which is under 94, so this cut only takes
  // effect for a longer date.
  text.resize(sjisCutLength(text, kTextBytes));
  // A date of more than 19 bytes (a year past 9999) must still leave room for "(Map)".
  if (mapScreen) text.resize(sjisCutLength(text, L::kHeaderTextBytes - 1 - kMapSuffix.size()));
  // The earlier cut to 128 - 1 - 5 = 90 bytes leaves room for the 5-byte suffix, so the text is at
  // most 95 bytes and its NUL falls before the comment at 96.
  if (mapScreen) text.append(kMapSuffix);
  return text;
}

std::array<uint8_t, L::kHeaderBytes> slotHeader(const SlotTime& time, std::string_view title,
                                                bool mapScreen) {
  // header{} zero-fills, so the NUL after the text and the empty comment both come from this
  // initial value.
  std::array<uint8_t, L::kHeaderBytes> header{};
  const std::string text = slotHeaderText(time, title, mapScreen);
  std::memcpy(header.data(), text.data(), text.size());
  return header;
}

std::string slotComment(std::string_view comment) {
  // find gives npos when there is no NUL, and the min then keeps the whole view.
  comment = comment.substr(0, std::min(comment.size(), comment.find('\0')));
  return std::string(comment.substr(0, sjisCutLength(comment, kSlotCommentBytes)));
}

void putSlotComment(std::vector<uint8_t>& file, std::string_view comment) {
  // kCommentAt + kCommentBytes is 128, so a buffer shorter than a header is left untouched.
  if (file.size() < L::kCommentAt + L::kCommentBytes) return;
  const std::string text = slotComment(comment);
  // Clearing all 32 bytes removes any longer earlier comment; the new text is at most 30 bytes, so
  // at least two zeros follow it.
  std::memset(file.data() + L::kCommentAt, 0, L::kCommentBytes);
  std::memcpy(file.data() + L::kCommentAt, text.data(), text.size());
}

namespace {

std::string headerText(std::span<const uint8_t> header, size_t from, size_t to) {
  // to is clamped to the span, a from at or past to gives an empty string, and copying stops at
  // the first NUL.
  if (to > header.size()) to = header.size();
  std::string out;
  for (size_t i = from; i < to && header[i] != 0; ++i) out.push_back(char(header[i]));
  return out;
}

}  // namespace

SlotSummary summariseSlotHeader(std::span<const uint8_t> header) {
  // Bytes 19 and 20 are the blanks after the date, so detail starts with one blank before the
  // title.
  return SlotSummary{headerText(header, 0, 19), headerText(header, 20, 95),
                     headerText(header, L::kCommentAt, L::kCommentAt + L::kCommentBytes)};
}

std::string slotTitle(std::span<const uint8_t> header) {
  // The text ends at its NUL; a header whose "(Map)" ran into the comment field ends at 96.
  std::string title = headerText(header, 21, L::kHeaderTextBytes);
  // The suffix is stripped before the 63-byte cut, so a 63-byte title saved in the map screen (21
  // + 63 + 5 = 89 bytes) comes back whole.
  if (title.size() >= kMapSuffix.size() &&
      std::string_view(title).substr(title.size() - kMapSuffix.size()) == kMapSuffix)
    title.resize(title.size() - kMapSuffix.size());
  return title.substr(0, sjisCutLength(title, kSlotTitleBytes));
}

}  // namespace corvid
