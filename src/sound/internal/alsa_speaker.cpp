#include "sound/internal/alsa_speaker.hpp"

#include <array>
#include <memory>
#include <system_error>

#include "sound/internal/alsa_library.hpp"
#include "sound/internal/square_wave.hpp"

namespace pc {

namespace {

constexpr unsigned kLatencyMicroseconds = 100'000;
constexpr std::size_t kChunkFrames = 1024;  // about 23 ms
// How long a write may wait for room before the player looks at whether it should stop.
constexpr int kWriteWaitMilliseconds = 100;
// How long the first warning waits to learn whether the device opens.
constexpr auto kOpenWait = std::chrono::milliseconds(300);

// ALSA reports a missing card on stderr, which is the terminal; it must not show.
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// One open ALSA playback stream, non-blocking so that no call can hold the player for long.
// Where the library does not load, the stream does not open.
class PcmOutput {
 public:
  explicit PcmOutput(const std::string& device) : alsa_(LoadAlsaLibrary()) {
    if (alsa_ == nullptr) return;
    alsa_->setErrorHandler(IgnoreAlsaError);
    if (alsa_->open(&pcm_, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
      pcm_ = nullptr;
      return;
    }
    if (alsa_->setParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                         kLatencyMicroseconds) < 0 ||
        !StartAtFirstWrite()) {
      alsa_->close(pcm_);
      pcm_ = nullptr;
    }
  }
  ~PcmOutput() {
    if (pcm_ == nullptr) return;
    alsa_->drop(pcm_);
    alsa_->close(pcm_);
  }
  PcmOutput(const PcmOutput&) = delete;
  PcmOutput& operator=(const PcmOutput&) = delete;

  bool Opened() const { return pcm_ != nullptr; }

  // Writes all the samples unless `stop` says otherwise first; false when the device failed.
  template <typename Stop>
  bool Write(std::span<const std::int16_t> samples, Stop stop) {
    while (!samples.empty() && !stop()) {
      snd_pcm_sframes_t written = alsa_->writei(pcm_, samples.data(), samples.size());
      if (written == -EAGAIN) {
        alsa_->wait(pcm_, kWriteWaitMilliseconds);
      } else if (written < 0) {
        // An underrun after a pause between tunes, or a suspend: start the stream again.
        if (alsa_->recover(pcm_, static_cast<int>(written), 1) < 0) return false;
      } else {
        samples = samples.subspan(static_cast<std::size_t>(written));
      }
    }
    return true;
  }

 private:
  // By default a stream starts only once its buffer is full, which a short beep never fills.
  bool StartAtFirstWrite() {
    snd_pcm_sw_params_t* allocated = nullptr;
    if (alsa_->swParamsMalloc(&allocated) < 0) return false;
    std::unique_ptr<snd_pcm_sw_params_t, decltype(alsa_->swParamsFree)> params(allocated,
                                                                               alsa_->swParamsFree);
    return alsa_->swParamsCurrent(pcm_, params.get()) >= 0 &&
           alsa_->swParamsSetStartThreshold(pcm_, params.get(), 1) >= 0 &&
           alsa_->swParams(pcm_, params.get()) >= 0;
  }

  const AlsaLibrary* alsa_;
  snd_pcm_t* pcm_ = nullptr;
};

AlsaSpeaker::AlsaSpeaker(const Clock& clock, std::string device, std::function<void()> bell)
    : ClockedSpeaker(clock), deviceName_(std::move(device)), bell_(std::move(bell)) {}

AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AlsaSpeaker::Play(std::span<const Tone> tones) {
  Schedule(tones);
  std::lock_guard lock(mutex_);
  if (device_ == Device::kNone) return;
  queue_.insert(queue_.end(), tones.begin(), tones.end());
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread(&AlsaSpeaker::Run, this);
    } catch (const std::system_error&) {
      device_ = Device::kNone;
      queue_.clear();
    }
  }
  changed_.notify_all();
}

void AlsaSpeaker::Alert(const Tone& tone) {
  if (HasDevice()) Play(std::span(&tone, 1));
  std::unique_lock lock(mutex_);
  // Only the first sound of a run can find the device not yet tried.
  changed_.wait_for(lock, kOpenWait, [this] { return device_ != Device::kNotOpened; });
  bool bell = device_ == Device::kNone;
  lock.unlock();
  if (bell && bell_) bell_();
}

bool AlsaSpeaker::HasDevice() const {
  std::lock_guard lock(mutex_);
  return device_ != Device::kNone;
}

bool AlsaSpeaker::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void AlsaSpeaker::Run() {
  PcmOutput output(deviceName_);
  {
    std::lock_guard lock(mutex_);
    device_ = output.Opened() ? Device::kOpen : Device::kNone;
    if (!output.Opened()) queue_.clear();
  }
  changed_.notify_all();
  if (output.Opened()) PlayQueue(output);
}

void AlsaSpeaker::PlayQueue(PcmOutput& output) {
  SquareWave wave;
  std::array<std::int16_t, kChunkFrames> samples;
  for (;;) {
    Tone tone;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      tone = queue_.front();
      queue_.pop_front();
    }
    wave.Start(tone);
    while (!wave.Done()) {
      std::size_t count = wave.Fill(samples);
      if (!output.Write(std::span(samples.data(), count), [this] { return Stopping(); })) {
        // The device went away: the speaker is silent from now on.
        std::lock_guard lock(mutex_);
        device_ = Device::kNone;
        queue_.clear();
        return;
      }
      if (Stopping()) return;
    }
  }
}

}  // namespace pc
