/*
 * Turns a board recipe into a short text and back. Encoding packs the fields into big-endian
 * bytes, appends the content fingerprint and a checksum, then spells the bytes six bits at a time.
 * Decoding walks the same path backwards and stops at the first refusal, so a caller gets either a
 * fully checked recipe or one message. Pasted input is first stripped down to the bare code and
 * then takes the same strict route. Both directions list the fields of each kind in their own
 * switch, and the two must stay in step.
 */
#include "src/board/board_code.h"

#include <array>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/support/texts.h"

namespace lg {
namespace {

// A character's position here is its 6-bit value, so the order must agree with AlphabetIndex.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int AlphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Collects bytes in acc and emits a character whenever six bits are waiting; a remainder is padded
// with zero bits on the right. The single byte 0x01 gives 'A' from its top six bits (0), then 'Q'
// from the last two bits shifted to 16: "AQ". Older bits falling off the top of acc do no harm,
// since the mask picks only the current six.
std::string ToText(const std::string& bytes) {
    std::string out;
    // Four thirds of the byte count, rounded up: 1 byte needs 2 characters, 2 need 3, 3 need 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(acc >> bits) & 63u]);
        }
    }
    if (bits > 0) out.push_back(kAlphabet[(acc << (6 - bits)) & 63u]);
    return out;
}

// Strict: only the alphabet, no padding, a length no byte string has, or unused low bits that are
// not zero, are refusals (each code has exactly one text).
Result<std::string> FromText(std::string_view text) {
    using R = Result<std::string>;
    // One character left over after groups of four carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) return R::Fail(TextTable::Get(texts::kCodeCutOrExtra));
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = AlphabetIndex(text[i]);
        if (v < 0)
            return R::Fail(TextTable::Format(texts::kCodeBadCharacter, {std::to_string(i + 1)}));
        // At most 6 bits are pending before a character is added, so 12 are ever needed; the mask
        // drops those already used.
        acc = ((acc << 6) | static_cast<std::uint32_t>(v)) & 0xFFFFFFu;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xFFu));
        }
    }
    // "AQ" leaves four zero bits and passes; "AR" would yield the same byte but leaves a 1, so it
    // is refused.
    if (bits > 0 && (acc & ((1u << bits) - 1u)) != 0) return R::Fail(TextTable::Get(texts::kCodeLastCharacter));
    return out;
}

// Appends fields most significant byte first, the order Reader expects.
class Writer {
public:
    void U8(int v) { bytes.push_back(static_cast<char>(static_cast<std::uint8_t>(v))); }
    void U16(std::uint32_t v) {
        U8(static_cast<int>((v >> 8) & 0xFFu));
        U8(static_cast<int>(v & 0xFFu));
    }
    void U32(std::uint32_t v) {
        U16(v >> 16);
        U16(v & 0xFFFFu);
    }
    // The length byte and the copied bytes are capped at the same 255, so a reader stays aligned
    // with the field that follows.
    void Str(std::string_view s) {
        U8(static_cast<int>(s.size() > 255 ? 255 : s.size()));
        bytes.append(s.substr(0, 255));
    }
    std::string bytes;
};

// Reads fields in sequence from a view it does not own, so the bytes must outlive it. A failed
// read may already have consumed part of its field; callers give up at the first false rather than
// retry.
class Reader {
public:
    explicit Reader(std::string_view b) : bytes_(b) {}
    bool U8(int& v) {
        if (pos_ >= bytes_.size()) return false;
        v = static_cast<std::uint8_t>(bytes_[pos_++]);
        return true;
    }
    bool U16(std::uint32_t& v) {
        int hi = 0, lo = 0;
        if (!U8(hi) || !U8(lo)) return false;
        v = (static_cast<std::uint32_t>(hi) << 8) | static_cast<std::uint32_t>(lo);
        return true;
    }
    bool U32(std::uint32_t& v) {
        std::uint32_t hi = 0, lo = 0;
        if (!U16(hi) || !U16(lo)) return false;
        v = (hi << 16) | lo;
        return true;
    }
    bool Str(std::string& s) {
        int n = 0;
        // The length byte is consumed first, then compared with what remains. Subtracting cannot
        // wrap, because pos_ never passes the end.
        if (!U8(n) || bytes_.size() - pos_ < static_cast<std::size_t>(n)) return false;
        s.assign(bytes_.substr(pos_, static_cast<std::size_t>(n)));
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Covers the control ranges below 0x20 and from 0x7F to 0x9F, line breaks and tabs included.
bool HasControl(const std::u32string& letters) {
    for (char32_t c : letters)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return true;
    return false;
}

Status CheckSaveId(const std::string& id) {
    if (id.empty() || id.size() > BoardCode::kMaxSaveIdLength) return Status::Fail(TextTable::Get(texts::kCodeNoCategory));
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return Status::Fail(TextTable::Get(texts::kCodeUnknownCategory));
    return Status::Ok();
}

bool InSide(int v) { return v >= BoardCode::kMinSide && v <= BoardCode::kMaxSide; }

}  // namespace

// Works bit by bit with polynomial 0x1021 from a start of 0xFFFF. Bits shifted above the 16th do
// not affect the 0x8000 test and are masked off after each byte. The text "123456789" gives
// 0x29B1.
std::uint16_t BoardCode::Crc16(std::string_view bytes) {
    std::uint32_t crc = 0xFFFF;
    for (unsigned char b : bytes) {
        crc ^= static_cast<std::uint32_t>(b) << 8;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x8000u) ? ((crc << 1) ^ 0x1021u) : (crc << 1);
        crc &= 0xFFFFu;
    }
    return static_cast<std::uint16_t>(crc);
}

// Hashes to 32 bits, then XORs the two halves together. The order of the parts matters, and an
// empty list still gives a value: 0x811C9DC5 folds to 0x1CD9.
std::uint16_t BoardCode::Fingerprint(const std::vector<std::string_view>& parts) {
    std::uint32_t h = 2166136261u;
    for (std::string_view part : parts) {
        for (unsigned char b : part) {
            h ^= b;
            h *= 16777619u;
        }
        // A separator, so that ("ab", "c") and ("a", "bc") differ.
        h ^= 0xFFu;
        h *= 16777619u;
    }
    return static_cast<std::uint16_t>((h >> 16) ^ (h & 0xFFFFu));
}

// Performs no bounds checks, so fields Decode would refuse are still written. A Level code with
// category "a" takes 10 bytes: version, kind, length, 'a', two for the level, two for the content
// and two for the check, which become 14 characters.
std::string BoardCode::Encode() const {
    Writer w;
    w.U8(version);
    w.U8(static_cast<int>(kind));
    switch (kind) {
        case Kind::Difficulty:
            w.Str(category);
            w.U8(difficulty);
            w.U32(seed);
            break;
        case Kind::Size:
            w.Str(category);
            w.U8(rows);
            w.U8(cols);
            w.U8(wordCount);
            w.U32(seed);
            break;
        case Kind::Custom:
            w.Str(title);
            w.U8(rows);
            w.U8(cols);
            w.U8(static_cast<int>(words.size()));
            for (const auto& word : words) w.Str(word);
            w.U32(seed);
            break;
        case Kind::Level:
            w.Str(category);
            w.U16(static_cast<std::uint32_t>(level));
            break;
    }
    w.U16(content);
    // The checksum is computed before U16 appends it, so it covers everything but itself.
    w.U16(Crc16(w.bytes));
    return ToText(w.bytes);
}

namespace {
Result<BoardCode> BadSize(const BoardCode& code) {
    return Result<BoardCode>::Fail(TextTable::Format(
        texts::kCodeBoardSize, {std::to_string(code.rows), std::to_string(code.cols),
                                std::to_string(BoardCode::kMinSide), std::to_string(BoardCode::kMaxSide)}));
}
}  // namespace

// The order of checks decides which message a player sees: length, alphabet, checksum, version,
// kind, then the fields. The checksum comes before any field is interpreted, so a mistyped
// character is reported as damage and not as, say, a wrong board size.
Result<BoardCode> BoardCode::Decode(std::string_view text) {
    using R = Result<BoardCode>;
    if (text.empty()) return R::Fail(TextTable::Get(texts::kCodeEmpty));
    if (text.size() > kMaxTextLength)
        return R::Fail(TextTable::Format(texts::kCodeTooLong, {std::to_string(kMaxTextLength)}));
    auto bytes = FromText(text);
    if (!bytes) return R::Fail(bytes.error());
    const std::string& b = *bytes;
    // Guarantees at least three bytes ahead of the checksum, so the subtraction below cannot wrap
    // and the version and kind reads cannot fail; their results are therefore not tested.
    if (b.size() < 5) return R::Fail(TextTable::Get(texts::kCodeCutShort));
    const std::string_view body(b.data(), b.size() - 2);
    const std::uint32_t check = (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[b.size() - 2])) << 8) |
                                static_cast<std::uint8_t>(b[b.size() - 1]);
    if (Crc16(body) != check) return R::Fail(TextTable::Get(texts::kCodeDamagedOrCut));

    Reader r(body);
    BoardCode code;
    int version = 0, kind = 0;
    r.U8(version);
    r.U8(kind);
    // Tested before the kind, so a later version's new kind is reported as a newer code, not an
    // unknown one.
    if (version > kVersion) return R::Fail(TextTable::Get(texts::kCodeNewer));
    if (version < 1) return R::Fail(TextTable::Get(texts::kCodeNoVersion));
    code.version = version;
    // The value came from one unsigned byte, so an upper bound is enough to make the cast below
    // name a real Kind.
    if (kind > static_cast<int>(Kind::Level))
        return R::Fail(TextTable::Get(texts::kCodeUnknownKind));
    code.kind = static_cast<Kind>(kind);

    const auto cut = [] { return R::Fail(TextTable::Get(texts::kCodeFieldsDamaged)); };
    std::uint32_t content = 0;
    switch (code.kind) {
        case Kind::Difficulty:
            // The difficulty is only known to lie in 0 to 255 here; it is not compared with the
            // content's difficulties.
            if (!r.Str(code.category) || !r.U8(code.difficulty) || !r.U32(code.seed)) return cut();
            break;
        case Kind::Size:
            if (!r.Str(code.category) || !r.U8(code.rows) || !r.U8(code.cols) || !r.U8(code.wordCount) ||
                !r.U32(code.seed))
                return cut();
            if (!InSide(code.rows) || !InSide(code.cols))
                return BadSize(code);
            if (code.wordCount < 1 || code.wordCount > kMaxWordCount)
                return R::Fail(TextTable::Format(texts::kCodeWordCount, {std::to_string(code.wordCount), std::to_string(kMaxWordCount)}));
            break;
        case Kind::Custom: {
            int count = 0;
            if (!r.Str(code.title) || !r.U8(code.rows) || !r.U8(code.cols) || !r.U8(count)) return cut();
            // Checked before the loop, so a bad count never leads to reading or storing words.
            if (count < kMinCustomWords || count > kMaxCustomWords)
                return R::Fail(TextTable::Format(texts::kCodePuzzleWordCount, {std::to_string(count), std::to_string(kMinCustomWords),
                                                                           std::to_string(kMaxCustomWords)}));
            for (int i = 0; i < count; ++i) {
                std::string word;
                if (!r.Str(word)) return cut();
                code.words.push_back(std::move(word));
            }
            if (!r.U32(code.seed)) return cut();
            if (!InSide(code.rows) || !InSide(code.cols))
                return BadSize(code);
            // Title and words must decode as UTF-8 without control characters before their lengths
            // are judged. Word limits count the letters LettersOf returns, not bytes.
            std::u32string letters;
            if (!utf8::Decode(code.title, &letters) || HasControl(letters) ||
                letters.size() > static_cast<std::size_t>(kMaxTitleLength))
                return R::Fail(TextTable::Format(texts::kCodeTitleDamaged, {std::to_string(kMaxTitleLength)}));
            for (const auto& word : code.words) {
                if (!utf8::Decode(word, &letters) || HasControl(letters))
                    return R::Fail(TextTable::Get(texts::kCodeWordsDamaged));
                const std::size_t n = Board::LettersOf(word).size();
                if (n < static_cast<std::size_t>(kMinWordLetters) || n > static_cast<std::size_t>(kMaxWordLetters))
                    return R::Fail(TextTable::Format(texts::kCodeWordLength, {word, std::to_string(kMinWordLetters),
                                                                          std::to_string(kMaxWordLetters)}));
            }
            break;
        }
        case Kind::Level: {
            std::uint32_t level = 0;
            if (!r.Str(code.category) || !r.U16(level)) return cut();
            // Two bytes, so 0 to 65535; whether the category has such a level is not decided here.
            code.level = static_cast<int>(level);
            break;
        }
    }
    // Leftover bytes are refused even when the checksum matches, so a code cannot carry data that
    // no field accounts for.
    if (!r.U16(content) || !r.AtEnd()) return cut();
    code.content = static_cast<std::uint16_t>(content);
    // Custom codes carry no category, so theirs is empty and would fail this test.
    if (code.kind != Kind::Custom)
        if (auto id = CheckSaveId(code.category); !id) return R::Fail(id.error());
    return code;
}

Result<BoardCode> BoardCode::FromInput(std::string_view text) {
    // The extra 512 bytes leave room for a link and white space around a code; Decode still
    // applies the exact limit to what remains.
    if (text.size() > kMaxTextLength + 512)
        return Result<BoardCode>::Fail(TextTable::Format(texts::kCodeTooLong, {std::to_string(kMaxTextLength)}));
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (const auto at = text.rfind("play="); at != std::string_view::npos) text.remove_prefix(at + 5);
    return Decode(text);
}

// Joins the parts without escaping; text from Encode needs none, as its alphabet is URL-safe.
std::string BoardCode::Link(std::string_view server, std::string_view code) {
    return "https://" + std::string(server) + "/#play=" + std::string(code);
}

}  // namespace lg
