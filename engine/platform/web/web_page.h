#pragma once
// The browser page as the game's host: the data folder kept in IndexedDB, and the page's own
// frame loop driving the engine.
//
// Storage: web_page.js mounts the data folder on IndexedDB and reads it back before main() runs.
// Files are written in memory as on a desktop (through a temporary file and a rename), and every
// write is then copied to IndexedDB in one transaction, so a crash or a closed tab loses at most the
// write still being copied, never a whole file. Copies never overlap: a write made while one is in
// flight is copied right after it.
//
// Threads: none. The page is served without cross-origin isolation, so it has no shared memory for
// threads; board jobs run inline (Worker::SetRunInline).
#include <functional>
#include <string>

namespace lg {

class Engine;
class SdlPlatform;

class WebPage {
public:
    /// The IndexedDB-backed folder web_page.js mounts.
    static const std::string& DataFolder();
    /// Copies every write under the data folder to IndexedDB (installs the file-written hook).
    static void PersistWrites();
    /// Starts a copy of the data folder to IndexedDB now (or right after the one in flight).
    static void FlushStorage();
    /// Focuses the page's hidden text input with the edited field's text selected (so a phone
    /// shows its keyboard and typing replaces the text), or lets it go; its input comes back
    /// through lumigrid_text_replace and lumigrid_text_key. For SdlPlatformConfig::hostTextInput.
    static void ShowTextBox(bool on, const std::string& text);

    /// Hands the frame loop to the browser: one LoopFrame per display frame. Hiding the page (a tab
    /// in the background, a closed tab, a phone's home button) sends the pause hooks at once, which
    /// save the game; showing it again resumes. onEnd runs once the game has quit.
    /// Returns at once; main() may return after it, the page keeps running.
    static void RunMainLoop(SdlPlatform& platform, Engine& engine, std::function<void()> onEnd);
};

}  // namespace lg
