// The whole program's usage, as --help prints it and a bad command line follows.
#pragma once

#include <string_view>

namespace bandscope {

std::string_view ProgramUsage();

}  // namespace bandscope
