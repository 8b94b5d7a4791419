/*
 * Reads numbers from arguments and turns a finished parse or a failed command into output and an
 * exit status. A number reader takes one argument and, on refusal, leaves the reason in the
 * Arguments object, where Parse picks it up for its error. A command passes the parse result to
 * Unrunnable first and works only on nullopt; Report covers failures after that.
 */
#include "commands/command_arguments.h"

#include <charconv>
#include <cmath>

#include "commands/program_usage.h"

namespace bandscope {
namespace {

template <typename Number>
bool TakeNumber(Arguments& args, Number& value, std::string_view kind) {
  // Take indexes the list without a bounds check, so the end must be tested first.
  if (args.Done()) return args.Reject("a value is missing");
  const std::string text = args.Take();
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return args.Reject("\"" + text + "\" is out of range");
  // from_chars stops at the first character that does not fit: "12x" yields 12 with end at the x,
  // so the whole text must be used up.
  if (ec != std::errc() || end != text.data() + text.size()) {
    return args.Reject("\"" + text + "\" is not " + std::string(kind));
  }
  return true;
}

}  // namespace

bool Arguments::TakeInt(int& value) {
  return TakeNumber(*this, value, "a whole number");
}

bool Arguments::TakeFiniteDouble(double& value) {
  // from_chars accepts "inf" and "nan". Take has already moved on, so the refused text is at next_
  // - 1.
  return TakeNumber(*this, value, "a number") &&
         (std::isfinite(value) || Reject("\"" + args_[next_ - 1] + "\" is not a finite number"));
}

std::string OperandCountError(std::initializer_list<std::string_view> operandNames,
                              std::size_t given) {
  const auto optional = static_cast<std::size_t>(
      std::count_if(operandNames.begin(), operandNames.end(),
                    [](std::string_view name) { return name.starts_with('['); }));
  // With {"[STREAM]", "PAGE.png"} one name is optional, so 1 or 2 operands pass, while 0 and 3 do
  // not.
  if (given <= operandNames.size() && given + optional >= operandNames.size()) return {};
  std::string wanted;
  for (const std::string_view name : operandNames)
    wanted += (wanted.empty() ? "" : " ") + std::string(name);
  return "needs " + wanted + ", but got " +
         (given == 0 ? std::string("none")
                     : std::to_string(given) + (given == 1 ? " operand" : " operands"));
}

std::optional<int> Unrunnable(const Parsed& parsed, std::string_view command, std::ostream& out,
                              std::ostream& err) {
  // Parse leaves the error empty at --help, so testing the error first would let the command run.
  if (parsed.help) {
    out << "Usage:\n" << SubcommandUsage(command) << "\nSee man bandscope.\n";
    return 0;
  }
  if (parsed.error.empty()) return std::nullopt;
  // The line that went wrong and this subcommand's usage, not every mode's.
  err << "bandscope " << command << ": " << parsed.error << "\nUsage:\n"
      << SubcommandUsage(command);
  return kBadCommandLine;
}

int Report(bool ok, std::string_view command, const std::string& error, std::ostream& err) {
  if (ok) return 0;
  err << "bandscope " << command << ": " << error << '\n';
  return kCommandFailed;
}

}  // namespace bandscope
