// cvdtool text export / import: the translatable texts of a source tree as a gettext template,
// a translated tree from a catalogue written as a translator's editor writes it (fuzzy flags,
// wrapped lines), entries that break the inline marks or Shift_JIS reported and kept in their
// source form, and a translated tree exporting the same entries with the translations.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/title_fixture.h"
#include "tools/tool_run.h"
#include "data/file_io.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

// Creates the missing folders first, so a fixture file such as src/qd_gra/notes.dat takes one
// call; a failed write fails the test, though ASSERT in a void helper only leaves this helper.
void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(writeFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// msgctxt -> msgid of a template or catalogue, in file order.
std::vector<std::pair<std::string, std::string>> contextsAndIds(const std::string& po) {
  std::vector<std::pair<std::string, std::string>> out;
  // Only an entry whose msgctxt line is directly followed by its msgid line matches, so the header
  // entry is skipped. The id keeps its PO escapes, since a backslash and the character after it
  // are taken as a pair: a script line's one trailing backslash comes back as two characters. A
  // msgid wrapped over several lines would match only its empty first part.
  const std::regex entry("msgctxt \"([^\"]*)\"\nmsgid \"((?:[^\"\\\\]|\\\\.)*)\"");
  for (std::sregex_iterator it(po.begin(), po.end(), entry), end; it != end; ++it)
    out.emplace_back((*it)[1], (*it)[2]);
  return out;
}

const char* kScript =
    "; the opening\n"
    "*title 春の庭\n"
    ">佐倉\n"
    "[cv V0001]こんにちは。%10元気？\\\n"
    "*select\n"
    "{池へ行く\n"
    "{(V1==1)灯籠へ\n"
    "}\n"
    ">＄０\n"
    "ソ<そ>表は、花。\\\n"
    "!V1=2\n"
    "夜になった。\\\n";

class Translation : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return tmp_.path() + "/" + name; }
  // Each test starts from this tree: one script, a config file and a file that is not text; the
  // import test checks that the last two come through unchanged.
  void SetUp() override {
    writeText(path("src/qd_data/main.txt"), kScript);
    writeText(path("src/qd_data/_config.txt"), "TITLE:庭\n");
    writeText(path("src/qd_gra/notes.dat"), "kept");
  }
  TempDir tmp_;
};

TEST_F(Translation, ExportNamesEachTextWithItsScriptLineSpeakerAndVoice) {
  ASSERT_EQ(cvdtool("text export '" + path("src") + "' '" + path("t.pot") + "'").exitCode, 0);
  const std::string pot = readText(path("t.pot"));
  using Entries = std::vector<std::pair<std::string, std::string>>;
  // A context is the script's stem and its 1-based line number, e.g. main:4 for the voiced line.
  EXPECT_EQ(contextsAndIds(pot), (Entries{{"main:2", "春の庭"},
                                          {"main:3", "佐倉"},
                                          {"main:4", "[cv V0001]こんにちは。%10元気？\\\\"},
                                          {"main:6", "池へ行く"},
                                          {"main:7", "灯籠へ"},
                                          {"main:10", "ソ<そ>表は、花。\\\\"},
                                          {"main:12", "夜になった。\\\\"}}));
  // The voiced line's comments come in this order: the speaker from the > line above it, the voice
  // from its [cv] mark, then its path and line.
  EXPECT_NE(pot.find("#. speaker: 佐倉\n#. voice: V0001\n#: qd_data/main.txt:4\n"), std::string::npos)
      << pot;
  EXPECT_NE(pot.find("charset=UTF-8"), std::string::npos);
}

TEST_F(Translation, ImportKeepsTheSourceWhereTheTranslationBreaksARule) {
  // As an editor writes it: a wrapped msgstr, a fuzzy entry, an untranslated one.
  writeText(path("ja.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgctxt \"main:2\"\nmsgid \"春の庭\"\nmsgstr \"Spring Garden\"\n\n"
            "msgctxt \"main:3\"\nmsgid \"佐倉\"\nmsgstr \"Sakura\"\n\n"
            "msgctxt \"main:4\"\nmsgid \"[cv V0001]こんにちは。%10元気？\\\\\"\n"
            "msgstr \"\"\n\"[cv V0001]Hello. %10How \"\n\"are you?\\\\\"\n\n"
            "#, fuzzy\nmsgctxt \"main:6\"\nmsgid \"池へ行く\"\nmsgstr \"To the pond\"\n\n"
            "msgctxt \"main:7\"\nmsgid \"灯籠へ\"\nmsgstr \"To the lantern 😀\"\n\n"
            "msgctxt \"main:10\"\nmsgid \"ソ<そ>表は、花。\\\\\"\nmsgstr \"The table<ruby> is a flower.\"\n\n"
            "msgctxt \"main:12\"\nmsgid \"夜になった。\\\\\"\nmsgstr \"\"\n");
  const ToolResult r = cvdtool("text import '" + path("src") + "' '" + path("ja.po") + "' '" +
                               path("out") + "'");
  // Exit status 1 reports refused entries, yet the output tree is still written, as the checks
  // below show.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("qd_data/main.txt:7: main:7: the translation has a character that "
                          "Shift_JIS cannot hold"),
            std::string::npos)
      << r.output;
  // The source's marks here are the ruby mark and the closing backslash; the translation drops the
  // backslash, so the entry is refused.
  EXPECT_NE(r.output.find("qd_data/main.txt:10: main:10: the inline marks differ: the source has "
                          "<ruby> \\, the translation <ruby>"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(readText(path("out/qd_data/main.txt")),
            "; the opening\n"
            "*title Spring Garden\n"
            ">Sakura\n"
            "[cv V0001]Hello. %10How are you?\\\n"
            "*select\n"
            "{池へ行く\n"
            "{(V1==1)灯籠へ\n"
            "}\n"
            ">＄０\n"
            "ソ<そ>表は、花。\\\n"
            "!V1=2\n"
            "夜になった。\\\n");
  // Files that are not scripts are copied to the output tree as they were.
  EXPECT_EQ(readText(path("out/qd_data/_config.txt")), "TITLE:庭\n");
  EXPECT_EQ(readText(path("out/qd_gra/notes.dat")), "kept");

  // The translated tree gives the same entries, with the translations as their sources.
  ASSERT_EQ(cvdtool("text export '" + path("out") + "' '" + path("again.pot") + "'").exitCode, 0);
  const auto again = contextsAndIds(readText(path("again.pot")));
  // Seven entries again: the same lines are still exported as texts.
  ASSERT_EQ(again.size(), 7u);
  EXPECT_EQ(again[0], (std::pair<std::string, std::string>{"main:2", "Spring Garden"}));
  EXPECT_EQ(again[2].second, "[cv V0001]Hello. %10How are you?\\\\");
  // The fuzzy entry was not applied, so its source comes back.
  EXPECT_EQ(again[3].second, "池へ行く");
}

TEST_F(Translation, AMessageMayNotBecomeAnotherKindOfLine) {
  // A message translated to start with * would be read back as another kind of line, like *title
  // and *select in the script.
  writeText(path("ja.po"),
            "msgctxt \"main:12\"\nmsgid \"夜になった。\\\\\"\nmsgstr \"*Night fell.\\\\\"\n");
  const ToolResult r = cvdtool("text import '" + path("src") + "' '" + path("ja.po") + "' '" +
                               path("out") + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("main:12: the translation would not be read back as the same text"),
            std::string::npos)
      << r.output;
}

TEST_F(Translation, BrokenCatalogueIsRefused) {
  writeText(path("bad.po"), "msgid \"unterminated\nmsgstr \"\"\n");
  const ToolResult r = cvdtool("text import '" + path("src") + "' '" + path("bad.po") + "' '" +
                               path("out") + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("bad.po"), std::string::npos) << r.output;
  // Too few arguments give exit status 2, not the 1 of a refused import.
  EXPECT_EQ(cvdtool("text import '" + path("src") + "'").exitCode, 2);
}

}  // namespace
}  // namespace corvid::testing
