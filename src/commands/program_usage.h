// The program's usage: the whole of it as --help prints it, each subcommand's part as
// SUBCOMMAND --help prints it and its error follows, and the word for a mistyped one.
#pragma once

#include <string>
#include <string_view>

namespace bandscope {

std::string ProgramUsage();

// The lines of one subcommand (import, export, stats, printout), or empty for a word
// that is none.
std::string_view SubcommandUsage(std::string_view command);

// "unknown command WORD", with the subcommand it is nearest to when it is near one.
std::string UnknownCommandMessage(std::string_view word);

}  // namespace bandscope
