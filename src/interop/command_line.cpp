/*
 * Runs one subcommand from argv to an exit status. RunInteropCommand answers the help and version
 * requests itself, then wraps the remaining arguments in one Arguments cursor and picks the
 * subcommand's function. That function gives Parse a lambda which stores each option in its
 * options struct, asks Unrunnable whether to stop, and only then reads the operands and does the
 * work. Parse and the lambda advance the same cursor, so an option's values are consumed before
 * Parse looks at the next argument. Results go to out, while reasons for failure go to err.
 */
#include "interop/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "display/histogram_kernels.h"
#include "interop/image_stats.h"
#include "interop/printout_command.h"
#include "interop/raster_export.h"
#include "interop/raster_import.h"

namespace bandscope {
namespace {

constexpr int kBadCommandLine = 2;
constexpr int kFailed = 1;

constexpr std::string_view kUsage =
    "Usage:\n"
    "  bandscope [--scale N] [--fullscreen] [--workdir DIR | --user-folder]\n"
    "            [--record FILE] [--visual-bell | --no-visual-bell] [--renderer NAME]\n"
    "        run in a window (the default); --user-folder works in\n"
    "        $XDG_DATA_HOME/bandscope, seeded with the samples; --renderer draws\n"
    "        with auto (the default), surface, or an SDL driver such as software\n"
    "  bandscope --headless --keys FILE [--workdir DIR] [...]\n"
    "        run from a key script, no window (see docs/headless.md)\n"
    "  bandscope import [--band N] [--window X Y W H] [--fit]\n"
    "                   [--range MIN MAX | --no-scale] SRC NAME\n"
    "        one band of any raster GDAL reads to NAME.HDR, NAME.DAT and NAME.GEO\n"
    "  bandscope export [--lut FILE] [--palette FILE] [--sidecar FILE] NAME OUT\n"
    "        NAME.HDR and NAME.DAT to OUT, a GeoTIFF (.tif) or a PNG (.png)\n"
    "  bandscope stats [--csv] NAME\n"
    "        the histogram screen's statistics of NAME, or its 256 counts as CSV\n"
    "  bandscope printout [--dpi N] [STREAM] PAGE.png\n"
    "        STREAM (default LPT1.PRN, what \"Print image.\" printed) as a PNG page\n"
    "        of N pixels per inch (60 to 1200, default 360)\n"
    "  bandscope --help | --version\n"
    "\n"
    "bandscope works in the current directory, or in the one --workdir names; its help\n"
    "file HLPINF.TXT is taken from there or from the installed share/bandscope.\n"
    "See man bandscope.\n";
static_assert(kDefaultPageDpi == 360 && kMinPageDpi == 60 && kMaxPageDpi == 1200,
              "the usage names the printout's resolutions");

// The arguments after the subcommand: options with their values, then operands. A
// value that is refused leaves the reason in Problem().
class Arguments {
 public:
  // Starts at argv[2], past the program's name and the subcommand.
  Arguments(int argc, char** argv) : args_(argv + 2, argv + argc) {}

  bool Done() const { return next_ >= args_.size(); }
  // Neither Peek nor Take checks for the end, so Done() must have returned false first.
  std::string_view Peek() const { return args_[next_]; }
  std::string Take() { return args_[next_++]; }
  bool TakeInt(int& value) { return TakeNumber(value, "a whole number"); }
  // Only finite values: an infinite or NaN bound would make every grey level 0.
  bool TakeFiniteDouble(double& value) {
    // from_chars also reads "inf" and "nan", hence the second test. TakeNumber has already moved
    // on, so the text to quote is at next_ - 1.
    return TakeNumber(value, "a number") &&
           (std::isfinite(value) || Reject("\"" + args_[next_ - 1] + "\" is not a finite number"));
  }
  // Returns false so that a condition can end in "|| Reject(...)" and fail with its reason
  // recorded.
  bool Reject(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  const std::string& Problem() const { return problem_; }

 private:
  template <typename Number>
  bool TakeNumber(Number& value, std::string_view kind) {
    if (Done()) return Reject("a value is missing");
    const std::string text = Take();
    // Reads without regard to the locale, and accepts neither leading spaces nor a plus sign.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return Reject("\"" + text + "\" is out of range");
    // Comparing end refuses trailing text: "12px" parses as 12 but stops at the p.
    if (ec != std::errc() || end != text.data() + text.size()) {
      return Reject("\"" + text + "\" is not " + std::string(kind));
    }
    return true;
  }

  std::vector<std::string> args_;
  std::size_t next_ = 0;
  std::string problem_;
};

// What Parse found. When help is set or error is not empty, the operands may be incomplete and
// must not be indexed.
struct Parsed {
  std::vector<std::string> operands;
  std::string error;
  bool help = false;
};

// Walks the arguments, handing each option to takeOption (false: not known or its
// values are wrong) and collecting the rest as operands. Operand names in brackets may
// be left out; the operands given fill the last names.
template <typename TakeOption>
Parsed Parse(Arguments& args, std::initializer_list<std::string_view> operandNames,
             TakeOption takeOption) {
  Parsed parsed;
  while (!args.Done()) {
    const std::string_view arg = args.Peek();
    // A lone "-" counts as an operand. A negative value such as the -5 in "--range -5 5" does not
    // reach this test, because takeOption has already consumed it.
    if (arg.size() > 1 && arg[0] == '-') {
      const std::string option = args.Take();
      if (option == "--help" || option == "-h") {
        parsed.help = true;
        // Returning at once lets --help work without the operands; a bad option placed before it
        // is still reported instead.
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
  // For printout one of the two names is in brackets, so optional is 1: one operand passes (1 + 1
  // = 2), none fails (0 + 1 < 2), and three exceed the names.
  const auto optional = static_cast<std::size_t>(
      std::count_if(operandNames.begin(), operandNames.end(),
                    [](std::string_view name) { return name.starts_with('['); }));
  const std::size_t given = parsed.operands.size();
  if (given > operandNames.size() || given + optional < operandNames.size()) {
    std::string wanted;
    for (const std::string_view name : operandNames) wanted += (wanted.empty() ? "" : " ") + std::string(name);
    parsed.error = "needs " + wanted + ", but got " +
                   (given == 0 ? std::string("none")
                               : std::to_string(given) + (given == 1 ? " operand" : " operands"));
  }
  return parsed;
}

// A command line that was not run: its usage for --help, otherwise the error too.
std::optional<int> Unrunnable(const Parsed& parsed, std::string_view command, std::ostream& out,
                              std::ostream& err) {
  if (parsed.help) {
    out << kUsage;
    return 0;
  }
  // From here the number of operands is known to fit, so the caller may index the required ones.
  if (parsed.error.empty()) return std::nullopt;
  err << "bandscope " << command << ": " << parsed.error << "\n" << kUsage;
  return kBadCommandLine;
}

// Turns a command's success flag into the exit status. The error text is printed only on failure,
// without the usage, since the command line itself was well formed.
int Report(bool ok, const std::string& command, const std::string& error, std::ostream& err) {
  if (ok) return 0;
  err << "bandscope " << command << ": " << error << '\n';
  return kFailed;
}

int Import(Arguments& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  const Parsed parsed = Parse(args, {"SOURCE", "NAME"}, [&](const std::string& option, Arguments& a) {
    if (option == "--band") {
      // The value is parsed before it is compared, so the range test sees the number given and not
      // the default.
      return a.TakeInt(options.band) && (options.band >= 1 || a.Reject("bands are numbered from 1"));
    }
    // An assignment, not a comparison: its value, true, also tells Parse that the option was
    // accepted.
    if (option == "--fit") return options.fit = true;
    if (option == "--no-scale") return options.noScale = true;
    if (option == "--window") {
      // The window must exist before its fields can be parsed into. If a later number is bad, the
      // half-filled window is not used, because the false result ends Import at Unrunnable.
      options.window.emplace();
      return a.TakeInt(options.window->x) && a.TakeInt(options.window->y) &&
             a.TakeInt(options.window->width) && a.TakeInt(options.window->height);
    }
    if (option == "--range") {
      options.range.emplace();
      // The && order keeps MIN before MAX on the command line, and the bounds are compared only
      // once both are read. Equal bounds are refused too, so the range has a width above zero.
      return a.TakeFiniteDouble(options.range->low) && a.TakeFiniteDouble(options.range->high) &&
             (options.range->low < options.range->high || a.Reject("MIN must be below MAX"));
    }
    return false;
  });
  if (const auto status = Unrunnable(parsed, "import", out, err)) return *status;
  // Checked after parsing because the two options may come in either order.
  if (options.range && options.noScale) {
    err << "bandscope import: --range and --no-scale exclude each other\n";
    return kBadCommandLine;
  }
  options.source = parsed.operands[0];
  options.name = parsed.operands[1];
  std::string error;
  return Report(ImportRaster(options, out, error), "import", error, err);
}

int Export(Arguments& args, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  const Parsed parsed = Parse(args, {"NAME", "OUT"}, [&](const std::string& option, Arguments& a) {
    // The three options differ only in which field takes the file name, so the name is mapped to a
    // pointer; nullptr marks an unknown option.
    std::optional<std::string>* target = option == "--lut"       ? &options.lutFile
                                         : option == "--palette" ? &options.paletteFile
                                         : option == "--sidecar" ? &options.sidecarFile
                                                                 : nullptr;
    // Take would read past the end if the option came last, so that case is refused here.
    if (target == nullptr || a.Done()) return false;
    *target = a.Take();
    return true;
  });
  if (const auto status = Unrunnable(parsed, "export", out, err)) return *status;
  options.name = parsed.operands[0];
  options.output = parsed.operands[1];
  std::string error;
  return Report(ExportRaster(options, out, err, error), "export", error, err);
}

int Stats(Arguments& args, std::ostream& out, std::ostream& err) {
  bool csv = false;
  const Parsed parsed = Parse(args, {"NAME"}, [&](const std::string& option, Arguments&) {
    // The assignment runs only when the name matches, and its value then reports the option as
    // accepted.
    return option == "--csv" && (csv = true);
  });
  if (const auto status = Unrunnable(parsed, "stats", out, err)) return *status;
  std::string error;
  const auto image = ReadNativeImage(parsed.operands[0], error);
  if (!image) return Report(false, "stats", error, err);
  out << (csv ? CountsCsv(CountImage(*image)) : StatisticsText(*image));
  return 0;
}

int PrintoutCommand(Arguments& args, std::ostream& out, std::ostream& err) {
  PrintoutOptions options;
  const auto takeOption = [&](const std::string& option, Arguments& a) {
    // The limits are tested only after a number was read, and the message is built from the same
    // constants, so the two cannot disagree.
    return option == "--dpi" && a.TakeInt(options.dpi) &&
           ((options.dpi >= kMinPageDpi && options.dpi <= kMaxPageDpi) ||
            a.Reject("the resolution must be " + std::to_string(kMinPageDpi) + " to " +
                     std::to_string(kMaxPageDpi) + " dpi"));
  };
  const Parsed parsed = Parse(args, {"[STREAM]", "PAGE.png"}, takeOption);
  if (const auto status = Unrunnable(parsed, "printout", out, err)) return *status;
  // A single operand is the page, as the operands fill the last names, and the stream then keeps
  // its default.
  if (parsed.operands.size() == 2) options.stream = parsed.operands.front();
  options.page = parsed.operands.back();
  std::string error;
  return Report(WritePrintoutPage(options, out, error), "printout", error, err);
}

}  // namespace

std::string_view ProgramUsage() {
  // The view refers to a string constant, so it stays valid for the whole run.
  return kUsage;
}

int RunInteropCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::string_view command = argc >= 2 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    // BANDSCOPE_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    out << "bandscope " BANDSCOPE_VERSION ": display and enhance 8-bit single-band images\n\n"
        << kUsage;
    return 0;
  }
  if (command == "--version") {
    out << "bandscope " BANDSCOPE_VERSION "\n";
    return 0;
  }
  Arguments args(argc, argv);
  if (command == "import") return Import(args, out, err);
  if (command == "export") return Export(args, out, err);
  if (command == "stats") return Stats(args, out, err);
  if (command == "printout") return PrintoutCommand(args, out, err);
  err << "bandscope: unknown command " << command << "\n" << kUsage;
  return kBadCommandLine;
}

}  // namespace bandscope
