// Deployment and application of the skin library, each case in a fresh
// directory holding a copy of skin_probe, run as a child process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_run.h"
#include "path_state.h"
#include "skin/skin_resources.h"

namespace vantelo::test {
namespace {

namespace fs = std::filesystem;

const std::string kFatal = "fatal 0: 无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_AttachRes”\n";

// The fatal error for a file under the library's name that fails a check;
// "{library}" stands for its path.
std::string refused(const std::string& reason) {
  return "fatal 0: 拒绝载入皮肤库文件“{library}”：" + reason + "\n";
}
const std::string kRefusedLink = refused("它是符号链接");
const std::string kRefusedNotRegular = refused("它不是普通文件");
const std::string kRefusedOwner = refused("它不属于当前用户或 root");
const std::string kRefusedWritable = refused("组或其他用户可以写入它");
const std::string kRefusedCutOff = refused("它比其 ELF 头所描述的短，文件不完整");

// What lies in the executable's directory under the library's name before the run.
enum class Before {
  Nothing, RecorderHiddenReadOnly, Directory, DanglingLink, Garbage, Empty, WithoutExport,
  LinkToRecorder, Fifo, GroupWritableRecorder, OtherWritableRecorder, RecorderOfAnotherUser,
  LibraryCutInHalf, LibraryWithoutItsLastByte,
};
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
  long long fileSizeLimit = -1;     // RLIMIT_FSIZE of the run: writes past it fail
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
      // ... and is loaded only when it is a sound library of the user's own;
      // the search order does not stand in for one that is refused.
      {"DirectoryIsLeftAloneAndRefused", Before::Directory, kApply35, false, true, 255, kRefusedNotRegular,
       After::Unchanged, {}},
      {"DanglingLinkIsNotWrittenThroughAndRefused", Before::DanglingLink, kApply35, false, true, 255,
       kRefusedLink, After::Unchanged, {}},
      {"LinkToALibraryIsRefused", Before::LinkToRecorder, kApply35, false, true, 255, kRefusedLink,
       After::Unchanged, {}},
      {"FifoIsRefusedWithoutHanging", Before::Fifo, kApply35, false, true, 255, kRefusedNotRegular,
       After::Unchanged, {}},
      {"GroupWritableLibraryIsRefused", Before::GroupWritableRecorder, kApply35, false, true, 255,
       kRefusedWritable, After::Unchanged, {}},
      {"OtherWritableLibraryIsRefused", Before::OtherWritableRecorder, kApply35, false, true, 255,
       kRefusedWritable, After::Unchanged, {}},
      {"LibraryOfAnotherUserIsRefused", Before::RecorderOfAnotherUser, kApply35, false, true, 255, kRefusedOwner,
       After::Unchanged, {}},
      {"LibraryCutOffInItsSegmentsIsRefused", Before::LibraryCutInHalf, kApply35, false, true, 255,
       kRefusedCutOff, After::Unchanged, {}},
      {"LibraryCutOffInItsSectionTableIsRefused", Before::LibraryWithoutItsLastByte, kApply35, false, true, 255,
       kRefusedCutOff, After::Unchanged, {}},
      // Which skin the library is handed.
      {"FirstSkin", Before::RecorderHiddenReadOnly, {"apply", "1"}, false, false, 0, "", After::Unchanged,
       applied(1), 1},
      {"LastSkin", Before::RecorderHiddenReadOnly, {"apply", std::to_string(skin::kLastSkin)}, false, false, 0, "",
       After::Unchanged, applied(skin::kLastSkin), skin::kLastSkin},
      {"NumberZeroHandsNoSkin", Before::RecorderHiddenReadOnly, {"apply", "0"}, false, false, 0, "",
       After::Unchanged, applied(0)},
      {"NumberAboveLastHandsNoSkin", Before::RecorderHiddenReadOnly, {"apply", std::to_string(skin::kLastSkin + 1)},
       false, false, 0, "", After::Unchanged, applied(0)},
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
      // A write that breaks off (a full disk, a quota) leaves nothing behind.
      {"ShortWriteLeavesNothing", Before::Nothing, kApply35, false, false, 255, kFatal, After::Nothing, {}, 0,
       16 * 1024},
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

void replaceAll(std::string& text, const std::string& key, const std::string& value) {
  for (auto at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

// The names in a directory, sorted.
std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh directory holding a copy of skin_probe, "the executable's directory".
class DeploymentFolder : public ::testing::Test {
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

  std::string root_, app_, library_;
};

class SkinDeployment : public DeploymentFolder, public ::testing::WithParamInterface<DeploymentCase> {
 protected:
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
      case Before::LinkToRecorder:
        fs::create_symlink(RECORDER_LIBRARY, library_);
        break;
      case Before::Fifo:
        ASSERT_EQ(::mkfifo(library_.c_str(), 0644), 0);
        break;
      case Before::GroupWritableRecorder:
        fs::copy_file(RECORDER_LIBRARY, library_);
        fs::permissions(library_, fs::perms(0664));
        break;
      case Before::OtherWritableRecorder:
        fs::copy_file(RECORDER_LIBRARY, library_);
        fs::permissions(library_, fs::perms(0646));
        break;
      case Before::RecorderOfAnotherUser:
        fs::copy_file(RECORDER_LIBRARY, library_);
        if (::chown(library_.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "handing a file to nobody needs root";
        break;
      case Before::LibraryCutInHalf: {
        const std::string image = readFile(SKIN_ENGINE_LIBRARY);
        writeFile(library_, image.substr(0, image.size() / 2));
        break;
      }
      case Before::LibraryWithoutItsLastByte: {
        const std::string image = readFile(SKIN_ENGINE_LIBRARY);
        writeFile(library_, image.substr(0, image.size() - 1));
        break;
      }
    }
  }
};

TEST_P(SkinDeployment, Run) {
  const DeploymentCase& c = GetParam();
  prepare(c.before);
  if (IsSkipped() || HasFatalFailure()) return;
  const PathState before = snapshot(library_);
  const std::string record = root_ + "/record";
  std::vector<std::string> environment{"SKIN_RECORD=" + record};
  if (c.recorderOnSearchPath)
    environment.push_back("LD_LIBRARY_PATH=" + fs::path(RECORDER_LIBRARY).parent_path().string());
  if (c.readOnlyDirectory) fs::permissions(app_, fs::perms(0555));

  ChildOptions options;
  if (c.readOnlyDirectory) options.readOnlyDirectory = app_;
  options.fileSizeLimit = c.fileSizeLimit;
  options.deadlineSeconds = 30;
  const ChildRun run = runChild(app_ + "/skin_probe", c.arguments, environment, options);

  EXPECT_FALSE(run.timedOut) << "the start hung";
  EXPECT_EQ(run.exitStatus, c.exitStatus);
  std::string output = c.output;
  replaceAll(output, "{library}", library_);
  EXPECT_EQ(run.output, output);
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
  // Nothing else appears in the directory (a link's target or a temporary
  // file in particular).
  const std::vector<std::string> names = namesIn(app_);
  const bool libraryNamePresent = c.before != Before::Nothing || c.after == After::StoredImage;
  std::vector<std::string> expected{"skin_probe"};
  if (libraryNamePresent) expected.insert(expected.begin(), "SkinH_EL.dll");
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinDeployment, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

bool waitForFile(const std::string& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

void expectWholeHiddenLibrary(const std::string& library) {
  const PathState state = snapshot(library);
  EXPECT_EQ(state.kind, PathState::Kind::File);
  EXPECT_TRUE(state.content == readFile(SKIN_ENGINE_LIBRARY)) << "not the whole stored library image";
  EXPECT_EQ(state.dosAttributes, std::optional<std::string>("0x2"));
}

// After a write that broke off, the next start finds nothing, writes the
// whole library and runs with it.
TEST_F(DeploymentFolder, StartAfterShortWriteWritesTheWholeLibrary) {
  ChildOptions limited;
  limited.fileSizeLimit = 16 * 1024;
  const ChildRun first = runChild(app_ + "/skin_probe", {"apply", "35"}, {}, limited);
  EXPECT_EQ(first.exitStatus, 255);
  EXPECT_EQ(namesIn(app_), std::vector<std::string>{"skin_probe"});

  const ChildRun second = runChild(app_ + "/skin_probe", {"apply", "35"}, {}, ChildOptions{});
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_EQ(second.output, "");
  expectWholeHiddenLibrary(library_);
  EXPECT_EQ(namesIn(app_), (std::vector<std::string>{"SkinH_EL.dll", "skin_probe"}));
}

// Two first starts at once: the second runs while the first is half-way
// through writing the library. Neither may see a partial file; both load a
// whole one, and one whole file is left.
TEST_F(DeploymentFolder, TwoFirstStartsAtOnceBothLoadAWholeLibrary) {
  const std::string gate = root_ + "/gate";
  std::vector<std::string> stalled{"LD_PRELOAD=" STALLED_WRITE_LIBRARY, "SKIN_WRITE_GATE=" + gate};
  // A sanitizer runtime wants to be first in the library list; the
  // preloaded write is placed before it on purpose here.
  if (const char* asan = std::getenv("ASAN_OPTIONS"))
    stalled.push_back("ASAN_OPTIONS=" + std::string(asan) + ":verify_asan_link_order=0");
  ChildOptions options;
  options.deadlineSeconds = 60;
  StartedChild first = startChild(app_ + "/skin_probe", {"apply", "35"}, stalled, options);
  const bool firstStalled = waitForFile(gate + ".reached", std::chrono::seconds(30));
  ChildRun second;
  if (firstStalled) second = runChild(app_ + "/skin_probe", {"apply", "35"}, {}, options);
  writeFile(gate, "");
  const ChildRun firstRun = finishChild(first);

  ASSERT_TRUE(firstStalled) << "the first start never began writing the library: " << firstRun.output;
  EXPECT_EQ(second.exitStatus, 0) << "second start: " << second.output;
  EXPECT_EQ(second.output, "");
  EXPECT_EQ(firstRun.exitStatus, 0) << "first start: " << firstRun.output;
  EXPECT_EQ(firstRun.output, "");
  expectWholeHiddenLibrary(library_);
  EXPECT_EQ(namesIn(app_), (std::vector<std::string>{"SkinH_EL.dll", "skin_probe"}));
}

}  // namespace
}  // namespace vantelo::test
