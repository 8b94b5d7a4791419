// The program run as installed: it looks for its help file in the current directory,
// then in ../share/bandscope beside the executable, and stops with a message naming
// both places when neither has it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InstalledLayout : public ::testing::Test {
 protected:
  InstalledLayout() {
    fs::create_directories(root() / "bin");
    fs::create_directories(shareDir());
    fs::create_directories(workDir());
    fs::copy_file(BANDSCOPE_BINARY, root() / "bin" / "bandscope");
  }

  fs::path root() const { return session.dir() / "inst"; }
  fs::path shareDir() const { return root() / "share" / "bandscope"; }
  fs::path workDir() const { return session.dir() / "work"; }

  // Runs the installed copy in the work directory on a script that quits at once.
  int RunInstalled() const {
    const std::string command = "cd '" + workDir().string() + "' && printf ' <Esc>' | '" +
                                (root() / "bin" / "bandscope").string() +
                                "' --headless --keys - >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  HeadlessSession session;  // only for its temporary directory and help file
};

TEST_F(InstalledLayout, WithoutAnyHelpFileItStopsNamingWhereItLooked) {
  EXPECT_EQ(RunInstalled(), 1);
  const std::string errors = Slurp(workDir() / "err.txt");
  EXPECT_NE(errors.find("HLPINF.TXT"), std::string::npos) << errors;
  EXPECT_NE(errors.find(workDir().filename().string()), std::string::npos) << errors;
  EXPECT_NE(errors.find("share/bandscope"), std::string::npos) << errors;
  EXPECT_EQ(Slurp(workDir() / "out.txt"), "");
}

TEST_F(InstalledLayout, UsesTheInstalledHelpFile) {
  fs::copy_file(session.dir() / "HLPINF.TXT", shareDir() / "HLPINF.TXT");
  EXPECT_EQ(RunInstalled(), 0);
  EXPECT_EQ(Slurp(workDir() / "out.txt"), "Stop - Program terminated.\n");
}

TEST_F(InstalledLayout, FindsItInTheCurrentDirectory) {
  fs::copy_file(session.dir() / "HLPINF.TXT", workDir() / "HLPINF.TXT");
  EXPECT_EQ(RunInstalled(), 0);
}

}  // namespace
}  // namespace bandscope::testing
