/*
 * Builds and runs the model behind the settings dialog: a fixed list of tabbed controls, filled
 * from the settings store when the dialog opens, with each change written back as the control's
 * handler receives it. The Stored tables link control ids to settings and sort them by the side
 * effect a change needs. setValue tries them in turn: plain storage, music restart, volume apply,
 * glyph-cache rebuild or preview repaint. open() must run before the host runs the dialog, because
 * it resets the closed flag and loads every value. textAppearanceChanged_ records font or
 * background edits so that applySettings can redraw the text afterwards.
 */
#include "screens/settings_dialog.h"

#include <algorithm>

#include "data/sjis.h"
#include "script/variables.h"

// Sections: the layout; filling; the handlers.

namespace corvid {

namespace {

// Tab names. Each control's tab is one of these, and the constructor lists all but kGameTab as
// visible tabs.
const char* const kSystemTab = "システム設定";
const char* const kSoundTab = "音設定";
const char* const kTextTab = "テキスト設定";
const char* const kGameTab = "ゲーム設定";  // hidden
const char* const kCopyrightTab = "著作権表示";
const char* const kChoiceTab = "選択肢";  // the sixth tab; its captions are the title's texts

const char* const kOggNotice =
    "Ogg Vorbis\n"
    "Copyright (c) 2002-2020 Xiph.org Foundation\n"
    "Redistribution and use in source and binary forms, with or without modification, are "
    "permitted provided that the conditions of the Xiph.org BSD-style license are met. This "
    "software is provided by the copyright holders and contributors \"as is\" and any express "
    "or implied warranties are disclaimed.";

// Controls that only store their value, and the setting each stores.
struct Stored {
  const char* id;
  IntSetting setting;
};
// setValue checks this table first, so an id here is only written to the store, with no other
// effect. open() fills each of these from the store, falling back to the engine's current value.
constexpr Stored kStoredOnly[] = {
    {"SMode", IntSetting::SMode},           {"GMode", IntSetting::GMode},
    {"Delay", IntSetting::Delay},           {"RC_MODE", IntSetting::RcMode},
    {"WHEEL_MODE", IntSetting::WheelMode},  {"CS_SWAP", IntSetting::CsSwap},
    {"Seen", IntSetting::Seen},             {"BreakonSelect", IntSetting::BreakonSelect},
    {"MemorySaveMode", IntSetting::MemorySaveMode}, {"EFX_CUT", IntSetting::EfxCut},
    {"CONFIG_MODE", IntSetting::ConfigMode}, {"CV1", IntSetting::Cv1},
    {"CV2", IntSetting::Cv2},               {"SE_ENA", IntSetting::SeEna},
    {"SE0", IntSetting::Se0},               {"SE1", IntSetting::Se1},
    {"SE2", IntSetting::Se2},               {"SE3", IntSetting::Se3},
    {"SE4", IntSetting::Se4},               {"CV_THROUGH", IntSetting::CvThrough},
};
// Font controls: stored, then the glyph cache rebuilt and the text appearance marked.
constexpr Stored kFontControls[] = {
    {"FONTBold", IntSetting::FontBold}, {"FONTSIZE", IntSetting::FontSize}, {"FONTAA", IntSetting::FontAa}};
// Text background bars: stored and the appearance marked.
constexpr Stored kBackgroundBars[] = {
    {"TXBG_R", IntSetting::TxbgR}, {"TXBG_G", IntSetting::TxbgG}, {"TXBG_B", IntSetting::TxbgB},
    {"TXBG_A", IntSetting::TxbgA}, {"TXBG_A2", IntSetting::TxbgA2}};
// The music, voice and effect bars: Vol3, Vol1, Vol2.
constexpr Stored kVolumeBars[] = {
    {"Vol1", IntSetting::Vol1}, {"Vol2", IntSetting::Vol2}, {"Vol3", IntSetting::Vol3}};
// The position in this table picks the script variables: entry i maps to G[6 + i] and V[200 + i].
constexpr Stored kPresetGroups[] = {
    {"GV06", IntSetting::Gv06}, {"GV07", IntSetting::Gv07}, {"GV08", IntSetting::Gv08}};

// Linear search returning a pointer into the table, or nullptr when the id is absent. open()
// dereferences the result without a check, so it only passes ids that appear in the table.
template <size_t N>
const Stored* findIn(const Stored (&table)[N], const std::string& id) {
  for (const Stored& s : table)
    if (id == s.id) return &s;
  return nullptr;
}

// Labels are given only three values, so h is value-initialised to 0 by aggregate initialisation.
struct Place {
  int x, y, w, h;
};

// Shared by every helper below. Fields it does not set keep DialogControl's defaults.
DialogControl make(DialogControlKind kind, const char* tab, const char* id, const char* caption,
                   Place p) {
  DialogControl c;
  c.kind = kind;
  c.tab = tab;
  c.id = id;
  c.caption = caption;
  c.x = p.x, c.y = p.y, c.width = p.w, c.height = p.h;
  return c;
}

// Items are listed in order, so an item's position is the value stored for it. columns sets how
// many items share a row: the wheel and font choices use 2.
DialogControl choice(const char* tab, const char* id, const char* caption, Place p,
                     std::vector<std::string> items, int columns = 1) {
  DialogControl c = make(DialogControlKind::Choice, tab, id, caption, p);
  c.items = std::move(items);
  c.columns = columns;
  return c;
}

DialogControl check(const char* tab, const char* id, const char* caption, Place p) {
  return make(DialogControlKind::CheckBox, tab, id, caption, p);
}

// Sliders have no caption; their label is a separate control. vertical is used only by the
// text-background bars.
DialogControl slider(const char* tab, const char* id, Place p, int minimum, int maximum,
                     bool vertical = false) {
  DialogControl c = make(DialogControlKind::Slider, tab, id, "", p);
  c.minimum = minimum;
  c.maximum = maximum;
  c.vertical = vertical;
  return c;
}

DialogControl label(const char* tab, const char* caption, Place p) {
  return make(DialogControlKind::Label, tab, "", caption, p);
}

DialogControl group(const char* tab, const char* caption, Place p) {
  return make(DialogControlKind::Group, tab, "", caption, p);
}

DialogControl button(const char* tab, const char* id, const char* caption, Place p) {
  return make(DialogControlKind::Button, tab, id, caption, p);
}

// Builds the full control list in one pass. The preset choices, the close button and the hidden
// flags are added after the initializer list.
std::vector<DialogControl> layout() {
  const char* const S = kSystemTab;
  const char* const A = kSoundTab;
  const char* const T = kTextTab;
  std::vector<DialogControl> c = {
      choice(S, "SMode", "スクリーンモード", {8, 28, 118, 58}, {"ウィンドウ", "全画面"}),
      choice(S, "GMode", "グラフィック表示", {130, 28, 118, 58}, {"通常", "高速"}),
      choice(S, "Delay", "文字表示速度", {252, 28, 136, 58}, {"通常", "高速"}),
      choice(S, "RC_MODE", "右クリック割り当て", {8, 90, 118, 112},
             {"メニュー", "枠消し", "スキップ", "オート", "パニック"}),
      choice(S, "WHEEL_MODE", "ホイール割り当て", {130, 90, 258, 40}, {"シーン巻き戻し", "バックログ"}, 2),
      choice(S, "CS_SWAP", "Ctrl Shift", {130, 134, 258, 68},
             {"Ctrl-スキップ Shift-オート", "Ctrl-オート Shift-スキップ"}),
      check(S, "Seen", "未読でスキップ等を止める", {8, 208, 380, 16}),
      check(S, "BreakonSelect", "選択時にスキップ等を解除", {8, 226, 380, 16}),
      check(S, "MemorySaveMode", "メモリ使用を節約する（推奨しません）", {8, 244, 380, 16}),
      check(S, "EFX_CUT", "スキップ時、揺らし等を抑制", {8, 262, 380, 16}),
      check(S, "CONFIG_MODE", "簡易設定を使わない", {8, 280, 380, 16}),

      group(A, "音声出力", {8, 28, 110, 100}),
      check(A, "BGM_ENA", "BGM", {16, 46, 96, 16}),
      check(A, "CV1", "ボイス", {16, 66, 96, 16}),
      check(A, "SE_ENA", "効果音", {16, 86, 96, 16}),
      check(A, "CV2", "男声", {16, 106, 96, 16}),
      group(A, "ボリューム", {124, 28, 264, 124}),
      label(A, "全体音量", {132, 48, 64}),
      slider(A, "master", {200, 46, 140, 18}, -3000, 0),
      label(A, "BGM", {132, 72, 64}),
      slider(A, "Vol3", {200, 70, 140, 18}, -3000, 0),
      label(A, "ボイス", {132, 96, 64}),
      slider(A, "Vol1", {200, 94, 140, 18}, -3000, 0),
      button(A, "voiceTest", "ボイス", {344, 92, 40, 22}),
      label(A, "効果音等", {132, 120, 64}),
      slider(A, "Vol2", {200, 118, 140, 18}, -3000, 0),
      group(A, "効果音詳細設定", {8, 158, 380, 48}),
      check(A, "SE0", "効果音１", {16, 178, 72, 16}),
      check(A, "SE1", "効果音２", {90, 178, 72, 16}),
      check(A, "SE2", "効果音３", {164, 178, 72, 16}),
      check(A, "SE3", "効果音４", {238, 178, 72, 16}),
      check(A, "SE4", "効果音５", {312, 178, 72, 16}),
      check(A, "CV_THROUGH", "クリックで音声再生を止めない", {8, 214, 380, 16}),

      group(T, "テキスト表示", {8, 28, 380, 112}),
      label(T, "フォント指定(※)", {16, 48, 96}),
      make(DialogControlKind::TextField, T, "FontName", "", {116, 44, 264, 20}),
      check(T, "FONTBold", "太字", {16, 72, 80, 16}),
      label(T, "フォントサイズ", {116, 74, 90}),
      slider(T, "FONTSIZE", {210, 72, 100, 18}, SettingsDialog::kMinFontSize, SettingsDialog::kMaxFontSize),
      choice(T, "FONTAA", "フォント描画方法", {16, 94, 364, 40}, {"アンチ処理あり（※）", "アンチ処理なし"}, 2),
      label(T, "※. 問題が生ずる場合、readme.txt をご確認ください。", {8, 146, 380}),
      group(T, "テキスト背景", {8, 166, 250, 124}),
      slider(T, "TXBG_R", {20, 186, 20, 76}, 0, 255, true),
      slider(T, "TXBG_G", {52, 186, 20, 76}, 0, 255, true),
      slider(T, "TXBG_B", {84, 186, 20, 76}, 0, 255, true),
      slider(T, "TXBG_A", {116, 186, 20, 76}, 0, 255, true),
      label(T, "R       G       B        透過", {18, 268, 140}),
      make(DialogControlKind::ColourBox, T, "preview", "", {160, 186, 88, 48}),
      button(T, "default", "Default", {160, 242, 88, 22}),
      group(T, "ノベルモード透過", {266, 166, 122, 124}),
      label(T, "透過→", {274, 220, 40}),
      slider(T, "TXBG_A2", {320, 186, 20, 76}, 0, 255, true),

      check(kGameTab, "movieQuality", "高画質ムービー（かなりハイスペックなＰＣ用）", {8, 28, 380, 16}),
      label(kCopyrightTab, "本製品は以下の技術及び著作物を利用しております", {8, 28, 380}),
      label(kCopyrightTab, kOggNotice, {8, 52, 380}),
  };
  // Three preset choices stacked 84 pixels apart: y = 28, 112 and 196, each 78 high.
  const char* const groups[3][2] = {{"GV06", "選択肢１"}, {"GV07", "選択肢２"}, {"GV08", "選択肢３"}};
  for (int i = 0; i < 3; ++i)
    c.push_back(choice(kChoiceTab, groups[i][0], groups[i][1], {8, 28 + 84 * i, 380, 78},
                       {"選択肢を表示", "上の答えを選ぶ", "下の答えを選ぶ"}));
  // The close button has an empty tab, so it belongs to no tab page. isDefault marks it as the
  // dialog's default button.
  DialogControl close = button("", "close", "閉じる", {316, 298, 75, 22});
  close.isDefault = true;
  c.push_back(close);
  // "男声" and the novel-mode opacity are never shown.
  for (DialogControl& x : c)
    if (x.id == "CV2" || x.id == "TXBG_A2" || x.caption == "ノベルモード透過" || x.caption == "透過→")
      x.hidden = true;
  // Controls are marked hidden by id or by caption after the list is built. The two captioned
  // controls are a group and a label, which have no id.
  return c;
}

}  // namespace

// The dialog description is set up once. open() only refreshes values, visibility and the font
// list.
SettingsDialog::SettingsDialog(SettingsHost& host, const GameConfig& config, VariableSpaces& vars)
    : host_(host), config_(config), vars_(vars) {
  d_.kind = "settings";
  d_.caption = "設定";
  d_.width = 396;
  d_.height = 324;
  d_.closeBox = true;
  d_.tabs = {kSystemTab, kSoundTab, kTextTab, kChoiceTab, kCopyrightTab};
  d_.hiddenTabs = {kGameTab};
  d_.controls = layout();
}

// Returns the first control whose id matches, or nullptr when none does. open() dereferences it
// for "FONTSIZE", "CONFIG_MODE" and "FontName", which layout() always creates.
DialogControl* SettingsDialog::control(const std::string& id) {
  for (DialogControl& c : d_.controls)
    if (c.id == id) return &c;
  return nullptr;
}

// An unknown id is ignored, so setValue can call this before it knows whether the id means
// anything.
void SettingsDialog::show(const std::string& id, int value) {
  if (DialogControl* c = control(id)) c->value = value;
}

// ---- Filling ----------------------------------------------------------------------------------

// Values come from the store with the engine's value as the default; the three mode groups
// default to 0, the master bar and the text background come from the engine.
void SettingsDialog::open() {
  // Cleared so that a dialog closed in an earlier run can run again.
  d_.closed = false;
  const PlayerSettings& s = host_.settings();
  // The screen mode, graphics mode and text speed fall back to 0 rather than the engine value,
  // unlike the loop below, which skips these three.
  for (const char* id : {"SMode", "GMode", "Delay"})
    show(id, host_.storedSetting(findIn(kStoredOnly, id)->setting, 0));
  for (const Stored& st : kStoredOnly) {
    const std::string id = st.id;
    if (id == "SMode" || id == "GMode" || id == "Delay") continue;
    show(id, host_.storedSetting(st.setting, storedSetting(s, st.setting)));
  }
  for (const Stored& st : kFontControls) show(st.id, host_.storedSetting(st.setting, storedSetting(s, st.setting)));
  // Done after the store is read, because the store may hold a size outside the slider's 18–23
  // range. For example, 17 is shown as 18.
  show("FONTSIZE", std::clamp(control("FONTSIZE")->value, kMinFontSize, kMaxFontSize));
  show("BGM_ENA", host_.storedSetting(IntSetting::BgmEna, storedSetting(s, IntSetting::BgmEna)));
  // master() is in 1/100 dB, and the bar runs from -3000 to 0, so the value is scaled by 2/5. For
  // example, -7500 gives -3000. setValue applies the inverse, 5/2.
  show("master", host_.master() * 2 / 5);
  for (const Stored& st : kVolumeBars) show(st.id, host_.storedSetting(st.setting, storedSetting(s, st.setting)));
  // Preset answers come from the script variables G[6..8], not from the store.
  for (int i = 0; i < 3; ++i) show(kPresetGroups[i].id, vars_.G[size_t(6 + i)]);
  // The background colours are taken only from the engine's values, never from the store.
  for (const Stored& st : kBackgroundBars) show(st.id, storedSetting(s, st.setting));
  // Hidden when the first in-game picture is missing, because openSettings then forces the dialog
  // anyway.
  control("CONFIG_MODE")->hidden = config_.cfgGra[0].empty();
  // The engine keeps the face name in Shift_JIS; the control shows it as UTF-8.
  control("FontName")->text = sjisToUtf8(s.fontName);
  control("FontName")->maxBytes = 31;  // a face name's limit
  fillFonts();
  paintPreview();
  // Cleared last so the mark reflects only edits made while this run of the dialog is open.
  textAppearanceChanged_ = false;
}

// Names beginning with "@" (vertical faces) and names of plain ASCII are left out; so are names
// that Shift_JIS cannot hold, which could not be stored.
void SettingsDialog::fillFonts() {
  // Rebuilds the font list from scratch on each open, keeping the installed-font order.
  DialogControl* list = control("FontName");
  list->items.clear();
  for (const std::string& name : host_.installedFonts()) {
    std::string sjis;
    // Skips names that are empty, start with '@', or fail strict conversion to Shift_JIS.
    if (name.empty() || name[0] == '@' || !utf8ToSjisStrict(name, sjis)) continue;
    // A name whose Shift_JIS bytes are all below 0x80 is pure ASCII, such as "Arial", and is
    // skipped.
    if (std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      continue;
    list->items.push_back(name);
  }
}

// Packs the engine's colour as 0xRRGGBB, keeping 8 bits of each. For example, R=255, G=128, B=0
// gives 0xFF8000.
void SettingsDialog::paintPreview() {
  const PlayerSettings& s = host_.settings();
  show("preview", (s.txbgR & 0xFF) << 16 | (s.txbgG & 0xFF) << 8 | (s.txbgB & 0xFF));
}

// ---- The handlers -----------------------------------------------------------------------------

void SettingsDialog::setText(const std::string& id, const std::string& utf8) {
  // Only FontName accepts text. Text that Shift_JIS cannot hold is dropped, and the control keeps
  // its previous text.
  std::string sjis;
  if (id != "FontName" || !utf8ToSjisStrict(utf8, sjis)) return;
  control(id)->text = utf8;
  host_.writeSetting(TextSetting::FontName, sjis);
  host_.rebuildGlyphCache();
  textAppearanceChanged_ = true;
}

// The control shows the new value before any table is checked. The tests run in order, so an id
// found in kStoredOnly gets no further handling.
void SettingsDialog::setValue(const std::string& id, int value) {
  show(id, value);
  if (const Stored* st = findIn(kStoredOnly, id)) {
    host_.writeSetting(st->setting, value);
  } else if (id == "BGM_ENA") {
    host_.writeSetting(IntSetting::BgmEna, value);
    host_.restartMusic();
  } else if (id == "master") {
    // Inverse of open()'s 2/5: a bar at -3000 sets the master to -7500 (1/100 dB).
    host_.setMaster(value * 5 / 2);
    host_.applyVolumes();
  } else if (const Stored* bar = findIn(kVolumeBars, id)) {
    host_.writeSetting(bar->setting, value);
    host_.applyVolumes();
  } else if (const Stored* font = findIn(kFontControls, id)) {
    // The clamped size replaces value, so both the control and the store get the value inside the
    // range.
    if (id == "FONTSIZE") show(id, value = std::clamp(value, kMinFontSize, kMaxFontSize));
    host_.writeSetting(font->setting, value);
    host_.rebuildGlyphCache();
    textAppearanceChanged_ = true;
  } else if (const Stored* colour = findIn(kBackgroundBars, id)) {
    host_.writeSetting(colour->setting, value);
    paintPreview();
    textAppearanceChanged_ = true;
  } else if (const Stored* preset = findIn(kPresetGroups, id)) {
    // The entry's index in kPresetGroups, from 0 to 2.
    const int i = int(preset - kPresetGroups);
    vars_.G[size_t(6 + i)] = value;
    // Both G[6 + i] and V[200 + i] take the answer. V[200 + i] is what the settings screen reads
    // and highlights.
    vars_.V[size_t(200 + i)] = value;
    host_.writeSetting(preset->setting, value);
  }
}

// Ids other than these three are ignored.
void SettingsDialog::press(const std::string& id) {
  if (id == "close") {
    d_.closed = true;
  } else if (id == "voiceTest") {
    host_.playSound("SAMPLECV");
  } else if (id == "default") {
    // Resets the four visible background bars to the config's window colour and opacity in one
    // store write. TXBG_A2 is left unchanged.
    const std::pair<IntSetting, int32_t> values[] = {
        {IntSetting::TxbgR, config_.txwColorR}, {IntSetting::TxbgG, config_.txwColorG},
        {IntSetting::TxbgB, config_.txwColorB}, {IntSetting::TxbgA, config_.txwAlpha}};
    host_.writeSettings(values);
    // The first four kBackgroundBars entries are in the same order as values.
    for (int i = 0; i < 4; ++i) show(kBackgroundBars[i].id, values[i].second);
    paintPreview();
    textAppearanceChanged_ = true;
  }
}

}  // namespace corvid
