/*
 * Lists, fills or empties drives. MountCommand turns its arguments into a MountArguments, loads
 * the configuration and the DOS state, and then takes one of the three actions; InsertMedium
 * builds such a request itself and joins the same path at Insert. Both run CheckMountable first,
 * because Insert reads the drive's entry without testing it. Insert settles directory, label and
 * capacity before it calls Drives::Mount, so a refusal on the way leaves the drive as it was. A
 * wrong argument list ends as an exit status, while other refusals leave as exceptions.
 */
#include "loader/mount.hpp"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "base/program_options.hpp"
#include "hardware/dos_state.hpp"
#include "hardware/drive_capacity.hpp"
#include "hardware/drive_file_modes.hpp"
#include "hardware/drives.hpp"
#include "hardware/volume_label.hpp"
#include "home/session.hpp"

namespace loader {
namespace {

namespace fs = std::filesystem;

// At most this much of a label file's first line reaches pc::CheckVolumeLabel.
constexpr std::size_t kMaxLabelFileLine = 64;

constexpr std::string_view kMountUsage =
    "usage: kipa mount                           show the drives and their media\n"
    "       kipa mount A: NAME                   put the medium NAME of [media] into A:\n"
    "       kipa mount A: DIR [--label NAME]     put DIR into drive A: (labelled NAME)\n"
    "       kipa mount A:                        empty drive A:\n"
    "       --size SIZE                          with NAME or DIR: the diskette holds SIZE\n"
    "                                            (360K, 1.44M, or KB), not the drive's size\n";

// The empty fields choose the action: no drive lists, a drive without a medium empties it, and
// both together insert. ParseArguments lets label and capacity through only beside a medium.
struct MountArguments {
  std::optional<int> drive;
  std::optional<std::string> medium;  // a name of [media] or a host directory
  std::optional<std::string> label;
  std::optional<std::uint32_t> capacityKb;
};

// Drives count from 1, so 1 gives "A:" and 3 gives "C:".
std::string DriveText(int drive) {
  return std::string(1, static_cast<char>('A' + drive - 1)) + ":";
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// "A:", "a:" or "A".
int ParseDrive(const std::string& text) {
  // The character functions are undefined for negative values, so a char goes through unsigned
  // char first.
  bool letter = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0]));
  bool shape = text.size() == 1 || (text.size() == 2 && text[1] == ':');
  // For "c:" this is 'C' - 'A' + 1 = 3. A text that does not start with a letter gives 0 and is
  // refused by the letter test, not by the range.
  int drive = letter ? std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1 : 0;
  if (!letter || !shape || drive > pc::kDriveCount) {
    throw pc::UsageError{Quoted(text) + " is not a drive; give A: to H:"};
  }
  return drive;
}

constexpr pc::OptionSpec kMountOptions[] = {{"label", "a NAME"}, {"size", "a SIZE"}};

MountArguments ParseArguments(const pc::ProgramArguments& args) {
  const std::vector<std::string>& operands = args.operands;
  if (operands.size() > 2) throw pc::UsageError{"unexpected argument " + Quoted(operands[2])};
  MountArguments parsed;
  if (!operands.empty()) parsed.drive = ParseDrive(operands[0]);
  if (operands.size() == 2) parsed.medium = operands[1];
  parsed.label = args.Value("label");
  if (std::optional<std::string> size = args.Value("size")) {
    try {
      parsed.capacityKb = pc::ParseCapacity(*size);
    } catch (const std::invalid_argument& why) {
      // Rethrown as a usage error, so that MountCommand answers a bad size with the usage text
      // like any other wrong argument.
      throw pc::UsageError{std::string("--size: ") + why.what()};
    }
  }
  // Without a medium the request lists or empties, and neither action reads the label or the size;
  // refusing them here keeps them from being dropped silently.
  if (parsed.label && !parsed.medium) throw pc::UsageError{"--label goes with a directory"};
  if (parsed.capacityKb && !parsed.medium) throw pc::UsageError{"--size goes with a medium"};
  return parsed;
}

std::runtime_error Refusal(const std::string& why) {
  return std::runtime_error("mount: " + why);
}

// The medium as dos.bin records it: the directory's real path, which must exist and fit.
fs::path RealDirectory(const fs::path& given) {
  std::error_code error;
  // With an error code, a missing path comes back as a status instead of an exception, so the two
  // tests below can word their own refusals.
  fs::file_status status = fs::status(given, error);
  if (!fs::exists(status)) throw Refusal("no such directory: " + given.string());
  if (!fs::is_directory(status)) throw Refusal(given.string() + " is not a directory");
  // Symbolic links and relative parts are resolved here, so the recorded path does not depend on
  // the directory this command was started in.
  fs::path real = fs::canonical(given, error);
  if (error) throw Refusal("cannot use " + given.string() + ": " + error.message());
  // The limit applies to the resolved path, since that is what gets recorded; a short link to a
  // deep directory can still be refused.
  if (real.string().size() > pc::DosState::kMaxMediumPath) {
    throw Refusal("the path of " + real.string() + " is longer than " +
                  std::to_string(pc::DosState::kMaxMediumPath) + " characters");
  }
  return real;
}

// Compares the directories themselves, not their spelling, so a link matches its target. A failed
// comparison gives false, and the directory then counts as a foreign one.
bool SameDirectory(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

// Needs a drive from 1 to pc::kDriveCount, as ParseDrive returns it, since the table is indexed
// with drive - 1. Once this returns, the entry exists and is removable.
void CheckMountable(const pc::MachineConfig& config, int drive) {
  const auto& entry = config.drives[static_cast<std::size_t>(drive - 1)];
  std::string file = (config.home / "machine.toml").string();
  if (!entry) throw Refusal("there is no drive " + DriveText(drive) + " in " + file);
  if (!entry->removable) {
    throw Refusal("drive " + DriveText(drive) +
                  " is a fixed disk; only a removable drive takes another medium (see " + file +
                  ")");
  }
}

std::string NamedMedia(const pc::MachineConfig& config) {
  std::string names;
  for (const auto& [name, directory] : config.media) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "it names none" : names;
}

// What `typed` puts into a drive: the medium of [media] with that name, whose label is its
// name, or else (where `choice` allows it) the host directory, with no name.
pc::NamedMedium ChooseMedium(const pc::MachineConfig& config, const std::string& typed,
                             MediaChoice choice) {
  // Names are tried first under both choices, so a name of [media] wins over a host directory
  // typed the same way.
  if (std::optional<pc::NamedMedium> named = config.FindMedium(typed)) return *named;
  if (choice == MediaChoice::kNamedMedia) {
    throw Refusal(
        "inside a session a drive takes only a medium named in [media] of "
        "machine.toml; " +
        Quoted(typed) + " is none of them (" + NamedMedia(config) + ")");
  }
  // The empty name is how Insert tells a host directory from a medium of [media].
  return {"", typed};
}

// Needs a request with a medium, and a drive that CheckMountable has passed.
void Insert(const pc::MachineConfig& config, pc::Drives& drives, int drive,
            const MountArguments& request, MediaChoice choice, std::ostream& out) {
  pc::NamedMedium chosen = ChooseMedium(config, *request.medium, choice);
  bool named = !chosen.name.empty();
  if (named && request.label) {
    throw Refusal("the medium " + chosen.name + " of [media] has its name as its label");
  }
  // Resolved before a label is written, so a missing directory or an overlong path is refused with
  // nothing changed on the host.
  fs::path directory = RealDirectory(chosen.hostDirectory);
  std::string label;
  if (named) {
    label = chosen.name;
  } else if (request.label) {
    try {
      label = pc::CheckVolumeLabel(*request.label);
    } catch (const std::invalid_argument& why) {
      throw Refusal(why.what());
    }
    // Written before the mount: when the medium is write-protected, the drive still holds its old
    // one.
    WriteMediumLabel(directory, label);
  } else {
    const auto& entry = config.drives[static_cast<std::size_t>(drive - 1)];
    // Compared as file system objects because `directory` is already resolved, while the
    // configured path may be spelled differently. Only a match lets the label of machine.toml
    // stand in for a missing label file.
    bool ownDirectory = SameDirectory(directory, config.DriveDirectory(drive));
    label = ReadMediumLabel(directory, ownDirectory ? entry->volumeLabel : "");
  }
  // A diskette is as large as the drive takes, unless it is said to be otherwise.
  std::uint32_t capacityKb =
      request.capacityKb.value_or(config.drives[static_cast<std::size_t>(drive - 1)]->capacityKb);
  // The first step that changes the drive; everything that Insert itself can refuse has been
  // checked by now.
  drives.Mount(drive, pc::Medium{directory, label, capacityKb});
  out << DriveText(drive) << " now holds " << directory.string() << ", "
      << (label.empty() ? "with no label" : "labelled " + label)
      << (capacityKb == 0 ? "" : ", " + pc::CapacityText(capacityKb)) << "\n";
}

void ListMedia(const pc::MachineConfig& config, const pc::DosState& dos, std::ostream& out) {
  for (int drive = 1; drive <= pc::kDriveCount; ++drive) {
    // The configuration says which drives exist, the DOS state what they hold, so a configured
    // drive can still be listed as empty.
    const auto& entry = config.drives[static_cast<std::size_t>(drive - 1)];
    if (!entry) continue;
    // std::left stays set on the stream, but setw counts for one item only, which is why the label
    // below needs its own.
    out << DriveText(drive) << "  " << std::left << std::setw(12)
        << (entry->removable ? "diskette" : "fixed disk");
    std::optional<pc::Medium> medium = dos.MediumIn(drive);
    if (!medium) {
      out << "(empty)\n";
      continue;
    }
    std::string label = medium->volumeLabel.empty() ? "(no label)" : medium->volumeLabel;
    out << std::setw(13) << label << medium->hostDirectory.string()
        << (medium->capacityKb == 0 ? "" : "  " + pc::CapacityText(medium->capacityKb)) << "\n";
  }
}

}  // namespace

MediaChoice MediaChoiceHere() {
  return pc::InSession() ? MediaChoice::kNamedMedia : MediaChoice::kAnyDirectory;
}

std::string ReadMediumLabel(const fs::path& directory, const std::string& withoutFile) {
  fs::path file = directory / kLabelFileName;
  std::error_code error;
  // A failed lookup also gives false here, so it is treated like a missing file.
  if (!fs::exists(file, error)) return withoutFile;
  std::ifstream in(file);
  std::string line;
  // getline on an empty file fails too, but with the end of file set; that case passes as an empty
  // line. A failure without the end of file is a read error.
  if (!in || (!std::getline(in, line) && !in.eof())) {
    throw Refusal("cannot read the label file " + file.string() + ": " + std::strerror(errno));
  }
  // A label file with DOS line ends leaves the carriage return in the line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // An existing file with an empty first line means no label, even when `withoutFile` holds one;
  // the fallback is for a missing file only.
  if (line.empty()) return "";
  try {
    if (line.size() > kMaxLabelFileLine) line.resize(kMaxLabelFileLine);
    return pc::CheckVolumeLabel(line);
  } catch (const std::invalid_argument& why) {
    throw Refusal(file.string() + " holds no valid label (" + why.what() + ")");
  }
}

void WriteMediumLabel(const fs::path& directory, const std::string& label) {
  // A medium is write-protected as the drives see it: no owner write bit, or not writable.
  std::error_code error;
  fs::perms perms = fs::status(directory, error).permissions();
  // The owner bit is tested apart from access(), which grants the superuser writing whatever the
  // mode bits say.
  if (error || (perms & fs::perms::owner_write) == fs::perms::none ||
      ::access(directory.c_str(), W_OK) != 0) {
    throw Refusal("the medium " + directory.string() +
                  " is write-protected; it cannot be labelled");
  }
  fs::path file = directory / kLabelFileName;
  fs::path fresh = file;
  // The new file lies in the same directory, so the rename stays within one file system and a
  // reader finds either the old label or the new one, never half a line.
  fresh += ".new";
  if (!pc::WriteDriveFile(fresh, label + "\n")) {
    // The reason is copied first, because removing the temporary file may change errno.
    std::string why = std::strerror(errno);
    fs::remove(fresh, error);
    throw Refusal("cannot write the label file " + file.string() + ": " + why);
  }
  if (std::rename(fresh.c_str(), file.c_str()) != 0) {
    std::string why = std::strerror(errno);
    fs::remove(fresh, error);
    throw Refusal("cannot write the label file " + file.string() + ": " + why);
  }
}

void InsertMedium(const pc::MachineConfig& config, pc::Drives& drives, int drive,
                  const std::string& medium, MediaChoice choice, std::ostream& out) {
  CheckMountable(config, drive);
  // Label and capacity stay unset, so the label comes from the medium's name or its label file,
  // and the capacity from the drive.
  MountArguments request;
  request.drive = drive;
  request.medium = medium;
  Insert(config, drives, drive, request, choice, out);
}

int MountCommand(const pc::MachineHome& home, const std::vector<std::string>& args,
                 MediaChoice choice, std::ostream& out, std::ostream& err) {
  MountArguments request;
  try {
    // The first argument is the command's own name and is skipped, so `args` must not be empty.
    pc::ProgramArguments read = pc::ReadArguments({args.begin() + 1, args.end()}, kMountOptions,
                                                  pc::OptionPlace::kAnywhere);
    if (read.help) {
      out << kMountUsage << std::flush;
      return 0;
    }
    request = ParseArguments(read);
  } catch (const pc::UsageError& usage) {
    return pc::RefuseUsage("kipa", "mount: " + usage.why, kMountUsage, err);
  }
  // Loaded only after the arguments are accepted, so help and usage errors work without a readable
  // home.
  pc::MachineConfig config = home.LoadConfig();
  pc::StateFile dosFile = home.OpenDos();
  pc::DosState dos(dosFile.bytes());
  if (!request.drive) {
    ListMedia(config, dos, out);
    return 0;
  }
  int drive = *request.drive;
  // Emptying passes the same check as filling: a fixed disk allows neither.
  CheckMountable(config, drive);
  pc::Drives drives(config, dos);
  if (!request.medium) {
    drives.Mount(drive, std::nullopt);
    out << DriveText(drive) << " is empty\n";
    return 0;
  }
  Insert(config, drives, drive, request, choice, out);
  return 0;
}

}  // namespace loader
