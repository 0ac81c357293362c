#pragma once
// Menu files: 41 records of 173 bytes and no header; records 1..40 are the entries, record 41
// the parent entry. One menu file is open at a time, the current menu's, and it stays open
// across screens until the next menu is opened or the job batch is written. Every write of a
// menu file goes through WriteEntry: one positioned write of a whole record under its lock.

#include <optional>
#include <vector>

#include "checks/locate_file.hpp"
#include "menus/menu_record_bytes.hpp"
#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace menus {

constexpr int kEntries = 40;
constexpr int kParentEntry = 41;
constexpr int kRecordSize = 173;

// Reads record n (1..41) of the open file into the working entry. A record without a NUL in a
// text field, or past the file's end, is a run-time failure.
void ReadEntry(state::Shell& shell, int n);
// The entries 1..40 of the open file for the menu's list, read at once under one lock: each
// entry's bytes, for DecodeEntry. Nothing when the file cannot give them all in one read (past
// its end, a disk failure, no file open): then the list reads them one at a time with ReadEntry
// and meets each failure where it lies.
std::optional<std::vector<RecordBytes>> ReadAllEntries(const state::Shell& shell);
// Record n (1..40) as ReadEntry reads it, from bytes that ReadAllEntries read.
void DecodeEntry(state::Shell& shell, int n, const RecordBytes& bytes);
// Writes the working entry as record n of the open file, at once, in one write of 173 bytes.
void WriteEntry(state::Shell& shell, int n);
// Exchanges title, volume and file specification of the working entry and the current menu.
void SwapEntryAndMenu(state::Shell& shell);
// Opens the menu named by the working entry's file specification: the menu's check, and 0 or
// the number of the message to show.
checks::LocatedFile OpenMenu(state::Shell& shell);
// The second half of OpenMenu, for the menu file `menu` describes, just checked and located.
void OpenMenuFile(state::Shell& shell, const state::SpecParts& menu);
// Creates and fills the menu file that `menu` describes, in the current directory of its drive
// (after OpenMenu of the working entry gave 59).
void CreateMenuFile(state::Shell& shell, const state::SpecParts& menu);
// Closes the open menu file, if there is one.
void CloseMenuFile(state::Shell& shell);
// Deletes the menu file that `menu` describes, just located (its drive, name and extension in
// the current directory of its drive), after closing the open one. The file's whole lock is taken
// first, so a write of another station sharing the directory ends before the file goes and a
// later one finds it gone; under that lock the entries 1..40 are read again, and when one has a
// title (written since the caller looked) the file stays: the result is 40 (SYS040), else 0.
// Disk failures go to the error trap as the deleting step: 53 when another station deleted the
// file first, 70 on a write-protected medium.
int DeleteMenuFile(state::Shell& shell, const state::SpecParts& menu);

}  // namespace menus
