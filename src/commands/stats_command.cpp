#include "commands/stats_command.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "commands/command_arguments.h"
#include "commands/image_names.h"
#include "commands/image_stats.h"
#include "files/file_names.h"
#include "files/native_image.h"
#include "files/sidecar_file.h"
#include "host/read_stream.h"

namespace bandscope {
namespace {

bool HasHeaderFile(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_regular_file(NativeFilePath(name, "HDR"), error);
}

// The grey level the image's sidecar says stands for no data, if it says so for an
// image of this size; a sidecar that cannot be read is warned of and not used.
std::optional<int> NoDataOf(const std::string& name, const NativeImage& image, std::ostream& err) {
  const std::string sidecarName = NameWithExtension(name, kSidecarExtension);
  const auto in = OpenRegularStream(NativeFilePath(name, kSidecarExtension));
  if (!in) return std::nullopt;
  std::string error;
  const auto sidecar = ReadSidecar(in.get(), sidecarName, error);
  if (!sidecar) {
    err << "bandscope stats: warning: " << sidecarName << " not used: " << error << '\n';
    return std::nullopt;
  }
  if (sidecar->width != image.width || sidecar->lines != image.lines) return std::nullopt;
  return sidecar->noData;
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
  const std::optional<int> noData = NoDataOf(name, *image, err);
  out << (csv ? CountsCsv(CountImage(*image, noData)) : StatisticsText(*image, noData));
  return 0;
}

}  // namespace bandscope
