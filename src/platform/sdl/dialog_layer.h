#pragma once
// The modal dialogs of the real window, drawn with Dear ImGui (the menus' context and
// Japanese font) over the picture: a window centred over the picture and kept inside the
// main window, its controls at their described places. Text fields are drawn here and edited
// through DialogSession, which shows the input method's pre-edit text at the caret; the
// candidate window is placed there too (SDL_SetTextInputRect).

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog_session.h"

namespace corvid {

class DialogLayer {
 public:
  // The player's acts found while a frame is built; carried out after it, so that a handler
  // that rebuilds the description never pulls it from under the frame.
  using Act = std::function<void(DialogSession&)>;

  // Builds the dialog's window into the current ImGui frame. `scale` is window points per
  // dialog pixel; `area` the picture's place in window points (x, y, w, h), over whose centre
  // the dialog stands.
  void build(DialogSession& session, float scale, const float area[4], float windowW,
             float windowH, std::vector<Act>& acts);
  // Where the caret of the focused field was drawn, window points (for the candidate window).
  bool caretRect(int& x, int& y, int& h) const;
  // Every text the dialog shows, for the font's characters.
  static std::string texts(const DialogDescription& d);

 private:
  void control(DialogSession& session, const DialogControl& c, float scale, std::vector<Act>& acts);
  void textField(DialogSession& session, const DialogControl& c, float scale, std::vector<Act>& acts);
  void listView(const DialogControl& c, float scale, std::vector<Act>& acts);

  bool caretShown_ = false;
  float caretX_ = 0, caretY_ = 0, caretH_ = 0;
  std::string lastKind_;  // a new dialog is placed anew
  int frames_ = 0;
};

}  // namespace corvid
