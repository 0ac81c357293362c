#pragma once
// The words that DOS itself understands, in a fixed order: a word's position decides what a
// text that starts with it names (batch statement, internal command or program), which
// extension a program has, and whether it comes from the command processor's drive.

#include <array>
#include <string_view>

namespace checks {

inline constexpr std::array<std::string_view, 56> kCommandWords = {
    // Batch statements, copied into the job batch file as they stand.
    "KIPA", "CLS", "ECHO", "GOTO", "IF", "SHIFT", "BREAK", "PROMPT", "VERIFY",
    // Internal commands of the command processor.
    "FOR", "CD", "CHDIR", "COPY", "CTTY", "DATE", "DEL", "DIR", "ERASE", "MD", "MKDIR", "PAUSE",
    "PATH", "REM", "RENAME", "REN", "RD", "RMDIR", "SET", "TIME", "TYPE", "VER", "VOL",
    // Programs named .EXE.
    "EXE2BIN", "FIND", "LINK", "SORT",
    // Programs named .COM.
    "CHKDSK", "COMP", "DEBUG", "DISKCOMP", "DISKCOPY", "EDLIN", "ASSIGN", "FDISK", "FORMAT",
    "GRAPHICS", "BACKUP", "MODE", "PRINT", "RECOVER", "RESTORE", "SYS", "TREE",
    // Programs named .COM that live beside the command processor.
    "COMMAND", "BASICA", "BASIC"};

// Positions (from 1) that bound the groups above.
constexpr int kLastBatchStatementWord = 9;
constexpr int kLastInternalCommandWord = 32;
constexpr int kLastExeProgramWord = 36;
constexpr int kCommandProcessorWord = 54;
constexpr int kBasicaWord = 55;
constexpr int kBasicWord = 56;

// The position (from 1) of the first word equal to name, case included, or 0.
int FindCommandWord(std::string_view name);

}  // namespace checks
