/*
 * Draws a modal dialog from a DialogSession's description into the current Dear ImGui frame. The
 * window has a fixed size and is centred over the picture. Each control sits at its described
 * pixel place, scaled by the caller's scale and then made a third larger. No user change is
 * applied during the frame: each one is pushed as an Act closure onto the caller's list, to be run
 * on the session afterwards. The focused text field draws its own text, pre-edit text and blinking
 * caret, and records the caret's rectangle for caretRect until the next build clears it. texts
 * gathers every string of a description.
 */
#include "platform/sdl/dialog_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

// Sections: the window; the controls; text fields; list views.

namespace corvid {

namespace {

// The dialogs are laid out for a 12-pixel font; the menus' font is 16 pixels, so the layout
// is drawn a third larger to keep the texts inside their places.
constexpr float kLayoutScale = 16.0f / 12.0f;

// ImGui shows only the part before "##" but uses the whole string as the widget's ID, so controls
// with equal captions stay distinct; caption "OK" with id "ok" gives "OK##ok".
std::string label(const std::string& caption, const std::string& id) {
  return caption + "##" + id;
}

// Both helpers turn dialog pixels into window points; a 60×20 control at scale 2 takes 120×40.
ImVec2 place(const DialogControl& c, float scale) { return ImVec2(c.x * scale, c.y * scale); }
ImVec2 size(const DialogControl& c, float scale) { return ImVec2(c.width * scale, c.height * scale); }

// A framed box with its caption on the top edge, as a group box is drawn.
void groupFrame(const DialogControl& c, float scale) {
  // The box goes straight onto the window's draw list in screen coordinates, so the window
  // position and content-region minimum are added to the scaled place; the ImGui cursor does not
  // move.
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 origin = ImGui::GetWindowPos();
  const ImVec2 content = ImGui::GetWindowContentRegionMin();
  const ImVec2 a(origin.x + content.x + c.x * scale, origin.y + content.y + c.y * scale);
  const ImVec2 b(a.x + c.width * scale, a.y + c.height * scale);
  // The top edge is lowered by half a text line so that it runs through the middle of the caption.
  const float half = ImGui::GetTextLineHeight() / 2;
  draw->AddRect(ImVec2(a.x, a.y + half), b, ImGui::GetColorU32(ImGuiCol_Border));
  if (c.caption.empty()) return;
  const ImVec2 text = ImGui::CalcTextSize(c.caption.c_str());
  const ImVec2 at(a.x + 6 * scale, a.y);
  // A patch of window background 4 px wider than the caption covers the border line behind the
  // text.
  draw->AddRectFilled(at, ImVec2(at.x + text.x + 4, at.y + text.y), ImGui::GetColorU32(ImGuiCol_WindowBg));
  draw->AddText(ImVec2(at.x + 2, at.y), ImGui::GetColorU32(ImGuiCol_Text), c.caption.c_str());
}

}  // namespace

// ---- The window -------------------------------------------------------------------------------

std::string DialogLayer::texts(const DialogDescription& d) {
  // Joins the dialog caption, tab names, control captions, texts, items, headers and cells with no
  // separator.
  std::string all = d.caption;
  for (const std::string& t : d.tabs) all += t;
  for (const DialogControl& c : d.controls) {
    all += c.caption;
    all += c.text;
    for (const std::string& i : c.items) all += i;
    for (const std::string& h : c.headers) all += h;
    for (const auto& row : c.rows)
      for (const std::string& cell : row) all += cell;
  }
  return all;
}

void DialogLayer::build(DialogSession& session, float scale, const float area[4], float windowW,
                        float windowH, std::vector<Act>& acts) {
  const DialogDescription& d = session.description();
  // At scale 1 the effective scale is 1.333, so a 300-pixel-wide dialog becomes 400 points plus
  // padding.
  scale *= kLayoutScale;
  caretShown_ = false;
  const ImGuiStyle& style = ImGui::GetStyle();
  // The title bar is one font height plus the frame padding above and below. It is added to the
  // window height so the content keeps its described size.
  const float titleH = ImGui::GetFontSize() + style.FramePadding.y * 2;
  const float w = d.width * scale + style.WindowPadding.x * 2;
  const float h = d.height * scale + style.WindowPadding.y * 2 + titleH;
  // Centred over the picture (half the differences, truncated), then kept inside the window.
  float x = area[0] + float(int((area[2] - w) / 2));
  float y = area[1] + float(int((area[3] - h) / 2));
  // min is applied before max: a dialog wider than the main window ends at 0, so its left and top
  // edges stay visible.
  x = std::max(0.0f, std::min(x, windowW - w));
  y = std::max(0.0f, std::min(y, windowH - h));
  // Position is forced on the first build and whenever the dialog kind changes. Otherwise it is
  // set only on appearing, so a dialog the user dragged stays where it was dropped.
  const ImGuiCond cond = d.kind != lastKind_ || frames_ == 0 ? ImGuiCond_Always : ImGuiCond_Appearing;
  lastKind_ = d.kind;
  ++frames_;
  ImGui::SetNextWindowPos(ImVec2(x, y), cond);
  ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
  // Requested every frame, so the dialog keeps focus above the menus.
  ImGui::SetNextWindowFocus();
  // ImGui clears this only when a close box is drawn; passing nullptr draws none.
  bool open = true;
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar;
  // Everything behind the dialog is dimmed, as its owner is disabled.
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(windowW, windowH),
                                                IM_COL32(0, 0, 0, 60));
  // The fixed "##corvid-dialog" part keeps the window's identity when the caption changes.
  if (ImGui::Begin(label(d.caption, "corvid-dialog").c_str(), d.closeBox ? &open : nullptr, flags)) {
    const std::vector<DialogControl>& controls = d.controls;
    // Controls with no tab are drawn first, at their absolute places, whichever tab is selected.
    for (const DialogControl& c : controls)
      if (c.tab.empty()) control(session, c, scale, acts);
    if (!d.tabs.empty()) {
      // The tab bar starts at the top of the content, below the title bar.
      ImGui::SetCursorPos(ImVec2(style.WindowPadding.x, style.WindowPadding.y + titleH));
      if (ImGui::BeginTabBar("##tabs")) {
        for (const std::string& tab : d.tabs) {
          // Only the selected tab's item opens, so only its controls are drawn and can queue acts.
          if (!ImGui::BeginTabItem(tab.c_str())) continue;
          for (const DialogControl& c : controls)
            if (c.tab == tab) control(session, c, scale, acts);
          ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
      }
    }
  }
  // ImGui requires End whether or not Begin returned true.
  ImGui::End();
  // The close box becomes a cancel, queued after any acts the controls produced in this frame.
  if (!open) acts.push_back([](DialogSession& s) { s.cancel(); });
}

// False when no focused text field was drawn in the last build; the float position is truncated to
// whole points.
bool DialogLayer::caretRect(int& x, int& y, int& h) const {
  if (!caretShown_) return false;
  x = int(caretX_);
  y = int(caretY_);
  h = int(caretH_);
  return true;
}

// ---- The controls -----------------------------------------------------------------------------

void DialogLayer::control(DialogSession& session, const DialogControl& c, float scale,
                          std::vector<Act>& acts) {
  // An unreachable control gets no widget and queues no act.
  if (session.description().unreachable(c)) return;
  const std::string id = c.id;
  // x is measured from the window padding; y from the content start below the title bar, so the
  // described place is relative to the dialog's client area.
  ImGui::SetCursorPos(ImVec2(ImGui::GetStyle().WindowPadding.x + place(c, scale).x,
                             ImGui::GetCursorStartPos().y + place(c, scale).y));
  // Paired with EndDisabled after the switch for every kind. Disabled widgets report no
  // interaction, so they queue no acts.
  ImGui::BeginDisabled(!c.enabled);
  switch (c.kind) {
    case DialogControlKind::Label:
      // Wraps the caption at the control's right edge.
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(c.width * scale, 1.0f));
      ImGui::TextUnformatted(c.caption.c_str());
      ImGui::PopTextWrapPos();
      break;
    case DialogControlKind::Group: groupFrame(c, scale); break;
    case DialogControlKind::TextField: textField(session, c, scale, acts); break;
    case DialogControlKind::CheckBox: {
      // ImGui toggles only this local copy; the description changes when the queued act stores 1
      // or 0.
      bool on = c.value != 0;
      if (ImGui::Checkbox(label(c.caption, id).c_str(), &on))
        acts.push_back([id, on](DialogSession& s) { s.setValue(id, on ? 1 : 0); });
      break;
    }
    case DialogControlKind::Choice: {
      if (c.dropDown) {
        ImGui::SetNextItemWidth(c.width * scale);
        // A value outside the items, such as −1, shows an empty box.
        const char* shown = c.value >= 0 && size_t(c.value) < c.items.size() ? c.items[size_t(c.value)].c_str() : "";
        if (ImGui::BeginCombo(label("", id).c_str(), shown)) {
          for (size_t i = 0; i < c.items.size(); ++i)
            if (ImGui::Selectable(label(c.items[i], id + std::to_string(i)).c_str(), int(i) == c.value))
              acts.push_back([id, i](DialogSession& s) { s.setValue(id, int(i)); });
          ImGui::EndCombo();
        }
        break;
      }
      groupFrame(c, scale);
      const float lineH = ImGui::GetFrameHeightWithSpacing();
      const int columns = std::max(1, c.columns);
      // Rounds up: 5 items in 2 columns give 3 rows, so item 3 lands in column 1, row 0.
      const int rowsPerColumn = int((c.items.size() + size_t(columns) - 1) / size_t(columns));
      const ImVec2 start = ImGui::GetCursorPos();
      for (size_t i = 0; i < c.items.size(); ++i) {
        // The max guards the division when there are no items and rowsPerColumn is 0.
        const int col = int(i) / std::max(1, rowsPerColumn), row = int(i) % std::max(1, rowsPerColumn);
        // The columns share the width less an 8-pixel margin on each side. Rows start one text
        // line down, below the group caption.
        ImGui::SetCursorPos(ImVec2(start.x + 8 * scale + col * (c.width * scale - 16 * scale) / columns,
                                   start.y + ImGui::GetTextLineHeight() + row * lineH));
        if (ImGui::RadioButton(label(c.items[i], id + std::to_string(i)).c_str(), int(i) == c.value))
          acts.push_back([id, i](DialogSession& s) { s.setValue(id, int(i)); });
      }
      break;
    }
    case DialogControlKind::Slider: {
      // The empty format hides the number. An act is queued only when the drag changed the value.
      int v = c.value;
      bool changed;
      if (c.vertical) {
        changed = ImGui::VSliderInt(label("", id).c_str(), size(c, scale), &v, c.minimum, c.maximum, "");
      } else {
        ImGui::SetNextItemWidth(c.width * scale);
        changed = ImGui::SliderInt(label("", id).c_str(), &v, c.minimum, c.maximum, "");
      }
      if (changed) acts.push_back([id, v](DialogSession& s) { s.setValue(id, v); });
      break;
    }
    case DialogControlKind::Button:
      if (ImGui::Button(label(c.caption, id).c_str(), size(c, scale)))
        acts.push_back([id](DialogSession& s) { s.pressButton(id); });
      break;
    case DialogControlKind::ListView: listView(c, scale, acts); break;
    case DialogControlKind::ColourBox: {
      const ImVec2 a = ImGui::GetCursorScreenPos();
      // value is read as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0, fully opaque.
      const ImU32 colour = IM_COL32((c.value >> 16) & 0xFF, (c.value >> 8) & 0xFF, c.value & 0xFF, 255);
      ImGui::GetWindowDrawList()->AddRectFilled(a, ImVec2(a.x + c.width * scale, a.y + c.height * scale), colour);
      // AddRectFilled does not move the cursor, so Dummy reserves the control's space.
      ImGui::Dummy(size(c, scale));
      break;
    }
  }
  ImGui::EndDisabled();
}

// ---- Text fields ------------------------------------------------------------------------------

// A frame with the text; the focused field shows the pre-edit text underlined at the caret and
// the caret after it. A click focuses the field and puts the caret at the nearest character.
void DialogLayer::textField(DialogSession& session, const DialogControl& c, float scale,
                            std::vector<Act>& acts) {
  const std::string id = c.id;
  // With items the field becomes a combo whose pick replaces the whole text.
  if (!c.items.empty()) {  // a list to choose the text from (the installed fonts)
    ImGui::SetNextItemWidth(c.width * scale);
    if (ImGui::BeginCombo(label("", id).c_str(), c.text.c_str())) {
      for (size_t i = 0; i < c.items.size(); ++i) {
        const std::string item = c.items[i];
        if (ImGui::Selectable(label(item, id + std::to_string(i)).c_str(), item == c.text))
          acts.push_back([id, item](DialogSession& s) { s.setText(id, item); });
      }
      ImGui::EndCombo();
    }
    return;
  }
  const ImVec2 a = ImGui::GetCursorScreenPos();
  const ImVec2 s = size(c, scale);
  // The invisible button supplies the hit area and ID; everything visible is drawn by hand below.
  const bool clicked = ImGui::InvisibleButton(label("", id).c_str(), s);
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const bool focused = session.focus() == id;
  draw->AddRectFilled(a, ImVec2(a.x + s.x, a.y + s.y), IM_COL32(255, 255, 255, 255));
  draw->AddRect(a, ImVec2(a.x + s.x, a.y + s.y),
                ImGui::GetColorU32(focused ? ImGuiCol_NavHighlight : ImGuiCol_Border));
  const float pad = 3 * scale;
  const float textY = a.y + (s.y - ImGui::GetTextLineHeight()) / 2;
  const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
  // Clipping keeps text longer than the field inside its frame.
  draw->PushClipRect(a, ImVec2(a.x + s.x, a.y + s.y), true);
  if (!focused) {
    draw->AddText(ImVec2(a.x + pad, textY), ink, c.text.c_str());
  } else {
    // The caret is a byte offset, clamped so substr never passes the end.
    const size_t caret = std::min(session.caret(), c.text.size());
    const std::string before = c.text.substr(0, caret), after = c.text.substr(caret);
    float x = a.x + pad;
    draw->AddText(ImVec2(x, textY), ink, before.c_str());
    x += ImGui::CalcTextSize(before.c_str()).x;
    const std::string& pre = session.preedit();
    if (!pre.empty()) {
      const float w = ImGui::CalcTextSize(pre.c_str()).x;
      draw->AddText(ImVec2(x, textY), ink, pre.c_str());
      const float under = textY + ImGui::GetTextLineHeight();
      draw->AddLine(ImVec2(x, under), ImVec2(x + w, under), ink);
      x += w;
    }
    // Recorded after the pre-edit width is added, so the caret rectangle follows the pre-edit
    // text.
    caretShown_ = true;
    caretX_ = x;
    caretY_ = textY;
    caretH_ = ImGui::GetTextLineHeight();
    // GetTime is in seconds, so the caret shows for the first half of each second.
    if (std::fmod(ImGui::GetTime(), 1.0) < 0.5)
      draw->AddLine(ImVec2(x, textY), ImVec2(x, textY + caretH_), ink);
    draw->AddText(ImVec2(x, textY), ink, after.c_str());
  }
  draw->PopClipRect();
  if (!clicked) return;
  // The caret goes to the character boundary nearest the click.
  const float clickX = ImGui::GetIO().MousePos.x - a.x - pad;
  size_t best = 0;
  // Boundary 0 starts as the best, at distance |clickX|.
  float bestDistance = clickX < 0 ? -clickX : clickX;
  for (size_t i = 1; i <= c.text.size(); ++i) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped so the caret never falls inside a multi-byte
    // character.
    if (i < c.text.size() && (static_cast<unsigned char>(c.text[i]) & 0xC0) == 0x80) continue;
    const float d = std::abs(ImGui::CalcTextSize(c.text.c_str(), c.text.c_str() + i).x - clickX);
    // Strict < keeps the earlier boundary on a tie. For "ab" with 8-point letters and clickX 11,
    // the distances are 11, 3 and 5, so best is 1.
    if (d < bestDistance) best = i, bestDistance = d;
  }
  acts.push_back([id, best](DialogSession& s) {
    // The field is focused first, so the caret is set on this field.
    if (s.focus() != id) s.focusField(id);
    s.setCaret(best);
  });
}

// ---- List views -------------------------------------------------------------------------------

void DialogLayer::listView(const DialogControl& c, float scale, std::vector<Act>& acts) {
  const std::string id = c.id;
  // At least one column, even when no headers are given.
  const int columns = std::max<int>(1, int(c.headers.size()));
  const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY |
                                ImGuiTableFlags_Sortable | ImGuiTableFlags_SizingFixedFit |
                                ImGuiTableFlags_RowBg;
  if (!ImGui::BeginTable(label("", id).c_str(), columns, flags, size(c, scale))) return;
  // Freezes the header row so it stays visible while the rows scroll.
  ImGui::TableSetupScrollFreeze(0, 1);
  for (int i = 0; i < columns; ++i) {
    // A missing width gives 0, which leaves the column's width to ImGui.
    const float w = size_t(i) < c.columnWidths.size() ? c.columnWidths[size_t(i)] * scale : 0;
    ImGui::TableSetupColumn(size_t(i) < c.headers.size() ? c.headers[size_t(i)].c_str() : "",
                            ImGuiTableColumnFlags_WidthFixed, w);
  }
  ImGui::TableHeadersRow();
  if (ImGuiTableSortSpecs* sort = ImGui::TableGetSortSpecs(); sort && sort->SpecsDirty) {
    // Only the first sort spec's column is passed on. The dirty flag is cleared either way, so one
    // request is not sent twice.
    if (sort->SpecsCount > 0 && ImGui::GetFrameCount() > 1) {
      const int column = sort->Specs[0].ColumnIndex;
      acts.push_back([id, column](DialogSession& s) { s.sortBy(id, column); });
    }
    sort->SpecsDirty = false;
  }
  for (size_t r = 0; r < c.rows.size(); ++r) {
    ImGui::TableNextRow();
    for (int col = 0; col < columns; ++col) {
      ImGui::TableSetColumnIndex(col);
      // Rows shorter than the header count show empty cells.
      const std::string cell = size_t(col) < c.rows[r].size() ? c.rows[r][size_t(col)] : "";
      if (col != 0) {
        ImGui::TextUnformatted(cell.c_str());
        continue;
      }
      const int row = int(r);
      // The selectable sits in the first column only but spans all columns, so a click anywhere on
      // the row picks it.
      if (ImGui::Selectable(label(cell, id + ":" + std::to_string(r)).c_str(), c.value == row,
                            ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
        // Selectable also returns true on the first click of a double click, so that click already
        // queued setValue in an earlier frame.
        if (ImGui::IsMouseDoubleClicked(0))
          acts.push_back([id, row](DialogSession& s) { s.activateRow(id, row); });
        else
          acts.push_back([id, row](DialogSession& s) { s.setValue(id, row); });
      }
    }
  }
  ImGui::EndTable();
}

}  // namespace corvid
