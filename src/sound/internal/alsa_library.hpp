#pragma once
// The few calls of the ALSA library that the speaker makes, found in libasound when the first
// sound is played rather than linked in: a program that never sounds never loads it, and a
// machine without the library plays nothing instead of failing to start.

#include <alsa/asoundlib.h>

namespace pc {

struct AlsaLibrary {
  decltype(&snd_lib_error_set_handler) setErrorHandler;
  decltype(&snd_pcm_open) open;
  decltype(&snd_pcm_set_params) setParams;
  decltype(&snd_pcm_sw_params_malloc) swParamsMalloc;
  decltype(&snd_pcm_sw_params_free) swParamsFree;
  decltype(&snd_pcm_sw_params_current) swParamsCurrent;
  decltype(&snd_pcm_sw_params_set_start_threshold) swParamsSetStartThreshold;
  decltype(&snd_pcm_sw_params) swParams;
  decltype(&snd_pcm_writei) writei;
  decltype(&snd_pcm_wait) wait;
  decltype(&snd_pcm_recover) recover;
  decltype(&snd_pcm_drop) drop;
  decltype(&snd_pcm_close) close;
};

// Loads the library at the first call, once per process; nullptr where it or one of its calls
// is missing. The library stays loaded until the process ends.
const AlsaLibrary* LoadAlsaLibrary();

}  // namespace pc
