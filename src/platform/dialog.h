#pragma once
// Modal dialogs: the engine describes a dialog, the platform shows it and reports what the
// player does. The same description and the same calls serve the real window (Dear ImGui in
// the Japanese font, centred over the main window) and the headless back end (driven by the
// input file's `dialog`, `textinput` and `textedit` events), so a dialog's behaviour is
// written once and tested headless.
//
// How to make a dialog:
//   1. Write a screen object in src/screens/ that derives from DialogModel. It owns the
//      behaviour: the values its controls show, what a change does, the checks a button makes.
//   2. Keep a DialogDescription in it: kind (the state file's "dialog.kind"), caption, client
//      size, and one DialogControl per control with an id, a kind, a place (pixels of the
//      client area, as a Windows dialog is laid out) and its value. Texts are UTF-8 here; keep
//      Shift_JIS in the engine and convert at this door (utf8ToSjisStrict refuses text that
//      Shift_JIS cannot hold; the platform already refuses such typing in text fields).
//   3. Implement the calls below: each changes the model and its description, which the
//      platform reads again after every call. Set `closed` when the dialog is done.
//   4. Run it with Engine::runModalDialog(model): that returns when the model is closed or the
//      window closes (the run ends); the 55 ms timer keeps being delivered meanwhile, input
//      goes to the dialog only, and the state file shows it as "dialog".
// Control values in the state file: text fields their text, check boxes 0/1, choices their
// item index, sliders their position; "hidden" lists the controls the player cannot reach.

#include <string>
#include <vector>

namespace corvid {

enum class DialogControlKind {
  Label,      // static text (caption)
  Group,      // a framed group box with its caption; drawn behind the controls inside it
  TextField,  // one line of text: `text`, at most `maxBytes` Shift_JIS bytes (0: no limit)
  CheckBox,   // caption beside a box: `value` 0 or 1
  Choice,     // radio buttons (or a drop-down list): `items`, `value` the chosen index
  Slider,     // track bar: `value` in minimum … maximum
  Button,     // push button: caption; pressing it calls DialogModel::press
  ListView,   // table: `headers`, `rows`, `value` the selected row (-1 none)
  ColourBox,  // a filled rectangle of colour `value` (0xRRGGBB)
};

struct DialogControl {
  std::string id;       // unique in the dialog; the state file's key for value controls
  DialogControlKind kind = DialogControlKind::Label;
  std::string caption;  // UTF-8
  std::string tab;      // the tab page it stands on (a caption of `tabs`); empty: no tabs
  int x = 0, y = 0, width = 0, height = 0;  // place in the client area, pixels
  bool hidden = false;   // neither seen nor reached by the player
  bool enabled = true;
  int value = 0;         // CheckBox, Choice, Slider, ListView (selected row), ColourBox
  std::string text;      // TextField, UTF-8
  int maxBytes = 0;      // TextField: the most Shift_JIS bytes it takes (0: no limit)
  std::vector<std::string> items;  // Choice: item captions
  int columns = 1;                 // Choice: radio buttons laid out in this many columns
  bool dropDown = false;           // Choice: a drop-down list instead of radio buttons
  int minimum = 0, maximum = 0;    // Slider
  bool vertical = false;           // Slider: minimum at the top
  bool isDefault = false;          // Button: Return and the answer `dialog ok` press it
  std::vector<std::string> headers;             // ListView: column captions
  std::vector<int> columnWidths;                // ListView: pixels per column
  std::vector<std::vector<std::string>> rows;   // ListView: cells, rows as shown
};

struct DialogDescription {
  std::string kind;     // "name", "settings", "save", "load", "slotName"
  std::string caption;  // the window's caption, UTF-8
  int width = 0, height = 0;      // client area, pixels
  bool closeBox = true;           // a close box (and Escape) cancels the dialog
  std::vector<std::string> tabs;  // visible tab pages in order; empty for a dialog without
  std::vector<std::string> hiddenTabs;  // tab pages that exist but are never shown
  bool closed = false;            // the dialog is done: the platform stops showing it
  std::vector<DialogControl> controls;

  const DialogControl* find(const std::string& id) const {
    for (const DialogControl& c : controls)
      if (c.id == id) return &c;
    return nullptr;
  }
  // Hidden itself or on a hidden tab page.
  bool unreachable(const DialogControl& c) const {
    if (c.hidden) return true;
    for (const std::string& t : hiddenTabs)
      if (c.tab == t) return true;
    return false;
  }
};

// The engine's side of an open dialog. Every call comes on the engine's thread, from inside
// Platform::runDialog; ids are those of the description. The platform only calls these for
// controls the player can reach, with values it has checked (a text that Shift_JIS holds
// within the field's limit, an item that exists, a slider position within its range).
class DialogModel {
 public:
  virtual ~DialogModel() = default;
  virtual const DialogDescription& description() const = 0;
  // A text field's new text (UTF-8).
  virtual void setText(const std::string& id, const std::string& utf8) = 0;
  // A check box, choice, slider or list selection's new value.
  virtual void setValue(const std::string& id, int value) = 0;
  virtual void press(const std::string& id) = 0;
  // The close box or Escape, when the description has a close box.
  virtual void cancel() {}
  // A list row double-clicked (the row is selected first).
  virtual void activateRow(const std::string& id, int row) {}
  // A list's column header clicked.
  virtual void sortBy(const std::string& id, int column) {}
  // An answer of the input file that belongs to this dialog ("text T1 T2", "slot N", ...):
  // the words after "dialog"; the rest of the line is the last word where the event takes a
  // text. False when this dialog takes no such answer (nothing happens).
  virtual bool scriptedAnswer(const std::vector<std::string>& words) { return false; }
};

}  // namespace corvid
