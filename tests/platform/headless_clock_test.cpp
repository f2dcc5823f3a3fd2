#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace corvid {
namespace {

// Records what the platform delivers, with the clock's time at delivery.
struct Recorder final : PlatformClient {
  explicit Recorder(Platform& p) : platform(p) {}
  void onInput(const InputEvent& e) override {
    if (e.type == InputEvent::Type::MouseDown) seen.push_back("click@" + now());
  }
  void onTimerTick() override { seen.push_back("tick@" + now()); }
  bool onCloseRequest() override { return true; }
  void onPaint() override {}
  std::string stateJson() override { return "{}"; }
  std::string now() { return std::to_string(platform.millis()); }
  Platform& platform;
  std::vector<std::string> seen;
};

std::vector<ScriptedEvent> events(const std::string& text) {
  std::vector<ScriptedEvent> out;
  std::string error;
  EXPECT_TRUE(parseInputScript(text, out, error)) << error;
  return out;
}

// A stall holds the thread: the clock jumps, nothing is delivered inside the span, and what
// fell due meanwhile comes right after it in time order. A sleep that a stall falls into
// returns late; a stall at the sleep's very deadline is the next pump's.
TEST(HeadlessClock, StallJumpsTheClock) {
  struct Case {
    const char* input;
    uint32_t sleepFrom, sleepMs;  // the engine pumps at sleepFrom, sleeps, then pumps again
    uint32_t wokeAt;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      // Inside a sleep from 90 to 110: the sleep returns at 150; the tick of 110 and the
      // click of 120 come after it, in order.
      {"100 stall 50\n120 click 1 1\n", 90, 20, 150, {"tick@150", "click@150"}},
      // One millisecond earlier in the sleep: one millisecond later out of it.
      {"109 stall 50\n120 click 1 1\n", 90, 20, 159, {"tick@159", "click@159"}},
      // At the deadline: the sleep ends on time; the pump stalls before the click of 110.
      {"110 stall 50\n110 click 1 1\n", 90, 20, 110, {"click@160", "tick@160"}},
      // Two stalls in one sleep: the second starts when the first lets go.
      {"95 stall 10\n100 stall 10\n", 90, 10, 115, {"tick@115"}},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform(HeadlessOptions{events(c.input), 10000, {1024, 768}});
    Recorder client(platform);
    platform.setClient(&client);
    platform.openWindow("t");
    platform.sleep(c.sleepFrom);
    platform.pumpEvents();
    client.seen.clear();  // the tick of 55
    platform.sleep(c.sleepMs);
    EXPECT_EQ(platform.millis(), c.wokeAt) << c.input;
    platform.pumpEvents();
    EXPECT_EQ(client.seen, c.seen) << c.input;
    platform.setClient(nullptr);
  }
}

TEST(HeadlessClock, StallTimesAreChecked) {
  for (const char* bad : {"10 stall\n", "10 stall 0\n", "10 stall -5\n", "10 stall x\n",
                          "10 stall 3600001\n"}) {
    std::vector<ScriptedEvent> out;
    std::string error;
    EXPECT_FALSE(parseInputScript(bad, out, error)) << bad;
  }
  std::vector<ScriptedEvent> out = events("10 stall 3600000\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].action, ScriptedEvent::Action::Stall);
  EXPECT_EQ(out[0].stallMs, 3600000u);
}

}  // namespace
}  // namespace corvid
