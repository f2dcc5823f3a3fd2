#pragma once
// A script as the data archives store it, from UTF-8 lines: Shift_JIS, each line ended by NUL.

#include <cstdint>
#include <string>
#include <vector>

#include "data/sjis.h"

namespace corvid::bench {

inline std::vector<uint8_t> scriptLines(const std::vector<std::string>& utf8) {
  std::vector<uint8_t> out;
  for (const std::string& line : utf8) {
    const std::string sjis = utf8ToSjis(line);
    out.insert(out.end(), sjis.begin(), sjis.end());
    out.push_back(0);
  }
  return out;
}

}  // namespace corvid::bench
