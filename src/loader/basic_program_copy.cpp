/*
 * Rewrites a BASIC program's text so that ending it leaves the interpreter, and keeps the result
 * in a temporary file for a job to run. BasicProgramCopy reads the whole program and passes it
 * through EndingWithSystem, which cuts it into lines; WithSystemForEnd then scans each line from
 * left to right, tracking whether a statement may begin at the current position. The object owns
 * its temporary directory, so the path it hands out is good only while the object lives.
 */
#include "loader/basic_program_copy.hpp"

#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace loader {
namespace {

constexpr char kDosEndOfFile = 0x1A;

// Suffixes and dots belong to the word, so a name such as END$ or END.X is read whole and is not
// taken for END.
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$' ||
         c == '%' || c == '!' || c == '#';
}

std::string Upper(std::string_view word) {
  std::string upper;
  for (char c : word)
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return upper;
}

std::size_t SkipBlanks(std::string_view line, std::size_t at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return at;
}

std::size_t WordEnd(std::string_view line, std::size_t at) {
  while (at < line.size() && IsWordChar(line[at])) ++at;
  return at;
}

// END stands alone as a statement when what follows ends the statement: the line's end, ':',
// a ' comment, or the ELSE of a one-line IF.
bool EndsStatement(std::string_view line, std::size_t at) {
  at = SkipBlanks(line, at);
  // Lines are cut at the line feed only, so with CR LF line ends the carriage return is still in
  // the line and has to count as its end.
  if (at == line.size() || line[at] == ':' || line[at] == '\'' || line[at] == '\r') return true;
  return Upper(line.substr(at, WordEnd(line, at) - at)) == "ELSE";
}

// One line without its line end.
std::string WithSystemForEnd(std::string_view line) {
  std::string result;
  std::size_t at = SkipBlanks(line, 0);
  while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
  result.append(line.substr(0, at));
  // Set after the line number, ':', THEN and ELSE, and kept across blanks. So 10 IF A=1 THEN END
  // ELSE PRINT "END" becomes 10 IF A=1 THEN SYSTEM ELSE PRINT "END".
  bool statementStart = true;
  while (at < line.size()) {
    char c = line[at];
    if (c == '"') {
      std::size_t close = line.find('"', at + 1);
      // A string with no closing quote runs to the end of the line.
      std::size_t end = close == std::string_view::npos ? line.size() : close + 1;
      result.append(line.substr(at, end - at));
      at = end;
      statementStart = false;
    } else if (c == '\'') {
      break;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t end = WordEnd(line, at);
      std::string word = Upper(line.substr(at, end - at));
      if (word == "REM") break;
      bool alone = statementStart && word == "END" && EndsStatement(line, end);
      result.append(alone ? "SYSTEM" : line.substr(at, end - at));
      statementStart = word == "THEN" || word == "ELSE";
      at = end;
    } else {
      if (c == ':')
        statementStart = true;
      else if (c != ' ' && c != '\t')
        statementStart = false;
      result.push_back(c);
      ++at;
    }
  }
  result.append(line.substr(at));  // a comment, as it stands
  return result;
}

}  // namespace

std::string EndingWithSystem(std::string_view program) {
  program = program.substr(0, program.find(kDosEndOfFile));
  std::string lineEnd = program.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::string result;
  while (!program.empty()) {
    std::size_t newline = program.find('\n');
    std::size_t length = newline == std::string_view::npos ? program.size() : newline;
    result.append(WithSystemForEnd(program.substr(0, length)));
    if (newline == std::string_view::npos) {
      // A last line without a line end gets one here, or the added SYSTEM would run on from it.
      result.append(lineEnd);
      break;
    }
    result.push_back('\n');
    program.remove_prefix(newline + 1);
  }
  return result + "SYSTEM" + lineEnd;
}

BasicProgramCopy::BasicProgramCopy(const std::filesystem::path& program) {
  std::ifstream in(program, std::ios::binary);
  if (!in)
    throw std::runtime_error("cannot read " + program.string() + ": " + std::strerror(errno));
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::string pattern = (std::filesystem::temp_directory_path() / "kipa-basic-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory for " + program.string() + ": " +
                             std::strerror(errno));
  }
  directory_ = pattern;
  path_ = directory_ / program.filename();
  std::ofstream out(path_, std::ios::binary);
  out << EndingWithSystem(text);
  // Closing flushes the buffered text, so a write that fails only then is still seen by the test
  // below.
  out.close();
  if (!out) {
    // The message is taken before the clean-up can change errno. The directory is removed here
    // because the destructor does not run when the constructor throws.
    std::string why = std::strerror(errno);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    throw std::runtime_error("cannot write a copy of " + program.string() + ": " + why);
  }
}

BasicProgramCopy::~BasicProgramCopy() {
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace loader
