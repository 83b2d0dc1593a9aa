#pragma once
// The sound device, through OpenAL: one stereo stream fed with the finished mix. A thread of its
// own keeps a few short buffers queued, asking for each as the device lets one go, so a slow
// frame of the game never starves the speakers.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class OpenAlOutput {
  public:
    using Render = std::function<void(float* stereo, std::size_t frames)>;
    static constexpr std::size_t kBufferFrames = 512;
    static constexpr int kBuffers = 3;

    // Opens `device` (empty: the system's default) for stereo at `sampleRate`. Null, with the
    // reason, when none opens.
    static std::unique_ptr<OpenAlOutput> open(const std::string& device, int sampleRate, std::string& error);
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    // Starts streaming what `render` makes, until the output goes.
    void start(Render render);
    const std::string& deviceName() const { return deviceName_; }
    // Times the device ran dry and the stream was started again.
    int underruns() const { return underruns_; }
    // The first error the device reported while streaming, once (empty when there is none new);
    // for the game's thread to log, the log being the game thread's.
    std::string takeError();

  private:
    OpenAlOutput(void* device, void* context, std::string deviceName, int sampleRate);
    void run();
    void fill(unsigned buffer);

    void* device_;
    void* context_;
    std::string deviceName_;
    int sampleRate_;
    bool float32_ = false;
    unsigned source_ = 0;
    unsigned buffers_[kBuffers] = {};
    Render render_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<int> underruns_ = 0;
    std::string error_;  // under mutex_
    bool errorTaken_ = false;
    std::thread thread_;
};

}  // namespace engine
