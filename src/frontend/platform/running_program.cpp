#include "frontend/platform/running_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bandscope {

std::filesystem::path RunningProgramFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

std::string ReplaceProcess(const std::filesystem::path& program, char** argv) {
  execv(program.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace bandscope
