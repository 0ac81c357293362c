/*
 * Tests saving the message store to a file and loading it again, with a fresh temporary home for
 * each test. A write goes by way of a second file, named like the store with ".new" added, and the
 * tests follow that file through a good write, a leftover from an earlier one and a failure. On
 * reading, a missing file is an empty store, while a malformed one is an error that names the
 * file.
 */
#include "telo/store_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temporary_directory.hpp"

namespace telo {
namespace {

namespace fs = std::filesystem;

class StoreFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is closed, and its text written out, by the end of the
  // statement.
  void WriteText(const std::string& text) { std::ofstream(file_) << text; }

  testing_machine::TemporaryDirectory home_;
  // Must be declared after home_, whose path it is built from.
  fs::path file_ = StoreFilePath(home_.path());
};

TEST_F(StoreFileTest, AStoreReadsBackAsItWasWrittenAndOnlyItsOwnerCanReadIt) {
  MessageStore store;
  store.lastRecord = 12;
  // Record 12 stands before record 3 and must come back in that place. The first text holds both
  // kinds of quotes, to try the quoting in the file.
  store.messages = {Message{12, {2026, 12, 22}, {9, 5}, "J DOE", "Ring \"the\" depot's office"},
                    Message{3, {2027, 1, 1}, {0, 0}, "ABCDEFGHIJ", "x"}};
  WriteStoreFile(file_, store);

  MessageStore read = ReadStoreFile(file_);
  EXPECT_EQ(read.lastRecord, 12);
  ASSERT_EQ(read.messages.size(), 2u);
  EXPECT_EQ(read.messages[0].record, 12);
  EXPECT_EQ(read.messages[0].date, (Date{2026, 12, 22}));
  EXPECT_EQ(read.messages[0].due, (TimeOfDay{9, 5}));
  EXPECT_EQ(read.messages[0].recipient, "J DOE");
  EXPECT_EQ(read.messages[0].text, "Ring \"the\" depot's office");
  EXPECT_EQ(read.messages[1].recipient, "ABCDEFGHIJ");
  // Read and write for the owner, nothing for others.
  EXPECT_EQ(testing_machine::FileMode(file_), 0600u);
  EXPECT_FALSE(fs::exists(file_.string() + ".new"));
}

TEST_F(StoreFileTest, AKilledWritersLeftOverIsGoneAfterTheNextWrite) {
  std::ofstream(file_.string() + ".new") << "half a store";
  // Open to everyone, so the mode check at the end shows that the new store does not take over the
  // leftover's permissions.
  fs::permissions(file_.string() + ".new", fs::perms::all);
  MessageStore store;
  store.lastRecord = 4;
  WriteStoreFile(file_, store);
  EXPECT_FALSE(fs::exists(file_.string() + ".new"));
  EXPECT_EQ(ReadStoreFile(file_).lastRecord, 4);
  EXPECT_EQ(testing_machine::FileMode(file_), 0600u);
}

TEST_F(StoreFileTest, NoFileIsAnEmptyStore) {
  MessageStore store = ReadStoreFile(file_);
  EXPECT_EQ(store.lastRecord, 0);
  EXPECT_TRUE(store.messages.empty());
}

TEST_F(StoreFileTest, AFileThatIsNoStoreIsRefusedWithItsName) {
  // The body of a valid message. The bad tables below each differ from it in one point: record 0,
  // no time, a recipient of eleven characters, or a number given as a string.
  const std::string good =
      "record = 1\ndate = 2026-12-22\ntime = 10:30:00\nrecipient = 'A'\ntext = 'x'\n";
  const char* bad[] = {
      "last_record = ",         // not TOML
      "last_record = 40000\n",  // beyond the numbers
      "message = 3\n",          // not a list of tables
      "[[message]]\nrecord = 0\ndate = 2026-12-22\ntime = 10:30:00\nrecipient = 'A'\ntext = 'x'\n",
      "[[message]]\nrecord = 1\ndate = 2026-12-22\nrecipient = 'A'\ntext = 'x'\n",
      "[[message]]\nrecord = 1\ndate = 2026-12-22\ntime = 10:30:00\nrecipient = 'ABCDEFGHIJK'\n"
      "text = 'x'\n",
      "[[message]]\nrecord = '1'\ndate = 2026-12-22\ntime = 10:30:00\nrecipient = 'A'\n"
      "text = 'x'\n",
  };
  for (const char* text : bad) {
    WriteText(text);
    // Caught by hand rather than with EXPECT_THROW, because the error's text is checked too.
    try {
      ReadStoreFile(file_);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const StoreFileError& error) {
      EXPECT_NE(std::string(error.what()).find(file_.string()), std::string::npos) << error.what();
    }
  }
  // The message is valid by itself, so only the repeated number can be the reason for refusal.
  WriteText("[[message]]\n" + good + "[[message]]\n" + good);
  EXPECT_THROW(ReadStoreFile(file_), StoreFileError);  // a record number twice
}

TEST_F(StoreFileTest, AFailedWriteLeavesTheLastStore) {
  MessageStore store;
  AddMessage(store, Message{0, {2026, 12, 22}, {10, 0}, "A", "kept"});
  WriteStoreFile(file_, store);
  // A directory can't be opened as a file for writing, so the write fails before the store itself
  // is replaced.
  fs::create_directory(file_.string() + ".new");  // where the new text would go
  AddMessage(store, Message{0, {2026, 12, 22}, {11, 0}, "B", "lost"});
  EXPECT_THROW(WriteStoreFile(file_, store), StoreFileError);
  // The second message was only in memory; the file still holds the first.
  ASSERT_EQ(ReadStoreFile(file_).messages.size(), 1u);
  EXPECT_EQ(ReadStoreFile(file_).messages[0].text, "kept");
}

}  // namespace
}  // namespace telo
