// The game's sound through SDL2_mixer. Each frame the host hands over what should be heard — every
// playing audio source and its one-shots at their mix (the truck's engine is one of them) — and
// the player keeps one voice per play-through, resampled for its pitch, panned and looped, in
// a stream of its own beside the mixer's channels. Button clicks play on the mixer's channels.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/desktop/audio/Fade.h"

struct Mix_Chunk;

namespace dh {
class Runtime;
}

namespace dh::desktop {

// One voice to be heard this frame. The same key frame after frame is the same play-through; a new
// key starts the clip afresh.
struct VoiceRequest {
    const void* owner = nullptr;
    std::uint64_t id = 0;
    std::string clip;
    float volume = 0;  // 0 … 1, the master volume applied
    float pan = 0;     // −1 left … 1 right
    float pitch = 1;
    bool loop = false;
    float startSeconds = 0;  // where a voice first heard mid-play starts
};

class SoundPlayer {
public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Opens the audio device; the registered clips are then played from DIR/<clip>.wav. False
    // (logged) when there is no audio device: the game then plays silent.
    bool Open(const std::filesystem::path& soundsDir);
    bool open() const { return open_; }
    void Close();  // before SDL itself shuts down

    // The voices of the runtime's sources (none for a null runtime: all fall silent).
    void Update(Runtime* rt);
    void PlayClick(float volume);
    // Whether the game is to be heard: false fades the sound out (a full-screen ad, the window in
    // the background), true fades it back in. The voices play on meanwhile.
    void SetHeard(bool heard) { heard_.store(heard); }

private:
    struct Voice {
        const void* owner;
        std::uint64_t id;
        const Mix_Chunk* chunk;
        double position;  // in frames of the chunk
        float pitch, left, right;
        bool loop;
        bool ended;
        bool wanted;
    };
    static void MixCallback(void* self, std::uint8_t* stream, int bytes);
    void Mix(std::int16_t* out, int frames);
    void Want(const VoiceRequest& r);
    Mix_Chunk* Chunk(const std::string& clip);  // null: not registered or not loadable

    bool open_ = false;
    int channels_ = 2;
    int rate_ = 44100;
    std::filesystem::path dir_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::mutex mutex_;  // the voices, shared with the audio thread
    std::vector<Voice> voices_;
    std::vector<std::int32_t> accum_;
    std::atomic<bool> heard_{true};
    Fade fade_{44100, 0.35f};  // stepped on the audio thread
};

}  // namespace dh::desktop
