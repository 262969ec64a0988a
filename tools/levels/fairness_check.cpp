#include "tools/levels/fairness_check.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/json.h"
#include "src/board/board.h"

namespace lg {
namespace {

// Row and column steps of Board::WordDirection, Up first.
constexpr int kSteps[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

const char* DirectionName(int dr, int dc) {
    for (int d = 0; d < 8; ++d)
        if (kSteps[d][0] == dr && kSteps[d][1] == dc) return Board::WordDirectionName(static_cast<Board::WordDirection>(d));
    return "?";
}

std::string Describe(const FairnessCheck::Reading& r) {
    return "row " + std::to_string(r.row) + ", col " + std::to_string(r.col) + " going " + DirectionName(r.dr, r.dc);
}

char Cell(const Board& board, int row, int col) {
    if (row < 0 || col < 0 || row >= static_cast<int>(board.boardCharacters.size())) return Board::BlankChar;
    const auto& line = board.boardCharacters[static_cast<std::size_t>(row)];
    return col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : Board::BlankChar;
}

}  // namespace

std::vector<FairnessCheck::Reading> FairnessCheck::FindReadings(const Board& board, std::string_view letters) {
    std::vector<Reading> found;
    if (letters.empty()) return found;
    const int n = static_cast<int>(letters.size());
    const int rows = static_cast<int>(board.boardCharacters.size());
    for (int r = 0; r < rows; ++r) {
        const int cols = static_cast<int>(board.boardCharacters[static_cast<std::size_t>(r)].size());
        for (int c = 0; c < cols; ++c) {
            if (Cell(board, r, c) != letters[0]) continue;
            for (const auto& step : kSteps) {
                int k = 1;
                while (k < n && Cell(board, r + k * step[0], c + k * step[1]) == letters[static_cast<std::size_t>(k)]) ++k;
                if (k == n) found.push_back({r, c, step[0], step[1]});
            }
        }
    }
    return found;
}

std::vector<FairnessCheck::Violation> FairnessCheck::Violations(const Board& board,
                                                                const std::vector<std::string>& blocklist) {
    std::vector<Violation> out;
    for (const auto& word : board.words) {
        const std::string letters = Board::LettersOf(word);
        const auto readings = FindReadings(board, letters);
        if (readings.size() <= 1) continue;
        // The placed copy is the fair one; every other reading is an accident.
        Reading placed{-1, -1, 0, 0};
        for (const auto& p : board.wordPlacements)
            if (p.word == word) placed = {p.startingPosition.row, p.startingPosition.col, p.verticalDirection, p.horizontalDirection};
        bool skippedPlaced = false;
        for (const auto& r : readings) {
            if (!skippedPlaced && r == placed) {
                skippedPlaced = true;
                continue;
            }
            out.push_back({word, false, r});
        }
        if (!skippedPlaced) out.pop_back();  // no placement matches: keep one copy as "the" word
    }
    for (const auto& blocked : blocklist)
        for (const auto& r : FindReadings(board, blocked)) out.push_back({blocked, true, r});
    return out;
}

std::vector<std::string> FairnessCheck::Problems(const Board& board, const std::vector<std::string>& blocklist) {
    std::vector<std::string> words, blocked;
    std::map<std::string, std::vector<Reading>> extra;
    for (const auto& v : Violations(board, blocklist)) {
        if (v.blocked) {
            blocked.push_back("blocked word " + JsonQuote(v.word) + " can be read at " + Describe(v.reading));
            continue;
        }
        if (!extra.count(v.word)) words.push_back(v.word);
        extra[v.word].push_back(v.reading);
    }
    std::vector<std::string> problems;
    for (const auto& word : words) {
        const auto& readings = extra[word];
        std::string line = "word " + JsonQuote(word) + " can be read " + std::to_string(readings.size() + 1) +
                           " times; besides its placement, at ";
        for (std::size_t i = 0; i < readings.size(); ++i) line += (i ? "; " : "") + Describe(readings[i]);
        problems.push_back(line);
    }
    problems.insert(problems.end(), blocked.begin(), blocked.end());
    return problems;
}

std::vector<std::string> FairnessCheck::CheckText(std::string_view text, const std::vector<std::string>& blocklist) {
    auto board = Board::FromText(text);
    if (!board) return {"cannot be read as a board: " + board.error()};
    return Problems(*board, blocklist);
}

std::vector<std::string> FairnessCheck::ParseBlocklist(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        words.push_back(line.substr(first, last - first + 1));
    }
    return words;
}

Result<std::vector<std::string>> FairnessCheck::LoadBlocklist(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::vector<std::string>>::Fail("cannot read the blocklist " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseBlocklist(text.str());
}

}  // namespace lg
