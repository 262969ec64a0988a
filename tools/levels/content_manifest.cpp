/*
 * Turns the manifest's JSON into a checked ContentManifest and answers per-level questions from
 * it. Load reads the file and hands its text and folder to Parse, which returns at the first
 * problem it meets. Plan, StageOf and DirectionsOf rely on the growing order Parse has checked and
 * do not test it again. ForLanguage derives a copy with other word files and folders, which
 * answers the same calls.
 */
#include "tools/levels/content_manifest.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/json.h"
#include "src/board/word_directions.h"
#include "src/support/text_table.h"
#include "tools/levels/level_files.h"

namespace lg {
namespace {

// Nearest integer to p / q (q > 0), halves away from zero; integer arithmetic keeps the plan the
// same on every machine.
std::int64_t RoundDiv(std::int64_t p, std::int64_t q) {
    // Integer division drops the fraction, so half the divisor is added first; a negative p is
    // negated before and after to mirror this. 5 / 2 gives 12 / 4 = 3, and -5 / 2 gives -3.
    return p >= 0 ? (2 * p + q) / (2 * q) : -((-2 * p + q) / (2 * q));
}

int Lerp(int a, int b, std::int64_t num, std::int64_t den) {
    return a + static_cast<int>(RoundDiv(static_cast<std::int64_t>(b - a) * num, den));
}

}  // namespace

Result<ContentManifest> ContentManifest::Load(const std::string& path) {
    auto text = LevelFiles::Read(path);
    if (!text) return Result<ContentManifest>::Fail("cannot read the manifest " + path);
    auto dir = std::filesystem::path(path).parent_path().string();
    auto parsed = Parse(*text, dir.empty() ? "." : dir);
    if (!parsed) return Result<ContentManifest>::Fail(path + ": " + parsed.error());
    return parsed;
}

Result<ContentManifest> ContentManifest::Parse(std::string_view text, const std::string& manifestDir) {
    using R = Result<ContentManifest>;
    auto json = JsonNode::Parse(text);
    if (!json) return R::Fail("not valid JSON: " + json.error());
    const JsonNode& doc = *json;
    if (!doc.IsObject()) return R::Fail("the manifest is not a JSON object");

    ContentManifest m;
    // An absolute "root" replaces manifestDir altogether, by the rule of the path operator.
    m.contentDir = (std::filesystem::path(manifestDir) / doc["root"].AsString(".")).lexically_normal().string();
    m.alphabet = doc["alphabet"].AsString();
    m.blocklistFile = doc["blocklist"].AsString();
    m.attempts = doc["attempts"].AsInt(0);
    m.tries = doc["tries"].AsInt(0);
    if (m.alphabet.empty()) return R::Fail("\"alphabet\" is missing or empty");
    if (m.attempts < 1 || m.tries < 1) return R::Fail("\"attempts\" and \"tries\" must be at least 1");

    const JsonNode ramp = doc["ramp"];
    for (int i = 0; i < ramp.Count(); ++i) {
        const JsonNode p = ramp[i];
        // The fallbacks lie outside the accepted ranges, so a point that lacks a number is refused
        // below rather than read as percent 0.
        RampPoint point{p["percent"].AsInt(-1),
                        {p["rows"].AsInt(0), p["cols"].AsInt(0), p["words"].AsInt(0), p["maxLength"].AsInt(0)}};
        const std::string name = "ramp point " + std::to_string(i);
        if (point.plan.rows < 1 || point.plan.cols < 1 || point.plan.words < 1 || point.plan.maxLength < 1)
            return R::Fail(name + " needs positive \"rows\", \"cols\", \"words\" and \"maxLength\"");
        if (point.percent < 0 || point.percent > 100 || (!m.ramp.empty() && point.percent <= m.ramp.back().percent))
            return R::Fail(name + ": \"percent\" must grow from 0 to 100");
        m.ramp.push_back(point);
    }
    // With strictly growing percents this leaves at least two points, so Plan finds a segment of
    // nonzero width for every level.
    if (m.ramp.empty() || m.ramp.front().percent != 0 || m.ramp.back().percent != 100)
        return R::Fail("\"ramp\" must run from percent 0 to percent 100");

    const JsonNode stages = doc["directionRamp"];
    for (int i = 0; i < stages.Count(); ++i) {
        const JsonNode st = stages[i];
        DirectionStage stage{st["stage"].AsString(), st["fromLevel"].AsInt(0), 0};
        const std::string name = "direction stage " + std::to_string(i);
        std::vector<std::string> names;
        for (int k = 0; k < st["directions"].Count(); ++k) names.push_back(st["directions"][k].AsString());
        auto mask = word_directions::FromNames(names);
        if (!mask) return R::Fail(name + ": " + mask.error());
        stage.directions = *mask;
        if (stage.name.empty()) return R::Fail(name + " needs a \"stage\" name");
        // Starting at 1 gives every level a stage, and strict growth lets StageOf take the last
        // match.
        if (m.directionRamp.empty() ? stage.fromLevel != 1 : stage.fromLevel <= m.directionRamp.back().fromLevel)
            return R::Fail(name + ": \"fromLevel\" must start at 1 and grow");
        m.directionRamp.push_back(std::move(stage));
    }

    const JsonNode cats = doc["categories"];
    std::set<std::string> ids, outs;
    for (int i = 0; i < cats.Count(); ++i) {
        const JsonNode c = cats[i];
        // Fields are filled by position, in the struct's order. The seed is read as signed and
        // then cast, so -1 becomes the largest 64-bit value.
        Category cat{c["saveId"].AsString(), c["words"].AsString(), c["out"].AsString(), c["levels"].AsInt(0),
                     static_cast<std::uint64_t>(c["seed"].AsInt64(0))};
        if (cat.saveId.empty() || cat.wordFile.empty() || cat.outDir.empty() || cat.levels < 1)
            return R::Fail("category " + std::to_string(i) + " needs \"saveId\", \"words\", \"out\" and \"levels\" >= 1");
        // Find returns the first match and ForLanguage builds paths from the id, so a repeat would
        // be out of reach and share files.
        if (!ids.insert(cat.saveId).second) return R::Fail("category " + JsonQuote(cat.saveId) + " is listed twice");
        // Level files are named by index alone, so categories sharing a folder would overwrite
        // each other.
        if (!outs.insert(cat.outDir).second) return R::Fail("two categories write to " + JsonQuote(cat.outDir));
        m.categories.push_back(std::move(cat));
    }
    if (m.categories.empty()) return R::Fail("\"categories\" is missing or empty");

    const JsonNode languages = doc["languages"];
    std::set<std::string> codes;
    for (int i = 0; i < languages.Count(); ++i) {
        const JsonNode l = languages[i];
        Language lang{l["code"].AsString(), l["alphabet"].AsString(), l["blocklist"].AsString(), l["words"].AsString(),
                      l["out"].AsString()};
        const std::string name = "language " + std::to_string(i);
        // The code becomes part of paths: only the game's own languages are taken.
        if (!TextTable::Find(lang.code) || lang.code == "en")
            return R::Fail(name + ": " + JsonQuote(lang.code) + " is not one of the game's other languages");
        if (!codes.insert(lang.code).second) return R::Fail(name + ": " + JsonQuote(lang.code) + " is listed twice");
        if (lang.alphabet.empty()) return R::Fail(name + " needs an \"alphabet\"");
        if (lang.wordsPattern.find("{id}") == std::string::npos || lang.outPattern.find("{id}") == std::string::npos)
            return R::Fail(name + ": \"words\" and \"out\" must hold {id}");
        m.languages.push_back(std::move(lang));
    }
    return m;
}

std::vector<ContentManifest::LevelPlan> ContentManifest::Plan(int levelCount) const {
    std::vector<LevelPlan> plans;
    for (int i = 0; i < levelCount; ++i) {
        // Level i sits at i * 100 / (levelCount - 1) percent of the ramp, kept as a fraction.
        const std::int64_t den = std::max(1, levelCount - 1);
        // With 5 levels, index 1 has num 100 and den 4, which is 25 percent. A single level has
        // num 0 and den 1, so it takes the first point's plan.
        const std::int64_t num = static_cast<std::int64_t>(i) * 100;
        std::size_t k = 0;
        while (k + 2 < ramp.size() && num > ramp[k + 1].percent * den) ++k;
        // A level exactly on an inner point stays in the segment that ends there, where
        // interpolation yields that point's own plan.
        const RampPoint& a = ramp[k];
        const RampPoint& b = ramp[std::min(k + 1, ramp.size() - 1)];
        LevelPlan plan = a.plan;
        if (b.percent > a.percent) {
            // Both parts carry the factor den, so no fraction is lost. Between percents 0 and 50,
            // the level at 25 percent has 100 / 200; rows going from 6 to 9 become 6 + 2 = 8, as
            // 1.5 rounds up.
            const std::int64_t segNum = num - a.percent * den;
            const std::int64_t segDen = (b.percent - a.percent) * den;
            plan.rows = Lerp(a.plan.rows, b.plan.rows, segNum, segDen);
            plan.cols = Lerp(a.plan.cols, b.plan.cols, segNum, segDen);
            plan.words = Lerp(a.plan.words, b.plan.words, segNum, segDen);
            plan.maxLength = Lerp(a.plan.maxLength, b.plan.maxLength, segNum, segDen);
        }
        // A word runs in a straight line, so it cannot exceed the longer side: a limit of 10 on an
        // 8 by 6 grid becomes 8.
        plan.maxLength = std::min(plan.maxLength, std::max(plan.rows, plan.cols));
        plans.push_back(plan);
    }
    return plans;
}

const ContentManifest::DirectionStage* ContentManifest::StageOf(int levelIndex) const {
    // levelIndex counts from 0 and fromLevel from 1: with stages from 1 and 11, index 9 stays in
    // the first and index 10 takes the second. The result points into directionRamp, so it must
    // not outlive a change to that vector.
    const DirectionStage* found = nullptr;
    for (const DirectionStage& stage : directionRamp)
        if (levelIndex + 1 >= stage.fromLevel) found = &stage;
    return found;
}

std::uint8_t ContentManifest::DirectionsOf(int levelIndex) const {
    const DirectionStage* stage = StageOf(levelIndex);
    return stage ? stage->directions : word_directions::kAll;
}

std::string ContentManifest::PathOf(const std::string& relative) const {
    return (std::filesystem::path(contentDir) / relative).lexically_normal().string();
}

ContentManifest ContentManifest::ForLanguage(const Language& l) const {
    const auto fill = [](const std::string& pattern, const std::string& id) {
        std::string out = pattern;
        // The search resumes after the inserted id, so an id that itself contains the placeholder
        // is not expanded again and the loop ends.
        for (std::size_t at = out.find("{id}"); at != std::string::npos; at = out.find("{id}", at + id.size()))
            out.replace(at, 4, id);
        return out;
    };
    ContentManifest m = *this;
    m.language = l.code;
    m.alphabet = l.alphabet;
    m.blocklistFile = l.blocklistFile;
    m.languages.clear();
    for (Category& c : m.categories) {
        c.wordFile = fill(l.wordsPattern, c.saveId);
        c.outDir = fill(l.outPattern, c.saveId);
    }
    return m;
}

const ContentManifest::Category* ContentManifest::Find(std::string_view saveId) const {
    for (const auto& c : categories)
        if (c.saveId == saveId) return &c;
    return nullptr;
}

}  // namespace lg
