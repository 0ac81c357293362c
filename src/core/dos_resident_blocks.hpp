#pragma once
// The loader's blocks as the DOS service finds them.

#include "core/resident_area.hpp"
#include "dos/dos_services.hpp"

namespace core {

class DosResidentBlocks final : public ResidentBlockProvider {
 public:
  explicit DosResidentBlocks(dos::DosServices& dos) : dos_(dos) {}
  ResidentBlocks Attach() override {
    dos::AreaBlocks blocks = dos_.AttachResidentArea();
    return {blocks.main, blocks.message};
  }

 private:
  dos::DosServices& dos_;
};

}  // namespace core
