// The effect commands' argument texts: the text-field rule, the colour digits, the argument
// table of manpu and sprmv, and the steps an effect script's lines give.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/effect_arguments.h"
#include "gfx/effect_script.h"

namespace corvid {
namespace {

TEST(EffectArguments, TextFields) {
  const std::string text = "A, b:,c d";
  const std::vector<std::string> want = {"A", " b", "", "c d", "", ""};
  for (int k = 0; k < int(want.size()); ++k) EXPECT_EQ(textField(text, k), want[size_t(k)]) << k;
  EXPECT_EQ(textField("", 0), "");
}

TEST(EffectArguments, ColourDigits) {
  const std::string digits = "09afAFgGh /:@`";
  const std::vector<int> want = {0, 144, 160, 240, 160, 240, 255, 255, 0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < digits.size(); ++i) EXPECT_EQ(colourDigit(digits[i]), want[i]) << digits[i];
}

struct Field {
  std::string text;
  int32_t number;
  bool operator==(const Field&) const = default;
};

std::vector<Field> split(const std::string& text, int& count) {
  ArgumentTable table;
  splitArguments(text, table);
  count = table.count;
  std::vector<Field> out;
  for (int i = 0; i < std::min(count, kArgumentFields); ++i)
    out.push_back({table.fields[size_t(i)].text, table.fields[size_t(i)].number});
  return out;
}

TEST(EffectArguments, SplitArguments) {
  struct Case {
    std::string text;
    int count;
    std::vector<Field> fields;
  };
  const std::string longText(40, 'x');
  const Case cases[] = {
      {"", 0, {}},
      {"A,,5", 3, {{"A", kNoNumber}, {"", kNoNumber}, {"5", 5}}},
      {" X , 2:100 ,-50", 4, {{"X ", kNoNumber}, {"2", 2}, {"100 ", 100}, {"-50", -50}}},
      {"0,00,-0,+7,7a", 5, {{"0", 0}, {"00", 0}, {"-0", kNoNumber}, {"+7", 7}, {"7a", 7}}},
      {"a b,", 2, {{"a b", kNoNumber}, {"", kNoNumber}}},
      {longText + ",1", 2, {{std::string(31, 'x'), kNoNumber}, {"1", 1}}},
      // A double-byte character is never cut in half: あ is two bytes at bytes 30 and 31.
      {std::string(30, 'x') + "\x82\xA0" + "y", 1, {{std::string(30, 'x'), kNoNumber}}},
  };
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(split(c.text, count), c.fields) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
  // Past 32 fields the count goes on; the table keeps the first 32.
  std::string many;
  for (int i = 0; i < 40; ++i) many += std::to_string(i) + ",";
  int count = 0;
  const std::vector<Field> fields = split(many, count);
  EXPECT_EQ(count, 41);
  EXPECT_EQ(fields.back(), (Field{"31", 31}));
}

ScriptImage imageOf(const std::vector<std::string>& lines) {
  std::vector<uint8_t> bytes;
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(0);
  }
  ScriptImage image;
  image.allocate(bytes.size() + 1);
  EXPECT_TRUE(image.assign(bytes));
  return image;
}

struct Step {
  int32_t kind, hold, a, b;
  bool operator==(const Step&) const = default;
};

std::vector<Step> steps(const EffectSteps& t) {
  std::vector<Step> out;
  for (int i = 0; i < t.count; ++i) {
    const EffectStep& s = t.steps[size_t(i)];
    out.push_back({s.kind, s.hold, s.a, s.b});
  }
  return out;
}

// Lines of a label up to the next label; other lines and empty ones skipped; an "F" field of
// another length keeps its row's kind from the effect before.
TEST(EffectScriptSteps, LinesMakeSteps) {
  const ScriptImage image = imageOf({":ONE", "F,100,Fg00,60,F000C,200", "N,50,50,50", "x,9",
                                     "", "S,30,4,0,-4,0,0,4", ":TWO", "F,5,FF,6,F1234567,7,G,8",
                                     ":three", "f,1"});
  EffectSteps table;
  ASSERT_TRUE(readEffectSteps(image, "one", table));
  EXPECT_EQ(steps(table), (std::vector<Step>{{2, 100, 0, 0},
                                             {3, 60, 0x0000FF, 0},
                                             {4, 200, 0, 192},
                                             {5, 50, 0, 0},
                                             {2, 50, 0, 0},
                                             {5, 50, 0, 0},
                                             {1, 30, 4, 0},
                                             {1, 30, -4, 0},
                                             {1, 30, 0, 4}}));
  // "FF" keeps row 1's kind 3 and colour; "F1234567" row 2's wash; "G" ends the line.
  ASSERT_TRUE(readEffectSteps(image, "TWO", table));
  EXPECT_EQ(steps(table), (std::vector<Step>{{2, 5, 0, 0}, {3, 6, 0x0000FF, 0}, {4, 7, 0, 192}}));
  ASSERT_TRUE(readEffectSteps(image, "Three", table));
  EXPECT_EQ(steps(table), (std::vector<Step>{{2, 1, 0, 0}}));
  EXPECT_FALSE(readEffectSteps(image, "FOUR", table));
  EXPECT_EQ(table.count, 0);
}

// The table holds 200 steps: the 201st field pair is left out; an "N" line reads holds up to
// its field 99.
TEST(EffectScriptSteps, TheTableHoldsTwoHundredSteps) {
  std::string fill = "F";
  for (int i = 0; i < 150; ++i) fill += ",1,F";
  std::string negative = "N";
  for (int i = 0; i < 120; ++i) negative += ",2";
  EffectSteps table;
  ASSERT_TRUE(readEffectSteps(imageOf({":A", fill, ":B", fill, fill}), "A", table));
  EXPECT_EQ(table.count, 100);  // fields 0, 2, ... 198
  ASSERT_TRUE(readEffectSteps(imageOf({":A", fill, ":B", fill, fill}), "B", table));
  EXPECT_EQ(table.count, 200);
  ASSERT_TRUE(readEffectSteps(imageOf({":N", negative}), "N", table));
  EXPECT_EQ(table.count, 99);  // fields 1 to 99
}

}  // namespace
}  // namespace corvid
