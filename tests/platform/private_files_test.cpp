/*
 * Checks the folder and file modes that result once the program keeps its new files private.
 * makePrivateFolder creates a folder at 0700 or tightens an existing one to it. Ordinary new files
 * come out 0600, while writeNewFileWhole still applies the user's mask. Each test starts from a
 * mask of 022 and restores the caller's mask afterwards, because keepNewFilesPrivate changes the
 * mask for the whole process.
 */
#include "platform/private_files.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/whole_file_write.h"

namespace vantelo::platform {
namespace {

namespace fs = std::filesystem;

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so a folder
// compares equal to 0700.
mode_t modeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class PrivateFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    userMask_ = ::umask(022);
    char pattern[] = "/tmp/vantelo-private-XXXXXX";
    root_ = g_mkdtemp(pattern);
  }
  void TearDown() override {
    fs::remove_all(root_);
    ::umask(userMask_);
  }
  fs::path root_;
  mode_t userMask_ = 022;
};

struct FolderCase {
  const char* name;
  std::vector<std::string> existing;  // folders made beforehand, 0755
  std::string folder;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class PrivateFolder : public PrivateFiles, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PrivateFolder, IsTheOwnersAlone) {
  for (const std::string& existing : GetParam().existing) {
    fs::create_directories(root_ / existing);
    fs::permissions(root_ / existing, fs::perms(0755));
  }
  const fs::path folder = root_ / GetParam().folder;
  ASSERT_TRUE(makePrivateFolder(folder));
  EXPECT_EQ(modeOf(folder), 0700u);
}

// LeftOpenByAnEarlierRun shows an existing 0755 folder is tightened rather than accepted as it is;
// NewWithMissingParents checks only the deepest folder's mode.
INSTANTIATE_TEST_SUITE_P(Folders, PrivateFolder,
                         ::testing::Values(FolderCase{"New", {}, "vantelo"},
                                           FolderCase{"NewWithMissingParents", {}, "share/deeper/vantelo"},
                                           FolderCase{"LeftOpenByAnEarlierRun", {"vantelo"}, "vantelo"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrivateFiles, AFileWhereTheFolderGoesIsRefused) {
  std::ofstream(root_ / "vantelo") << "not a folder";
  EXPECT_FALSE(makePrivateFolder((root_ / "vantelo").string()));
}

// The engine's files are private; a file written for everyone (the skin
// library beside the program) still gets the mode the user's mask gives.
TEST_F(PrivateFiles, NewFilesArePrivateButFilesWrittenForEveryoneAreNot) {
  keepNewFilesPrivate();
  // userFileMask reports the mask in place before keepNewFilesPrivate, here the 022 set in SetUp.
  EXPECT_EQ(userFileMask(), 022u);
  std::ofstream(root_ / "engine.sqlite") << "cookies";
  EXPECT_EQ(modeOf(root_ / "engine.sqlite"), 0600u);
  const unsigned char bytes[] = {'M', 'Z'};
  // Under the user's mask of 022, the asked-for 0755 survives whole: 0755 with the 022 bits
  // cleared is still 0755.
  ASSERT_TRUE(writeNewFileWhole((root_ / "library.dll").string(), bytes, 0755));
  EXPECT_EQ(modeOf(root_ / "library.dll"), 0755u);
}

}  // namespace
}  // namespace vantelo::platform
