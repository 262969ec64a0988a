/*
 * Turns the "fonts" section of the game's JSON into pairs of name and path, passing a read or
 * parse error back to the caller.
 */
#include "app/font_table.h"

#include "engine/core/files.h"
#include "engine/core/json.h"

namespace lg {

Result<std::vector<std::pair<std::string, std::string>>> FontTable::Load(const std::string& gameJsonPath,
                                                                         const std::string& contentDir) {
    LG_TRY_ASSIGN(const std::string text, ReadTextFile(gameJsonPath));
    LG_TRY_ASSIGN(const JsonNode doc, JsonNode::Parse(text), gameJsonPath + ": ");
    std::vector<std::pair<std::string, std::string>> out;
    const JsonNode fonts = doc["fonts"];
    for (const std::string& name : fonts.Keys()) {
        std::string path = fonts[name].AsString();
        // An empty path drops the font without an error. Below, a leading slash marks an absolute
        // path, which is kept as written.
        if (path.empty()) continue;
        if (path.front() != '/') path = contentDir + "/" + path;
        out.emplace_back(name, path);
    }
    return out;
}

}  // namespace lg
