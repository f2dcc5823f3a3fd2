// A modal dialog on the real window (SDL's dummy video driver): committed text arrives as SDL
// text input at the caret, BackSpace deletes a whole character, the pre-edit text stays out of
// the field, the dialog is drawn frame after frame until Return presses its default button.

#ifdef CORVID_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace corvid {
namespace {

struct Ticks final : PlatformClient {
  int ticks = 0;
  void onInput(const InputEvent&) override {}
  void onTimerTick() override { ++ticks; }
  bool onCloseRequest() override { return true; }
  void onPaint() override {}
  std::string stateJson() override { return "{}"; }
};

struct OneField final : DialogModel {
  DialogDescription d;
  OneField() {
    d.kind = "test";
    d.caption = "名前";
    d.width = 200;
    d.height = 80;
    d.closeBox = false;
    DialogControl field;
    field.id = "f";
    field.kind = DialogControlKind::TextField;
    field.x = 8, field.y = 8, field.width = 120, field.height = 20;
    d.controls.push_back(field);
    DialogControl ok;
    ok.id = "ok";
    ok.kind = DialogControlKind::Button;
    ok.caption = "ＯＫ";
    ok.isDefault = true;
    ok.x = 8, ok.y = 40, ok.width = 60, ok.height = 24;
    d.controls.push_back(ok);
  }
  const DialogDescription& description() const override { return d; }
  void setText(const std::string&, const std::string& utf8) override { d.controls[0].text = utf8; }
  void setValue(const std::string&, int) override {}
  void press(const std::string& id) override { d.closed = id == "ok"; }
};

void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void pushText(uint32_t type, const char* text) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_TEXTINPUT) std::strncpy(e.text.text, text, sizeof e.text.text - 1);
  else std::strncpy(e.edit.text, text, sizeof e.edit.text - 1);
  SDL_PushEvent(&e);
}

uint32_t pressReturn(uint32_t, void*) {
  pushKey(SDLK_RETURN);
  return 0;
}

TEST(SdlDialog, TypedTextBackSpaceAndReturn) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  SdlPlatform platform;
  Ticks client;
  std::string error;
  ASSERT_TRUE(platform.init(error)) << error;
  platform.setClient(&client);
  ASSERT_TRUE(platform.openWindow("test"));
  OneField model;
  pushText(SDL_TEXTINPUT, "山田");
  pushKey(SDLK_BACKSPACE);
  pushText(SDL_TEXTINPUT, "本");
  pushText(SDL_TEXTINPUT, "😀");  // Shift_JIS has no such character: refused
  pushText(SDL_TEXTEDITING, "た");
  SDL_AddTimer(300, pressReturn, nullptr);
  platform.runDialog(model);
  EXPECT_TRUE(model.d.closed);
  EXPECT_EQ(model.d.controls[0].text, "山本");
  EXPECT_GT(client.ticks, 2);  // the 55 ms timer went on under the dialog
  platform.setClient(nullptr);
}

}  // namespace
}  // namespace corvid

#endif
