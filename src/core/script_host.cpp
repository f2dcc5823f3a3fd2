/*
 * Carries out the script commands that belong to other parts of the engine, grouped by owner, and
 * gives the interpreter the settings, page history, sound lookup, quit question and trace it asks
 * for. Each group switches on the command id, calls into the engine and usually returns the
 * command table's result for that id. Ids a group does not handle go to stillToCome, which traces
 * them and still returns that result. Effects and transitions finish by asking a quit question
 * that was only recorded while a loop ran. The trace file is owned here: openTrace opens it, the
 * destructor closes it, and every trace write does nothing while none is open.
 */
#include "core/script_host.h"

#include "core/engine.h"
#include "data/sjis.h"
#include "gfx/picture_arguments.h"
#include "script/script_text.h"

namespace corvid {

ScriptHost::~ScriptHost() {
  if (trace_) std::fclose(trace_);
}

bool ScriptHost::openTrace(const std::string& path, std::string& error) {
  // A trace already open is closed first, so a second call switches files. On failure trace_ stays
  // null, and tracing is off.
  if (trace_) std::fclose(trace_);
  trace_ = std::fopen(path.c_str(), "w");
  if (!trace_) {
    error = path + ": cannot write the trace file";
    return false;
  }
  // Line-buffered, so the trace is complete up to the last line even if the run is stopped.
  std::setvbuf(trace_, nullptr, _IOLBF, 1 << 14);
  return true;
}

const ScriptSettings& ScriptHost::settings() const {
  // The fields are copied into settings_ on each call, so the reference returned holds the player
  // settings as they stand at that call. Any nonzero efxCut counts as on.
  const PlayerSettings& player = engine_.settings();
  settings_.textPaced = player.textPaced;
  settings_.seen = player.seen;
  settings_.breakOnSelect = player.breakOnSelect;
  settings_.effectCut = player.efxCut != 0;
  return settings_;
}

// The picture commands and the inline tags "[gra ...]", "[spr ...]", "[clrb ...]", "[bg ...]".
// The tag "spr" is the picture operation of "gra " (not the sprite line of "spr "), and both
// tags keep the layer selection the last "gra " or "grb " left.
int ScriptHost::pictures(const OwnedCommand& command) {
  Scene& scene = engine_.scene();
  const std::string_view a = command.arguments;
  switch (command.id) {
    case CommandId::Gra: scene.gra(a, command.fromTag); break;
    case CommandId::Grb: scene.grb(a); break;
    case CommandId::Bg: scene.bg(a); break;
    case CommandId::Clrb: scene.clrb(a, command.fromTag); break;
    case CommandId::Spr:
      if (command.fromTag) scene.gra(a, true);
      else scene.spr(a);
      break;
    // char uses the sprite line of spr whether or not it comes from a tag.
    case CommandId::Char: scene.spr(a); break;
    case CommandId::Ovr: scene.ovr(a); break;
    case CommandId::PartsLoad: scene.partsload(a); break;
    case CommandId::PtSet: scene.ptset(a); break;
    case CommandId::Direct: scene.direct(a); break;
    case CommandId::Fix: scene.fix(); break;
    default: return stillToCome("pictures", command);
  }
  return commandInfo(command.id).result;
}

// "gameinit" ends with the sprite-motion reset "INIT".
int ScriptHost::effects(const OwnedCommand& command) {
  Effects& effects = engine_.effects();
  const std::string_view a = command.arguments;
  switch (command.id) {
    // gameinit returns kContinueStep at once, so it skips both the table's result and the
    // close-request check below.
    case CommandId::GameInit: resetSpriteLayout(engine_.vars().S); return kContinueStep;
    case CommandId::Effect: effects.script.effect(a); break;
    case CommandId::BgAnim: effects.background.bgAnim(a); break;
    case CommandId::Manpu: effects.mark.manpu(a); break;
    case CommandId::SprMv: effects.moves.sprmv(a); break;
    case CommandId::EfxAnim: effects.animation.efxanim(a); break;
    case CommandId::Anim:
      // The command's halfSize flag picks the half-size clip form.
      engine_.clips().play(a, command.halfSize ? ClipForm::HalfSize : ClipForm::Full);
      break;
    default: return stillToCome("effects", command);
  }
  // Reached only after a handled command, because the default branch returns before it.
  askAfterCloseRequest();
  return commandInfo(command.id).result;
}

// "fadein" T: S16 = T, then the screen shown again with transition 3; "fadeout" T: S16 = T,
// then the picture operation of "gra " with a black background and transition 3.
int ScriptHost::transitions(const OwnedCommand& command) {
  Transitions& transitions = engine_.transitions();
  const std::string_view a = command.arguments;
  switch (command.id) {
    case CommandId::Shake: transitions.shake(a); break;
    case CommandId::Scroll: transitions.scroll(a); break;
    // wipeset takes only the first field, the text up to the first blank or comma: "5,20" gives
    // "5". With no separator the whole argument is passed.
    case CommandId::WipeSet: transitions.wipeset(a.substr(0, a.find_first_of(" ,"))); break;
    case CommandId::FadeIn:
      engine_.vars().S[16] = leadingNumber(a);
      engine_.scene().showScene(3);
      break;
    case CommandId::FadeOut:
      engine_.vars().S[16] = leadingNumber(a);
      engine_.scene().gra("S000,3");
      break;
    default: return stillToCome("transitions", command);
  }
  askAfterCloseRequest();
  return commandInfo(command.id).result;
}

// A close asked for while a loop ran was only recorded; it gets its question now, as after a
// picture command, so that no close box click is lost.
void ScriptHost::askAfterCloseRequest() {
  EngineFlags& flags = engine_.flags();
  // Only the value 2 marks a recorded close; any other value is left untouched.
  if (flags.effectRequest != 2) return;
  flags.effectRequest = 0;
  // scriptRunning is false while the message box is up and is set back to true afterwards,
  // whatever it was before.
  flags.scriptRunning = false;
  // Cancel leaves quitRequested as it was; only OK sets it.
  if (askQuitQuestion()) flags.quitRequested = true;
  flags.scriptRunning = true;
}

int ScriptHost::sound(const OwnedCommand& command) {
  SoundEngine& sound = engine_.sound();
  const std::string_view a = command.arguments;
  switch (command.id) {
    // music takes a number read from the argument, while cv takes the whole argument as a name.
    case CommandId::Music: sound.playMusic(readArgumentNumber(a)); break;
    case CommandId::Cv: sound.playVoiceOrSound(a); break;
    case CommandId::Se: sound.se(a); break;
    case CommandId::SeLoop: sound.seloop(a); break;
    case CommandId::SeOff: sound.seoff(); break;
    case CommandId::Movie: engine_.playMovie(a); break;
    default: return stillToCome("sound", command);
  }
  return commandInfo(command.id).result;
}

void ScriptHost::storePage() {
  const LayerState& layers = engine_.scene().state();
  // The page is stored with the text grid, the current background name, the sprite line and the
  // whole S array, as they stand at the call.
  engine_.pageHistory().storePage(engine_.textWindow().grid(), layers.backgroundName,
                                  layers.spriteLine, engine_.vars().S);
}

void ScriptHost::pageContinues() { engine_.pageHistory().pageContinues(); }

void ScriptHost::addPageVoice(std::string_view name) { engine_.pageHistory().addPageVoice(name); }
void ScriptHost::redrawQuickButtons() { engine_.quickButtons().redrawQuickButtons(1); }

void ScriptHost::redrawScene() { engine_.scene().redrawScene(); }

bool ScriptHost::inPlayMode() const { return engine_.playMode() == PlayMode::Play; }

bool ScriptHost::soundExists(std::string_view name) const {
  return engine_.archives().soundExists(name);
}

void ScriptHost::closeWindow() { engine_.closeWindow(); }

bool ScriptHost::openAddress(std::string_view address) {
  // The address arrives in SJIS and is converted to UTF-8 for the platform.
  return engine_.platform().openAddress(sjisToUtf8(address));
}

bool ScriptHost::askQuitQuestion() {
  // Blocks on the platform's OK/Cancel box; true means OK.
  const bool ok = engine_.platform().messageBox(Engine::kQuitQuestion, "確認",
                                                MessageBoxButtons::OkCancel,
                                                MessageBoxIcon::Question);
  engine_.platform().present(engine_.display());  // the picture as it was before the box
  return ok;
}

void ScriptHost::traceLine(std::string_view script, int32_t lineNumber, std::string_view text) {
  if (!trace_) return;
  // The script name and the text are converted from SJIS to UTF-8, and the line number is written
  // as given.
  std::fprintf(trace_, "%s:%d: %s\n", sjisToUtf8(script).c_str(), lineNumber,
               sjisToUtf8(text).c_str());
}

void ScriptHost::traceError(std::string_view script, int32_t lineNumber, std::string_view what,
                            std::string_view text) {
  if (!trace_) return;
  // what is written as it is, while text is converted. The ": " separator is left out when text is
  // empty, so the line then ends with what.
  std::fprintf(trace_, "%s:%d: ignored: %.*s%s%s\n", sjisToUtf8(script).c_str(), lineNumber,
               int(what.size()), what.data(), text.empty() ? "" : ": ",
               sjisToUtf8(text).c_str());
}

int ScriptHost::saves(const OwnedCommand& command) {
  // save and load open the save dialog in the matching mode; gameclr is the only other id handled
  // here.
  if (command.id == CommandId::Save || command.id == CommandId::Load) {
    engine_.saves().openSaveDialog(command.id == CommandId::Save ? SaveDialogMode::Save
                                                                 : SaveDialogMode::Load);
    return commandInfo(command.id).result;
  }
  if (command.id != CommandId::GameClr) return stillToCome("saves", command);
  GlobalData* global = engine_.globalData();
  // With no global data, gameclr does nothing and the step continues.
  if (!global) return kContinueStep;
  global->gameclr(engine_.vars());
  // Warnings collected by gameclr go to stderr, one line each, not to the trace.
  for (const std::string& w : global->takeWarnings()) std::fprintf(stderr, "corvid: %s\n", w.c_str());
  return kContinueStep;
}

// The name entry runs with the engine busy, so that the timer does no play work under it.
int ScriptHost::choices(const OwnedCommand& command) { return engine_.choices().carryOut(command); }

void ScriptHost::advanceChoice() { engine_.choices().advanceChoice(); }

int ScriptHost::screens(const OwnedCommand& command) {
  GalleryViewer& viewer = engine_.viewer();
  switch (command.id) {
    case CommandId::Roll:
    case CommandId::SRoll:
    case CommandId::Map:
    case CommandId::Counter:
    // These five ids go to RollMapScreens::carryOut, and its result is returned.
    case CommandId::ChgPrm: return engine_.rollMap().carryOut(command);
    case CommandId::Viewer: {
      std::string_view name = command.arguments;
      while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
      viewer.open(name);
      break;
    }
    case CommandId::CgFull: viewer.setAllCgFlags(); break;
    case CommandId::Kaisou: engine_.recollection().open(); break;
    case CommandId::End:
    case CommandId::Exit:
    case CommandId::Vend: {
      // end, exit and vend always end the step. Replay kind 1 ends the gallery replay, kind 2
      // moves the recollection to its next scene, and any other kind only ends the step.
      const int32_t kind = engine_.interpreter().state().replayKind;
      if (kind == 1) viewer.endReplay();
      if (kind == 2) engine_.recollection().nextScene(false);
      return kEndStep;
    }
    case CommandId::SetName: {
      EngineFlags& flags = engine_.flags();
      // busyCount is set to 1 and then to 0, not raised and lowered, so any count held before the
      // name entry is cleared afterwards.
      flags.busyCount = 1;
      engine_.nameEntry().open();
      engine_.runModalDialog(engine_.nameEntry());
      flags.busyCount = 0;
      break;
    }
    case CommandId::Obj:
      // A rejected obj_ command is traced with its line counted from one, and the step continues
      // either way.
      if (!engine_.objects().command(command.arguments) && trace_)
        std::fprintf(trace_, "%s:%d: ignored: obj_ sub-command or slot: %s\n",
                     sjisToUtf8(engine_.interpreter().loadedScriptName()).c_str(),
                     engine_.interpreter().currentLineIndex() + 1,
                     sjisToUtf8(command.arguments).c_str());
      return kContinueStep;
    case CommandId::SelTree:
      engine_.selectionTree().openSelectionTree(readArgumentNumber(command.arguments));
      return commandInfo(command.id).result;
    case CommandId::Config:
      engine_.settingsScreen().openSettings();
      return commandInfo(command.id).result;
    default: return stillToCome("screens", command);
  }
  return commandInfo(command.id).result;
}

void ScriptHost::galleryScriptLoading(std::string_view name) { engine_.viewer().scriptLoading(name); }

void ScriptHost::recollectionScriptFound(std::string_view upperName) {
  engine_.recollection().scriptFound(upperName);
}

void ScriptHost::updateMenus() { engine_.input().updateMenus(); }

void ScriptHost::traceStillToCome(std::string_view what, const char* owner) {
  // Traces an input event rather than a command, with the same script and line prefix, the event's
  // name and its owner.
  if (!trace_) return;
  const Interpreter& interpreter = engine_.interpreter();
  std::fprintf(trace_, "%s:%d: input %.*s: not carried out yet (%s)\n",
               sjisToUtf8(interpreter.loadedScriptName()).c_str(),
               interpreter.currentLineIndex() + 1, int(what.size()), what.data(), owner);
}

int ScriptHost::stillToCome(const char* owner, const OwnedCommand& command) {
  if (trace_) {
    const Interpreter& interpreter = engine_.interpreter();
    // The keyword's trailing blanks are trimmed for the trace: a table keyword "gra " prints as
    // "gra".
    std::string keyword(commandInfo(command.id).keyword);
    while (!keyword.empty() && keyword.back() == ' ') keyword.pop_back();
    // When there are arguments they follow the keyword after one blank; "tag" or "command" tells
    // how the line reached the interpreter.
    std::fprintf(trace_, "%s:%d: %s %s%s: not carried out yet (%s)\n",
                 sjisToUtf8(interpreter.loadedScriptName()).c_str(),
                 interpreter.currentLineIndex() + 1, command.fromTag ? "tag" : "command",
                 keyword.c_str(), command.arguments.empty() ? "" : (" " + sjisToUtf8(command.arguments)).c_str(),
                 owner);
  }
  // The table's result is returned even though nothing was done, so the value does not tell a
  // still-to-come command from a handled one.
  return commandInfo(command.id).result;
}

}  // namespace corvid
