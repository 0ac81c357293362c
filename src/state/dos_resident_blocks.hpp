#pragma once
// The loader's blocks as the DOS service finds them.

#include "dos/dos_services.hpp"
#include "state/resident_area.hpp"

namespace state {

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

}  // namespace state
