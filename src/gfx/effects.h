#pragma once
// The effect commands' objects together: the scripted effect, the background animation, the
// cartoon mark, the sprite moves and the effect animation, on one context. The text window is
// told about the animation's frames and the mark here.

#include "gfx/background_animation.h"
#include "gfx/cartoon_mark.h"
#include "gfx/effect_animation.h"
#include "gfx/effect_script.h"
#include "gfx/effect_context.h"
#include "gfx/sprite_move.h"

namespace corvid {

struct Effects {
  explicit Effects(EffectContext context)
      : script(context), background(context), mark(context), moves(context), animation(context) {
    context.window.setAnimationFrames(&background);
    context.window.setMarkRemoval([this] { mark.remove(); });
  }
  Effects(const Effects&) = delete;
  Effects& operator=(const Effects&) = delete;

  EffectScript script;             // effect
  BackgroundAnimation background;  // bg_anim
  CartoonMark mark;                // manpu
  SpriteMove moves;                // sprmv
  EffectAnimation animation;       // efxanim
};

}  // namespace corvid
