// The engine state as the headless "state" event writes it: one JSON object, texts in UTF-8.
// Fields are only ever added, never removed, since title authors' checks read them.

#include <algorithm>
#include <utility>
#include <vector>

#include "core/engine.h"
#include "core/json_writer.h"
#include "data/sjis.h"

namespace corvid {

namespace {

// Writes `name` as a JSON array holding every element, each widened to int64 for the writer.
template <typename Array>
void writeInts(JsonWriter& json, const char* name, const Array& values) {
  json.key(name).beginArray();
  for (int32_t v : values) json.value(int64_t(v));
  json.endArray();
}

// Writes only the indices of the set flags, in ascending order, not one boolean per flag; with
// flags 3 and 7 set, the array is [3,7].
template <size_t N>
void writeSetFlags(JsonWriter& json, const char* name, const FlagSpace<N>& flags) {
  json.key(name).beginArray();
  for (size_t i = 0; i < N; ++i)
    if (flags.get(int(i))) json.value(int64_t(i));
  json.endArray();
}

// The stored settings as one object per section: {"Software\\Maker\\GAME": {"Vol1": "-1000"}}.
void writeSettings(JsonWriter& json, const SettingsStore* store) {
  // Sections keep the order in which their first entry appears, and each section's entries keep
  // store order.
  std::vector<std::pair<std::string, std::vector<const SettingsEntry*>>> sections;
  // The copy is held as a const local so the pointers gathered below stay valid until the function
  // returns; a null store gives an empty "settings" object.
  const std::vector<SettingsEntry> entries = store ? store->entries() : std::vector<SettingsEntry>{};
  for (const SettingsEntry& e : entries) {
    auto it = std::find_if(sections.begin(), sections.end(),
                           [&](const auto& s) { return s.first == e.section; });
    if (it == sections.end()) it = sections.insert(sections.end(), {e.section, {}});
    it->second.push_back(&e);
  }
  json.key("settings").beginObject();
  for (const auto& [section, values] : sections) {
    // Section names, keys and values all pass through sjisToUtf8.
    json.key(sjisToUtf8(section)).beginObject();
    for (const SettingsEntry* e : values) json.key(sjisToUtf8(e->name)).value(sjisToUtf8(e->value));
    json.endObject();
  }
  json.endObject();
}

// The open choice: its kind, texts, rectangles (right and bottom exclusive) and what may be
// picked; null while none is open.
void writeChoice(JsonWriter& json, int32_t kind, const ChoiceState& c) {
  json.key("choice");
  if (kind == 0) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("kind").value(int64_t(kind));
  json.key("count").value(int64_t(c.count));
  json.key("highlighted").value(int64_t(c.highlighted));
  json.key("texts").beginArray();
  // texts, rects and enabled each hold exactly count items, index for index, so the same i names
  // one option in all three arrays.
  for (int32_t i = 0; i < c.count; ++i) json.value(sjisToUtf8(c.texts[size_t(i)].view()));
  json.endArray();
  json.key("rects").beginArray();
  for (int32_t i = 0; i < c.count; ++i) {
    const ChoiceRect& r = c.rects[size_t(i)];
    json.beginArray();
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) json.value(int64_t(v));
    json.endArray();
  }
  json.endArray();
  json.key("enabled").beginArray();
  for (int32_t i = 0; i < c.count; ++i)
    json.value(c.enabled[size_t(i)] && c.hasTarget[size_t(i)]);
  json.endArray();
  // timedTicks reads 0 unless a timed choice is set, so ticks left over from an earlier timed
  // choice do not show.
  json.key("timedTicks").value(int64_t(c.timedChoice != 0 ? c.timedTicks : 0));
  json.key("timedChoice").value(int64_t(c.timedChoice));
  json.key("cursorShape").value(int64_t(c.cursorShape));
  json.endObject();
}

// "selectionTree": null unless a tree is shown; the labels of both columns in row order, the
// item under the pointer and its target as written.
void writeSelectionTree(JsonWriter& json, const SelectionTree& tree) {
  json.key("selectionTree");
  if (!tree.shown()) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("tree").value(int64_t(tree.treeNumber()));
  // Both columns are always written, even when empty; each row's label is looked up through the
  // column's line index rather than held in the column.
  for (int c = 1; c <= 2; ++c) {
    const TreeColumn& column = tree.column(c);
    json.key(c == 1 ? "column1" : "column2").beginArray();
    for (int32_t r = 0; r < column.count; ++r)
      json.value(sjisToUtf8(tree.line(column.lines[size_t(r)]).label));
    json.endArray();
  }
  json.key("item").value(int64_t(tree.item()));
  json.key("target").value(sjisToUtf8(tree.target()));
  json.endObject();
}

// "textGrid": per row, [column, character, colourCode] for every character starting in it.
void writeTextGrid(JsonWriter& json, const TextGrid& grid) {
  json.key("textGrid").beginArray();
  for (int r = 0; r < TextGrid::kRows; ++r) {
    json.beginArray();
    const auto& row = grid.characters[size_t(r)];
    for (int c = 0; c < TextGrid::kColumns; ++c) {
      // Cells holding 0 are skipped, so a row lists only the columns where a character starts.
      const unsigned char b = static_cast<unsigned char>(row[size_t(c)]);
      if (b == 0) continue;
      std::string character(1, char(b));
      // A lead byte takes the next cell as its trail byte when that cell is still in the row; a
      // lead byte in the last column is written alone.
      if (isSjisLeadByte(b) && c + 1 < TextGrid::kColumns) character.push_back(row[size_t(c) + 1]);
      json.beginArray().value(int64_t(c)).value(sjisToUtf8(character))
          .value(int64_t(grid.colours[size_t(r)][size_t(c)])).endArray();
      // Steps past the trail byte: a lead byte at column 4 with its trail at column 5 gives one
      // entry at column 4, and the loop resumes at column 6. The colour written is the lead byte's
      // cell.
      c += int(character.size()) - 1;
    }
    json.endArray();
  }
  json.endArray();
}

void writeTextCursor(JsonWriter& json, const TextCursor& cursor) {
  json.key("textCursor").beginObject();
  json.key("row").value(int64_t(cursor.row));
  json.key("column").value(int64_t(cursor.column));
  json.key("wideSpacing").value(cursor.wideSpacing);
  json.key("colourCode").value(int64_t(cursor.colourCode));
  json.key("charactersShown").value(int64_t(cursor.charactersShown));
  json.endObject();
}

// Every menu item by its id: {"SM01": {"enabled": true, "visible": true}, ...}.
void writeMenus(JsonWriter& json, const InputRouter& input) {
  // The three flags come before the "menus" object, whose items are keyed by id in the order the
  // menu list holds them.
  json.key("menusLocked").value(input.menus().locked());
  json.key("popupOpen").value(input.popupOpen());
  json.key("coverShown").value(input.coverShown());
  json.key("menus").beginObject();
  for (const MenuItemState& item : input.menus().items()) {
    json.key(item.id).beginObject();
    json.key("enabled").value(item.enabled);
    json.key("visible").value(item.visible);
    json.endObject();
  }
  json.endObject();
}

// The slots with the names they hold, whether they still play, loop, and the volume set on
// them; "music" is the track playing (S5), "voice" the voice the slot last played.
void writeSound(JsonWriter& json, const SoundEngine& sound) {
  json.key("sound").beginObject();
  json.key("slots").beginArray();
  // Every one of the kSlots slots is written, whether or not it holds a sound.
  for (int i = 0; i < SoundEngine::kSlots; ++i) {
    const SlotRecord& slot = sound.slot(i);
    json.beginObject();
    json.key("name").value(sjisToUtf8(slot.name));
    json.key("playing").value(sound.slotPlaying(i));
    json.key("looping").value(slot.looping);
    json.key("volume").value(int64_t(slot.volume));
    json.endObject();
  }
  json.endArray();
  json.key("master").value(int64_t(sound.master()));
  json.key("muted").value(sound.muted());
  json.key("loopName").value(sjisToUtf8(sound.loopName()));
  json.key("music").value(int64_t(sound.musicPlaying()));
  json.key("voice").value(sjisToUtf8(sound.lastPlayedVoice()));
  json.endObject();
}

// The open modal dialog: kind, caption, each value control's value, the controls the player
// cannot reach, and the rows of its list; null while none is open.
void writeDialog(JsonWriter& json, const DialogModel* dialog) {
  json.key("dialog");
  if (!dialog) {
    json.null();
    return;
  }
  const DialogDescription& d = dialog->description();
  json.beginObject();
  json.key("kind").value(d.kind);
  json.key("caption").value(d.caption);
  json.key("controls").beginObject();
  const DialogControl* list = nullptr;
  // Only text fields, check boxes, choices and sliders get a value in "controls"; other kinds are
  // left out.
  for (const DialogControl& c : d.controls) {
    switch (c.kind) {
      case DialogControlKind::TextField: json.key(c.id).value(c.text); break;
      case DialogControlKind::CheckBox:
      case DialogControlKind::Choice:
      case DialogControlKind::Slider: json.key(c.id).value(int64_t(c.value)); break;
      // Only the first list view is kept, so a dialog with several lists reports the rows of the
      // first.
      case DialogControlKind::ListView: list = list ? list : &c; break;
      default: break;
    }
  }
  json.endObject();
  json.key("hidden").beginArray();
  // Controls without an id never appear in "hidden", even when they are unreachable.
  for (const DialogControl& c : d.controls)
    if (!c.id.empty() && d.unreachable(c)) json.value(c.id);
  json.endArray();
  // "rows" is written only when the dialog has a list view, so readers must treat it as optional.
  if (list) {
    json.key("rows").beginArray();
    for (const std::vector<std::string>& row : list->rows) {
      json.beginArray();
      for (const std::string& cell : row) json.value(cell);
      json.endArray();
    }
    json.endArray();
  }
  json.endObject();
}

// "backlogView": null while the backlog is closed; its scroll and rows while it is up.
// "pageHistory": the pages stored and the view's back (meaningful in play mode History).
void writeBacklogAndHistory(JsonWriter& json, const BacklogScreen& backlog,
                            const PageHistory& history, const PageHistoryView& view) {
  json.key("backlogOpen").value(backlog.open());
  if (!backlog.open()) {
    json.key("backlogView").null();
  } else {
    json.key("backlogView").beginObject();
    json.key("scroll").value(int64_t(backlog.scroll()));
    json.key("rows").beginArray();
    for (const std::string& row : backlog.rows()) json.value(sjisToUtf8(row));
    json.endArray();
    json.endObject();
  }
  json.key("pageHistory").beginObject();
  // pageCount and back are written in every play mode, including those where the view's back means
  // nothing.
  json.key("pageCount").value(int64_t(history.pageCount()));
  json.key("back").value(int64_t(view.back()));
  json.endObject();
}

void writeViewer(JsonWriter& json, PlayMode mode, const GalleryPage& page) {
  json.key("viewer");
  // Null in every play mode but Viewer, whatever the gallery page holds.
  if (mode != PlayMode::Viewer) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("page").value(sjisToUtf8(page.name));
  json.key("currentSet").value(int64_t(page.currentSet));
  json.key("hovered").value(int64_t(page.hovered));
  json.key("pictureView").value(page.pictureView);
  json.endObject();
}

void writeRecollection(JsonWriter& json, PlayMode mode, const RecollectionScreen& screen) {
  json.key("recollection");
  // Null in every play mode but Recollection; grid and playlist list scene numbers in the screen's
  // own order.
  if (mode != PlayMode::Recollection) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("tab").value(int64_t(screen.tab()));
  json.key("subPage").value(int64_t(screen.subPage()));
  json.key("slot").value(int64_t(screen.slot()));
  json.key("grid").beginArray();
  for (int32_t scene : screen.grid()) json.value(int64_t(scene));
  json.endArray();
  json.key("playlist").beginArray();
  for (int32_t scene : screen.playlist()) json.value(int64_t(scene));
  json.endArray();
  json.endObject();
}

}  // namespace

// Builds the whole state as one object in a fixed key order, then returns the writer's text; the
// play mode, wait kind and other enums go out as their integer values.
std::string Engine::stateJson() {
  JsonWriter json;
  json.beginObject();
  json.key("script").value(sjisToUtf8(interpreter_.loadedScriptName()));
  json.key("line").value(int64_t(interpreter_.currentLineIndex()));
  json.key("playMode").value(int64_t(playMode_));
  json.key("waitKind").value(int64_t(wait_.waitKind));
  json.key("choiceActive").value(int64_t(wait_.choiceActive));
  json.key("skipLevel").value(int64_t(flags_.skipLevel));
  // The selection tree keeps its own state; the choices' is that of the last select or map.
  writeChoice(json, wait_.choiceActive,
              wait_.choiceActive == 6 ? ChoiceState{} : choices_.state());
  writeSelectionTree(json, selectionTree_);
  json.key("busyCount").value(int64_t(flags_.busyCount));
  json.key("effectRunning").value(flags_.effectRunning);
  json.key("effectRequest").value(int64_t(flags_.effectRequest));
  // V, S and G go out as full arrays, while E, F and T list only the indices that are set.
  writeInts(json, "V", vars_.V);
  writeInts(json, "S", vars_.S);
  writeInts(json, "G", vars_.G);
  writeSetFlags(json, "E", vars_.E);
  writeSetFlags(json, "F", vars_.F);
  writeSetFlags(json, "T", vars_.T);
  json.key("strings").beginArray();
  for (const std::string& s : vars_.strings) json.value(sjisToUtf8(s));
  json.endArray();
  json.key("log").beginArray();
  for (const std::string& line : messageLog_.finishedLines()) json.value(sjisToUtf8(line));
  json.endArray();
  json.key("callDepth").value(int64_t(interpreter_.callDepth()));
  json.key("title").value(sjisToUtf8(interpreter_.state().sceneTitle.view()));
  json.key("caption").value(platform_.caption());
  const WindowPosition windowPos = platform_.windowPosition();
  json.key("windowPos").beginArray().value(int64_t(windowPos.left)).value(int64_t(windowPos.top)).endArray();
  json.key("windowShown").value(textWindow_.windowShown());
  writeTextGrid(json, textWindow_.grid());
  writeTextCursor(json, textWindow_.cursor());
  // store_.get() may be null; writeSettings then writes an empty object.
  writeSettings(json, store_.get());
  writeSound(json, sound_);
  // An empty string, not null, when no global data is loaded.
  json.key("globalDataPath").value(globalData_ ? globalData_->dataDir() : std::string());
  writeMenus(json, input_);
  // openDialog_ is null while no modal dialog runs, which writes "dialog": null.
  writeDialog(json, openDialog_);
  writeBacklogAndHistory(json, backlog_, pageHistory_, pageHistoryView_);
  json.key("settingsScreenOpen").value(flags_.settingsScreenOpen);
  json.key("screenMode").value(int64_t(screenMode_));
  writeViewer(json, playMode_, viewer_.page());
  writeRecollection(json, playMode_, recollection_);
  json.key("systemDialogOpen").value(int64_t(flags_.systemDialogOpen));
  json.key("yesNoAnswer").value(int64_t(yesNoBox_.yesNoAnswer()));
  json.key("timedMessage");
  // An empty timed message and an empty config error are both written as null rather than "".
  if (timedMessage_.shownText().empty()) json.null();
  else json.value(sjisToUtf8(timedMessage_.shownText()));
  if (configError_.empty()) json.key("configError").null();
  else json.key("configError").value(configError_);
  json.endObject();
  return json.str();
}

}  // namespace corvid
