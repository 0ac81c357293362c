/*
 * Binds the ALSA functions at run time, so a machine without the library yields a null table
 * instead of a failed program start.
 */
#include "sound/internal/alsa_library.hpp"

#include <dlfcn.h>

#include <optional>

namespace pc {

namespace {

constexpr const char* kLibraryName = "libasound.so.2";

// The pointer type comes from the table member, so the compiler cannot check it against the
// library's real signature.
template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<AlsaLibrary> Load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  AlsaLibrary alsa{};
  // Stops at the first missing name; a partly filled table is never handed out.
  bool found =
      Find(library, "snd_lib_error_set_handler", alsa.setErrorHandler) &&
      Find(library, "snd_pcm_open", alsa.open) &&
      Find(library, "snd_pcm_set_params", alsa.setParams) &&
      Find(library, "snd_pcm_sw_params_malloc", alsa.swParamsMalloc) &&
      Find(library, "snd_pcm_sw_params_free", alsa.swParamsFree) &&
      Find(library, "snd_pcm_sw_params_current", alsa.swParamsCurrent) &&
      Find(library, "snd_pcm_sw_params_set_start_threshold", alsa.swParamsSetStartThreshold) &&
      Find(library, "snd_pcm_sw_params", alsa.swParams) &&
      Find(library, "snd_pcm_writei", alsa.writei) && Find(library, "snd_pcm_wait", alsa.wait) &&
      Find(library, "snd_pcm_recover", alsa.recover) && Find(library, "snd_pcm_drop", alsa.drop) &&
      Find(library, "snd_pcm_close", alsa.close);
  if (!found) {
    dlclose(library);
    return std::nullopt;
  }
  // The handle is not kept: the library stays loaded, which keeps these pointers valid.
  return alsa;
}

}  // namespace

const AlsaLibrary* LoadAlsaLibrary() {
  // Loaded once, even with concurrent first callers; a failure is remembered too, not retried.
  static const std::optional<AlsaLibrary> alsa = Load();
  return alsa ? &*alsa : nullptr;
}

}  // namespace pc
