#pragma once
// The device's vibration motor, reached the way a phone app reaches its "vibrator" service: ask
// for a handle, vibrate through it, release it. Every operation reports failure through its
// return value and an error text, never by throwing, so a device without a motor (or with a
// broken one) simply never vibrates.
//
// The desktop has no motor: its back end writes each pulse to the log. Tests install a back end
// of their own to count pulses or to fail on purpose.
#include <memory>
#include <string>
#include <vector>

namespace platform {

class VibratorBackend {
public:
    virtual ~VibratorBackend() = default;
    virtual bool Open(std::string* error) = 0;
    virtual bool Vibrate(long milliseconds, std::string* error) = 0;
    // Alternating off/on durations in milliseconds, repeated from index repeat (-1: once).
    virtual bool VibratePattern(const std::vector<long>& pattern, int repeat, std::string* error) = 0;
    virtual bool Close(std::string* error) = 0;
};

class Vibrator {
public:
    // Asks the device for its vibrator. Null, with *error set, when there is none.
    static std::unique_ptr<Vibrator> Acquire(std::string* error);

    ~Vibrator();
    Vibrator(const Vibrator&) = delete;
    Vibrator& operator=(const Vibrator&) = delete;

    bool Vibrate(long milliseconds, std::string* error);
    bool VibratePattern(const std::vector<long>& pattern, int repeat, std::string* error);
    // Gives the handle back; later calls fail. The destructor releases a handle still held.
    bool Release(std::string* error);

    // The back end every later Acquire uses; null restores the desktop's logging one.
    static void SetBackend(std::shared_ptr<VibratorBackend> backend);

private:
    explicit Vibrator(std::shared_ptr<VibratorBackend> backend) : backend_(std::move(backend)) {}
    std::shared_ptr<VibratorBackend> backend_;
};

}  // namespace platform
