#include "gfx/sprite_move.h"

#include "gfx/picture_draw.h"

namespace corvid {

namespace {

constexpr int kSteadyS19 = 19;  // set to 1 when a click cut the move short

bool isInit(const std::string& text) {
  return text.size() == 4 && (text[0] | 0x20) == 'i' && (text[1] | 0x20) == 'n' &&
         (text[2] | 0x20) == 'i' && (text[3] | 0x20) == 't';
}

// (target - start) * t / frames + start, the division truncating toward zero.
int32_t between(int32_t start, int32_t target, int64_t t, int32_t frames) {
  return int32_t((int64_t(target) - start) * t / frames + start);
}

}  // namespace

void SpriteMove::sprmv(std::string_view arguments) {
  splitArguments(arguments, args_);
  const int n = args_.count;
  if (n == 0) return;
  if (n == 1) {
    if (isInit(args_.fields[0].text)) resetSpriteLayout(c_.S);
    return;
  }
  if (n % 4 != 0 || n / 4 > kGroups) return;
  c_.window.closeTextWindow();
  count_ = n / 4;
  base_ = spriteLayoutBase(count_);
  names_.clear();
  for (int i = 0; i < count_; ++i) {
    const auto& f = args_.fields;
    if (i > 0) names_ += ',';
    names_ += f[size_t(4 * i)].text;
    Group& g = groups_[size_t(i)];
    g.startX = c_.S[size_t(base_ + i)];
    g.startY = c_.S[size_t(base_ + 10 + i)];
    g.targetX = f[size_t(4 * i + 1)].number;
    g.targetY = f[size_t(4 * i + 2)].number;
    g.frames = f[size_t(4 * i + 3)].number;
  }
  c_.scene.setSprites(names_);
  move();
}

int SpriteMove::place(int64_t t) {
  int moving = 0;
  for (int i = 0; i < count_; ++i) {
    const Group& g = groups_[size_t(i)];
    int32_t x = g.targetX, y = g.targetY;
    if (g.frames == 0) {
      x = g.startX;
      y = g.startY;
    } else if (t < g.frames) {
      x = between(g.startX, g.targetX, t, g.frames);
      y = between(g.startY, g.targetY, t, g.frames);
      ++moving;
    }
    c_.S[size_t(base_ + i)] = x;
    c_.S[size_t(base_ + 10 + i)] = y;
  }
  return moving;
}

// A click recorded before the move began belongs to what came before: the request is cleared
// when the move starts, as transitions do. A click during it puts every group at its target at
// once (the steps it skips would draw nothing).
void SpriteMove::move() {
  const EffectSurfaces& s = c_.surfaces;
  c_.flags.busyCount = 1;
  c_.flags.effectRunning = true;
  c_.flags.effectRequest = 0;
  FramePacer pacer(c_.host);
  pacer.pacerStart();
  for (int64_t t = 0;;) {
    int moving = place(t);
    if (c_.flags.effectRequest != 0) {
      moving = place(INT64_MAX);
      c_.S[kSteadyS19] = 1;
    }
    c_.scene.composeStage();
    copyFrame(s.stage, s.display);
    c_.host.present(s.display);
    if (moving == 0 || !pacer.windowOpen()) break;
    t += pacer.pacerWait(kStepMs);
  }
  c_.window.invalidateStrip();
  c_.window.composeTextWindow();
  copyFrame(s.stage, s.screen);
  c_.flags.busyCount = 0;
  c_.flags.effectRunning = false;
}

}  // namespace corvid
