#pragma once
// The gallery viewer (`viewer` NAME): the pages of the "view" script with their sets of
// thumbnails, which unlock as the player sees pictures (CG flags) and reaches scripts (E
// flags); picture view of a gallery entry (tall pictures scrolled), scene replay, and music
// lists. While a page is open the play mode is Viewer: the mouse drives the page and the idle
// tick fades the highlights.
//
// Sections: construction and start-up; what play tells it; the page; the input; state.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/game_config.h"
#include "gfx/picture_loader.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "gfx/text_runs.h"
#include "platform/platform.h"
#include "screens/extras_host.h"
#include "screens/gallery_page.h"
#include "screens/replay_return.h"
#include "screens/view_script.h"
#include "script/interpreter.h"
#include "script/variables.h"
#include "sound/sound_engine.h"

namespace corvid {

// The engine's surfaces the viewer draws on.
struct ViewerSurfaces {
  Surface& background;  // the background layer: the highlighted page
  Surface& stage;       // the page as drawn, plates and percentage included
  Surface& screen;
  Surface& output;      // the highlighted page before the second plates
  Surface& display;
};

struct ViewerContext {
  ViewerSurfaces surfaces;
  VariableSpaces& vars;
  Interpreter& interpreter;
  Scene& scene;
  SoundEngine& sound;
  PictureLoader& pictures;
  TextRuns& text;
  const GameConfig& config;
  ExtrasHost& host;
};

class GalleryViewer {
 public:
  static constexpr int kTallPicture = 700;   // rows from which a picture is scrolled
  static constexpr int kScrollStep = 20;     // rows per period
  static constexpr int kScrollPeriodMs = 30;
  static constexpr int kHighlightPasses = 16;

  explicit GalleryViewer(ViewerContext context) : c_(context) {}

  // ---- Start-up ---------------------------------------------------------------------------
  // The CG list from "VIEW_1" and the scene list from "VIEW_2" of the "view" script.
  void buildLists();
  const CgList& cgList() const { return cg_; }
  const SceneList& sceneList() const { return scenes_; }

  // ---- What play tells the viewer -------------------------------------------------------
  // A script is being loaded (any image, found or not): its scene-list E flag is set.
  void scriptLoading(std::string_view name);
  // A background was loaded by this upper-cased name: its CG flag is set.
  void backgroundLoaded(std::string_view upperName);
  // `cgfull`: every picture of the CG list counts as seen.
  void setAllCgFlags();

  // ---- The page ---------------------------------------------------------------------------
  // `viewer` NAME. False when the "view" script lacks ":VIEW_0" or the page (the save and load
  // entries then stay disabled, and nothing opens).
  bool open(std::string_view name);
  // "回想終了", `vend` and `end` at depth 0 during a scene replay of this viewer.
  void endReplay();

  // ---- Input (play mode Viewer) ---------------------------------------------------------
  void hover(int x, int y);
  void click(MouseButton button, int x, int y);
  // Each idle pass: the highlights fade.
  void tick();
  // The item at (x, y) (0 none, 1-49 entry, 51-53 buttons, 60 + i set, 80 + i page button).
  int hitTest(int x, int y) const;

  // ---- State ------------------------------------------------------------------------------
  const GalleryPage& page() const { return page_; }

 private:
  void drawPage();
  void loadPagePictures();
  void drawPlates();
  void drawPercentage();
  void drawDigit(int digit, int x, int y);
  void copyToDisplay(int x, int y, int w, int h, const Surface& from);
  bool itemRect(int item, int& x, int& y, int& w, int& h) const;
  void blendItem(int item, int counter);
  void showCaption(int entry);
  void openPage(std::string_view name);
  void releasePlates();
  void leave();
  void leaveMusicPlayer();
  void clickEntryTrack(int entry);
  void musicPlayerClick(int item);
  void galleryClick(MouseButton button, int item);
  void showNextPicture();
  void showTallPicture(int height);
  void showPictureWindow(int offset);
  void startReplay(int entry);
  bool pictureSeen(std::string_view upperName, int32_t counterFlag) const;

  ViewerContext c_;
  CgList cg_;
  SceneList scenes_;
  GalleryPage page_;
  ReplayReturn return_;
  Surface plate_, plate2_, digits_;
  Surface scratch_;
  int32_t passes_ = 0;  // idle passes counted for the music player's blink
};

}  // namespace corvid
