/*
 * Turns a command line into one run of an interop subcommand and its exit status.
 * RunInteropCommand answers the help and version requests itself, then picks a subcommand by the
 * first argument. Import, Export and PrintoutCommand share one path: a lambda handed to Parse
 * fills an options struct, Unrunnable can end the run early, the operands are copied into the
 * struct, and Report turns the worker's result and error text into the exit status.
 */
#include "interop/command_line.h"

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

#include "commands/command_arguments.h"
#include "commands/program_usage.h"
#include "commands/stats_command.h"
#include "interop/printout_command.h"
#include "interop/raster_export.h"
#include "interop/raster_import.h"

namespace bandscope {
namespace {

int Import(Arguments& args, std::ostream& out, std::ostream& err) {
  ImportOptions options;
  const Parsed parsed =
      Parse(args, {"SOURCE", "NAME"}, [&](const std::string& option, Arguments& a) {
        // Each branch returns whether the option and its values were accepted. The && chain stops
        // at the first value that fails, so a limit is tested only on values that were taken.
        if (option == "--band") {
          return a.TakeInt(options.band) &&
                 (options.band >= 1 || a.Reject("bands are numbered from 1"));
        }
        // An assignment yields the value assigned, so this sets the flag and accepts the option at
        // once.
        if (option == "--fit") return options.fit = true;
        if (option == "--force") return options.force = true;
        if (option == "--no-scale") return options.noScale = true;
        if (option == "--window") {
          // The window must exist before its values are read, because TakeInt writes straight into
          // its fields, in the order x, y, width, height.
          options.window.emplace();
          return a.TakeInt(options.window->x) && a.TakeInt(options.window->y) &&
                 a.TakeInt(options.window->width) && a.TakeInt(options.window->height);
        }
        if (option == "--range") {
          options.range.emplace();
          // The bounds must differ: 10 200 passes, while 5 5 is rejected just as 200 10 is.
          return a.TakeFiniteDouble(options.range->low) &&
                 a.TakeFiniteDouble(options.range->high) &&
                 (options.range->low < options.range->high || a.Reject("MIN must be below MAX"));
        }
        return false;
      });
  if (const auto status = Unrunnable(parsed, "import", out, err)) return *status;
  // Either option is valid alone and they may come in any order, so the clash can be judged only
  // after the whole line is parsed.
  if (options.range && options.noScale) {
    err << "bandscope import: --range and --no-scale exclude each other\nUsage:\n"
        << SubcommandUsage("import");
    return kBadCommandLine;
  }
  options.source = parsed.operands[0];
  options.name = parsed.operands[1];
  // GDAL's progress line goes to standard output: only where out is that, on a terminal.
  options.progressOnTerminal = &out == &std::cout && ::isatty(STDOUT_FILENO) == 1;
  std::string error;
  return Report(ImportRaster(options, out, error), "import", error, err);
}

int Export(Arguments& args, std::ostream& out, std::ostream& err) {
  ExportOptions options;
  const Parsed parsed = Parse(args, {"NAME", "OUT"}, [&](const std::string& option, Arguments& a) {
    std::optional<std::string>* target = option == "--lut"       ? &options.lutFile
                                         : option == "--palette" ? &options.paletteFile
                                         : option == "--sidecar" ? &options.sidecarFile
                                                                 : nullptr;
    // Done is asked before Take, so an option that ends the line without its value is refused like
    // an unknown one.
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

int PrintoutCommand(Arguments& args, std::ostream& out, std::ostream& err) {
  PrintoutOptions options;
  const auto takeOption = [&](const std::string& option, Arguments& a) {
    return option == "--dpi" && a.TakeInt(options.dpi) &&
           ((options.dpi >= kMinPageDpi && options.dpi <= kMaxPageDpi) ||
            a.Reject("the resolution must be " + std::to_string(kMinPageDpi) + " to " +
                     std::to_string(kMaxPageDpi) + " dpi"));
  };
  const Parsed parsed = Parse(args, {"[STREAM]", "PAGE.png"}, takeOption);
  if (const auto status = Unrunnable(parsed, "printout", out, err)) return *status;
  // A single operand is the page, and the stream keeps its default, LPT1.PRN. With two, the first
  // is the stream; back() is the page either way.
  if (parsed.operands.size() == 2) options.stream = parsed.operands.front();
  options.page = parsed.operands.back();
  std::string error;
  return Report(WritePrintoutPage(options, out, error), "printout", error, err);
}

}  // namespace

int RunInteropCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
  const std::string_view command = argc >= 2 ? argv[1] : "";
  if (command == "--help" || command == "-h") {
    out << "bandscope " BANDSCOPE_VERSION ": display and enhance 8-bit single-band images\n\n"
        << ProgramUsage();
    return 0;
  }
  if (command == "--version") {
    out << "bandscope " BANDSCOPE_VERSION "\n";
    return 0;
  }
  // The three handlers in this file consume this one object by reference; stats gets argc and argv
  // themselves.
  Arguments args(argc, argv);
  if (command == "import") return Import(args, out, err);
  if (command == "export") return Export(args, out, err);
  if (command == "stats") return *RunStats(argc, argv, out, err, StatsImages::kAll);
  if (command == "printout") return PrintoutCommand(args, out, err);
  err << "bandscope: " << UnknownCommandMessage(command) << "\n";
  return kBadCommandLine;
}

}  // namespace bandscope
