#pragma once
// GameSaves: saving and loading a game through the slot files, quick save, and the return to
// the title. It takes each subsystem's blocks from the engine's objects and gives them back in
// the order a load needs (sounds stopped, global data synchronised, variables, the record, the
// names, the scene rebuilt, the script reloaded and resumed), so that the slot layout
// (persist/save_slot.h) stays free of every subsystem's insides.
//
// Sections: saving; loading; the save/load list; the return to the title.
//
// A slot file that cannot be used (not 220738 bytes, a call depth outside 0..9, a script that
// no archive holds, a position outside that script) is refused before anything changes; a save
// whose write fails leaves the old file whole and is not reported as saved. Both name the file
// on stderr.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "persist/save_slot.h"
#include "persist/slot_files.h"
#include "screens/save_dialog.h"

namespace corvid {

class Engine;

class GameSaves {
 public:
  // The timed messages (UTF-8; drawn in Shift_JIS).
  inline static const char* const kSavedMessage = "セーブしました";
  inline static const char* const kLoadingMessage = "ロードします";
  inline static const char* const kQuickSaveComment = "Quick Save";
  static constexpr int kLastNumberedSlot = 60;  // LastSaveSlot follows saves up to this one
  static constexpr int kSoundSlots = 20;        // saves and loads of slots up to this one sound

  explicit GameSaves(Engine& engine) : engine_(engine) {}

  // The data folder is known once the global data is read.
  void setDataDir(const std::string& dataDir, FileSystem& files = realFileSystem());
  SlotFiles* files() { return files_.get(); }

  // ---- Saving ----------------------------------------------------------------------------
  // quiet: the dialog saves (no sound, no message). The comment goes into the same write (the
  // dialog's and quick save's). True when the slot was written.
  bool saveGame(int slot, bool quiet, std::string_view comment = {});
  // Slot 99 with the comment "Quick Save".
  void quickSave();
  // The slot as saveGame would write it now (the benchmark and the tests take it whole).
  std::unique_ptr<SaveSlot> captureSlot();

  // ---- Loading ---------------------------------------------------------------------------
  // quiet: the dialog loads (no message). True when the game was loaded.
  bool loadGame(int slot, bool quiet);
  // Why a slot's content cannot be played; empty when it can.
  std::string refusal(const SaveSlot& slot) const;

  // ---- The save/load list ----------------------------------------------------------------
  // From the `save` and `load` commands, the menus and the keys: its opening sound, the
  // script held while it is up, then the save or load of the row the player took.
  void openSaveDialog(SaveDialogMode mode);
  SaveDialog& dialog() { return dialog_; }

  // ---- The return to the title -----------------------------------------------------------
  void returnToTitle();
  // What the map screen releases when play returns to the title from it; its screen sets this,
  // until then there is nothing to release.
  std::function<void()> releaseMapScreenPictures;

 private:
  void restoreSlot(const SaveSlot& slot, int number, bool quiet);
  void restoreRecord(const SaveSlot& slot);
  void restoreNames(const SlotNames& names);
  void report(const std::string& message);

  Engine& engine_;
  std::unique_ptr<SlotFiles> files_;
  SaveDialog dialog_;
  // The reserved block: zero from start-up, otherwise only saved and loaded again.
  std::array<uint8_t, slot_layout::kReservedBytes> reserved_{};
};

}  // namespace corvid
