/*
 * Reads real files from a fresh temporary folder through ReadRegularFile and checks the result,
 * the reason given and the bytes left behind. Path records each name it hands out, and TearDown
 * removes the recorded entries before the folder itself. The last test needs no folder and checks
 * how byte counts are put in words.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt/RegularFile.h"

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
    // to a literal.
    char pattern[] = "/tmp/tessary-regular-file-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const std::string& path : made_) ::remove(path.c_str());
    ::rmdir(folder_.c_str());
  }
  std::string Path(const std::string& name) {
    // Newest goes first, so TearDown removes entries in reverse order and a file inside a recorded
    // folder goes before that folder. Nothing is created here.
    made_.insert(made_.begin(), folder_ + "/" + name);
    return made_.front();
  }
  std::string folder_;
  std::vector<std::string> made_;
};

TEST_F(RegularFileTest, ReadsARegularFileWhole) {
  const std::string path = Path("plain.bin");
  // The explicit length keeps the zero byte, where a plain literal would end at "abc". The
  // temporary stream closes at the end of the statement, so the bytes are written before the read.
  std::ofstream(path, std::ios::binary) << std::string("abc\0def", 7);
  std::vector<unsigned char> bytes{9, 9};
  // The file is exactly as long as the limit of 7, so the limit itself is allowed. The two old
  // bytes must be replaced, not added to.
  const platform::FileReadResult result = platform::ReadRegularFile(path, 7, bytes);
  EXPECT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("abc\0def", 7));

  // An empty file is a file; what it means is the reader's business.
  const std::string empty = Path("empty.bin");
  std::ofstream(empty, std::ios::binary).flush();
  EXPECT_TRUE(platform::ReadRegularFile(empty, 7, bytes).ok);
  EXPECT_TRUE(bytes.empty());
}

// Every kind of thing a damaged data folder can hold in place of a file is
// refused at once, with the reason in words and nothing read.
TEST_F(RegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  const std::string folder = Path("a-folder");
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = Path("a-fifo");
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain open
  // would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string toZero = Path("to-zero");
  ASSERT_EQ(::symlink("/dev/zero", toZero.c_str()), 0);
  const std::string big = Path("big.bin");
  // One byte over the limit of 1024 passed below.
  std::ofstream(big, std::ios::binary) << std::string(1025, 'x');

  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {folder, "not a regular file"},
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {toZero, "not a regular file"},
      {big, "larger than 1 KiB"},
      {folder_ + "/missing", "No such file or directory"},
  };
  for (const Case& c : cases) {
    // Starts with one byte, so the check for empty shows that a refusal clears the vector.
    std::vector<unsigned char> bytes{1};
    const platform::FileReadResult result = platform::ReadRegularFile(c.path, 1024, bytes);
    EXPECT_FALSE(result.ok) << c.path;
    EXPECT_EQ(result.reason, c.reason) << c.path;
    EXPECT_TRUE(bytes.empty()) << c.path;
  }
}

TEST(DescribeByteCount, ReadsAsAPersonWouldWriteIt) {
  EXPECT_EQ(platform::DescribeByteCount(64u << 20), "64 MiB");
  EXPECT_EQ(platform::DescribeByteCount(512u << 10), "512 KiB");
  EXPECT_EQ(platform::DescribeByteCount(1000), "1000 bytes");
}

}  // namespace
