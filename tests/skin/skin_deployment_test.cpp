// Deployment and application of the skin library, each case in a fresh
// directory holding a copy of skin_probe, run as a child process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_run.h"
#include "path_state.h"

namespace vantelo::test {
namespace {

namespace fs = std::filesystem;

const std::string kFatal = "fatal 0: 无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”\n";

// What lies in the executable's directory under the library's name before the run.
enum class Before { Nothing, RecorderHiddenReadOnly, Directory, DanglingLink, Garbage, Empty, WithoutExport };
// What must lie there afterwards.
enum class After { Unchanged, StoredImage, Nothing };

struct DeploymentCase {
  const char* name;
  Before before;
  std::vector<std::string> arguments;
  bool readOnlyDirectory = false;
  bool recorderOnSearchPath = false;  // LD_LIBRARY_PATH leads to the recording library
  int exitStatus = 0;
  std::string output;
  After after = After::Unchanged;
  std::vector<std::string> record;  // lines written by the recording library and the probe
  int skinHanded = 0;               // the stored skin whose bytes the library received
};

// Readable case names in test output.
void PrintTo(const DeploymentCase& c, std::ostream* out) { *out << c.name; }

std::string attachLine(int length) {
  return std::string(length ? "attach .SHE " : "attach null ") + std::to_string(length) + " \"\" 0 0 0";
}

std::string skinFile(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "/skin%02d.she", number);
  return SKIN_BLOCKS_DIR + std::string(name);
}

int skinSize(int number) { return static_cast<int>(fs::file_size(skinFile(number))); }

std::vector<std::string> applied(int number) {
  return {attachLine(number ? skinSize(number) : 0), "unloaded", "shutdown"};
}

const std::vector<std::string> kApply35{"apply", "35"};

std::vector<DeploymentCase> cases() {
  return {
      // Writing the carried library.
      {"FreshDirectoryGetsStoredImageMarkedHidden", Before::Nothing, {"ensure"}, false, false, 0, "",
       After::StoredImage, {"shutdown"}},
      {"FreshDirectoryWritesAndLoadsStoredLibrary", Before::Nothing, kApply35, false, false, 0, "",
       After::StoredImage, {"shutdown"}},
      // Anything present under the name is left alone.
      {"PresentHiddenReadOnlyFileIsKeptAndLoaded", Before::RecorderHiddenReadOnly, kApply35, false, false, 0,
       "", After::Unchanged, applied(35), 35},
      {"DirectoryCountsAsPresent", Before::Directory, kApply35, false, true, 0, "", After::Unchanged,
       applied(35), 35},
      {"DanglingLinkCountsAsPresentAndIsNotWrittenThrough", Before::DanglingLink, kApply35, false, true, 0, "",
       After::Unchanged, applied(35), 35},
      // Which skin the library is handed.
      {"FirstSkin", Before::RecorderHiddenReadOnly, {"apply", "1"}, false, false, 0, "", After::Unchanged,
       applied(1), 1},
      {"LastSkin", Before::RecorderHiddenReadOnly, {"apply", "38"}, false, false, 0, "", After::Unchanged,
       applied(38), 38},
      {"NumberZeroHandsNoSkin", Before::RecorderHiddenReadOnly, {"apply", "0"}, false, false, 0, "",
       After::Unchanged, applied(0)},
      {"NumberAboveLastHandsNoSkin", Before::RecorderHiddenReadOnly, {"apply", "39"}, false, false, 0, "",
       After::Unchanged, applied(0)},
      {"NegativeNumberHandsNoSkin", Before::RecorderHiddenReadOnly, {"apply", "-1"}, false, false, 0, "",
       After::Unchanged, applied(0)},
      // Unwritable directory: the search order decides.
      {"ReadOnlyDirectoryLoadsLibraryFromSearchPath", Before::Nothing, kApply35, true, true, 0, "",
       After::Nothing, applied(35), 35},
      {"ReadOnlyDirectoryWithoutLibraryIsFatal", Before::Nothing, kApply35, true, false, 255, kFatal,
       After::Nothing, {}},
      // Unusable files under the name.
      {"GarbageFileIsFatal", Before::Garbage, kApply35, false, false, 255, kFatal, After::Unchanged, {}},
      {"EmptyFileIsFatal", Before::Empty, kApply35, false, false, 255, kFatal, After::Unchanged, {}},
      {"GarbageFileFallsBackToSearchPath", Before::Garbage, kApply35, false, true, 0, "", After::Unchanged,
       applied(35), 35},
      {"LibraryWithoutFunctionIsUnloadedAndFatal", Before::WithoutExport, kApply35, false, false, 255, kFatal,
       After::Unchanged, {"unloaded"}},
  };
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class SkinDeployment : public ::testing::TestWithParam<DeploymentCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vantelo-skin-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    app_ = root_ + "/app";
    fs::create_directory(app_);
    // Another user must get in too: the non-root read-only variant.
    fs::permissions(root_, fs::perms(0755));
    fs::copy_file(SKIN_PROBE, app_ + "/skin_probe");
    library_ = app_ + "/SkinH_EL.dll";
  }
  void TearDown() override {
    if (root_.empty()) return;
    fs::permissions(app_, fs::perms(0755));
    fs::remove_all(root_);
  }

  void prepare(Before before) {
    switch (before) {
      case Before::Nothing:
        break;
      case Before::RecorderHiddenReadOnly:
        fs::copy_file(RECORDER_LIBRARY, library_);
        // Hidden together with archive, so that a rewrite to "0x2" shows.
        ASSERT_EQ(::setxattr(library_.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
        fs::permissions(library_, fs::perms(0444));
        break;
      case Before::Directory:
        fs::create_directory(library_);
        break;
      case Before::DanglingLink:
        fs::create_symlink("missing-target.dll", library_);
        break;
      case Before::Garbage:
        writeFile(library_, "MZ this is not a library\n");
        break;
      case Before::Empty:
        writeFile(library_, "");
        break;
      case Before::WithoutExport:
        fs::copy_file(RECORDER_WITHOUT_ATTACH_LIBRARY, library_);
        break;
    }
  }

  std::string root_, app_, library_;
};

TEST_P(SkinDeployment, Run) {
  const DeploymentCase& c = GetParam();
  prepare(c.before);
  const PathState before = snapshot(library_);
  const std::string record = root_ + "/record";
  std::vector<std::string> environment{"SKIN_RECORD=" + record};
  if (c.recorderOnSearchPath)
    environment.push_back("LD_LIBRARY_PATH=" + fs::path(RECORDER_LIBRARY).parent_path().string());
  if (c.readOnlyDirectory) fs::permissions(app_, fs::perms(0555));

  const ChildRun run = runChild(app_ + "/skin_probe", c.arguments, environment,
                                c.readOnlyDirectory ? app_ : std::string());

  EXPECT_EQ(run.exitStatus, c.exitStatus);
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(lines(readFile(record)), c.record);
  if (c.skinHanded) {
    EXPECT_TRUE(readFile(record + ".data") == readFile(skinFile(c.skinHanded))) << "not skin " << c.skinHanded;
  }

  const PathState after = snapshot(library_);
  switch (c.after) {
    case After::Unchanged:
      EXPECT_TRUE(after == before) << "the existing " << library_ << " was changed";
      break;
    case After::StoredImage:
      EXPECT_EQ(after.kind, PathState::Kind::File);
      EXPECT_TRUE(after.content == readFile(SKIN_ENGINE_LIBRARY)) << "not the stored library image";
      EXPECT_EQ(after.dosAttributes, std::optional<std::string>("0x2"));
      break;
    case After::Nothing:
      EXPECT_EQ(after.kind, PathState::Kind::Missing);
      break;
  }
  // Nothing else appears in the directory (a link's target in particular).
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(app_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  const bool libraryNamePresent = c.before != Before::Nothing || c.after == After::StoredImage;
  std::vector<std::string> expected{"skin_probe"};
  if (libraryNamePresent) expected.insert(expected.begin(), "SkinH_EL.dll");
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinDeployment, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantelo::test
