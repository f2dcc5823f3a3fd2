/*
 * Saves and loads games as slot files, and returns play to the title. Saving captures the engine's
 * variables, interpreter state, text window, logs, names and a thumbnail into a SaveSlot, then
 * serialises it and writes it through SlotFiles. Loading reads and parses a slot and checks it
 * with refusal; restoreSlot then puts the state back and reloads the script. setDataDir must run
 * first, because until it does files_ is null and saveGame, loadGame and openSaveDialog do
 * nothing. While a save or a load runs, the engine's busyCount is raised by one and lowered again
 * before returning.
 */
#include "core/game_saves.h"

#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "data/byte_reader.h"
#include "data/byte_writer.h"
#include "data/sjis.h"

namespace corvid {

namespace L = slot_layout;

namespace {

const char* const kSaveSound = "SSE05";
const char* const kLoadSound = "SSE06";
constexpr uint32_t kSavedMessageMs = 500;
constexpr uint32_t kLoadingMessageMs = 300;
constexpr int kLoadTransition = 10;

// A play mode read from a slot is accepted only if it is one of these values; refusal turns away
// any other.
bool knownPlayMode(int32_t mode) {
  switch (mode) {
    case 0: case 1: case 3: case 4: case 6: case 7: case 8: case 9: return true;
    default: return false;
  }
}

// The stage scaled to 160 x 120 by taking every fifth pixel of every fifth row.
void makeThumbnail(const Surface& stage, std::array<uint8_t, L::kThumbnailBytes>& out) {
  // A stage smaller than the screen leaves the thumbnail as it was.
  if (stage.width < kScreenWidth || stage.height < kScreenHeight) return;
  uint8_t* p = out.data();
  for (int y = 0; y < L::kThumbnailHeight; ++y) {
    // Integer scaling picks the source row: thumbnail row y reads stage row y * kScreenHeight /
    // kThumbnailHeight, and each pixel copies its three bytes from the column picked the same way.
    const uint8_t* row = stage.row(y * kScreenHeight / L::kThumbnailHeight);
    for (int x = 0; x < L::kThumbnailWidth; ++x, p += 3)
      std::memcpy(p, row + size_t(x * kScreenWidth / L::kThumbnailWidth) * 3, 3);
  }
}

template <size_t N, size_t M>
void copyBytes(std::span<const uint8_t, N> from, std::array<uint8_t, M>& to) {
  // Copies the shorter of the two lengths. When the destination is longer, its tail keeps whatever
  // it held.
  std::memcpy(to.data(), from.data(), std::min(N, M));
}

}  // namespace

void GameSaves::setDataDir(const std::string& dataDir, FileSystem& files) {
  // Replaces any earlier slot store.
  files_ = std::make_unique<SlotFiles>(dataDir, files);
}

void GameSaves::report(const std::string& message) {
  std::fprintf(stderr, "corvid: %s\n", message.c_str());
}

// ---- Saving -------------------------------------------------------------------------------------

std::unique_ptr<SaveSlot> GameSaves::captureSlot() {
  auto slot = std::make_unique<SaveSlot>();
  SaveSlot& s = *slot;
  VariableSpaces& vars = engine_.vars();
  const Interpreter& interpreter = engine_.interpreter();
  const InterpreterState& is = interpreter.state();
  const WaitState& wait = engine_.wait();
  const TextWindow& window = engine_.textWindow();
  const bool mapScreen = engine_.playMode() == PlayMode::MapScreen;

  // On the map screen, the header is marked for it and the record stores play mode 0 below, so the
  // slot's play mode never names the map screen.
  s.header = slotHeader(localSlotTime(), is.sceneTitle.view(), mapScreen);
  copyBytes(vars.F.bytes(), s.fFlags);
  s.reserved = reserved_;
  s.V = vars.V;
  s.S = vars.S;
  copyBytes(vars.readMarks.bytes(), s.readMarks);
  copyBytes(vars.T.bytes(), s.tFlags);

  auto& r = s.record;
  r[kRecCallDepth] = is.calls.depth;
  for (int i = 0; i < kSlotCallLevels; ++i) r[size_t(kRecReturnPositions + i)] = is.calls.returnPositions[size_t(i)];
  r[kRecWindowShown] = window.windowShown() ? 1 : 0;
  r[kRecWaitTicks] = wait.waitTicks;
  r[kRecCharacterDelay] = wait.characterDelay;
  r[kRecWaitKind] = wait.waitKind;
  r[kRecPlayMode] = mapScreen ? 0 : int32_t(engine_.playMode());
  r[kRecLayerSelector] = engine_.scene().state().deferredDisplay ? 1 : 0;
  r[kRecCursorColumn] = window.column();
  r[kRecCursorRow] = window.row();
  r[kRecWideSpacing] = window.wideSpacing() ? 1 : 0;
  r[kRecColourCode] = window.colourCode();
  r[kRecLogLines] = engine_.messageLog().slotIndex();
  r[kRecLogWriteLength] = engine_.messageLog().writeLength();
  r[kRecScriptRunning] = engine_.flags().scriptRunning ? 1 : 0;
  r[kRecFetch] = is.fetch ? 1 : 0;
  r[kRecLineStart] = is.lineStart;
  // Play resumes where the script would read next; an open choice is offered again from its
  // line, a `backto` position wins over both, and the map screen starts its line again.
  int32_t resume = interpreter.images().main.position;
  // Each later rule overrides the earlier ones. For example, with position 500, line start 420, a
  // choice open and S[10] = 0, the result is 420; with S[10] = 650 it is 650; on the map screen
  // the line start wins whatever S[10] holds.
  if (wait.choiceActive != 0) resume = is.lineStart;
  if (vars.S[10] != 0) resume = vars.S[10];
  if (mapScreen) resume = is.lineStart;
  r[kRecResumePosition] = resume;
  r[kRecScriptSize] = interpreter.images().main.size();
  r[kRecLineColumn] = is.column;
  r[kRecS160] = vars.S[160];
  r[kRecPageCount] = engine_.pageHistory().pageCount();
  r[kRecGridEmpty] = window.gridEmpty() ? 1 : 0;

  ByteWriter blocks;
  engine_.messageLog().writeSavedSlots(blocks);
  // The log, page history and line fields have fixed sizes, and exactly each field's size is
  // copied from the written bytes.
  std::memcpy(s.log.data(), blocks.data().data(), s.log.size());
  ByteWriter pages;
  engine_.pageHistory().writeSlots(pages);
  std::memcpy(s.pageHistory.data(), pages.data().data(), s.pageHistory.size());
  std::memcpy(s.line.data(), is.line.data(), s.line.size());

  SlotNames& n = s.names;
  for (int i = 0; i < kSlotCallLevels; ++i) n.callNames[size_t(i)] = is.calls.names[size_t(i)].view();
  n.currentScript = is.currentScriptName.view();
  n.loadedScript = interpreter.loadedScriptName();
  const LayerState& layers = engine_.scene().state();
  n.background = layers.backgroundName;
  n.spriteLine = layers.spriteLine;
  n.overlay = layers.overlayName;
  n.recScript = is.recollectionStartScript.view();
  n.loopName = engine_.sound().loopName();
  n.lastVoice = is.lastVoice.view();
  n.speakerName = is.name.view();

  for (size_t i = 0; i < s.strings.size(); ++i) s.strings[i] = vars.strings[i];
  const TextGrid& grid = window.grid();
  for (int row = 0; row < TextGrid::kRows; ++row) {
    // The grid is flattened row by row: row r occupies bytes r * kColumns up to (r + 1) * kColumns
    // in both the character field and the colour field.
    std::memcpy(s.gridCharacters.data() + row * TextGrid::kColumns, grid.characters[size_t(row)].data(), TextGrid::kColumns);
    std::memcpy(s.gridColours.data() + row * TextGrid::kColumns, grid.colours[size_t(row)].data(), TextGrid::kColumns);
  }
  makeThumbnail(engine_.stage(), s.thumbnail);
  return slot;
}

bool GameSaves::saveGame(int slot, bool quiet, std::string_view comment) {
  // Slots from kFirstSlot to kQuickSaveSlot are accepted. Anything else returns false before the
  // busy count is touched.
  if (!files_ || slot < kFirstSlot || slot > kQuickSaveSlot) return false;
  EngineFlags& flags = engine_.flags();
  ++flags.busyCount;
  // The save sound plays only for a save that is not quiet, into a slot no higher than
  // kSoundSlots.
  if (!quiet && slot <= kSoundSlots) engine_.sound().playVoiceOrSound(kSaveSound);
  std::vector<uint8_t> bytes = writeSaveSlot(*captureSlot());
  // The comment is written into the serialised bytes, not into the captured slot.
  if (!comment.empty()) putSlotComment(bytes, comment);
  std::string error;
  // If the write fails, the error is reported and the busy count is lowered, and global data is
  // not synced.
  if (!files_->write(slot, bytes, &error)) {
    report(error);
    if (flags.busyCount > 0) --flags.busyCount;
    return false;
  }
  // Global data is synced only after the slot file has been written.
  if (GlobalData* global = engine_.globalData()) global->syncGlobalData(SyncDirection::Save, engine_.vars());
  if (!quiet) engine_.timedMessage().showTimedMessage(utf8ToSjis(kSavedMessage), kSavedMessageMs);
  if (flags.busyCount > 0) --flags.busyCount;
  // Only numbered slots up to kLastNumberedSlot become the player's last save slot.
  if (slot <= kLastNumberedSlot) engine_.writePlayerSetting(IntSetting::LastSaveSlot, slot);
  return true;
}

void GameSaves::quickSave() { saveGame(kQuickSaveSlot, false, kQuickSaveComment); }

// ---- Loading ------------------------------------------------------------------------------------

std::string GameSaves::refusal(const SaveSlot& s) const {
  // An empty result means the slot may be loaded. Otherwise the text names the first check that
  // failed, in the order below.
  const auto& r = s.record;
  const int32_t depth = r[kRecCallDepth];
  // A depth equal to kSlotCallLevels is allowed, and only that many return positions are checked
  // further down.
  if (depth < 0 || depth > kSlotCallLevels)
    return "the call depth " + std::to_string(depth) + " is outside 0 to 9";
  const std::optional<EntryRef> script = engine_.archives().findDataEntry(s.names.loadedScript);
  if (s.names.loadedScript.empty() || !script)
    return "no archive holds the script \"" + sjisToUtf8(s.names.loadedScript) + "\"";
  const int32_t size = script->entry().size;
  // The script must fit in a script image, and both stored positions must lie within it. A
  // position equal to the size, which is the script's end, passes.
  if (size > kScriptImageBytes) return "the script is larger than a script image";
  for (int index : {kRecLineStart, kRecResumePosition})
    if (r[size_t(index)] < 0 || r[size_t(index)] > size)
      return "the position " + std::to_string(r[size_t(index)]) + " lies outside the script";
  // Return positions belong to the calling scripts, which are not looked up here, so they are
  // checked only against the size of a script image.
  for (int i = 0; i < depth; ++i) {
    const int32_t p = r[size_t(kRecReturnPositions + i)];
    if (p < 0 || p > kScriptImageBytes) return "a return position lies outside every script";
  }
  // The line column must index the line buffer, so kLineBytes itself is refused.
  if (r[kRecLineColumn] < 0 || r[kRecLineColumn] >= int32_t(L::kLineBytes))
    return "the line position lies outside the line buffer";
  if (!knownPlayMode(r[kRecPlayMode])) return "the play mode is unknown";
  return {};
}

bool GameSaves::loadGame(int slot, bool quiet) {
  if (!files_ || slot < kFirstSlot || slot > kQuickSaveSlot || !files_->exists(slot)) return false;
  std::string error;
  const std::optional<std::vector<uint8_t>> bytes = files_->read(slot, &error);
  std::unique_ptr<SaveSlot> s = bytes ? readSaveSlot(*bytes, &error) : nullptr;
  if (s) error = refusal(*s);
  if (!s || !error.empty()) {
    // When the file could not be read, the reader's error is reported as it stands. Once bytes
    // exist, the slot's path is put in front of the error.
    if (s || bytes) error = files_->path(slot) + ": not loaded: " + error;
    report(error);
    return false;
  }
  restoreSlot(*s, slot, quiet);
  return true;
}

void GameSaves::restoreSlot(const SaveSlot& s, int number, bool quiet) {
  Engine& e = engine_;
  VariableSpaces& vars = e.vars();
  EngineFlags& flags = e.flags();
  Interpreter& interpreter = e.interpreter();
  SoundEngine& sound = e.sound();
  GlobalData* global = e.globalData();

  // Sound, skip and auto, and any open choice are all stopped before the slot is applied.
  sound.stopAllSounds();
  e.textWindow().declareWindowShown(false);
  interpreter.stopSkipAndAuto(true);
  sound.seoff();
  if (e.wait().choiceActive != 0) e.choices().close();

  ++flags.busyCount;
  flags.scriptRunning = false;
  // Global data is saved from the current variables before the slot overwrites them, and again
  // once the slot's variables are in place.
  if (global) global->syncGlobalData(SyncDirection::Save, vars);

  sound.playMusic(0);
  if (number <= kSoundSlots) sound.playVoiceOrSound(kLoadSound);
  if (!quiet) e.timedMessage().showTimedMessage(utf8ToSjis(kLoadingMessage), kLoadingMessageMs);

  for (size_t i = 0; i < s.fFlags.size(); ++i) vars.F.setByte(i, s.fFlags[i]);
  reserved_ = s.reserved;
  vars.V = s.V;
  vars.S = s.S;
  for (size_t i = 0; i < decltype(vars.readMarks)::kBytes; ++i) vars.readMarks.setByte(i, s.readMarks[i]);
  for (size_t i = 0; i < s.tFlags.size(); ++i) vars.T.setByte(i, s.tFlags[i]);
  // These two S values and the skip level are cleared whatever the slot held.
  vars.S[26] = 0;
  vars.S[60] = 0;
  flags.skipLevel = 0;

  restoreRecord(s);
  InterpreterState& is = interpreter.state();
  std::memcpy(is.line.data(), s.line.data(), is.line.size());
  // The last byte is forced to zero so the line stays terminated whatever the file held.
  is.line.back() = '\0';
  for (size_t i = 0; i < s.strings.size(); ++i) vars.setString(int(i), s.strings[i]);
  const PlayerSettings& settings = e.settings();
  // The first three strings are taken from the player's settings, overriding what the slot stored
  // for them.
  for (int i = 0; i < 3; ++i) vars.setString(i, settings.playerName[size_t(i)]);

  TextGrid grid;
  for (int row = 0; row < TextGrid::kRows; ++row) {
    std::memcpy(grid.characters[size_t(row)].data(), s.gridCharacters.data() + row * TextGrid::kColumns, TextGrid::kColumns);
    std::memcpy(grid.colours[size_t(row)].data(), s.gridColours.data() + row * TextGrid::kColumns, TextGrid::kColumns);
  }
  const auto& r = s.record;
  grid.empty = r[kRecGridEmpty] != 0;
  TextCursor cursor;
  cursor.column = r[kRecCursorColumn];
  cursor.row = r[kRecCursorRow];
  cursor.wideSpacing = r[kRecWideSpacing] != 0;
  cursor.colourCode = r[kRecColourCode];
  e.textWindow().restorePage(grid, cursor, r[kRecWindowShown] != 0);
  ByteReader log(s.log);
  e.messageLog().readSavedSlots(log);
  e.messageLog().restoreCounters(r[kRecLogLines], r[kRecLogWriteLength]);
  ByteReader pages(s.pageHistory);
  e.pageHistory().readSlots(pages);
  e.pageHistory().setPageCount(r[kRecPageCount]);

  restoreNames(s.names);
  is.sceneTitle.assign(slotTitle(s.header));

  const GameConfig& config = e.config();
  // S[6] is 0 only when all three names equal the configured defaults; otherwise it is 1.
  vars.S[6] = vars.strings[0] == config.defaultName && vars.strings[1] == config.defaultName2 &&
                      vars.strings[2] == config.defaultName3
                  ? 0
                  : 1;

  e.textWindow().toggleWindowPosition(false);
  e.textWindow().invalidateStrip();
  if (global) global->syncGlobalData(SyncDirection::Save, vars);

  // A nonzero track in S[5] is cleared before playMusic is called with it.
  if (const int32_t track = vars.S[5]; track != 0) {
    vars.S[5] = 0;
    sound.playMusic(track);
  }

  // The play mode here is the one restoreRecord set from the slot. The map screen gets no layers
  // and a hidden window, while every other mode redraws its layers with transition
  // kLoadTransition.
  if (e.playMode() == PlayMode::MapScreen) {
    e.textWindow().declareWindowShown(false);
  } else {
    e.scene().restoreLayers();
    e.scene().showScene(kLoadTransition);
  }

  const ScriptName loaded(s.names.loadedScript);
  // A failed reload is reported, but the restore goes on. The line start, fetch flag, running flag
  // and position are set after loadScript, so the slot's values are the ones that remain.
  if (!interpreter.loadScript(loaded.view(), ScriptTarget::Main))
    report(files_->path(number) + ": the script \"" + sjisToUtf8(loaded.view()) + "\" could not be read again");
  is.lineStart = r[kRecLineStart];
  is.fetch = r[kRecFetch] != 0;
  flags.scriptRunning = r[kRecScriptRunning] != 0;
  interpreter.images().main.position = r[kRecResumePosition];

  // Whether the current line counts as read comes from the read marks at index S[25].
  is.alreadyRead = vars.readMarks.get(vars.S[25]);
  if (!is.alreadyRead) flags.skipLevel = 0;

  // The loop name set by restoreNames is used to start the loop again.
  if (!sound.loopName().empty()) sound.seloop(std::string(sound.loopName()));

  if (flags.busyCount > 0) --flags.busyCount;
  // G[6] to G[8] take the values of V[200] to V[202] from the restored slot.
  vars.G[6] = vars.V[200];
  vars.G[7] = vars.V[201];
  vars.G[8] = vars.V[202];
  e.input().updateMenus();
}

// The record's fields taken at once; the script's running flag, fetch flag and position wait
// for the script to be loaded again.
void GameSaves::restoreRecord(const SaveSlot& s) {
  const auto& r = s.record;
  Engine& e = engine_;
  InterpreterState& is = e.interpreter().state();
  WaitState& wait = e.wait();
  is.calls.depth = r[kRecCallDepth];
  for (int i = 0; i < kSlotCallLevels; ++i) is.calls.returnPositions[size_t(i)] = r[size_t(kRecReturnPositions + i)];
  wait.waitTicks = r[kRecWaitTicks];
  wait.characterDelay = r[kRecCharacterDelay];
  wait.waitKind = r[kRecWaitKind];
  // No choice is open after a load, because restoreSlot closed any choice that was open.
  wait.choiceActive = 0;
  // refusal has already limited this value to a known play mode.
  e.setPlayMode(PlayMode(r[kRecPlayMode]));
  e.scene().state().deferredDisplay = r[kRecLayerSelector] != 0;
  is.lineStart = r[kRecLineStart];
  is.column = r[kRecLineColumn];
  e.vars().S[160] = r[kRecS160];
}

void GameSaves::restoreNames(const SlotNames& n) {
  Engine& e = engine_;
  InterpreterState& is = e.interpreter().state();
  for (int i = 0; i < kSlotCallLevels; ++i) is.calls.names[size_t(i)].assign(n.callNames[size_t(i)]);
  is.currentScriptName.assign(n.currentScript);
  LayerState& layers = e.scene().state();
  // Each layer field is stored within its own byte limit.
  storeLayerField(layers.backgroundName, n.background, kBackgroundNameBytes);
  storeLayerField(layers.spriteLine, n.spriteLine, kSpriteLineBytes);
  storeLayerField(layers.overlayName, n.overlay, kOverlayNameBytes);
  is.recollectionStartScript.assign(n.recScript);
  e.sound().setLoopName(n.loopName);
  is.lastVoice.assign(n.lastVoice);
  is.name.assign(n.speakerName);
}

// ---- The save/load list --------------------------------------------------------------------------

void GameSaves::openSaveDialog(SaveDialogMode mode) {
  if (!files_) return;
  static const char* const kLoadSounds[3] = {"SSE111", "SSE112", "SSE113"};
  static const char* const kSaveSounds[3] = {"SSE101", "SSE102", "SSE103"};
  // One of three sounds for the mode is picked by the random value modulo 3.
  const int pick = engine_.random().randomValue() % 3;
  engine_.sound().playVoiceOrSound(mode == SaveDialogMode::Save ? kSaveSounds[pick] : kLoadSounds[pick]);
  EngineFlags& flags = engine_.flags();
  // The script is halted while the modal list runs, and set running again afterwards whatever it
  // was before.
  flags.scriptRunning = false;
  dialog_.open(mode, *files_);
  engine_.runModalDialog(dialog_);
  if (const std::optional<int> slot = dialog_.chosen()) {
    // A slot chosen from the list is saved or loaded quietly, and a save keeps the comment entered
    // in the list.
    if (mode == SaveDialogMode::Save) saveGame(*slot, true, dialog_.chosenComment());
    else loadGame(*slot, true);
  }
  flags.scriptRunning = true;
}

// ---- The return to the title --------------------------------------------------------------------

void GameSaves::returnToTitle() {
  Engine& e = engine_;
  VariableSpaces& vars = e.vars();
  vars.S[79] = 0;
  vars.S[56] = 0;
  e.textWindow().toggleWindowPosition(false);
  vars.S[4] = 0;
  e.sound().playMusic(0);
  vars.S[161] = 1;
  vars.S[162] = vars.S[163];
  vars.S[35] = 0;
  // Map screen pictures are released only when a handler is set.
  if (e.playMode() == PlayMode::MapScreen && releaseMapScreenPictures) releaseMapScreenPictures();
  e.selectionTree().releaseForTitleReturn();

  Menus& menus = e.input().menus();
  // The replay entries are hidden and the four entries are enabled again, reversing what
  // showReplayEntries and enableSaveAndLoadEntries may have set.
  for (const char* id : {"bar:終了/次シーンへ", "bar:終了/回想終了", "fsbar:終了/回想終了"})
    menus.setVisible(id, false);
  InterpreterState& is = e.interpreter().state();
  is.replayKind = 0;
  for (const char* id : {"N5", "N8", "N9", "N10"}) menus.setEnabled(id, true);
  e.input().updateMenus();
  e.flags().systemDialogOpen = 0;

  const int32_t choice = e.wait().choiceActive;
  // Choice kinds 1 and 2 also restore the backed-up display before any open choice is closed.
  if (choice == 1 || choice == 2) e.choiceDisplay().restoreBackup();
  if (choice != 0) e.choices().close();

  e.textWindow().closeTextWindow();
  // The title script starts as the main script with an empty call stack, and play mode returns to
  // Play.
  is.calls.depth = 0;
  is.currentScriptName.assign("STITLE");
  e.interpreter().loadScript("STITLE", ScriptTarget::Main);
  e.wait().choiceActive = 0;
  e.wait().waitKind = 0;
  e.setPlayMode(PlayMode::Play);
}

}  // namespace corvid
