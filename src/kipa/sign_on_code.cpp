#include "kipa/sign_on_code.hpp"

#include <random>

#include "pc/resident_layout.hpp"

namespace kipa {

std::string GenerateSignOnCode() {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;  // the kernel's random source, not a seeded generator
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string code;
  for (std::size_t i = 0; i < pc::resident::kCodeLength; ++i) code += kAlphabet[pick(device)];
  return code;
}

std::string StoredSignOnCode(std::string_view code) {
  std::string stored;
  for (std::size_t i = 0; i < code.size(); ++i) {
    stored += pc::resident::StoredCodeChar(code[i], static_cast<int>(i + 1));
  }
  return stored;
}

}  // namespace kipa
