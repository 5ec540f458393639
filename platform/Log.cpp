/*
 * Sends each log line first to the live captures and then to the console. Captures register
 * themselves in a global list for as long as they live, and each keeps its own copy of the lines.
 * Locks are taken in one order, the list's mutex and then the capture's own; the readers need only
 * the second.
 */
#include "platform/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

std::atomic<bool> gEnabled{true};
std::atomic<bool> gConsole{true};
std::mutex gCapturesMutex;
std::vector<LogCapture*> gCaptures;

spdlog::logger& Console() {
    // Built on first use and kept for good, since spdlog refuses to register a second logger under
    // the same name.
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("toystore");
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (!gEnabled) return;
    {
        // Held through the loop so that a capture cannot finish its destructor on another thread
        // while a line is being added to it.
        std::lock_guard lock(gCapturesMutex);
        for (LogCapture* c : gCaptures) c->Add(level, text);
    }
    // Comes after the captures, so silencing the console does not stop them from recording.
    if (!gConsole) return;
    switch (level) {
        case LogLevel::Info:
            Console().info(text);
            break;
        case LogLevel::Warning:
            Console().warn(text);
            break;
        case LogLevel::Error:
            Console().error(text);
            break;
    }
}

void Log::SetEnabled(bool on) {
    gEnabled = on;
}
bool Log::Enabled() {
    return gEnabled;
}
void Log::SetConsole(bool on) {
    gConsole = on;
}

LogCapture::LogCapture() {
    std::lock_guard lock(gCapturesMutex);
    gCaptures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(gCapturesMutex);
    std::erase(gCaptures, this);
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, which the caller can read unlocked while other threads go on logging.
    return lines_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
