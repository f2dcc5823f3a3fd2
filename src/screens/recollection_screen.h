#pragma once
// The recollection screen (`kaisou`): the scenes of "sys_flashbak" under tabs and sub-pages,
// those the player has reached replayable alone (a double click) or as a playlist of one of
// ten record slots, which the player fills by dragging scenes in and names in a dialog. A
// replay runs "k_" + the scene's script and comes back at its end. The layout is fixed, drawn
// over "ss_kaiso" (base), "ss_kaiso2" (highlighted) and the sub-page strip "ss_kaiso_p".
//
// Sections: construction and start-up; opening; input; replays; state.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/picture_loader.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "gfx/system_text.h"
#include "persist/global_data.h"
#include "platform/platform.h"
#include "screens/extras_host.h"
#include "screens/flashback_list.h"
#include "screens/record_slots.h"
#include "screens/replay_return.h"
#include "screens/slot_name_dialog.h"
#include "script/interpreter.h"
#include "script/variables.h"
#include "sound/sound_engine.h"

namespace corvid {

struct RecollectionSurfaces {
  Surface& background;  // the background layer (the preview's)
  Surface& stage;       // the preview's composed scene
  Surface& screen;      // the screen as drawn, without hover marks
  Surface& display;
};

struct RecollectionContext {
  RecollectionSurfaces surfaces;
  VariableSpaces& vars;
  Interpreter& interpreter;
  Scene& scene;
  SoundEngine& sound;
  PictureLoader& pictures;
  SystemTextOutput& text;  // the system font's text
  ExtrasHost& host;
  // The ten record slots (the global data's); null before the data folder is known.
  std::function<std::array<RecordSlot, GlobalData::kRecordSlots>*()> slots;
  // Runs a modal dialog until it closes.
  std::function<void(DialogModel&)> runDialog;
};

class RecollectionScreen {
 public:
  static constexpr int kGridCells = 150;
  static constexpr int kDoubleClickTicks = 5;
  static constexpr int kPreviewMusic = 11;  // played when the screen comes back

  explicit RecollectionScreen(RecollectionContext context) : c_(std::move(context)) {}

  // ---- Start-up and what play tells it ---------------------------------------------------
  void readFlashbackList();
  const FlashbackList& list() const { return list_; }
  // A script was found under this upper-cased name: its scene (and heading) are reached.
  void scriptFound(std::string_view upperName) { list_.markLoaded(upperName, c_.vars.recollectionBits); }

  // ---- Opening ------------------------------------------------------------------------------
  void open();

  // ---- Input (play mode Recollection) -------------------------------------------------------
  void hover(int x, int y);
  void click(MouseButton button, int x, int y);
  void drop(int x, int y);
  // The 55 ms timer: the double-click countdown and the preview.
  void timerTick();

  // ---- Replays ------------------------------------------------------------------------------
  // "次シーンへ" and `vend` (not ending), "回想終了" (ending).
  void nextScene(bool ending);

  // ---- State --------------------------------------------------------------------------------
  int tab() const { return tab_; }
  int subPage() const { return subPages_[size_t(tab_)]; }
  int slot() const { return slot_; }
  int hovered() const { return hovered_; }
  const std::array<int32_t, kGridCells>& grid() const { return grid_; }
  // The current slot's first 25 scene numbers (all 0 without global data).
  std::array<int32_t, kPlaylistRows> playlist() const;
  bool previewRunning() const { return previewing_; }
  const SlotNameDialog& slotNameDialog() const { return slotName_; }

 private:
  struct Drag {
    bool active = false;
    int32_t scene = 0;
    int row = -1;  // the playlist row it came from; -1 for a scene of the grid
    int offsetX = 0, offsetY = 0;
    int lastX = 0, lastY = 0;
  };

  RecordSlot* currentSlot();
  const std::string& nameOf(int32_t scene) const;
  int32_t sceneUnder(int item) const;
  void drawAll();
  void drawTabs();
  void drawGrid();
  void drawPlaylist();
  void showScreen();
  void showRect(int x, int y, int w, int h);
  void drawText(Surface& s, std::string_view text, int x, int y, int height, uint32_t colour,
                bool bold = false);
  bool clickTabOrStrip(int x, int y);
  void pickUp(int item, int x, int y);
  void moveDragLabel(int x, int y);
  void drawDragLabel(int x, int y);
  void pressButton(int button);
  void leave();
  bool playQueue();
  bool startScene(int32_t scene);
  void startPreview(int32_t scene);
  void previewStep();
  void endPreview();

  RecollectionContext c_;
  FlashbackList list_;
  Surface base_, highlighted_, strip_, scratch_, dragLabel_;
  int tab_ = 0;
  std::array<int, FlashbackList::kMaxGroups> subPages_{};
  int slot_ = 0;
  int selected_ = -1;  // the selected playlist row
  int hovered_ = 0;    // 1 + cell, 200 + row, 300 + button, 400 + slot
  std::array<int32_t, kGridCells> grid_{};
  Drag drag_;
  int doubleClick_ = 0;  // timer ticks left
  std::array<int32_t, 50> queue_{};
  int queuePosition_ = 0;
  ReplayReturn return_;
  bool previewing_ = false;
  int previewCountdown_ = 0;
  size_t previewNext_ = 0;
  std::vector<std::string> previewCommands_;  // "GRA ...", "SPR ...", upper case
  SlotNameDialog slotName_;
};

}  // namespace corvid
