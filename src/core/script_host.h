#pragma once
// ScriptHost: the engine's side of the interpreter. It hands the owned commands to their
// subsystems, answers the interpreter's questions about settings and play mode, and writes the
// trace that `--trace FILE` asks for.
//
// Subsystems still to come (pictures, transitions, effects, sound, saves, choices, the screens)
// are entry points here that write the command into the trace and give the command's table
// result, so that scripts play through unchanged until their owners arrive.

#include <cstdio>
#include <string>
#include <string_view>

#include "script/command_owners.h"

namespace corvid {

class Engine;

class ScriptHost final : public CommandOwners, public InterpreterHost {
 public:
  explicit ScriptHost(Engine& engine) : engine_(engine) {}
  ~ScriptHost() override;
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Opens the trace file (truncated); false with `error` when it cannot be written.
  bool openTrace(const std::string& path, std::string& error);

  // ---- CommandOwners --------------------------------------------------------------------
  int pictures(const OwnedCommand& command) override;
  // shake, scroll, wipeset, fadein, fadeout.
  int transitions(const OwnedCommand& command) override;
  int effects(const OwnedCommand& command) override;
  // music, cv (the name the interpreter chose), se, seloop, seoff, movie.
  int sound(const OwnedCommand& command) override;
  // save and load open the save/load list; gameclr counts a completed game in the global data.
  int saves(const OwnedCommand& command) override;
  // select, clickmap and switch go to the choices.
  int choices(const OwnedCommand& command) override;
  void advanceChoice() override;
  // setname shows the name entry, config the settings, obj_ goes to the objects, seltree opens
  // the selection tree; viewer, cgfull and the replays' return (End, Exit, Vend) go to the
  // extras' screens; roll, sroll, map, counter and chgprm go to the staff rolls and the
  // partner choice; the other screens come later.
  int screens(const OwnedCommand& command) override;

  // ---- InterpreterHost --------------------------------------------------------------------
  const ScriptSettings& settings() const override;
  bool inPlayMode() const override;
  bool soundExists(std::string_view name) const override;
  void updateMenus() override;
  void redrawQuickButtons() override;
  void redrawScene() override;
  // The page history: the text grid's page and the layer state's scene are stored.
  void storePage() override;
  void pageContinues() override;
  void addPageVoice(std::string_view name) override;
  void closeWindow() override;
  bool openAddress(std::string_view address) override;
  bool askQuitQuestion() override;
  // The gallery's scene list sets the script's E flag; the recollection list arrives with its
  // screen.
  void galleryScriptLoading(std::string_view name) override;
  void recollectionScriptFound(std::string_view upperName) override;

  bool tracing() const override { return trace_ != nullptr; }
  // An engine call whose owner is still to come (input routed to a screen not built yet).
  void traceStillToCome(std::string_view what, const char* owner);
  void traceLine(std::string_view script, int32_t lineNumber, std::string_view text) override;
  void traceError(std::string_view script, int32_t lineNumber, std::string_view what,
                  std::string_view text) override;

  // A close asked for while a blocking loop ran was only recorded; it gets its question now.
  void askAfterCloseRequest();

 private:
  int stillToCome(const char* owner, const OwnedCommand& command);

  Engine& engine_;
  std::FILE* trace_ = nullptr;
  mutable ScriptSettings settings_;
};

}  // namespace corvid
