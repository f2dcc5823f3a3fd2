#pragma once
// What the effect commands (effect, bg_anim, manpu, sprmv, efxanim) share: the surfaces they
// draw on, the engine flags they raise, and what they ask of the engine.

#include <cstdint>
#include <string_view>

#include "gfx/frame_pacer.h"
#include "gfx/picture_loader.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "gfx/text_window.h"
#include "script/script_image.h"
#include "gfx/layers.h"

namespace corvid {

// The engine owns the surfaces; the effects draw on them.
struct EffectSurfaces {
  Surface& background;  // the background picture alone
  Surface& stage;       // background and sprites, without the text window
  Surface& screen;      // the stage with the text window: what the display shows at rest
  Surface& work;        // scratch: an effect's colour plate, an effect animation's frame
  Surface& output;      // a blend's result before it goes to the display
  Surface& display;     // what the player sees; presented through the host
};

// The engine flags the effects read and raise.
struct EffectFlags {
  uint8_t& busyCount;         // no script step runs while nonzero
  bool& effectRunning;        // a blocking effect runs: a click becomes effectRequest
  int32_t& effectRequest;     // 0 none, 1 a click, 2 a close request
  const int32_t& idleTickCount;
  const int32_t& timerTickCount;
  const int32_t& skipLevel;   // 0 off
};

// The play modes the background animation draws in; every other mode draws nothing.
enum class EffectPlayMode { Play, WindowHidden, Other };

class EffectsHost : public PacerClock {
 public:
  virtual void present(const Surface& display) = 0;
  virtual void presentRect(const Surface& display, int x, int y, int w, int h) = 0;
  // The main window's top-left corner on the desktop, and moving it (a shaking effect).
  virtual void windowPosition(int& left, int& top) = 0;
  virtual void moveWindow(int left, int top) = 0;
  // The player settings "EFX_CUT" (effects left out while skipping) and "MemorySaveMode".
  virtual bool effectCut() const = 0;
  virtual bool memorySaveMode() const = 0;
  virtual EffectPlayMode playMode() const = 0;
  // The menus' state again (a background animation disables saving and the settings).
  virtual void updateMenus() = 0;
  // A definition script loaded into the auxiliary image; nullptr when no archive holds it.
  virtual const ScriptImage* loadDefinitionScript(std::string_view name) = 0;
};

// Everything an effect object is given.
struct EffectContext {
  EffectSurfaces surfaces;
  EffectFlags flags;
  SystemVariables& S;
  Scene& scene;
  TextWindow& window;
  PictureLoader& pictures;
  EffectsHost& host;
};

}  // namespace corvid
