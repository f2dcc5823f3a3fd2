#pragma once
// What the two staff rolls need of the engine: the roll script read into the auxiliary image,
// the play mode, the display, music and the menus' lock, on the clock and message pump that
// every blocking loop runs on. The engine implements it (core/roll_map_screens.h).

#include <cstdint>
#include <string_view>

#include "gfx/frame_pacer.h"
#include "gfx/glyph_renderer.h"
#include "gfx/picture_loader.h"
#include "gfx/surface.h"
#include "script/script_image.h"

namespace corvid {

class RollHost : public PacerClock {
 public:
  // The roll script NAME read into the auxiliary image; null when no data archive holds it.
  // The image stays valid until the next auxiliary load, which nothing does while a roll runs.
  virtual const ScriptImage* loadRollScript(std::string_view name) = 0;
  // PlayMode StaffRoll while a roll runs (true), Play afterwards.
  virtual void setStaffRollMode(bool on) = 0;
  virtual void present(const Surface& display) = 0;
  virtual void playMusic(int32_t track) = 0;
  // The menus' lock, with the menus brought up to date.
  virtual void lockMenus(bool locked) = 0;
};

// The engine's parts both rolls draw with.
struct RollContext {
  RollHost& host;
  PictureLoader& pictures;
  GlyphRenderer& glyphs;
  Surface& stage;    // the scene without the text window
  Surface& screen;   // the finished frame
  Surface& display;  // what the player sees
};

}  // namespace corvid
