#pragma once
// The effect commands' engine tests: a run whose "state" events also keep the display of that
// moment (captured in process), and small helpers on pixels and state texts.

#include <fstream>
#include <initializer_list>

#include "picture_fixture.h"
#include "title_fixture.h"

namespace corvid::testing {

using Bytes = std::vector<uint8_t>;

// Passes everything on to the engine; each "state" event also keeps the display and the
// engine's state of that moment.
struct Capture final : PlatformClient {
  struct Moment {
    uint32_t ms = 0;
    Surface display;
    std::string state;
  };
  Engine* engine = nullptr;
  HeadlessPlatform* platform = nullptr;
  std::vector<Moment> moments;

  void onInput(const InputEvent& e) override { engine->onInput(e); }
  void onTimerTick() override { engine->onTimerTick(); }
  bool onCloseRequest() override { return engine->onCloseRequest(); }
  void onPaint() override { engine->onPaint(); }
  std::string stateJson() override {
    moments.push_back({platform->millis(), platform->display(), engine->stateJson()});
    return "{}";
  }
};

// "ms state /dev/null" for each moment.
inline std::string at(std::initializer_list<uint32_t> times, const std::string& more = "") {
  std::string events;
  for (uint32_t t : times) events += std::to_string(t) + " state /dev/null\n";
  return events + more;
}

struct EffectRun {
  TempDir settingsDir;
  HeadlessPlatform platform;
  Engine engine;
  Capture capture;

  static EngineOptions options(const std::string& dir, const TempDir& settingsDir,
                               const std::string& settings) {
    std::ofstream(settingsDir.path() + "/settings.ini") << "[Software\\Corvid\\ETEST]\n" << settings;
    return testOptions(dir, settingsDir);
  }
  EffectRun(const std::string& dir, const std::string& events, uint32_t runMs,
            const std::string& settings = "")
      : platform(HeadlessOptions{parseEvents(events), runMs, {1024, 768}}),
        engine(platform, options(dir, settingsDir, settings)) {
    capture.engine = &engine;
    capture.platform = &platform;
    platform.setClient(&capture);
    engine.formCreate();
  }
  ~EffectRun() { platform.setClient(nullptr); }
  void run() { runMessageLoop(platform, engine); }
  const Surface& shot(size_t i) const { return capture.moments.at(i).display; }
  const std::string& state(size_t i) const { return capture.moments.at(i).state; }
};

inline Bytes px(const Surface& s, int x, int y) { return Bytes(s.at(x, y), s.at(x, y) + 3); }

// A colour 0x00BBGGRR as the bytes of a pixel.
inline Bytes bgr(uint32_t c) { return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)}; }

inline Surface solid(uint32_t colour, int w = 800, int h = 600) {
  Surface s(w, h);
  s.fill(colour);
  return s;
}

inline bool has(const std::string& json, const std::string& text) {
  return json.find(text) != std::string::npos;
}

inline int32_t sVar(const std::string& json, int i) {
  size_t pos = json.find("\"S\":[");
  if (pos == std::string::npos) return INT32_MIN;
  pos += 5;
  for (int k = 0; k < i; ++k) pos = json.find(',', pos) + 1;
  return int32_t(std::stol(json.substr(pos)));
}

}  // namespace corvid::testing
