/*
 * Hands out vibrator handles over a replaceable back end. Acquire opens the current back end and
 * wraps it in a Vibrator, which forwards pulses until Release closes it. The installed back end is
 * shared process-wide under a mutex, but each handle keeps its own pointer, so installing another
 * leaves existing handles on the old one.
 */
#include "platform/Vibrator.h"

#include <mutex>

#include "platform/Log.h"

namespace platform {

namespace {

// A desktop has no motor; the pulses go to the log so a run shows what a phone would feel.
class LoggingVibrator : public VibratorBackend {
public:
    bool Open(std::string*) override { return true; }
    bool Vibrate(long milliseconds, std::string* error) override {
        if (milliseconds <= 0) {
            if (error) *error = "a pulse needs a positive duration";
            return false;
        }
        Log::Info("[vibrator] pulse {} ms", milliseconds);
        return true;
    }
    bool VibratePattern(const std::vector<long>& pattern, int repeat, std::string* error) override {
        // For three steps, repeat may be -1 to 2. Without the cast, -1 would be compared as a huge
        // unsigned number and rejected.
        if (pattern.empty() || repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
            if (error) *error = "the pattern is empty or its repeat index lies outside it";
            return false;
        }
        for (long ms : pattern)
            if (ms < 0) {
                if (error) *error = "a pattern duration is negative";
                return false;
            }
        Log::Info("[vibrator] pattern of {} steps, repeat from {}", pattern.size(), repeat);
        return true;
    }
    bool Close(std::string*) override { return true; }
};

std::mutex gMutex;
std::shared_ptr<VibratorBackend> gBackend;

std::shared_ptr<VibratorBackend> Backend() {
    std::lock_guard lock(gMutex);
    // Runs on first use and again after SetBackend was given null.
    if (!gBackend) gBackend = std::make_shared<LoggingVibrator>();
    return gBackend;
}

}  // namespace

void Vibrator::SetBackend(std::shared_ptr<VibratorBackend> backend) {
    std::lock_guard lock(gMutex);
    gBackend = std::move(backend);
}

std::unique_ptr<Vibrator> Vibrator::Acquire(std::string* error) {
    auto backend = Backend();
    std::string why;
    if (!backend->Open(&why)) {
        if (error) *error = why.empty() ? "no vibrator service" : why;
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Vibrator>(new Vibrator(std::move(backend)));
}

Vibrator::~Vibrator() {
    std::string error;
    // A destructor cannot return the failure, so it is logged.
    if (backend_ && !Release(&error)) Log::Warning("Releasing the vibrator failed: {}", error);
}

bool Vibrator::Vibrate(long milliseconds, std::string* error) {
    if (!backend_) {
        if (error) *error = "the vibrator has been released";
        return false;
    }
    return backend_->Vibrate(milliseconds, error);
}

bool Vibrator::VibratePattern(const std::vector<long>& pattern, int repeat, std::string* error) {
    if (!backend_) {
        if (error) *error = "the vibrator has been released";
        return false;
    }
    return backend_->VibratePattern(pattern, repeat, error);
}

bool Vibrator::Release(std::string* error) {
    if (!backend_) return true;
    // The handle is emptied before Close, so it counts as released even if closing fails, and a
    // second Release returns true without closing twice.
    auto backend = std::move(backend_);
    backend_.reset();
    return backend->Close(error);
}

}  // namespace platform
