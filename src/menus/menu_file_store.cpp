#include "menus/menu_file_store.hpp"

#include "core/not_yet_available.hpp"

namespace menus {

void ReadEntry(core::Shell&, int) {
  throw core::NotYetAvailable("reading a menu");
}
void WriteEntry(core::Shell&, int) {
  throw core::NotYetAvailable("writing a menu");
}
void SwapEntryAndMenu(core::Shell&) {
  throw core::NotYetAvailable("menus");
}
int OpenMenu(core::Shell&) {
  throw core::NotYetAvailable("opening a menu");
}
void OpenMenuFile(core::Shell&) {
  throw core::NotYetAvailable("opening a menu");
}
void CreateMenuFile(core::Shell&) {
  throw core::NotYetAvailable("creating a menu");
}
void CloseMenuFile(core::Shell&) {}

}  // namespace menus
