/*
 * Works out where the bandscope command lives from the running executable's own path, finds the
 * programs it hands over to and replaces the process with one. CommandFolderOf maps an installed
 * companion's folder to the command's, and CompanionProgramIn goes the opposite way.
 */
#include "frontend/platform/running_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace bandscope {
namespace {

// The installed layout: PREFIX/bin/bandscope and PREFIX/libexec/bandscope/*.
constexpr std::string_view kCompanionFolder = "libexec/bandscope";

}  // namespace

std::filesystem::path CommandFolderOf(const std::filesystem::path& executableFolder) {
  const std::filesystem::path folder = executableFolder.lexically_normal();
  const std::filesystem::path prefix = folder.parent_path().parent_path();
  // /usr/libexec/bandscope has the prefix /usr, so the result is /usr/bin. The test compares path
  // text only and does not touch the disk.
  if (!prefix.empty() && folder.lexically_relative(prefix) == kCompanionFolder) {
    return prefix / "bin";
  }
  return executableFolder;
}

std::filesystem::path RunningProgramFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : CommandFolderOf(executable.parent_path());
}

std::filesystem::path CompanionProgramIn(const std::filesystem::path& commandFolder,
                                         std::string_view name) {
  std::error_code error;
  const std::filesystem::path beside = commandFolder / name;
  // A failed check counts as absent, and the fallback path is returned without being checked.
  if (std::filesystem::exists(beside, error)) return beside;
  return commandFolder.parent_path() / kCompanionFolder / name;
}

std::string ReplaceProcess(const std::filesystem::path& program, char** argv) {
  execv(program.c_str(), argv);
  return std::strerror(errno);
}

}  // namespace bandscope
