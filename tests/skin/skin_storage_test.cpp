// Where the library goes, and that the stored blocks are the built files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "path_state.h"
#include "platform/executable_location.h"
#include "skin/skin_engine_image.h"
#include "skin/skin_engine_path.h"
#include "skin/skin_resources.h"

namespace vantelo::test {
namespace {

struct LocationCase {
  const char* executable;
  const char* directory;
  const char* fileName;
  const char* libraryPath;
};

void PrintTo(const LocationCase& c, std::ostream* out) { *out << c.executable; }

class ExecutableLocationSplit : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ExecutableLocationSplit, CutsAtLastSlash) {
  const LocationCase& c = GetParam();
  const auto location = platform::splitExecutablePath(c.executable);
  EXPECT_EQ(location.directory, c.directory);
  EXPECT_EQ(location.fileName, c.fileName);
  EXPECT_EQ(skin::skinEnginePathIn(location.directory), c.libraryPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecutableLocationSplit,
    ::testing::Values(LocationCase{"/opt/vantelo/bin/vantelo", "/opt/vantelo/bin", "vantelo",
                                   "/opt/vantelo/bin/SkinH_EL.dll"},
                      // In the root the directory is empty and the path keeps one slash.
                      LocationCase{"/vantelo", "", "vantelo", "/SkinH_EL.dll"},
                      LocationCase{"/home/用户/电视 直播/vantelo", "/home/用户/电视 直播", "vantelo",
                                   "/home/用户/电视 直播/SkinH_EL.dll"},
                      LocationCase{"vantelo", ".", "vantelo", "./SkinH_EL.dll"}));

std::string bytes(std::span<const unsigned char> block) { return {block.begin(), block.end()}; }

TEST(StoredBlocks, AreTheBuiltFilesInNumberOrder) {
  EXPECT_TRUE(bytes(skin::skinEngineImage()) == readFile(SKIN_ENGINE_LIBRARY));
  for (int number = skin::kFirstSkin; number <= skin::kLastSkin; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "/skin%02d.she", number);
    const std::string stored = bytes(skin::skinResource(number));
    EXPECT_TRUE(stored == readFile(SKIN_BLOCKS_DIR + std::string(name))) << "skin " << number;
    EXPECT_EQ(stored.substr(0, 4), ".SHE") << "skin " << number;
  }
  for (int number : {0, skin::kLastSkin + 1, -1}) EXPECT_TRUE(skin::skinResource(number).empty()) << "skin " << number;
}

}  // namespace
}  // namespace vantelo::test
