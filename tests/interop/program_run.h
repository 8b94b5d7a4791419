// Runs a program with arguments in a directory, standard output and error kept.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bandscope::testing {

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// program and arguments are given to the shell as they are: quote what needs it.
inline ProgramRun RunIn(const std::filesystem::path& dir, const std::string& program,
                        const std::string& arguments) {
  const std::filesystem::path out = dir / ".run-out.txt";
  const std::filesystem::path err = dir / ".run-err.txt";
  const std::string command = "cd '" + dir.string() + "' && '" + program + "' " + arguments +
                              " > '" + out.string() + "' 2> '" + err.string() + "' < /dev/null";
  const int raw = std::system(command.c_str());
  ProgramRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = FileText(out);
  run.err = FileText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

}  // namespace bandscope::testing
