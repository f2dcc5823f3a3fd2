#pragma once
// SaveSlot: one saved game, "save/saveNN.dat" (01 .. 99; 99 is the quick-save slot), 220738
// bytes little-endian, blocks in a fixed order. This file holds the layout, the record the
// engine fills and reads, and the one reader and one writer of it; the subsystems fill and
// take their own blocks (core/save_state.cpp), so this code knows the layout and nobody's
// insides.
//
// Sections: the layout table; the record (header, interpreter record, names, page history);
// reading and writing; the header and the comment.
//
//   offset  size    block
//   0       128     header: "YYYY/MM/DD hh:mm:ss  title" (at most 95 bytes and a NUL), then
//                   the comment at 96 (30 bytes of text and a NUL, zero-padded)
//   128     128     F flags
//   256     1024    a reserved block, zero, saved and restored as it is
//   1280    4000    V0 .. V999
//   5280    800     S0 .. S199
//   6080    10240   read marks
//   16320   1250    T flags
//   17570   256     interpreter record: 64 int32 (SlotRecord below)
//   17826   14000   message log: 200 slots of 70 bytes
//   31826   2048    the current line buffer
//   33874   1024    names (SlotNames below)
//   34898   640     string slots $0 .. $9, 64 bytes each
//   35538   2000    text grid, characters (20 rows x 100)
//   37538   2000    text grid, colour codes
//   39538   100000  page history: 50 character planes
//   139538  200     page history: S23 of each page
//   139738  2000    page history: S80 .. S89 of each page
//   141738  2000    page history: S90 .. S99 of each page
//   143738  6400    page history: scene text of each page, 128 bytes
//   150138  12800   page history: voice list of each page, 256 bytes
//   162938  200     page history: S160 of each page
//   163138  57600   thumbnail: 160 x 120, BGR, top row first

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvid {

// ---- The layout table -----------------------------------------------------------------------

namespace slot_layout {
inline constexpr size_t kHeader = 0, kHeaderBytes = 128;
inline constexpr size_t kCommentAt = 96, kCommentBytes = 32;
inline constexpr size_t kHeaderTextBytes = 96;  // the date and title with their NUL
inline constexpr size_t kF = 128, kFBytes = 128;
inline constexpr size_t kReserved = 256, kReservedBytes = 1024;
inline constexpr size_t kV = 1280, kVCount = 1000;
inline constexpr size_t kS = 5280, kSCount = 200;
inline constexpr size_t kReadMarks = 6080, kReadMarkBytes = 10240;
inline constexpr size_t kT = 16320, kTBytes = 1250;
inline constexpr size_t kRecord = 17570, kRecordCount = 64;
inline constexpr size_t kLog = 17826, kLogBytes = 14000;
inline constexpr size_t kLine = 31826, kLineBytes = 2048;
inline constexpr size_t kNames = 33874, kNamesBytes = 1024;
inline constexpr size_t kStrings = 34898, kStringBytes = 64, kStringCount = 10;
inline constexpr size_t kGridChars = 35538, kGridBytes = 2000;
inline constexpr size_t kGridColours = 37538;
inline constexpr size_t kPageGrids = 39538;
inline constexpr size_t kPageCount = 50;
inline constexpr size_t kPageS23 = 139538;
inline constexpr size_t kPageS80 = 139738;
inline constexpr size_t kPageS90 = 141738;
inline constexpr size_t kPageScenes = 143738, kPageSceneBytes = 128;
inline constexpr size_t kPageVoices = 150138, kPageVoiceBytes = 256;
inline constexpr size_t kPageS160 = 162938;
inline constexpr size_t kPageHistoryBytes = 123600;  // kPageGrids up to the thumbnail
inline constexpr size_t kThumbnail = 163138;
inline constexpr int kThumbnailWidth = 160, kThumbnailHeight = 120;
inline constexpr size_t kThumbnailBytes = size_t(kThumbnailWidth) * kThumbnailHeight * 3;
inline constexpr size_t kSlotBytes = 220738;
static_assert(kPageGrids + kPageHistoryBytes == kThumbnail);
static_assert(kThumbnail + kThumbnailBytes == kSlotBytes);
}  // namespace slot_layout

// ---- The record -----------------------------------------------------------------------------

// The interpreter record: what each of its 64 int32 holds (the others are 0).
enum SlotRecordIndex : int {
  kRecCallDepth = 0,          // 0 .. 9
  kRecReturnPositions = 1,    // 1 .. 9: the return position of each call level
  kRecWindowShown = 10,
  kRecWaitTicks = 11,
  kRecCharacterDelay = 12,
  kRecWaitKind = 13,
  kRecPlayMode = 14,          // 0 in the map screen
  kRecLayerSelector = 15,     // 1 while "grb " defers the display
  kRecFlagByte = 16,
  kRecCursorColumn = 17,
  kRecCursorRow = 18,
  kRecWideSpacing = 19,
  kRecColourCode = 20,
  kRecLogLines = 21,          // finished message-log slots
  kRecLogWriteLength = 22,
  kRecScriptRunning = 23,
  kRecFetch = 24,
  kRecLineStart = 25,
  kRecResumePosition = 26,
  kRecScriptSize = 27,
  kRecLineColumn = 28,        // the next byte to stream within the line buffer
  kRecS160 = 29,
  kRecPageCount = 30,
  kRecGridEmpty = 32,
};

inline constexpr int kSlotCallLevels = 9;
inline constexpr size_t kSlotNameBytes = 30;  // a script or picture name field

// The names block: each text without its NUL, Shift_JIS.
struct SlotNames {
  std::array<std::string, kSlotCallLevels> callNames;  // 0: 30 bytes each
  std::string currentScript;   // 270
  std::string loadedScript;    // 300: the main script reloaded by a load
  std::string background;      // 330
  std::string spriteLine;      // 360, 60 bytes
  std::string overlay;         // 420
  std::string recScript;       // 450: recorded by "rec"
  std::string loopName;        // 480
  std::string lastVoice;       // 510
  std::string speakerName;     // 540, 20 bytes
  bool operator==(const SlotNames&) const = default;
};

struct SaveSlot {
  std::array<uint8_t, slot_layout::kHeaderBytes> header{};
  std::array<uint8_t, slot_layout::kFBytes> fFlags{};
  std::array<uint8_t, slot_layout::kReservedBytes> reserved{};
  std::array<int32_t, slot_layout::kVCount> V{};
  std::array<int32_t, slot_layout::kSCount> S{};
  std::array<uint8_t, slot_layout::kReadMarkBytes> readMarks{};
  std::array<uint8_t, slot_layout::kTBytes> tFlags{};
  std::array<int32_t, slot_layout::kRecordCount> record{};
  std::array<uint8_t, slot_layout::kLogBytes> log{};
  std::array<uint8_t, slot_layout::kLineBytes> line{};
  SlotNames names;
  std::array<std::string, slot_layout::kStringCount> strings;  // without their NULs
  std::array<uint8_t, slot_layout::kGridBytes> gridCharacters{};
  std::array<uint8_t, slot_layout::kGridBytes> gridColours{};
  // The page history's seven blocks as its owner writes them, one after the other.
  std::array<uint8_t, slot_layout::kPageHistoryBytes> pageHistory{};
  std::array<uint8_t, slot_layout::kThumbnailBytes> thumbnail{};

  bool operator==(const SaveSlot&) const = default;
};

// ---- Reading and writing --------------------------------------------------------------------

// The whole file, 220738 bytes. A text longer than its field is cut to the field less one byte
// (never inside a double-byte character), so every field keeps its NUL.
std::vector<uint8_t> writeSaveSlot(const SaveSlot& slot);

// Reads a file of exactly 220738 bytes; nothing (with `error` saying why) for any other size.
// A text field without its NUL is taken up to the field's end. Whether the content can be
// played (call depth, script, positions) is the loader's question.
std::unique_ptr<SaveSlot> readSaveSlot(std::span<const uint8_t> bytes, std::string* error = nullptr);

// ---- The header and the comment -------------------------------------------------------------

struct SlotTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// The local wall-clock time now (saves carry it, also in headless runs).
SlotTime localSlotTime();

inline constexpr size_t kSlotTitleBytes = 63;    // the `title` text kept in the header
inline constexpr size_t kSlotCommentBytes = 30;  // the comment's text
inline constexpr std::string_view kMapSuffix = "(Map)";

// The header's text: "YYYY/MM/DD hh:mm:ss  " and the title cut to 63 bytes, the whole cut to
// 94 bytes, then "(Map)" while the map screen is up. Never inside a double-byte character, so
// it always ends before the comment field.
std::string slotHeaderText(const SlotTime& time, std::string_view title, bool mapScreen);
// The header's 128 bytes with that text and an empty comment.
std::array<uint8_t, slot_layout::kHeaderBytes> slotHeader(const SlotTime& time,
                                                          std::string_view title, bool mapScreen);

// A comment as it is stored: cut to 30 bytes of Shift_JIS, never inside a character.
std::string slotComment(std::string_view comment);
// Puts the comment into a slot file's bytes (offset 96, 32 bytes zero-padded).
void putSlotComment(std::vector<uint8_t>& file, std::string_view comment);

// What the save/load list shows of a header: the first 19 bytes (the date), bytes 20 .. 94
// (the title after its first blank), and the comment, each up to its NUL.
struct SlotSummary {
  std::string date, detail, comment;
};
SlotSummary summariseSlotHeader(std::span<const uint8_t> header);

// The title a header carries (after the date and its two blanks), without a "(Map)" at its end,
// which saving in the map screen adds (the record does not tell, so a title that itself ends
// so loses it).
std::string slotTitle(std::span<const uint8_t> header);

}  // namespace corvid
