// The arguments of a subcommand as its options and operands, with the exit statuses and
// messages every subcommand gives, shared by the program that links GDAL and the one
// that does not.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace bandscope {

inline constexpr int kCommandFailed = 1;
inline constexpr int kBadCommandLine = 2;

// The arguments after the subcommand: options with their values, then operands. A
// value that is refused leaves the reason in Problem().
class Arguments {
 public:
  Arguments(int argc, char** argv) : args_(argv + 2, argv + argc) {}

  bool Done() const { return next_ >= args_.size(); }
  std::string_view Peek() const { return args_[next_]; }
  std::string Take() { return args_[next_++]; }
  bool TakeInt(int& value);
  // Only finite values: an infinite or NaN bound would make every grey level 0.
  bool TakeFiniteDouble(double& value);
  bool Reject(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  const std::string& Problem() const { return problem_; }

 private:
  std::vector<std::string> args_;
  std::size_t next_ = 0;
  std::string problem_;
};

struct Parsed {
  std::vector<std::string> operands;
  std::string error;
  bool help = false;
};

// The error for a count of operands that operandNames does not allow, empty when it
// does. Names in brackets may be left out; the operands given fill the last names.
std::string OperandCountError(std::initializer_list<std::string_view> operandNames,
                              std::size_t given);

// Walks the arguments, handing each option to takeOption (false: not known or its
// values are wrong) and collecting the rest as operands.
template <typename TakeOption>
Parsed Parse(Arguments& args, std::initializer_list<std::string_view> operandNames,
             TakeOption takeOption) {
  Parsed parsed;
  while (!args.Done()) {
    const std::string_view arg = args.Peek();
    if (arg.size() > 1 && arg[0] == '-') {
      const std::string option = args.Take();
      if (option == "--help" || option == "-h") {
        parsed.help = true;
        return parsed;
      }
      if (!takeOption(option, args)) {
        parsed.error = "bad option or value: " + option;
        if (!args.Problem().empty()) parsed.error += ": " + args.Problem();
        return parsed;
      }
    } else {
      parsed.operands.push_back(args.Take());
    }
  }
  parsed.error = OperandCountError(operandNames, parsed.operands.size());
  return parsed;
}

// A command line that was not run: its usage for --help, otherwise the error too.
std::optional<int> Unrunnable(const Parsed& parsed, std::string_view command, std::ostream& out,
                              std::ostream& err);

// 0 when ok, otherwise the failure reported as the command's.
int Report(bool ok, std::string_view command, const std::string& error, std::ostream& err);

}  // namespace bandscope
