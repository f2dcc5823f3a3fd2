// Seed corpora for the fuzz targets, made at build time: `corvid_fuzz_seeds TARGET DIR` writes
// valid inputs of the format that fuzz/TARGET_fuzz.cpp reads into DIR (made when missing), and
// for the script targets also the dictionary DIR.dict. A target it does not know gets an empty
// folder, so a new target starts from an empty corpus until it has a mode here.
//
// Sections: writing seeds · archives · pictures · scripts and expressions · choices · other
// texts · settings and global data · definition sections · sounds · the modes.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/archive_writer.h"
#include "data/bmp_file.h"
#include "data/byte_writer.h"
#include "data/picture_encoder.h"
#include "data/jpeg_fixture.h"
#include "persist/global_data.h"
#include "persist/save_slot.h"
#include "persist/player_settings.h"
#include "persist/settings_text.h"
#include "script/command_table.h"
#include "sound/wady_encoder.h"
#include "sound/wav_file.h"
#include "demo/ogg_writer.h"

namespace corvid {
namespace {

using Bytes = std::vector<uint8_t>;

// ---- Writing seeds ----------------------------------------------------------------------------

class SeedFolder {
 public:
  explicit SeedFolder(std::string dir) : dir_(std::move(dir)) {}

  void add(const Bytes& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed-%03d", count_++);
    writeAll(dir_ + name, bytes);
  }
  void add(std::string_view text) { add(Bytes(text.begin(), text.end())); }

  static bool writeAll(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }

 private:
  std::string dir_;
  int count_ = 0;
};

// Small pictures with flat areas, gradients and noise, so that every stage has work.
std::vector<Surface> samplePictures() {
  std::vector<Surface> out;
  uint32_t noise = 12345;
  for (auto [w, h] : {std::pair{1, 1}, {8, 4}, {24, 16}, {3, 40}}) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = s.row(y) + x * 3;
        noise = noise * 1103515245u + 12345u;
        bool flat = x < w / 2;
        p[0] = flat ? 40 : uint8_t(x * 9);
        p[1] = flat ? 40 : uint8_t(y * 7);
        p[2] = flat ? 200 : uint8_t(noise >> 24);
      }
    out.push_back(std::move(s));
  }
  return out;
}

// ---- Archives ---------------------------------------------------------------------------------

void archiveSeeds(SeedFolder& seeds) {
  const std::vector<std::vector<ArchiveSource>> sets = {
      {},
      {{"MAIN", {'a', 0, 'b', 0}}},
      {{"A", {}}, {"BG01", Bytes(40, 0x11)}, {"\x8E\x52\x93\x63", {1, 2, 3}}},
      {{std::string(55, 'N'), Bytes(3, 0xFF)}, {"SHORT", Bytes(300, 7)}},
  };
  for (ArchiveLayout layout : {ArchiveLayout::Data, ArchiveLayout::Media})
    for (const auto& sources : sets) {
      Bytes out;
      std::string error;
      if (buildArchive(layout, sources, out, error)) seeds.add(out);
    }
}

// ---- Pictures ---------------------------------------------------------------------------------

void pictureSeeds(SeedFolder& seeds) {
  for (const Surface& s : samplePictures())
    for (PictureStages stages : {PictureStages::Lz, PictureStages::RunLength, PictureStages::Delta,
                                 PictureStages::DeltaRunLength}) {
      Bytes entry;
      if (encodePicture(s, entry, nullptr, {stages, 8})) seeds.add(entry);
    }
}

// The stages target reads a selector byte, then the stream (see picture_stages_fuzz.cpp).
void pictureStageSeeds(SeedFolder& seeds) {
  for (const Surface& s : samplePictures()) {
    for (uint8_t stage : {0, 1}) {
      Bytes seed{stage};
      Bytes stream = stage == 0 ? lzEncode(s.pixels, 8) : runLengthEncode(s.pixels);
      seed.insert(seed.end(), stream.begin(), stream.end());
      seeds.add(seed);
    }
  }
}

void jpegSeeds(SeedFolder& seeds) {
  for (const Surface& s : samplePictures()) {
    seeds.add(testing::encodeJpeg(s));
    seeds.add(testing::encodeJpeg(s, {.grey = true}));
    seeds.add(testing::encodeJpeg(s, {.progressive = true}));
  }
}

// Animation clips written field by field: the header, the five arrays (kind, x, y, offset,
// size of each picture), the pictures' JPEG data, then the sound.
struct SeedPicture {
  int16_t kind, x, y;
  Bytes data;
};

Bytes clipBytes(int32_t period, int32_t w, int32_t h, const std::vector<SeedPicture>& pictures,
                const Bytes& sound) {
  const size_t n = pictures.size();
  uint32_t offset = uint32_t(24 + 14 * n);
  std::vector<uint32_t> offsets;
  for (const SeedPicture& p : pictures) {
    offsets.push_back(offset);
    offset += uint32_t(p.data.size());
  }
  ByteWriter out;
  for (int32_t v : {int32_t(n), period, w, h, int32_t(sound.size()), sound.empty() ? 0 : int32_t(offset)})
    out.i32(v);
  for (const SeedPicture& p : pictures) out.i16(p.kind);
  for (const SeedPicture& p : pictures) out.i16(p.x);
  for (const SeedPicture& p : pictures) out.i16(p.y);
  for (uint32_t o : offsets) out.u32(o);
  for (const SeedPicture& p : pictures) out.u32(uint32_t(p.data.size()));
  for (const SeedPicture& p : pictures) out.bytes(p.data);
  out.bytes(sound);
  return out.take();
}

void clipSeeds(SeedFolder& seeds) {
  const std::vector<Surface> samples = samplePictures();
  const Bytes key = testing::encodeJpeg(samples[2]), small = testing::encodeJpeg(samples[1]);
  Bytes copies = key;
  copies.insert(copies.end(), key.begin(), key.end());
  seeds.add(clipBytes(100, 24, 16, {{0, 0, 0, key}}, {}));
  seeds.add(clipBytes(33, 24, 16, {{0, 0, 0, key}, {1, 4, 2, small}, {0, 0, 0, key}, {2, 0, 0, copies}},
                      Bytes(64, 0x80)));
  seeds.add(clipBytes(15, 8, 4, {{0, 0, 0, small}, {1, -3, 1, small}, {2, 0, 0, small}}, {}));
  seeds.add(clipBytes(40, 24, 16, {{0, 0, 0, testing::encodeJpeg(samples[2], {.grey = true})},
                                   {0, 0, 0, testing::encodeJpeg(samples[3], {.progressive = true})}},
                      {}));
}

void bitmapSeeds(SeedFolder& seeds) {
  for (const Surface& s : samplePictures()) seeds.add(encodeBmp(s));
}

// ---- Scripts and expressions --------------------------------------------------------------------

// Arguments that the commands take, by keyword; the others get a generic list of numbers.
const std::map<std::string_view, std::string_view>& commandArguments() {
  static const std::map<std::string_view, std::string_view> args = {
      {"gra ", "BG01,L"},          {"music ", "3"},           {"cv ", "V001"},
      {"go ", "L1"},               {"clrb", " 1"},            {"select", " V001"},
      {"clickmap ", "map"},        {"switch", " 1,2"},        {"chain ", "main:L2"},
      {"spr ", "Bsakura,C"},       {"calc ", "V001=V001+1;F001=1"},
      {"if ", "(V001>=1&F001=1) *go L1"},                     {"ptset ", "1,10,20"},
      {"call ", "sub:L1"},         {"mode ", "1"},            {"grb ", "BG02"},
      {"special ", "A"},           {"partsload ", "parts"},   {"movie ", "op"},
      {"mark ", "12"},             {"bg ", "#GARDEN"},        {"sleep ", "2"},
      {"seltree", " 1"},           {"string ", "3 text"},     {"direct ", "1,2,3"},
      {"title ", "\x8F\x74"},      {"map", " 1"},             {"bg_anim", " 1,2"},
      {"roll ", "1"},              {"anim", "q 1,2"},         {"shake", " 1,2,3"},
      {"cjmp", " V001"},           {"ovr", " Opetals,1,0,0"}, {"viewer", " 1"},
      {"se ", "ding"},             {"seloop ", "rain"},       {"tw_set ", "1"},
      {"obj_", "set 1,2"},         {"sroll", " 1"},           {"scroll ", "1,2,3"},
      {"effect", " 1"},            {"manpu ", "1,2"},         {"sprmv ", "1,2,3"},
      {"efxanim ", "1"},           {"wipeset ", "wipe"},      {"web ", "http://x"},
      {"char ", "Byuto,L"},        {"fadein", " 5"},          {"fadeout", " 5"},
      {"counter", " 1"},
  };
  return args;
}

// The twelve inline tags with an argument each takes.
constexpr std::string_view kTags[] = {"[gra BG01]", "[1]",         "[2]",      "[col 3]",
                                      "[wait 2]",   "[cv voice1]", "[clrb 1]", "[delay 0]",
                                      "[?V001+1]",  "[$0]",        "[spr Bsakura,C]", "[bg #GARDEN]"};

std::string lines(std::initializer_list<std::string_view> list) {
  std::string out;
  for (std::string_view l : list) {
    out += l;
    out += '\0';
  }
  return out;
}

void scriptSeeds(SeedFolder& seeds) {
  // Every command, once with its arguments and once in capitals behind "@".
  std::string all;
  for (int i = 0; i < kCommandCount; ++i) {
    std::string_view kw = commandInfo(CommandId(i)).keyword;
    auto found = commandArguments().find(kw);
    std::string_view args = found != commandArguments().end() ? found->second : "";
    std::string line = "*" + std::string(kw) + std::string(args);
    seeds.add(lines({":L1", line, "text\\", ":L2", "}", "{", "a", "}"}));
    all += line;
    all += '\0';
    std::string upper = "@" + std::string(kw);
    for (char& c : upper) c = char(std::toupper(uint8_t(c)));
    all += upper + std::string(args);
    all += '\0';
  }
  seeds.add(lines({":L1", ":L2"}) + all);
  // Every tag and mark in a text line, and the other line kinds.
  std::string tags = "a";
  for (std::string_view t : kTags) tags += std::string(t) + "b";
  seeds.add(lines({tags, "\\"}));
  seeds.add(lines({">\x81\x90\x82\x4F", "\x82\xA0%5\x82\xA2%\x81\xA5rest", "", "x\x81\xAC" "y",
                   "\x81\xA4z<ruby>w\x81\x9F\x81\x98\x81\xE3", "=", "~", "+", "\\"}));
  seeds.add(lines({"!V001=3;S026=2;T0001=1;G3=R5", "*cjmp V001", "{", "a", "{", "b", "{", "c",
                   "}", "*if (V001=3) !V002=1", "{:NAME(1)", "}:NAME", "*call $0:L1", "*end",
                   ":L1", "; a comment", "*select V001", "{", "choice one", "choice two", "}"}));
  seeds.add(lines({"*string 0 \x8E\x52\x93\x63", "*mode 1", ">name", "full screen text\\",
                   "*mode 0", "*gameclr", "*backto", "*exit"}));
}

void scriptDictionary(const std::string& path) {
  std::string dict;
  auto entry = [&](std::string_view bytes) {
    dict += '"';
    for (uint8_t c : bytes) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      dict += c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? std::string(1, char(c)) : hex;
    }
    dict += "\"\n";
  };
  for (int i = 0; i < kCommandCount; ++i) {
    std::string kw(commandInfo(CommandId(i)).keyword);
    entry(std::string(1, '\0') + "*" + kw);
  }
  for (std::string_view t : kTags) entry(t.substr(0, t.find_first_of(" ]") + 1));
  for (std::string_view mark : {"\x81\xA5", "\x81\xA4", "\x81\xAC", "\x81\x90\x82\x4F", "\x81\x9F",
                                "\x81\x98", "\x81\xE3", "%", "<", ">", "{:", "}:", "\\"})
    entry(mark);
  for (std::string_view op : {"V001", "S026", "P001", "F001", "E999", "T0001", "G3", "R10", "_&",
                              "_|", "_X", ">=", "<=", "!=", "=="})
    entry(op);
  // Numbers at and past the ends of 32 bits, where arithmetic on an argument overflows.
  for (std::string_view number : {"2147483647", "-2147483648", "99999999999", "-99999999999"})
    entry(number);
  SeedFolder::writeAll(path, Bytes(dict.begin(), dict.end()));
}

void expressionSeeds(SeedFolder& seeds) {
  for (std::string_view text :
       {"V001+3*4", "-S026_&7", "R10", "P001", "T0042", "G3", "E999_|F001_X2", "5V001/0%3",
        "(V001>=3&F010=1|E999!=0)", "(S026<2|V002==V003)", "V001=5;S026=R3;F001=1;T0001=V001_|2",
        "g3 = -2147483648 - 1", "(!V001)", "V999=P999;S199=S000"})
    seeds.add(text);
}

// ---- Choices ------------------------------------------------------------------------------------

// The choices target plays the input as "main" and reads it as the section "map" too (see
// choice_fuzz.cpp), so each seed carries its click maps' regions after its script. The parts
// picture there is a grid of colours in steps of 16, so "$" regions find theirs.
void choiceSeeds(SeedFolder& seeds) {
  const std::string map = lines({"*end", ":room", "4", "door,0,0,50,40", "*lamp,50,0,100,80",
                                 "#box,0,40,50,80,0,0,10,10,20,30", "$1002,0,0,800,600"});
  seeds.add(lines({"*select", "{North", "!V001=1", "{(V002=1)East", "!V001=2", "{South@5",
                   "!V001=3", "}", "!V010=V001"}));
  seeds.add(lines({"*mode 1", "text before\\", "*select", "{A$0", "{B", "{(V001=0)C", "}",
                   "*mode 0"}));
  seeds.add(lines({"*clickmap room", "{(V005=1)", "!V001=1", "{", "!V001=2", "{Big box@3",
                   "!V001=3", "{", "!V001=4", "}", "!V009=1"}) + map);
  seeds.add(lines({"*switch", "{(V001=1)", "one", "{(V001=0)", "two", "{", "other", "}",
                   "*switch k", "{:k(V001=1)", "one", "{:k", "other", "}:k", "after"}));
  seeds.add(lines({"*select", "{A", "*select", "{B", "{C", "}", "}", "*clickmap room", "{",
                   "}"}) + map);
}

// ---- Other texts ----------------------------------------------------------------------------------

void inputScriptSeeds(SeedFolder& seeds) {
  seeds.add("# every event\n100 click 10 20\n110 rclick 1 2\n120 mclick 3 4\n"
            "130 down left 5 6\n140 up left 5 6\n150 move 7 8\n160 wheel -3\n"
            "170 key Return\n180 keydown Control\n190 keyup Control\n200 key a\n"
            "210 menu SM01\n220 dialog slot 3\n230 dialog text a name\n240 shot a.png\n"
            "250 state a.json\n4294967295 quit\n");
  seeds.add("0 dialog ok\r\n5 dialog cancel\n  \n6 menu bar:\xE7\xB5\x82\xE4\xBA\x86\n");
}

// The picture-arguments target reads a selector byte, then the text (see
// picture_arguments_fuzz.cpp).
void pictureArgumentSeeds(SeedFolder& seeds) {
  const std::string_view texts[] = {"BG01,3L]", "5R", "Opetals,2,100,-20", "sky,1000,5,6",
                                    "parts,parts2", "Bsakura,1,2:3,4,5", " -123x"};
  for (uint8_t selector = 0; selector < 7; ++selector) {
    Bytes seed{selector};
    seed.insert(seed.end(), texts[selector].begin(), texts[selector].end());
    seeds.add(seed);
  }
}

// ---- Settings and global data ---------------------------------------------------------------------

void settingsSeeds(SeedFolder& seeds) {
  std::string escaped = encodeSettingText("a\nb \x8E\x52\x93\x63 100%", SettingTextRole::Value);
  seeds.add("[Software\\Maker\\GAME01]\nVol1=-1000\nPlayerName=" + escaped + "\n");
  seeds.add("# notes\n; more\n[Software\\Vesperel\\tarn]\nClear=3\n\n[Software\\Corvid\\FUZZ]\n"
            "GV00=1\nGV09=-10\nbroken line\nDelay=0\n");
  seeds.add("[" + encodeSettingText("Soft\\\x83\x5C", SettingTextRole::Section) + "]\n" +
            encodeSettingText("=name", SettingTextRole::Name) + "=x\n");
  // Every player setting in the fuzz targets' title section.
  std::string all = "[Software\\Corvid\\FUZZ]\n";
  for (int i = 0; i <= int(IntSetting::TxbgA2); ++i)
    all += std::string(settingName(IntSetting(i))) + "=" + std::to_string(i * 1000 - 20000) + "\n";
  for (int i = 0; i <= int(TextSetting::PlayerName3); ++i)
    all += std::string(settingName(TextSetting(i))) + "=text\\" + std::to_string(i) + "\n";
  seeds.add(all);
}

// Texts as the file holds them (escapes, UTF-8, numbers) and as the engine holds them
// (Shift_JIS, blanks and characters a name escapes), and whole files.
void settingTextSeeds(SeedFolder& seeds) {
  seeds.add("-2147483648");
  seeds.add("%41b%zz%2 \xE6\x97\xA5\xE6\x97\xA5");
  seeds.add(encodeSettingText(" =[x]; \x81\x40\x83\x5C%\t", SettingTextRole::Name));
  seeds.add(std::string(" [a\x8E\x52\x93\x63]\x82 \xFF\x80\r\n"));
  settingsSeeds(seeds);
}

// The global-data target reads a mode byte, then the files (see global_data_fuzz.cpp).
void globalDataSeeds(SeedFolder& seeds) {
  Bytes blocks(GlobalData::kBlockBytes, 0);
  blocks[0] = 0x21;                                  // E0, E5
  blocks[GlobalData::kDisplayCounterAt] = 42;        // the display counter
  blocks[GlobalData::kEFlagBytes + 3] = 0x80;        // a gallery bit
  blocks[GlobalData::kBlockBytes - 1] = 0x80;        // past the last read mark
  ByteWriter save0;
  save0.bytes(blocks);
  save0.u32(globalDataChecksum(blocks));
  Bytes valid = save0.take();
  Bytes kaiso(GlobalData::kKaisoSize, 0);
  kaiso[0] = 5;
  for (int k = 0; k < 4; ++k) kaiso[2000 + size_t(k)] = uint8_t("List"[k]);
  for (uint8_t mode : {0x00, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}) {
    Bytes seed{mode};
    seed.insert(seed.end(), valid.begin(), valid.end());
    seed.insert(seed.end(), kaiso.begin(), kaiso.end());
    seeds.add(seed);
  }
  // Sparse: offset and byte triples into an empty file whose checksum is then fixed.
  seeds.add(Bytes{0x03, 0x00, 0x00, 0x21, 0x7C, 0x02, 42, 0x7F, 0x2B, 0x80});
  seeds.add(Bytes{0x02, 0x05, 0x00, 0x01});  // the same without the checksum: damaged
  seeds.add(Bytes{0x00});                    // both files empty
}

// ---- Definition sections ------------------------------------------------------------------------

// The definitions target reads a selector byte, then the section (see definitions_fuzz.cpp).
void definitionSeeds(SeedFolder& seeds) {
  auto withSelector = [&](uint8_t selector, const std::string& section) {
    Bytes seed{selector};
    seed.insert(seed.end(), section.begin(), section.end());
    seeds.add(seed);
  };
  withSelector(0, lines({"; config", "TITLE:Title", "MAKER_REG:Software\\Corvid", "GAME_ID:FUZZ",
                         "TXW_OFS_X:20", "TXW_SIZE_X:760", "MOJI_MAX_X:32", "SPD_MAX:5",
                         "CFG_VOL_BAR:1,2,3,4", "QB_MS:1,10,10,700,500,0,0", "SPEAKER:3,Name,ABC",
                         "GAIJI:\x81\x40\x81\x41", "VOLUME1:10,20", "END", "TITLE:after"}));
  withSelector(1, lines({"; sets", ":GARDEN", "Agarden", "Plantern,560,300", "$DEBUG_OUT",
                         ":SKY", "S123", ":END"}));
  withSelector(2, lines({":ONE", "Bsakura,1,2", "Byuto", ":TWO", "x"}));
}

// The selection trees: a script of two trees with depths, labels and targets, the limits' lines
// ("END" in another case, ten leading spaces, a label cut by ":"), and one tree alone.
void selectionTreeSeeds(SeedFolder& seeds) {
  seeds.add(lines({"Top A,0,", "  Scene A,0,SCR01:LB2", "  Scene B,0,SCR02", "Top B,0,SCR03",
                  "Top C,0,", "; a comment", "", "Top D,0,MISSING", "End", "One,1,S",
                  "          Deep:x,2,T:L:M", "END", "ALLEND", "after,0,X"}));
  seeds.add(lines({"A,0,S", "B,0,S", "C,0,S", "D,0,S", "E,0,S", "F,0,S", " a,0,S", " b,0,S",
                  " c,0,S", " d,0,S", " e,0,S", " f,0,S"}));
}

// The gallery's "view" script and the recollection list, as the screens read them.
void viewSeeds(SeedFolder& seeds) {
  seeds.add(lines({":VIEW_0", "{", "M2:700,0,750,50", "}", ":VIEW_1", "{", "TYPE:0", "GRA:GN,GH",
                   "PLATE:PL", "PLATE2:PL2", "SET:2", "THM_SIZE:100,80", "NEXT:0,500,100,600",
                   "P1:0,0,10,10,0,1,1", "PER_NUM:DIG", "PER_POS:600,20", "1:100,100", "}", "{",
                   "1:A,B,C", "2:D", "}", "{", "GRA:N2,H2", "1:E,,F", "}", ":VIEW_2", "{",
                   "TYPE:1", "SET:1", "CAPTION:0,0,100,20", "}", "{", "1:7,SCENE,Caption", "}",
                   ":2_VIEW_1", "{", "SET:1", "}", "{", "1:G", "}"}));
  seeds.add(lines({":VIEW_0", "{", "}", ":VIEW_3", "{", "TYPE:3", "SET:0", "1:10,10", "}"}));
}

void flashbackSeeds(SeedFolder& seeds) {
  seeds.add(lines({":SETTING", "A1,A2", "B1", ":A1", "*Chapter", "one,sc01", "two:sc02", "*",
                   "three,sc03", ":A2", "four,sc04", ":B1", ":END", "after,sc05"}));
}

// The staff rolls' scripts: a text roll and a picture roll (the target plays each input as both).
void rollScriptSeeds(SeedFolder& seeds) {
  seeds.add(lines({"*MUSIC 1", "*GRA Abg,1", "*WIN 100,400,700,560", "*CENTER XY", "Directed by",
                   "Ann", "*PUT 1", "*WAIT 30", "*ERA 1", "*RESET", "*CENTER R", "Music", "*PUT 0",
                   "*HOOK", "*WAIT 5", "*ERA 0", "*GRA Abg,2"}));
  seeds.add(lines({"@DARK 128", "@GRA S000,0", "@SIZE 24,20,48", "@WIN 100,100,600,300", "{",
                   ">right", "<left", "", "centre", "}", "@MOJ 2", "@WAIT 10", "@FONT 1",
                   "@GRA Abg", "@WAIT 20", "@END"}));
}

// ---- Sounds -------------------------------------------------------------------------------------

// A tone with a silent stretch and a ramp, so that the packed encoder writes runs as well as
// single codes; at 4000 frames a second, which the stream player of the WADY target plays.
PcmSound sampleSound(int channels, int frames) {
  PcmSound pcm{channels, 4000, {}};
  for (int f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) {
      double v = f < frames / 3 ? 8000 * std::sin(f * (0.05 + 0.02 * c))
                 : f < 2 * frames / 3 ? 0
                                      : -12000 + 24000.0 * (f - 2 * frames / 3) / (frames / 3 + 1);
      pcm.samples.push_back(int16_t(v));
    }
  return pcm;
}

void wadySeeds(SeedFolder& seeds) {
  for (int channels : {1, 2})
    for (int frames : {1, 40, 900}) {
      const PcmSound pcm = sampleSound(channels, frames);
      Bytes file;
      std::string error;
      if (encodePackedWady(pcm, file, error)) seeds.add(file);
      if (encodeByteCodeWady(pcm, frames / 2, file, error)) seeds.add(file);
    }
}

// The round-trip target reads a channel byte, a loop byte, then the samples (see
// wady_round_trip_fuzz.cpp).
void wadyRoundTripSeeds(SeedFolder& seeds) {
  for (int channels : {1, 2})
    for (int frames : {1, 300}) {
      const PcmSound pcm = sampleSound(channels, frames);
      Bytes seed{uint8_t(channels - 1), uint8_t(frames / 3)};
      for (int16_t v : pcm.samples) seed.insert(seed.end(), {uint8_t(v), uint8_t(v >> 8)});
      seeds.add(seed);
    }
}

void wavSeeds(SeedFolder& seeds) {
  for (int channels : {1, 2}) {
    Bytes file = writeWav(sampleSound(channels, 50));
    seeds.add(file);
    // A chunk the reader skips, of odd size with its pad byte, before "fmt ".
    const Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    file.insert(file.begin() + 12, extra.begin(), extra.end());
    seeds.add(file);
  }
}

void oggSeeds(SeedFolder& seeds) {
  for (int channels : {1, 2})
    for (int rate : {11025, 22050}) {
      PcmSound pcm = sampleSound(channels, rate / 5);
      seeds.add(oggwriter::encodeOggVorbis(pcm.samples, channels, rate));
    }
}

// ---- Translation catalogues --------------------------------------------------------------------

// A catalogue, a NUL, and the script it translates (fuzz/po_import_fuzz.cpp).
void poImportSeeds(SeedFolder& seeds) {
  const std::string script =
      "*title 春の庭\n>佐倉\n[cv V0001]こんにちは。%10元気？\\\n*select\n{池へ\n{(V1==1)灯籠へ\n}\n"
      ">＄０\nソ<そ>表。\\\n";
  const std::string header = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  const std::string entries[] = {
      "msgctxt \"main:1\"\nmsgid \"春の庭\"\nmsgstr \"Spring\"\n",
      "msgctxt \"main:2\"\nmsgid \"佐倉\"\nmsgstr \"\"\n\"Sa\"\n\"kura\"\n",
      "msgctxt \"main:3\"\nmsgid \"[cv V0001]こんにちは。%10元気？\\\\\"\n"
      "msgstr \"[cv V0001]Hi. %10Well?\\\\\"\n",
      "#, fuzzy\nmsgctxt \"main:5\"\nmsgid \"池へ\"\nmsgstr \"(pond\"\n",
      "msgctxt \"main:6\"\nmsgid \"灯籠へ\"\nmsgstr \"Lantern\"\n",
      "msgctxt \"main:9\"\nmsgid \"ソ<そ>表。\\\\\"\nmsgstr \"*No.\\\\\"\n",
  };
  std::string all = header;
  for (const std::string& e : entries) {
    seeds.add(header + e + std::string(1, '\0') + script);
    all += e + "\n";
  }
  seeds.add(all + std::string(1, '\0') + script);
}

// The slot target reads a mode byte, then the file or (mode 1) offsets and values to poke into
// a zero slot (see save_slot_fuzz.cpp).
void saveSlotSeeds(SeedFolder& seeds) {
  SaveSlot slot;
  slot.header = slotHeader(SlotTime{2026, 12, 14, 1, 2, 3}, "\x91\xe6\x88\xea\x8f\xcd", true);
  slot.names.loadedScript = "MAIN";
  slot.names.spriteLine = "A01,B02";
  slot.strings[0] = "\x97\x49\x90\x6c";
  slot.record[0] = 2;
  Bytes whole{0};
  const Bytes file = writeSaveSlot(slot);
  whole.insert(whole.end(), file.begin(), file.end());
  seeds.add(whole);
  seeds.add(Bytes{0, 1, 2, 3});
  // Poked: a name field filled to its end, a string slot without its NUL, the comment.
  Bytes poked{1};
  for (size_t at : {size_t(34204), size_t(34898), size_t(96)})
    for (size_t k = 0; k < 64; ++k) {
      const size_t p = at + k;
      poked.insert(poked.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t('A' + k % 26)});
    }
  seeds.add(poked);
}

// ---- The modes ----------------------------------------------------------------------------------

const std::map<std::string, std::function<void(SeedFolder&)>>& modes() {
  static const std::map<std::string, std::function<void(SeedFolder&)>> all = {
      {"archive_directory", archiveSeeds},   {"picture_decoder", pictureSeeds},
      {"picture_round_trip", pictureSeeds},  {"picture_stages", pictureStageSeeds},
      {"jpeg", jpegSeeds},                   {"bitmap", bitmapSeeds},
      {"clip", clipSeeds},
      {"script", scriptSeeds},               {"script_lint", scriptSeeds},
      {"expression", expressionSeeds},
      {"settings_file", settingsSeeds},      {"settings_store", settingsSeeds},
      {"settings_text", settingTextSeeds},
      {"global_data", globalDataSeeds},
      {"save_slot", saveSlotSeeds},
      {"definitions", definitionSeeds},
      {"view", viewSeeds},                   {"flashback", flashbackSeeds},
      {"choice", choiceSeeds},
      {"seltree", selectionTreeSeeds},
      {"wady", wadySeeds},                   {"wady_round_trip", wadyRoundTripSeeds},
      {"ogg", oggSeeds},                     {"wav", wavSeeds},
      {"input_script", inputScriptSeeds},    {"picture_arguments", pictureArgumentSeeds},
      {"roll_script", rollScriptSeeds},
      {"po_import", poImportSeeds},
  };
  return all;
}

}  // namespace
}  // namespace corvid

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: corvid_fuzz_seeds TARGET DIR\n");
    return 2;
  }
  const std::string target = argv[1], dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "corvid_fuzz_seeds: cannot create %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  auto mode = corvid::modes().find(target);
  if (mode == corvid::modes().end()) return 0;  // no generator: an empty corpus
  corvid::SeedFolder seeds(dir);
  mode->second(seeds);
  if (target == "script" || target == "script_lint") corvid::scriptDictionary(dir + ".dict");
  return 0;
}
