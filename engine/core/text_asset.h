#pragma once
// A text resource: a word file, a level file. Files are read on first use and kept.
#include <memory>
#include <string>

namespace lg {

class TextAsset {
public:
    /// A resource backed by a file, read lazily; a missing file reads as empty text (logged once).
    static std::shared_ptr<TextAsset> FromFile(std::string path);
    /// A resource with the given text (tests, generated content).
    static std::shared_ptr<TextAsset> FromString(std::string name, std::string text);

    /// File name without folder and extension, as a resource name.
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& text() const;
    /// False when the file could not be read.
    bool ok() const;

private:
    std::string name_;
    std::string path_;
    mutable std::string text_;
    mutable bool loaded_ = false;
    mutable bool ok_ = true;
};

using TextAssetRef = std::shared_ptr<TextAsset>;

}  // namespace lg
