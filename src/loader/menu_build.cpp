#include "loader/menu_build.hpp"

#include <algorithm>

#include "ui/message_catalogue.hpp"

namespace loader {
namespace {

// The default machine's drive table: diskette drives A: and B: with a volume check, the hard
// disk C:.
constexpr state::DriveTable kDefaultDriveTable{{0xE4, 0xE4, 0xF0}};

}  // namespace

BuiltMenu BuildMenu(std::string_view text, const checks::SpecContext& context) {
  menus::ParsedMenuText parsed = menus::ParseMenuText(text);
  BuiltMenu built{{}, std::move(parsed.errors)};
  for (std::size_t i = 0; i < parsed.records.size(); ++i) {
    const state::MenuRecord& record = parsed.records[i];
    if (record.fileSpec.empty()) continue;
    state::SpecParts parts = checks::ValidateSpec(record.fileSpec, context);
    if (parts.resultCode == 0) continue;
    auto why = ui::MessageText(parts.resultCode, parts, record);
    built.errors.push_back(
        {parsed.lineOf[i],
         why ? *why : "file specification refused: " + std::to_string(parts.resultCode)});
  }
  std::stable_sort(built.errors.begin(), built.errors.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  if (built.errors.empty()) built.bytes = menus::EncodeMenuFile(parsed.records);
  return built;
}

checks::SpecContext MenuSpecContext(const pc::MachineConfig* config) {
  checks::SpecContext context;
  context.driveTable = kDefaultDriveTable;
  if (config != nullptr) {
    auto& table = context.driveTable.bytes;
    for (std::size_t i = 0; i < table.size(); ++i) {
      table[i] = config->drives[i] ? config->drives[i]->tableByte : 0;
    }
  }
  return context;
}

}  // namespace loader
