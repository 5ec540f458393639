/*
 * Keeps the best score of each leaderboard in a map and mirrors the whole map to one JSON file.
 * The constructor fills the map through FromText, Best answers from the map alone, and ReportScore
 * changes it and rewrites the file through ToText. The file is read at construction and not again,
 * so a change made to it from outside goes unseen and is overwritten by the next new best.
 */
#include "platform/LocalGameServices.h"

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"

namespace platform {

LocalGameServices::LocalGameServices(std::filesystem::path file) : file_(std::move(file)) {
    if (!Files::Exists(file_)) return;
    // A failed read goes through FromText as empty text; log lines name the file without its
    // folder.
    boards_ = FromText(Files::ReadAllText(file_).value_or(""), file_.filename().string());
}

std::string LocalGameServices::RequestServerSideAccess() {
    // No server stands behind the local board, so there is nothing to grant access to; the
    // code stays fixed and draws nothing from the game's seeded randomness.
    return "local";
}

bool LocalGameServices::ReportScore(const std::string& leaderboard, int64_t score, DateTime when, std::string*) {
    const auto found = boards_.find(leaderboard);
    // An equal score also stops here, so the date stays that of the first time the best was
    // reached: with 500 stored, a second 500 writes nothing.
    if (found != boards_.end() && found->second.score >= score) return true;
    boards_[leaderboard] = {score, when};
    // A board that cannot be written keeps its best for this run; the write logs why.
    Files::WriteAllText(file_, ToText(boards_));
    return true;
}

std::optional<LeaderboardEntry> LocalGameServices::Best(const std::string& leaderboard) const {
    const auto found = boards_.find(leaderboard);
    if (found == boards_.end()) return std::nullopt;
    return found->second;
}

std::string LocalGameServices::ToText(const std::map<std::string, LeaderboardEntry>& boards) {
    OrderedJson list = OrderedJson::array();
    for (const auto& [name, entry] : boards)
        list.push_back({{"leaderboard", name}, {"score", entry.score}, {"date", entry.date.ToString()}});
    return jsonrecord::Dump(OrderedJson{{"boards", list}}, 2);
}

std::map<std::string, LeaderboardEntry> LocalGameServices::FromText(std::string_view text, std::string_view source) {
    std::map<std::string, LeaderboardEntry> boards;
    const auto document = jsonrecord::ParseObject(text, source);
    if (!document) return boards;
    const auto list = document->find("boards");
    if (list == document->end() || !list->is_array()) {
        Log::Error("{}: no list of boards", source);
        return boards;
    }
    int skipped = 0;
    for (const OrderedJson& entry : *list) {
        const auto name = entry.is_object() ? entry.find("leaderboard") : entry.end();
        const auto score = entry.is_object() ? entry.find("score") : entry.end();
        const auto date = entry.is_object() ? entry.find("date") : entry.end();
        const auto when = date != entry.end() && date->is_string() ? DateTime::Parse(date->get<std::string>())
                                                                   : std::nullopt;
        // The first entry of a name wins; a later one counts as skipped even if its score is
        // higher. A score such as 12.5 is turned away because only whole numbers pass.
        if (name == entry.end() || !name->is_string() || score == entry.end() || !score->is_number_integer() ||
            !when || boards.count(name->get<std::string>())) {
            ++skipped;
            continue;
        }
        boards[name->get<std::string>()] = {score->get<int64_t>(), *when};
    }
    if (skipped) Log::Error("{}: {} boards cannot be used and are left out", source, skipped);
    return boards;
}

}  // namespace platform
