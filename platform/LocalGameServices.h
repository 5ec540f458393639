#pragma once
// The platform's game services (sign-in, leaderboards) as a local stand-in: one local player who
// is always signed in, and each leaderboard's best score with the moment it was reached, kept
// in a file the owner names. A phone's services would keep the board on a server; the game
// reaches either through GameServicesBackend.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DateTime.h"

namespace platform {

struct LeaderboardEntry {
    int64_t score = 0;
    DateTime date;
};

class GameServicesBackend {
public:
    virtual ~GameServicesBackend() = default;
    virtual bool Authenticate(std::string* error) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::string PlayerName() const = 0;
    // A fresh server-side access code for the signed-in player; empty when signed out.
    virtual std::string RequestServerSideAccess() = 0;
    // True when the board took the score (a lower one than the best is taken and changes nothing).
    virtual bool ReportScore(const std::string& leaderboard, int64_t score, DateTime when, std::string* error) = 0;
    virtual std::optional<LeaderboardEntry> Best(const std::string& leaderboard) const = 0;
};

class LocalGameServices : public GameServicesBackend {
public:
    // Reads the boards' bests from the file; a missing file is an empty board, a damaged one is
    // logged and read as far as it can be.
    explicit LocalGameServices(std::filesystem::path file);

    bool Authenticate(std::string*) override { return true; }
    bool IsSignedIn() const override { return true; }
    std::string PlayerName() const override { return "Local player"; }
    std::string RequestServerSideAccess() override;
    bool ReportScore(const std::string& leaderboard, int64_t score, DateTime when, std::string* error) override;
    std::optional<LeaderboardEntry> Best(const std::string& leaderboard) const override;

    // The file's text and its reading (boards that cannot be used are left out). Public for the
    // fuzz target and the tests.
    static std::string ToText(const std::map<std::string, LeaderboardEntry>& boards);
    static std::map<std::string, LeaderboardEntry> FromText(std::string_view text, std::string_view source);

private:
    std::filesystem::path file_;
    std::map<std::string, LeaderboardEntry> boards_;
};

}  // namespace platform
