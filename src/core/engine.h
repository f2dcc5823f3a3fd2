#pragma once
// The Engine owns all engine state, as a handful of subsystem objects, and is the platform's
// client: it receives input, the 55 ms timer and close requests, and runs the idle tick.
//
// Sections: options; the Engine (program entry pieces, the two clocks, close and paint,
// state for the headless platform); the message loop.

#include <cstdint>
#include <memory>
#include <string>

#include "core/backlog_host.h"
#include "core/choice_host.h"
#include "core/clip_host.h"
#include "core/effects_host.h"
#include "core/engine_flags.h"
#include "core/engine_input_services.h"
#include "core/extras_host.h"
#include "core/game_saves.h"
#include "core/input_recorder.h"
#include "core/input_router.h"
#include "core/play_mode.h"
#include "core/roll_map_screens.h"
#include "core/scene_host.h"
#include "core/screen_host.h"
#include "core/script_host.h"
#include "core/selection_tree_host.h"
#include "core/transition_host.h"
#include "data/archive.h"
#include "data/game_config.h"
#include "gfx/choice_display.h"
#include "gfx/effects.h"
#include "gfx/glyph_renderer.h"
#include "gfx/layers.h"
#include "gfx/picture_loader.h"
#include "gfx/scene.h"
#include "gfx/surface.h"
#include "gfx/system_text.h"
#include "gfx/text_window.h"
#include "gfx/transitions.h"
#include "persist/global_data.h"
#include "persist/player_settings.h"
#include "persist/settings_store.h"
#include "screens/gallery_viewer.h"
#include "screens/recollection_screen.h"
#include "platform/freetype_rasteriser.h"
#include "platform/platform.h"
#include "screens/object_control.h"
#include "screens/quick_buttons.h"
#include "screens/timed_message.h"
#include "screens/yes_no_box.h"
#include "script/choices.h"
#include "script/interpreter.h"
#include "script/message_log.h"
#include "script/page_history.h"
#include "script/random.h"
#include "script/text_sink.h"
#include "script/variables.h"
#include "script/wait_state.h"
#include "core/settings_host.h"
#include "screens/name_entry.h"
#include "screens/settings_screen.h"
#include "sound/mixer.h"
#include "sound/movie_player.h"
#include "sound/sound_engine.h"

namespace corvid {

struct EngineOptions {
  std::string titleDir = ".";     // where the archives lie
  bool seedGiven = false;          // seed the random generator with `seed`, not the time
  uint32_t seed = 0;
  std::string settingsPath;        // the settings file; empty: the user's default
  std::string dataDir;             // saves and global data; empty: chosen by chooseDataDir
  std::string traceFile;           // executed script lines and ignored errors; empty: none
  std::string recordFile;          // the player's input written as an input file; empty: none
};

class Engine final : public PlatformClient {
 public:
  inline static constexpr uint32_t kMinIdleTickMs = 20;  // the idle tick is paced to at least this
  inline static const char* const kQuitQuestion = "ゲームを終了しますか？";
  inline static const char* const kMissingDataMessage = "ゲームデータを読み込めません。";

  Engine(Platform& platform, EngineOptions options);
  ~Engine() override;  // stops the audio output before the mixer goes

  // ---- Program entry pieces ----------------------------------------------------------
  // Window creation: runs the start-up sequence and opens the window with its caption.
  void formCreate();
  // The title could not be loaded (a missing archive); the window closes on the first tick.
  bool startupFailed() const { return startupFailed_; }
  void formDestroy();

  // ---- The two clocks ------------------------------------------------------------------
  void appIdle();
  void timer1Timer();

  // ---- PlatformClient -----------------------------------------------------------------
  void onInput(const InputEvent& event) override;
  void onTimerTick() override { timer1Timer(); }
  bool onCloseRequest() override;
  void onPaint() override { pbPaint(); }
  std::string stateJson() override;

  // ---- State other subsystems and tests read ------------------------------------------
  const GameConfig& config() const { return config_; }
  const std::string& configError() const { return configError_; }
  const Archives& archives() const { return archives_; }
  VariableSpaces& vars() { return vars_; }
  EngineFlags& flags() { return flags_; }
  WaitState& wait() { return wait_; }
  PlayMode playMode() const { return playMode_; }
  void setPlayMode(PlayMode mode) { playMode_ = mode; }
  const Surface& display() const { return display_; }
  Platform& platform() { return platform_; }
  const PlayerSettings& settings() const { return settings_; }
  SettingsStore* settingsStore() { return store_.get(); }
  // Holds a player setting and writes it to the store at once.
  bool writePlayerSetting(IntSetting setting, int32_t stored);
  bool writePlayerSetting(TextSetting setting, const std::string& text);
  // Several values with one rewrite of the file; a value held without storing it; a value as
  // the store holds it (`fallback` when it holds none).
  bool writePlayerSettings(std::span<const std::pair<IntSetting, int32_t>> stored);
  void holdPlayerSetting(IntSetting setting, int32_t stored) { holdSetting(settings_, setting, stored); }
  int32_t storedPlayerSetting(IntSetting setting, int32_t fallback);
  GlobalData* globalData() { return globalData_.get(); }
  // The player changed the window colour or opacity, or the font: the window picture tinted
  // anew, the strip composed again, the font set and the glyph cache rebuilt. The settings
  // screen calls this when it closes.
  void textSettingsChanged();
  // The font taken anew from the settings (face, size, weight) and the glyph cache rebuilt.
  void applyTextFont();
  Interpreter& interpreter() { return interpreter_; }
  const Interpreter& interpreter() const { return interpreter_; }
  const MessageLog& messageLog() const { return messageLog_; }
  MessageLog& messageLog() { return messageLog_; }
  // The last 50 pages read, stored at the click waits that end them (saved with a game).
  PageHistory& pageHistory() { return pageHistory_; }
  TextWindow& textWindow() { return textWindow_; }
  GlyphRenderer& glyphs() { return glyphs_; }
  RandomGenerator& random() { return random_; }
  // The picture layers, the stage and screen composition and the picture commands.
  Scene& scene() { return scene_; }
  // The transitions, cross-fades, shake and scroll.
  Transitions& transitions() { return transitions_; }
  // effect, bg_anim, manpu, sprmv and efxanim.
  Effects& effects() { return effects_; }
  // The animation clips of anim and animq, and the objects of obj_.
  ClipPlayer& clips() { return clips_; }
  ObjectControl& objects() { return objects_; }
  // The sound slots, effects, music and voices.
  SoundEngine& sound() { return sound_; }
  const SoundEngine& sound() const { return sound_; }
  // movie PATH: a file beside the title, shown over the display until its end or a click;
  // the engine is busy meanwhile. A file that does not exist does nothing.
  void playMovie(std::string_view path);
  const MoviePlayer& movie() const { return movie_; }
  const Surface& stage() const { return stage_; }
  const Surface& screen() const { return screen_; }
  // A picture that could not be read, for the trace (UTF-8).
  void tracePictureProblem(const std::string& what);
  // A script construct handled silently (Shift_JIS text), for the trace.
  void traceScriptProblem(std::string_view what, std::string_view text);
  // The choices: select, clickmap and switch, and what the mouse asks of an open choice.
  Choices& choices() { return choices_; }
  ChoiceInput& choiceInput() { return choices_; }
  const ChoiceDisplay& choiceDisplay() const { return choiceDisplay_; }
  // The selection tree of "seltree" (choiceActive 6).
  SelectionTree& selectionTree() { return selectionTree_; }
  const SelectionTree& selectionTree() const { return selectionTree_; }
  ScriptHost& scriptHost() { return scriptHost_; }
  ChoiceDisplay& choiceDisplay() { return choiceDisplay_; }
  PictureLoader& pictures() { return pictures_; }
  // The extras' screens: the gallery viewer.
  GalleryViewer& viewer() { return viewer_; }
  const GalleryViewer& viewer() const { return viewer_; }
  RecollectionScreen& recollection() { return recollection_; }
  const RecollectionScreen& recollection() const { return recollection_; }
  // The staff rolls, the day panel and the partner choice.
  RollMapScreens& rollMap() { return rollMap_; }

  // Saving and loading, quick save and the return to the title.
  GameSaves& saves() { return saves_; }
  // The yes/no box (askYesNo with a question and kAskQuickLoad or kAskReturnToTitle), the timed
  // message and the quick buttons with the speed indicator.
  YesNoBox& yesNoBox() { return yesNoBox_; }
  TimedMessage& timedMessage() { return timedMessage_; }
  QuickButtons& quickButtons() { return quickButtons_; }
  Surface& screenSurface() { return screen_; }
  Surface& displaySurface() { return display_; }

  // Input routing, the menus and the screen mode.
  InputRouter& input() { return input_; }
  const InputRouter& input() const { return input_; }
  InputServices& inputServices() { return inputServices_; }
  // The backlog screen and the page history shown (play mode History).
  BacklogScreen& backlog() { return backlog_; }
  const BacklogScreen& backlog() const { return backlog_; }
  PageHistoryView& pageHistoryView() { return pageHistoryView_; }
  const PageHistoryView& pageHistoryView() const { return pageHistoryView_; }
  void setChoiceInput(ChoiceInput* choices) { input_.setChoiceInput(choices); }
  // Enters screen mode 0 (window), 1 (full screen) or 2 (borderless) and stores "SMode".
  void setScreenMode(int mode);
  int screenMode() const { return screenMode_; }
  // Enters the mode as the window does, without storing it.
  void enterScreenMode(int mode);
  // An input call whose owner is still to come, for the trace.
  void traceStillToCome(std::string_view what, const char* owner) {
    scriptHost_.traceStillToCome(what, owner);
  }

  // Runs a modal dialog (platform/dialog.h) until it closes or the window does; the state
  // file shows it meanwhile as "dialog".
  void runModalDialog(DialogModel& dialog);
  const DialogModel* openDialog() const { return openDialog_; }
  // The name entry of `setname`.
  NameEntryDialog& nameEntry() { return nameEntry_; }
  // openSettings, the in-game settings screen and the settings dialog.
  SettingsScreen& settingsScreen() { return settingsScreen_; }

  // Lets the platform deliver what is pending; blocking loops call this between frames.
  void pumpMessages() { platform_.pumpEvents(); }
  // Asks the platform to close the window (through the close question unless quitRequested).
  void closeWindow();

 private:
  void startUp();
  void makeSurfaces();
  void readPictureSets();
  void readDefinitionSections();
  bool readConfiguration();
  void setStartValues();
  void startMainScript();
  void startSound();
  void loadPlayScreens();  // the quick buttons' and the yes/no panel's pictures (screen_host.cpp)
  void endMovie();
  bool playTick(uint32_t tickStart);
  void paceIdleTick(uint32_t tickStart, uint32_t minimumMs);
  void autoAdvanceTick();
  bool voiceChannelPlaying() const;
  bool formCloseQuery();
  void showCursorShape();
  void pbPaint();
  void showMissingData();
  void readPlayerSettings();
  void readGlobalData();
  void reportPersistWarnings();
  void saveGlobalData();
  void initTextRendering();
  WindowColours windowColours() const;

  Platform& platform_;
  EngineOptions options_;

  EngineFlags flags_;
  PlayMode playMode_ = PlayMode::Play;
  Archives archives_;
  GameConfig config_;
  std::string configError_;  // the "_config" line that stopped reading, empty when none
  VariableSpaces vars_;
  std::unique_ptr<SettingsStore> store_;
  SettingsSection titleSection_;  // MAKER_REG and GAME_ID: where this title's settings live
  SettingDefaults settingDefaults_;
  PlayerSettings settings_;
  std::unique_ptr<GlobalData> globalData_;  // made once the data folder is known
  WaitState wait_;
  RandomGenerator random_;
  std::string caption_ = "起動中";
  bool startupFailed_ = false;
  int screenMode_ = 0;  // 0 window, 1 full screen, 2 borderless window at (0, 0)

  // The surfaces, made once at start-up (makeSurfaces) in this order.
  Surface background_;           // the background picture alone
  Surface backgroundCompanion_;  // the background animation's second sheet
  SpriteCache spriteCache_;      // five pairs of 200x600 strips and the names they hold
  Surface stage_;                // the scene without the text window
  Surface screen_;               // the finished frame
  Surface work_;                 // the screen before a scene change; scratch for screens
  Surface output_;               // a transition's frames; the second sheet of partsload
  Surface wipePattern_;          // the grey picture of wipeset
  std::array<Surface, 3> spareFrames_;  // for the screens to come; the last one black
  Surface overlay_;              // the picture of ovr, any size
  Surface parts_;                // the picture of partsload and direct, any size
  Surface scratchColour_;        // parts of sprite sets drawn with offsets
  Surface scratchMask_;
  Surface display_;              // what the player sees; the platform presents it

  PictureLoader pictures_{archives_};
  EngineSceneHost sceneHost_{*this};
  Scene scene_{SceneSurfaces{background_, stage_, screen_, work_, output_, display_, overlay_,
                             parts_, scratchColour_, scratchMask_, spriteCache_},
               vars_.S, config_, pictures_, sceneHost_};
  EngineTransitionHost transitionHost_{*this};
  Transitions transitions_{TransitionSurfaces{screen_, work_, output_, display_, wipePattern_},
                           vars_.S, random_, pictures_, transitionHost_};
  EngineClipHost clipHost_{*this};
  ClipPlayer clips_{screen_, display_, vars_, random_, archives_, clipHost_};
  ObjectControl objects_{screen_, display_, vars_, random_, pictures_, clipHost_};

  // The glyph renderer over the platform's font rasteriser, and its external characters.
  std::unique_ptr<GlyphRasteriser> rasteriser_ = makeFreeTypeRasteriser();
  Surface gaijiPicture_;  // "sys_gaiji"
  GlyphRenderer glyphs_{*rasteriser_,
                        GlyphContext{flags_.skipLevel, vars_.S[37], config_.txPitchX}};

  // The scenario scripts: the interpreter over the two script images, the message log, and
  // the text window.
  ArchiveScriptSource scriptSource_{archives_};
  MessageLog messageLog_;
  PageHistory pageHistory_;
  TextWindow textWindow_{config_, vars_, messageLog_, flags_.skipLevel, glyphs_, pictures_,
                         TextWindowSurfaces{stage_, screen_, display_}, sceneHost_,
                         TextWindowFlags{flags_.effectRunning, flags_.effectRequest}};
  ScriptHost scriptHost_{*this};
  Interpreter interpreter_{InterpreterContext{
      vars_, random_, wait_,
      PlayControl{flags_.scriptRunning, flags_.skipLevel, flags_.sleepCountdown,
                  flags_.effectRequest, flags_.quitRequested, flags_.soundDevicePresent},
      config_, scriptSource_, messageLog_, textWindow_, scriptHost_, scriptHost_}};
  EngineEffectsHost effectsHost_{*this};
  Effects effects_{EffectContext{
      EffectSurfaces{background_, stage_, screen_, work_, output_, display_},
      EffectFlags{flags_.busyCount, flags_.effectRunning, flags_.effectRequest,
                  flags_.idleTickCount, flags_.timerTickCount, flags_.skipLevel},
      vars_.S, scene_, textWindow_, pictures_, effectsHost_}};

  // The choices, drawn over the screen surface (texts once the glyph renderer is given to the
  // display) and the record of a recollection replay.
  ChoiceRecord choiceRecord_;
  ChoiceDisplay choiceDisplay_{ChoiceSurfaces{screen_, display_, parts_, output_}, sceneHost_};
  EngineChoiceHost choiceHost_{*this};
  Choices choices_{ChoiceContext{interpreter_, vars_, random_, wait_, config_, textWindow_,
                                 choiceRecord_, choiceDisplay_, choiceHost_}};
  // The selection tree, drawn over the stage and screen surfaces.
  EngineSelectionTreeHost selectionTreeHost_{*this};
  SelectionTree selectionTree_{SelectionTreeContext{
      SelectionTreeSurfaces{stage_, screen_, work_, display_}, pictures_, glyphs_,
      wait_.choiceActive, selectionTreeHost_}};
  // Input: the routing with the menus, the engine's side of its calls, and the recording.
  EngineInputServices inputServices_{*this};
  InputRouter input_{InputContext{platform_, flags_, wait_, vars_, playMode_, config_, settings_,
                                  interpreter_, textWindow_, screen_, stage_, display_,
                                  inputServices_}};
  InputRecorder recorder_;
  DialogModel* openDialog_ = nullptr;  // the innermost modal dialog that is open
  EngineSettingsHost settingsHost_{*this};
  SettingsScreen settingsScreen_{SettingsScreenContext{
      settingsHost_, config_, vars_, pictures_, screen_, output_, display_, flags_.busyCount,
      flags_.scriptRunning, flags_.settingsScreenOpen}};
  NameEntryDialog nameEntry_{NameEntryContext{
      vars_, settingDefaults_.defaultName,
      [this](int k, const std::string& name) {
        holdSetting(settings_, TextSetting(int(TextSetting::PlayerName) + k), name);
      },
      [this] {
        for (int k = 0; k < 3; ++k)
          writePlayerSetting(TextSetting(int(TextSetting::PlayerName) + k), settings_.playerName[size_t(k)]);
      }}};
  // The backlog screen, its rows printed by a text output of their own, and the page history.
  std::unique_ptr<GlyphRasteriser> systemTextRasteriser_ = makeFreeTypeRasteriser();
  SystemTextOutput systemText_{*systemTextRasteriser_};
  EngineBacklogHost backlogHost_{*this};
  BacklogScreen backlog_{BacklogContext{config_, messageLog_, vars_.S, flags_.backlogOpen,
                                        pictures_, stage_, screen_, display_, systemText_,
                                        backlogHost_}};
  PageHistoryView pageHistoryView_{PageHistoryContext{pageHistory_, vars_.S, wait_.waitKind,
                                                      scene_, textWindow_, glyphs_, screen_,
                                                      display_, backlogHost_}};
  // The extras' screens, over the scene's surfaces.
  EngineExtrasHost extrasHost_{*this};
  GalleryViewer viewer_{ViewerContext{ViewerSurfaces{background_, stage_, screen_, output_, display_},
                                      vars_, interpreter_, scene_, sound_, pictures_, glyphs_,
                                      config_, extrasHost_}};
  RecollectionScreen recollection_{RecollectionContext{
      RecollectionSurfaces{background_, stage_, screen_, display_}, vars_, interpreter_, scene_,
      sound_, pictures_, systemText_, extrasHost_,
      [this] { return globalData_ ? &globalData_->recordSlots : nullptr; },
      [this](DialogModel& dialog) { runModalDialog(dialog); }}};
  // The small screens of play and the saves.
  EngineScreenHost screenHost_{*this};
  GlyphPlainText plainText_{glyphs_};
  TimedMessage timedMessage_{display_, plainText_, screenHost_};
  QuickButtons quickButtons_{config_, vars_, screenHost_};
  GameSaves saves_{*this};
  YesNoBox yesNoBox_{config_, YesNoSurfaces{screen_, display_}, plainText_, glyphs_, screenHost_,
                     flags_.systemDialogOpen,
                     YesNoActions{[this] { saves_.loadGame(kQuickSaveSlot, false); },
                                  [this] { saves_.returnToTitle(); },
                                  [this] { quickButtons_.redrawQuickButtons(1); }}};
  int32_t cursorShape_ = 0;  // the pointer shape the platform shows (0 the arrow)
  bool closingOurselves_ = false;  // a close the engine asked for, not the player
  // Sound: the mixer the audio device renders, and the slots and music over it.
  struct MixerFeed final : AudioRenderer {
    explicit MixerFeed(Mixer& m) : mixer(m) {}
    void render(int16_t* stereo, size_t frames) override { mixer.render(stereo, frames); }
    Mixer& mixer;
  };
  Mixer mixer_;
  MixerFeed mixerFeed_{mixer_};
  MoviePlayer movie_{mixer_};
  bool audioOpen_ = false;
  SoundEngine sound_{SoundContext{archives_, vars_.S, settings_, flags_.skipLevel,
                                  [this] { return platform_.millis(); },
                                  [this] { return platform_.windowActive(); },
                                  [this] { return std::string(interpreter_.state().lastVoice.view()); }},
                     mixer_};
  RollMapScreens rollMap_{*this, RollMapSurfaces{stage_, screen_, work_, display_}};
};

// Runs the message loop until the window closes: pending events, then one idle tick.
void runMessageLoop(Platform& platform, Engine& engine);

}  // namespace corvid
