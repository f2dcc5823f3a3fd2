#pragma once
// Runs the built cvdtool with its stderr folded into stdout: the tool tests' one way to call it.

#include <stdio.h>
#include <sys/wait.h>

#include <string>

namespace corvid::testing {

struct ToolResult {
  int exitCode = -1;
  std::string output;
};

// `args` is a shell fragment: quote paths that may hold blanks.
inline ToolResult cvdtool(const std::string& args) {
  const std::string cmd = std::string("'") + CORVID_BIN_DIR + "/cvdtool' " + args + " 2>&1";
  ToolResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) r.output += buf;
  const int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace corvid::testing
