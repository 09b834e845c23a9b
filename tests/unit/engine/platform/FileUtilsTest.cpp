/*
 * Checks how FileUtils turns a relative name into a full path. Two temporary folders serve as
 * search paths: both hold both.txt with different text, so the content read reveals which folder
 * won. A name that is refused and a name that is missing give the same answer, an empty path.
 */
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine {
namespace {

class FileUtilsTest : public ::testing::Test {
protected:
  void SetUp() override {
    first.write("both.txt", "first");
    second.write("both.txt", "second");
    second.write("only/second.txt", "second only");
    first.write("../outside.txt", "outside");  // beside the first folder, not in it
    files.setSearchPaths({first.path().string(), second.path().string()});
  }

  test::TempFolder first;
  test::TempFolder second;
  FileUtils files;
};

TEST_F(FileUtilsTest, FindsNamesInSearchOrder) {
  EXPECT_EQ(files.fullPathForFilename("both.txt"), (first.path() / "both.txt").string());
  EXPECT_EQ(files.fullPathForFilename("only/second.txt"), (second.path() / "only/second.txt").string());
  EXPECT_EQ(files.readFile(files.fullPathForFilename("both.txt")), "first");
}

TEST_F(FileUtilsTest, RefusedAndMissingNamesHaveNoPath) {
  // Climbs out of the first folder, back in by its own name and out again, ending at a file that
  // really exists.
  const std::string outside = "../" + first.path().filename().string() + "/../outside.txt";
  // The list also holds a folder, "only", and a name whose ".." would resolve to a file inside the
  // search path; both are refused.
  for (const std::string name : {"", "missing.txt", "only", "../outside.txt", "/etc/passwd",
                                 "only/../both.txt", "a/..", outside.c_str()}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.fullPathForFilename(name), "");
    EXPECT_FALSE(files.isFileExist(name));
  }
}

TEST_F(FileUtilsTest, ExistenceFollowsTheSearchPaths) {
  EXPECT_TRUE(files.isFileExist("only/second.txt"));
  files.setSearchPaths({first.path().string()});
  EXPECT_FALSE(files.isFileExist("only/second.txt"));
  EXPECT_TRUE(files.isFileExist("both.txt"));
}

TEST_F(FileUtilsTest, ReadingAMissingFileGivesNothing) {
  EXPECT_EQ(files.readFile((first.path() / "missing.txt").string()), std::nullopt);
}

}  // namespace
}  // namespace engine
