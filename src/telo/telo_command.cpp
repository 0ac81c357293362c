/*
 * Carries out the telo command line. RunTelo reads the program's own options, picks the command
 * from kCommands and hands the remaining words to the local RunCommand, which calls one function
 * per command. Add and remove read the store, change it, write it back and refill the message
 * block under one exclusive lock; show and list only read, under a shared one. Refusals travel as
 * exceptions and become a line on the error stream and an exit status at the two public functions.
 */
#include "telo/telo_command.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "base/program_options.hpp"
#include "hardware/resident_layout.hpp"
#include "telo/message_block.hpp"
#include "telo/store_file.hpp"
#include "telo/store_lock.hpp"

namespace telo {
namespace {

// Each command's forms in the usage; a line that goes on a form's description is indented to
// stand under the other descriptions.
constexpr std::string_view kRefreshForms =
    "telo 9                      put today's messages into the message block\n";
constexpr std::string_view kAddForms =
    "telo add [--date YYYY-MM-DD] HH:MM RECIPIENT TEXT...\n"
    "                            add a message, due today or on the date\n";
constexpr std::string_view kListForms = "telo list                   show every message\n";
constexpr std::string_view kShowForms =
    "telo show NUMBER            show the text of the message with this record number\n";
constexpr std::string_view kRemoveForms =
    "telo remove NUMBER          remove the message with this record number\n";
constexpr std::string_view kStandardForms =
    "telo COMMAND --help         the usage of that command\n"
    "telo --help | --version\n";
constexpr std::string_view kHomeNote =
    "The machine home is $DARO_HOME, else $XDG_DATA_HOME/daro, else ~/.local/share/daro.\n";

std::string Usage() {
  return pc::UsageText(
             {kRefreshForms, kAddForms, kListForms, kShowForms, kRemoveForms, kStandardForms}) +
         std::string(kHomeNote);
}

constexpr pc::OptionSpec kProgramOptions[] = {pc::kVersionOption};
constexpr pc::OptionSpec kAddOptions[] = {{"date", "a date YYYY-MM-DD"}};

// RunCommand below chooses by these names and treats the last one as its default, so a new entry
// here needs its own branch there.
constexpr pc::CommandSpec kCommands[] = {
    {"9", kRefreshForms, {}},
    // A message's text is its own: no word of it is read as an option.
    {"add", kAddForms, kAddOptions, pc::OptionPlace::kBeforeOperands},
    {"list", kListForms, {}},
    {"show", kShowForms, {}},
    {"remove", kRemoveForms, {}},
};

namespace fs = std::filesystem;

// One reading of the clock, split into the forms that the store and the block need. Reading the
// clock twice could give a date and a minute on different sides of midnight.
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
  // Called for its refusal alone; nothing it loads is used here.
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
  bool readable = true;
  {
    // The block is filled under the lock alone, as `telo add` and kipa resident fill it; the
    // lock is not held while a report waits for its reader.
    StoreLock lock(home.dir());
    // Stays empty when the read below fails, so the same fill then clears the block.
    MessageStore store;
    try {
      store = ReadStoreFile(StoreFilePath(home.dir()));
    } catch (const StoreFileError& unreadable) {
      ReportUnreadableStore(unreadable, err);
      readable = false;
    }
    FillTodaysMessages(store, today.now, resident.bytes());
    // Only the day of the month is kept, in one byte: 17 for the 17th of any month.
    resident.bytes()[pc::resident::kMessageQueueDay] = static_cast<std::uint8_t>(today.date.day);
  }
  if (readable) return 0;
  // Reached after the block and the day are in place, so an operator who is slow to answer delays
  // neither.
  awaitReader(err);
  return kExitRefused;
}

// After a change of the store, a shell that runs sees it at once. The update day stays as it
// was: the day's first start of the shell still queues the full refresh.
void RefreshBlockIfPresent(const pc::MachineHome& home, const MessageStore& store,
                           const Today& today) {
  std::error_code error;
  // Without a resident file there is no block to fill. The change is already in the store, and a
  // later refresh takes it from there.
  if (!fs::exists(home.ResidentFile(), error)) return;
  pc::StateFile resident = home.OpenResident();
  FillTodaysMessages(store, today.now, resident.bytes());
}

// Words are joined by single spaces, whatever spacing was typed between them: from 2, the words
// 09:30 ANNA call back give "call back".
std::string JoinWords(const std::vector<std::string>& words, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < words.size(); ++i)
    joined += (joined.empty() ? "" : " ") + words[i];
  return joined;
}

// Builds the message without a record number, which AddMessage gives it later. Only a date before
// today is refused; a time already gone today is accepted, and by IsDue such a message is due at
// once.
Message MessageFromArguments(const pc::ProgramArguments& args, const Today& today) {
  const std::vector<std::string>& words = args.operands;
  Message message;
  std::optional<std::string> date = args.Value("date");
  message.date = date ? ParseDate(*date) : today.date;
  // Must come before the operands are indexed: words 0 and 1 are the time and the recipient, and
  // the text starts at word 2.
  if (words.size() < 3) throw pc::UsageError{"a time, a recipient and a text are needed"};
  message.due = ParseTimeOfDay(words[0]);
  message.recipient = CheckRecipient(words[1]);
  message.text = CheckText(JoinWords(words, 2));
  if (message.date < today.date) {
    throw MessageError("the date " + FormatDate(message.date) + " has passed");
  }
  return message;
}

// The arguments are checked before the home is touched or the lock awaited, so a mistyped line is
// refused at once. The lock then lives to the end of the function: released between read and
// write, it would let another change in, which this write would undo.
int Add(const pc::ProgramArguments& args, const pc::MachineHome& home, const Today& today,
        std::ostream& out) {
  Message message = MessageFromArguments(args, today);
  RequireHome(home);
  StoreLock lock(home.dir());
  fs::path file = StoreFilePath(home.dir());
  MessageStore store = ReadStoreFile(file);
  int record = AddMessage(store, message);
  WriteStoreFile(file, store);
  // The number comes from AddMessage's result, because the local message was passed by value and
  // does not carry it.
  out << "Message " << record << " for " << message.recipient << " is due on "
      << FormatDate(message.date) << " at " << FormatTime(message.due) << ".\n";
  RefreshBlockIfPresent(home, store, today);
  return 0;
}

// std::stoll alone would take a sign, leading blanks or trailing letters, so the word must be all
// digits. At most nine of them, up to 999999999, cannot overflow it. Leading zeros do no harm: 007
// is record 7.
int RecordNumberArgument(const std::string& word) {
  bool digits = !word.empty() && word.size() <= 9 &&
                word.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw MessageError("'" + word + "' is not a record number");
  return CheckRecordNumber(std::stoll(word));
}

MessageError NoSuchMessage(int record) {
  return MessageError("there is no message with the record number " + std::to_string(record));
}

// The one operand of show and remove.
int RecordNumberOperand(const pc::ProgramArguments& args) {
  if (args.operands.size() != 1) throw pc::UsageError{"one record number is needed"};
  return RecordNumberArgument(args.operands[0]);
}

int Remove(const pc::ProgramArguments& args, const pc::MachineHome& home, const Today& today,
           std::ostream& out) {
  int record = RecordNumberOperand(args);
  RequireHome(home);
  StoreLock lock(home.dir());
  fs::path file = StoreFilePath(home.dir());
  MessageStore store = ReadStoreFile(file);
  // Thrown before the write, so an unknown number leaves the file and the block untouched.
  if (!RemoveMessage(store, record)) throw NoSuchMessage(record);
  WriteStoreFile(file, store);
  out << "Message " << record << " is removed.\n";
  RefreshBlockIfPresent(home, store, today);
  return 0;
}

int Show(const pc::ProgramArguments& args, const pc::MachineHome& home, std::ostream& out) {
  int record = RecordNumberOperand(args);
  RequireHome(home);
  StoreLock lock(home.dir(), StoreLock::Access::kShared);
  // FindMessage returns the message by value, so it outlives the temporary store it was found in.
  std::optional<Message> message = FindMessage(ReadStoreFile(StoreFilePath(home.dir())), record);
  if (!message) throw NoSuchMessage(record);
  out << "Message " << record << " for " << message->recipient << ", due on "
      << FormatDate(message->date) << " at " << FormatTime(message->due) << ":\n"
      << message->text << "\n";
  return 0;
}

int List(const pc::ProgramArguments& args, const pc::MachineHome& home, std::ostream& out) {
  if (!args.operands.empty()) throw pc::UsageError{"takes no arguments"};
  RequireHome(home);
  std::vector<Message> messages;
  {
    // The lock covers only the read. Output to a pager or a slow terminal may take long, and a
    // change of the store need not wait for it.
    StoreLock lock(home.dir(), StoreLock::Access::kShared);
    messages = MessagesInOrder(ReadStoreFile(StoreFilePath(home.dir())));
  }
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

// The name comes from an entry of kCommands, so after the four comparisons only "remove" is left.
int RunCommand(std::string_view name, const pc::ProgramArguments& args, const pc::MachineHome& home,
               const pc::Clock& clock, std::ostream& out, std::ostream& err,
               const ReaderWait& awaitReader) {
  if (name == "9") {
    if (!args.operands.empty()) throw pc::UsageError{"takes no arguments"};
    return RefreshMessageBlock(home, clock, err, awaitReader);
  }
  Today today = TodayOf(clock);
  if (name == "add") return Add(args, home, today, out);
  if (name == "list") return List(args, home, out);
  if (name == "show") return Show(args, home, out);
  return Remove(args, home, today, out);
}

}  // namespace

// The daily run's own boundary for exceptions, so that a caller other than the command line also
// gets an exit status and a line on the error stream. An unreadable store does not come this way:
// RefreshQueue deals with it itself.
int RefreshMessageBlock(const pc::MachineHome& home, const pc::Clock& clock, std::ostream& err,
                        const ReaderWait& awaitReader) {
  try {
    return RefreshQueue(home, TodayOf(clock), awaitReader, err);
  } catch (const std::exception& refusal) {
    err << "telo: " << refusal.what() << "\n";
    return kExitRefused;
  }
}

// The line is read in two passes. The first stops taking options at the command's name, so in
// "telo add --date 2031-05-02 09:30 ANNA call" the --date is left for the second pass, which reads
// it by the options of "add".
int RunTelo(const std::vector<std::string>& args, const pc::MachineHome& home,
            const pc::Clock& clock, std::ostream& out, std::ostream& err,
            const ReaderWait& awaitReader) {
  try {
    pc::ProgramArguments program =
        pc::ReadArguments(args, kProgramOptions, pc::OptionPlace::kBeforeOperands);
    // Comes before a command is asked for, so that --help and --version work alone.
    if (auto answered = pc::AnswerStandardOptions("telo", program, Usage(), out)) return *answered;
    const std::vector<std::string>& words = program.operands;
    const pc::CommandSpec& command = pc::NamedCommand(kCommands, words, "a command is needed");
    return pc::RunCommand(
        "telo", command, pc::UsageText({command.forms}) + std::string(kHomeNote),
        {words.begin() + 1, words.end()}, out, err, [&](const pc::ProgramArguments& arguments) {
          return RunCommand(command.name, arguments, home, clock, out, err, awaitReader);
        });
  } catch (const pc::UsageError& usage) {
    return pc::RefuseUsage("telo", usage.why, Usage(), err);
  } catch (const std::exception& refusal) {
    err << "telo: " << refusal.what() << "\n";
    return kExitRefused;
  }
}

}  // namespace telo
