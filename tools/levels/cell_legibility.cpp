/*
 * Finds board cells a player could not read, using FreeType to ask whether a font has a glyph.
 * GameFonts turns a content folder's game.json into a list of font paths, the GlyphCoverage
 * constructor opens the ones that exist, and Covers queries the opened faces. Problems walks a
 * board and combines that answer with the invisible-character and script tests. The faces stay
 * open as long as their GlyphCoverage object lives, so one object can serve many boards.
 */
#include "tools/levels/cell_legibility.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <set>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "protocol/name_characters.h"
#include "protocol/letter_rule.h"

namespace lg {

// Owns the FreeType handles. The destructor releases the faces before the library, because
// FT_Done_FreeType also destroys faces still open and a later FT_Done_Face would touch freed
// memory.
struct GlyphCoverage::Faces {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    ~Faces() {
        for (FT_Face f : faces) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }
};

GlyphCoverage::GlyphCoverage(const std::vector<std::string>& fontFiles) : faces_(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&faces_->library) != 0) {
        faces_->library = nullptr;
        return;
    }
    for (const std::string& file : fontFiles) {
        if (!FileExists(file)) continue;
        FT_Face face = nullptr;
        // Face index 0 is the first face in the file. A file FreeType cannot open adds nothing, so
        // FontCount counts only usable fonts.
        if (FT_New_Face(faces_->library, file.c_str(), 0, &face) == 0) faces_->faces.push_back(face);
    }
}

// Defined here because unique_ptr needs the complete Faces type to delete it, and the header only
// declares that type.
GlyphCoverage::~GlyphCoverage() = default;

std::vector<std::string> GlyphCoverage::GameFonts(const std::string& contentDir) {
    std::vector<std::string> files;
    if (auto text = ReadTextFile(contentDir + "/game.json", 1u << 20); text.ok())
        if (auto root = JsonNode::Parse(*text); root.ok() && (*root)["fonts"].IsObject())
            for (const std::string& key : (*root)["fonts"].Keys()) {
                std::string file = (*root)["fonts"][key].AsString();
                // Relative names are taken from the content folder: "fonts/a.ttf" under "content"
                // becomes "content/fonts/a.ttf".
                if (!file.empty() && file[0] != '/') file = contentDir + "/" + file;
                files.push_back(file);
            }
    // The game draws what its fonts lack with DejaVu Sans.
    files.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return files;
}

bool GlyphCoverage::Covers(char32_t c) const {
    // Without this, a machine with no fonts would have every letter reported as undrawable. Below,
    // glyph index 0 is FreeType's answer for a missing character.
    if (faces_->faces.empty()) return true;
    for (FT_Face f : faces_->faces)
        if (FT_Get_Char_Index(f, static_cast<FT_ULong>(c)) != 0) return true;
    return false;
}

int GlyphCoverage::FontCount() const { return static_cast<int>(faces_->faces.size()); }

bool CellLegibility::IsInvisible(char32_t c) {
    if (protocol::IsControlCharacter(c) || protocol::IsFormatCharacter(c) || protocol::IsUnicodeSpace(c)) return true;
    // Default-ignorable letters that are not format characters: the combining grapheme joiner,
    // Hangul and Khmer fillers, the Mongolian and other variation selectors.
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 || (c >= 0xE0100 && c <= 0xE01EF);
}

// Each cell yields at most one line, from the first test that fails: invisible, then script, then
// font. Rows and columns count from 0, and a null glyphs pointer skips only the font test.
std::vector<std::string> CellLegibility::Problems(const Board& board, const GlyphCoverage* glyphs) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < board.boardCharacters.size(); ++r)
        for (std::size_t c = 0; c < board.boardCharacters[r].size(); ++c) {
            const Board::Letter letter = board.boardCharacters[r][c];
            if (letter == Board::BlankChar) continue;
            const std::string cell = "cell row " + std::to_string(r) + ", col " + std::to_string(c) + " holds " +
                                     utf8::CodeName(letter);
            const protocol::GridScript script = protocol::GridScriptOf(letter);
            if (IsInvisible(letter))
                out.push_back(cell + ", which shows as a blank cell");
            else if (script != protocol::GridScript::Supported)
                // The grid reads left to right in upper case: such a letter would be drawn, but not read.
                out.push_back(cell + ", a letter of " + protocol::GridScriptName(script) +
                              ", which the grid does not support");
            else if (glyphs && !glyphs->Covers(letter))
                out.push_back(cell + ", which no font of the game can draw");
        }
    return out;
}

}  // namespace lg
