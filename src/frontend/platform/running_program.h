// The running program as the host sees it: where the bandscope command is, where the
// programs it hands its command line over to are, and handing the process over.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bandscope {

// The folder of the bandscope command, given the folder of the running executable:
// that folder itself, or PREFIX/bin for a program installed in PREFIX/libexec/bandscope
// (the window, the subcommands), so that every program finds the installed files the
// same way.
std::filesystem::path CommandFolderOf(const std::filesystem::path& executableFolder);

// CommandFolderOf the running executable's folder; empty when the host cannot say.
std::filesystem::path RunningProgramFolder();

// Where the program named name that bandscope hands over to stands, seen from the
// command's folder: beside it in a build tree, in ../libexec/bandscope when installed.
std::filesystem::path CompanionProgramIn(const std::filesystem::path& commandFolder,
                                         std::string_view name);

// Replaces this process by the program at path, given argv (ending in a null pointer)
// as its arguments. Returns only when that fails, with the reason.
std::string ReplaceProcess(const std::filesystem::path& program, char** argv);

}  // namespace bandscope
