#include "telo/telo_command.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>

#include "base/program_options.hpp"
#include "hardware/resident_layout.hpp"
#include "telo/message_block.hpp"
#include "telo/store_file.hpp"
#include "telo/store_lock.hpp"

namespace telo {
namespace {

constexpr const char* kUsage =
    "usage: telo 9                      put today's messages into the message block\n"
    "       telo add [--date YYYY-MM-DD] HH:MM RECIPIENT TEXT...\n"
    "                                   add a message, due today or on the date\n"
    "       telo list                   show every message\n"
    "       telo show NUMBER            show the text of the message with this record number\n"
    "       telo remove NUMBER          remove the message with this record number\n"
    "       telo --help | --version\n"
    "The machine home is $DARO_HOME, else $XDG_DATA_HOME/daro, else ~/.local/share/daro.\n";

namespace fs = std::filesystem;

struct UsageError {
  std::string why;
};

struct Today {
  pc::DateTime now;
  Date date;
};

Today TodayOf(const pc::Clock& clock) {
  pc::DateTime now = clock.Now();
  return Today{now, Date{now.year, now.month, now.day}};
}

// Refuses, with advice, a home that is not there, before anything is written into it.
void RequireHome(const pc::MachineHome& home) {
  home.LoadConfig();
}

void ReportUnreadableStore(const StoreFileError& unreadable, std::ostream& err) {
  err << "telo: the message store cannot be read; the machine has no messages today until\n"
         "it is put right:\n  "
      << unreadable.what()
      << "\nCorrect the file there, or remove it to start with no messages. Once it can be read,\n"
         "a running session takes today's messages in within a minute; TELO 9 at the DOS\n"
         "prompt does it at once.\n";
}

// The daily run. A store that cannot be read records the day all the same: otherwise the shell
// would queue this run again the moment it ended, and never show its clock. The block is
// emptied rather than left holding an earlier day's messages.
int RefreshQueue(const pc::MachineHome& home, const Today& today, const ReaderWait& awaitReader,
                 std::ostream& err) {
  RequireHome(home);
  pc::StateFile resident = home.OpenResident();
  MessageStore store;
  bool readable = true;
  try {
    store = ReadStoreFile(StoreFilePath(home.dir()));
  } catch (const StoreFileError& unreadable) {
    ReportUnreadableStore(unreadable, err);
    readable = false;
  }
  FillTodaysMessages(store, today.now, resident.bytes());
  resident.bytes()[pc::resident::kMessageQueueDay] = static_cast<std::uint8_t>(today.date.day);
  if (readable) return 0;
  awaitReader(err);
  return kExitRefused;
}

// After a change of the store, a shell that runs sees it at once. The update day stays as it
// was: the day's first start of the shell still queues the full refresh.
void RefreshBlockIfPresent(const pc::MachineHome& home, const MessageStore& store,
                           const Today& today) {
  std::error_code error;
  if (!fs::exists(home.ResidentFile(), error)) return;
  pc::StateFile resident = home.OpenResident();
  FillTodaysMessages(store, today.now, resident.bytes());
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < words.size(); ++i)
    joined += (joined.empty() ? "" : " ") + words[i];
  return joined;
}

Message MessageFromArguments(const std::vector<std::string>& args, const Today& today) {
  std::size_t next = 1;
  Message message;
  message.date = today.date;
  if (next < args.size() && args[next] == "--date") {
    if (next + 1 >= args.size()) throw UsageError{"add: --date needs a date YYYY-MM-DD"};
    message.date = ParseDate(args[next + 1]);
    next += 2;
  }
  if (args.size() < next + 3) throw UsageError{"add: a time, a recipient and a text are needed"};
  message.due = ParseTimeOfDay(args[next]);
  message.recipient = CheckRecipient(args[next + 1]);
  message.text = CheckText(JoinWords(args, next + 2));
  if (message.date < today.date) {
    throw MessageError("the date " + FormatDate(message.date) + " has passed");
  }
  return message;
}

int Add(const std::vector<std::string>& args, const pc::MachineHome& home, const Today& today,
        std::ostream& out) {
  Message message = MessageFromArguments(args, today);
  RequireHome(home);
  StoreLock lock(home.dir());
  fs::path file = StoreFilePath(home.dir());
  MessageStore store = ReadStoreFile(file);
  int record = AddMessage(store, message);
  WriteStoreFile(file, store);
  out << "Message " << record << " for " << message.recipient << " is due on "
      << FormatDate(message.date) << " at " << FormatTime(message.due) << ".\n";
  RefreshBlockIfPresent(home, store, today);
  return 0;
}

int RecordNumberArgument(const std::string& word) {
  bool digits = !word.empty() && word.size() <= 9 &&
                word.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw MessageError("'" + word + "' is not a record number");
  return CheckRecordNumber(std::stoll(word));
}

MessageError NoSuchMessage(int record) {
  return MessageError("there is no message with the record number " + std::to_string(record));
}

int Remove(const std::vector<std::string>& args, const pc::MachineHome& home, const Today& today,
           std::ostream& out) {
  if (args.size() != 2) throw UsageError{"remove: one record number is needed"};
  int record = RecordNumberArgument(args[1]);
  RequireHome(home);
  StoreLock lock(home.dir());
  fs::path file = StoreFilePath(home.dir());
  MessageStore store = ReadStoreFile(file);
  if (!RemoveMessage(store, record)) throw NoSuchMessage(record);
  WriteStoreFile(file, store);
  out << "Message " << record << " is removed.\n";
  RefreshBlockIfPresent(home, store, today);
  return 0;
}

int Show(const std::vector<std::string>& args, const pc::MachineHome& home, std::ostream& out) {
  if (args.size() != 2) throw UsageError{"show: one record number is needed"};
  int record = RecordNumberArgument(args[1]);
  RequireHome(home);
  std::optional<Message> message = FindMessage(ReadStoreFile(StoreFilePath(home.dir())), record);
  if (!message) throw NoSuchMessage(record);
  out << "Message " << record << " for " << message->recipient << ", due on "
      << FormatDate(message->date) << " at " << FormatTime(message->due) << ":\n"
      << message->text << "\n";
  return 0;
}

int List(const std::vector<std::string>& args, const pc::MachineHome& home, std::ostream& out) {
  if (args.size() != 1) throw UsageError{"list: takes no arguments"};
  RequireHome(home);
  std::vector<Message> messages = MessagesInOrder(ReadStoreFile(StoreFilePath(home.dir())));
  if (messages.empty()) out << "No messages.\n";
  for (const Message& message : messages) {
    char line[160];
    std::snprintf(line, sizeof line, "%5d  %s  %s  %-10s  %s\n", message.record,
                  FormatDate(message.date).c_str(), FormatTime(message.due).c_str(),
                  message.recipient.c_str(), message.text.c_str());
    out << line;
  }
  return 0;
}

}  // namespace

int RefreshMessageBlock(const pc::MachineHome& home, const pc::Clock& clock, std::ostream& err,
                        const ReaderWait& awaitReader) {
  try {
    return RefreshQueue(home, TodayOf(clock), awaitReader, err);
  } catch (const std::exception& refusal) {
    err << "telo: " << refusal.what() << "\n";
    return kExitRefused;
  }
}

int RunTelo(const std::vector<std::string>& args, const pc::MachineHome& home,
            const pc::Clock& clock, std::ostream& out, std::ostream& err,
            const ReaderWait& awaitReader) {
  try {
    // A command line typed at the DOS prompt may come in upper case.
    std::string command = args.empty() ? "" : args[0];
    std::ranges::transform(command, command.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (auto answered = pc::AnswerStandardOption("telo", command, kUsage, out)) return *answered;
    if (command == "9") {
      if (args.size() != 1) throw UsageError{"9: takes no arguments"};
      return RefreshMessageBlock(home, clock, err, awaitReader);
    }
    Today today = TodayOf(clock);
    if (command == "add") return Add(args, home, today, out);
    if (command == "list") return List(args, home, out);
    if (command == "show") return Show(args, home, out);
    if (command == "remove") return Remove(args, home, today, out);
    throw UsageError{args.empty() ? "a command is needed" : pc::UnknownArgument(args[0])};
  } catch (const UsageError& usage) {
    return pc::RefuseUsage("telo", usage.why, kUsage, err);
  } catch (const std::exception& refusal) {
    err << "telo: " << refusal.what() << "\n";
    return kExitRefused;
  }
}

}  // namespace telo
