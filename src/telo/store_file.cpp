/*
 * Turns the message store into TOML text and back, and keeps that text on disk. Reading passes
 * from the raw bytes through a check for unreadable characters and the TOML parser to a walk over
 * the tables, and a fault found at these stages leaves as a StoreFileError that names the file.
 * Writing builds the whole text first and then swaps it in through a neighbouring file. Neither
 * direction takes a lock itself, so a caller that reads, changes and writes back must hold a
 * StoreLock throughout.
 */
#include "telo/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"
#include "home/toml.hpp"
#include "home/toml_text.hpp"

namespace telo {
namespace {

namespace fs = std::filesystem;

// Written anew at each save. Parsing drops comments, so any that the operator adds to the file are
// gone after the next change.
constexpr const char* kHeader =
    "# The timed messages of this machine, kept by telo: change them with 'telo add' and\n"
    "# 'telo remove'. 'telo 9' puts today's into the message block.\n";

[[noreturn]] void Refuse(const fs::path& file, const std::string& why) {
  throw StoreFileError(file.string() + ": " + why);
}

// As a compiler names a place: file:line: why.
[[noreturn]] void RefuseAt(const fs::path& file, const std::string& place, const std::string& why) {
  throw StoreFileError(file.string() + ":" + place + ": " + why);
}

// value_exact converts nothing, so a quoted number is no integer here. A missing key and a value
// of the wrong type give the same empty result and share one message, such as "message 2 has no
// date of the right type".
template <typename T>
T Required(const toml::table& table, const char* key, const std::string& where) {
  std::optional<T> value = table[key].value_exact<T>();
  if (!value) throw MessageError(where + "has no " + key + " of the right type");
  return *value;
}

Message ReadMessage(const toml::table& table, const std::string& where) {
  Message message;
  message.record = CheckRecordNumber(Required<std::int64_t>(table, "record", where));
  auto date = Required<toml::date>(table, "date", where);
  message.date = Date{date.year, date.month, date.day};
  if (!IsValidDate(message.date)) throw MessageError(where + "has a date out of range");
  auto time = Required<toml::time>(table, "time", where);
  // Seconds are dropped: 09:30:45 in the file is due at 09:30.
  message.due = TimeOfDay{time.hour, time.minute};
  message.recipient = CheckRecipient(Required<std::string>(table, "recipient", where));
  message.text = CheckText(Required<std::string>(table, "text", where));
  return message;
}

// A fault of a store that is valid TOML, at the line of the node that holds it.
struct StoreFault {
  std::uint32_t line;
  std::string why;
};

std::uint32_t LineOf(const toml::node& node) {
  return node.source().begin.line;
}

// Both keys may be absent: without last_record the count starts from 0, and without message the
// store is empty. Faults leave as StoreFault, since only ReadStoreFile knows the file's name.
MessageStore ReadStore(const toml::table& root) {
  MessageStore store;
  if (const toml::node* lastNode = root.get("last_record")) {
    auto last = lastNode->value_exact<std::int64_t>();
    if (!last || *last < 0 || *last > kMaxRecordNumber) {
      throw StoreFault{LineOf(*lastNode),
                       "last_record is not a number 0 to " + std::to_string(kMaxRecordNumber)};
    }
    store.lastRecord = static_cast<int>(*last);
  }
  const toml::node* list = root.get("message");
  if (list == nullptr) return store;
  if (!list->is_array_of_tables()) {
    throw StoreFault{LineOf(*list), "message is not a list of [[message]]"};
  }
  // Show and remove find a message by its number alone, so two entries with one number are
  // refused.
  std::set<int> seen;
  int index = 0;
  for (const toml::node& entry : *list->as_array()) {
    std::string where = "message " + std::to_string(++index) + " ";
    // The [[message]] line that starts the entry is where to look.
    try {
      Message message = ReadMessage(*entry.as_table(), where);
      if (!seen.insert(message.record).second) {
        throw MessageError(where + "repeats the record number " + std::to_string(message.record));
      }
      store.messages.push_back(std::move(message));
    } catch (const MessageError& bad) {
      throw StoreFault{LineOf(entry), bad.what()};
    }
  }
  return store;
}

std::string StoreText(const MessageStore& store) {
  toml::array messages;
  for (const Message& message : store.messages) {
    messages.push_back(toml::table{
        {"record", message.record},
        {"date", toml::date{message.date.year, message.date.month, message.date.day}},
        {"time", toml::time{message.due.hour, message.due.minute}},
        {"recipient", message.recipient},
        {"text", message.text},
    });
  }
  toml::table root{{"last_record", store.lastRecord}};
  // An empty list would be written as "message = []", which is_array_of_tables does not accept at
  // the next read, so the key is left out.
  if (!messages.empty()) root.insert("message", std::move(messages));
  std::ostringstream text;
  text << kHeader << root << "\n";
  return text.str();
}

[[noreturn]] void FailWithErrno() {
  throw std::system_error(errno, std::generic_category());
}

// The new text reaches the disk before it takes the old file's name.
void WriteNewFile(const fs::path& file, const std::string& text) {
  pc::UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (!fd.valid()) FailWithErrno();
  // The mode given to open counts only when the file is created; a ".new" file left from an
  // earlier run would otherwise keep the mode it had.
  if (::fchmod(fd.get(), 0600) != 0) FailWithErrno();
  if (!pc::WriteAll(fd.get(), text)) FailWithErrno();
  if (::fsync(fd.get()) != 0) FailWithErrno();
  // Some file systems report a failed write only at close, so its result counts before the rename.
  if (fd.Close() != 0) FailWithErrno();
}

}  // namespace

fs::path StoreFilePath(const fs::path& home) {
  return home / "messages.toml";
}

MessageStore ReadStoreFile(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) Refuse(file, std::string("cannot be read: ") + std::strerror(errno));
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  // Checked before parsing, so that the operator gets the place and a description of the character
  // itself.
  if (std::optional<pc::UnreadableCharacter> bad = pc::FindUnreadableCharacter(text)) {
    RefuseAt(file, std::to_string(bad->line) + ":" + std::to_string(bad->column), bad->Describe());
  }
  toml::table root;
  try {
    root = toml::parse(text, file.string());
  } catch (const toml::parse_error& bad) {
    const auto& where = bad.source().begin;
    std::string why(bad.description());
    if (where.line == 0) Refuse(file, why);  // not opened
    RefuseAt(file, std::to_string(where.line) + ":" + std::to_string(where.column), why);
  }
  try {
    return ReadStore(root);
  } catch (const StoreFault& bad) {
    RefuseAt(file, std::to_string(bad.line), bad.why);
  }
}

// The new file stands in the same directory, as messages.toml.new for messages.toml, because
// rename replaces a file in one step only within a file system. The name is fixed, so two writers
// at once would share it; the caller's lock keeps them apart.
void WriteStoreFile(const fs::path& file, const MessageStore& store) {
  fs::path fresh = file;
  fresh += ".new";
  try {
    WriteNewFile(fresh, StoreText(store));
    if (std::rename(fresh.c_str(), file.c_str()) != 0) {
      throw std::system_error(errno, std::generic_category());
    }
  } catch (const std::system_error& failure) {
    // An error in tidying up must not hide the one that stopped the write.
    std::error_code ignored;
    fs::remove(fresh, ignored);
    Refuse(file, std::string("cannot write it: ") + failure.code().message() +
                     "; the store is as it was");
  }
}

}  // namespace telo
