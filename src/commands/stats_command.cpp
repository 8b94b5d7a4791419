#include "commands/stats_command.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "commands/command_arguments.h"
#include "commands/image_names.h"
#include "commands/image_stats.h"
#include "files/file_names.h"
#include "files/native_image.h"

namespace bandscope {
namespace {

bool HasHeaderFile(const std::string& name) {
  const auto path = HostPath(NameWithExtension(name, "HDR"));
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

}  // namespace

std::optional<int> RunStats(int argc, char** argv, std::ostream& out, std::ostream& err,
                            StatsImages images) {
  Arguments args(argc, argv);
  bool csv = false;
  const Parsed parsed = Parse(args, {"NAME"}, [&](const std::string& option, Arguments&) {
    return option == "--csv" && (csv = true);
  });
  if (const auto status = Unrunnable(parsed, "stats", out, err)) return *status;
  const std::string& name = parsed.operands[0];
  // scene.tif is no image of the program's, whatever SCENE.HDR beside it holds.
  if (const std::string foreign = ForeignFileError(name); !foreign.empty()) {
    return Report(false, "stats", foreign, err);
  }
  if (images == StatsImages::kOwnOnly && !HasHeaderFile(name)) return std::nullopt;
  std::string error;
  const auto image = ReadNativeImage(name, error);
  if (!image) return Report(false, "stats", error, err);
  out << (csv ? CountsCsv(CountImage(*image)) : StatisticsText(*image));
  return 0;
}

}  // namespace bandscope
