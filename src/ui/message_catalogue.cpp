/*
 * Turns a message number into its text with a single switch: most texts are fixed, the rest are
 * built from the caller's parts or menu entry, which are only read.
 */
#include "ui/message_catalogue.hpp"

namespace ui {

std::optional<std::string> MessageText(int number, const state::SpecParts& parts,
                                       const state::MenuRecord& workingEntry) {
  switch (number) {
    case 1:
      return "SYS001 - PARAMETER OUT OF SPECIFIED RANGE";
    case 10:
      return "SYS010 - INCORRECT PASSWORD * ACCESS DENIED";
    case 11:
      return "SYS011 - ACCESS DENIED TO THIS FUNCTION";
    case 20:
      return "SYS020 - JOBQ OVERRUN * JOB CANCELLED";
    case 40:
      return "SYS040 - CANNOT DELETE ACTIVE MENU";
    case 50:
      return "SYS050 - INVALID VOLUME LABEL";
    case 51:
      return "SYS051 - INVALID DRIVE SPECIFICATION";
    case 52:
      return "SYS052 - INVALID DIRECTORY PATH";
    case 53:
      return "SYS053 - INVALID FILE SPECIFICATION";
    case 54:
      return "SYS054 - INVALID COMMAND";
    case 58:
      // The cut at 38 characters bounds the line: 25 before the path and 11 after it make 74 at
      // most.
      return "SYS058 - DIRECTORY PATH '" + parts.directory.substr(0, 38) + "' NOT FOUND";
    case 59:
      // Nothing is put between name and extension, so any dot must come from the parts.
      return "SYS059 - FILE '" + parts.name + parts.extension + "' NOT FOUND";
    case 60:
      return "SYS060 - INSUFFICIENT DISK SPACE";
    case 70:
      return workingEntry.fileSpec.substr(0, 58) + " Placed in JOBQ";
    case 71:
      // The longer ending, 31 characters against 15, leaves room for 42 instead of 58; either line
      // stops at 73.
      return workingEntry.fileSpec.substr(0, 42) + " Placed in JOBQ * JOBQ Now Full";
    case 72:
      return "MSGQ Empty";
    case 73:
      return "JOBQ Empty";
    case 80:
      return "Insert " + workingEntry.volumeId + " in Drive " + parts.driveText;
    default:
      return std::nullopt;
  }
}

}  // namespace ui
