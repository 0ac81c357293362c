#include "ui/field_editor.hpp"

#include "core/not_yet_available.hpp"

namespace ui {

void FieldEditor(core::Shell&) {
  throw core::NotYetAvailable("field input");
}

}  // namespace ui
