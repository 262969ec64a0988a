// lumigrid-sounds: writes the game's synthesised sounds into a folder (content/sounds by default),
// so they can be changed in tools/sounds/sound_recipes.cpp and rebuilt.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/sounds/sound_files.h"
#include "tools/sounds/sound_recipes.h"
#include "tools/sounds/sound_synth.h"

// Exits with 0 after success or help, 2 for too many arguments, and 1 at the first sound that
// cannot be encoded or written. Files written before that point stay in the folder.
int main(int argc, char** argv) {
    using namespace lg::sounds;
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::printf("Usage: lumigrid-sounds [DIR]\n\nWrites the game's sounds (WAV effects, Ogg Vorbis music) into DIR,"
                    " content/sounds by default.\n");
        return argc == 2 ? 0 : 2;
    }
    const std::string dir = argc == 2 ? argv[1] : "content/sounds";
    for (const SoundRecipe& recipe : Recipes()) {
        std::vector<float> samples = recipe.make(recipe);
        // Finish must run before either encoder, because recipes make samples at any level. Only
        // the 32-second music passes the 5-second limit here.
        Finish(samples, kSampleRate, recipe.seconds > 5 ? 0.05 : 0.003, recipe.peak);
        std::string bytes;
        // The size test comes first because size() - 4 would wrap around for a shorter name.
        if (recipe.file.size() > 4 && recipe.file.compare(recipe.file.size() - 4, 4, ".ogg") == 0) {
            std::string error;
            bytes = EncodeOgg(samples, kSampleRate, 0.3f, &error);
            // A successful encode holds at least the header pages, so empty bytes can only mean
            // failure.
            if (bytes.empty()) {
                std::fprintf(stderr, "lumigrid-sounds: %s: %s\n", recipe.file.c_str(), error.c_str());
                return 1;
            }
        } else {
            bytes = EncodeWav(samples, kSampleRate);
        }
        const std::string path = dir + "/" + recipe.file;
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream failed and write does nothing, so this one test also
        // catches a missing folder.
        if (!file) {
            std::fprintf(stderr, "lumigrid-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-16s %-20s %6.2f s %8zu bytes\n", recipe.id.c_str(), path.c_str(), recipe.seconds, bytes.size());
    }
    return 0;
}
