// Every example of the headless guide runs as written on the shipped samples: its shell
// commands and its key scripts, each to the snapshots it names, none of them ending at a
// question the program asks because a file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "support/headless_session.h"

namespace bandscope::testing {
namespace {

namespace fs = std::filesystem;

// The guide's code blocks: lines indented by four after a blank line, up to the next
// line that is not indented (blank lines inside stay in).
std::vector<std::string> CodeBlocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  std::istringstream in(markdown);
  std::string line;
  std::string block;
  bool afterBlank = true;
  const auto end = [&] {
    if (!block.empty()) blocks.push_back(block);
    block.clear();
  };
  while (std::getline(in, line)) {
    const bool indented = line.starts_with("    ");
    if (indented && (!block.empty() || afterBlank)) {
      block += line.substr(4) + "\n";
    } else if (!(line.empty() && !block.empty())) {
      end();
    }
    afterBlank = line.empty();
  }
  end();
  return blocks;
}

std::vector<std::string> ShotNames(const std::string& text) {
  std::vector<std::string> names;
  const std::regex shot("<Shot ([^>]+)>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), shot); it != std::sregex_iterator();
       ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

TEST(DocsExamples, EveryExampleOfTheHeadlessGuideRunsOnTheSamples) {
  const std::string guide = FileText(fs::path(BANDSCOPE_SOURCE_DIR) / "docs/headless.md");
  const std::string binDir = fs::path(BANDSCOPE_BINARY).parent_path().string();
  int commands = 0;
  int scripts = 0;
  for (const std::string& block : CodeBlocks(guide)) {
    const bool script = block.starts_with("<");
    // The synopsis (options in brackets) and the messages shown are no examples.
    const bool command = (block.starts_with("printf ") || block.starts_with("bandscope ")) &&
                         block.find('[') == std::string::npos;
    if (!script && !command) continue;
    SCOPED_TRACE(block);
    HeadlessSession session;
    for (const auto& sample :
         fs::directory_iterator(fs::path(BANDSCOPE_SOURCE_DIR) / "assets/samples")) {
      fs::copy_file(sample.path(), session.dir() / sample.path().filename());
    }
    ProgramRun run;
    if (script) {
      session.WriteFile("example.keys", block);
      run = RunIn(session.dir(), BANDSCOPE_BINARY, "--headless --keys example.keys --shots shots");
      scripts += 1;
    } else {
      session.WriteFile("example.sh", block);
      run =
          RunIn(session.dir(), "/usr/bin/env", "PATH='" + binDir + ":/usr/bin:/bin' sh example.sh");
      commands += 1;
    }
    EXPECT_TRUE(run.status == 0 || run.status == 3) << run.status << ": " << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> shots = ShotNames(block);
    EXPECT_FALSE(shots.empty());
    for (const std::string& shot : shots) {
      ASSERT_TRUE(session.HasFile("shots/" + shot + ".txt")) << shot;
      const std::string text = session.ReadFile("shots/" + shot + ".txt");
      EXPECT_EQ(text.find("not found"), std::string::npos) << shot << ":\n" << text;
      EXPECT_EQ(text.find("Please answer"), std::string::npos) << shot << ":\n" << text;
    }
  }
  EXPECT_GE(commands, 1);
  EXPECT_GE(scripts, 1);
}

}  // namespace
}  // namespace bandscope::testing
