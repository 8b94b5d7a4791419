// The running program as the host sees it: where its executable is, and handing the
// process over to another program.
#pragma once

#include <filesystem>
#include <string>

namespace bandscope {

// The folder holding the running program's executable; empty when the host cannot say.
std::filesystem::path RunningProgramFolder();

// Replaces this process by the program at path, given argv (ending in a null pointer)
// as its arguments. Returns only when that fails, with the reason.
std::string ReplaceProcess(const std::filesystem::path& program, char** argv);

}  // namespace bandscope
