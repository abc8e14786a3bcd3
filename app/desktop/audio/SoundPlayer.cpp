// Voice mixing: linear-interpolated resampling for pitch, a balance pan, looping by wrap-around.
// The game thread edits the voice list under a lock once a frame; the audio thread mixes from it.
#include "app/desktop/audio/SoundPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace dh::desktop {

SoundPlayer::~SoundPlayer() { Close(); }

// Does nothing when the device is not open, so an explicit Close followed by the destructor is
// fine. The order matters: the hook is removed before the voices it mixes are cleared, and the
// channels are halted before the chunks they may be playing are freed.
void SoundPlayer::Close() {
    if (!open_) return;
    open_ = false;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
    voices_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Each failure undoes what was opened before it, and `open_` is set only on success. While it is
// false, Update and PlayClick return at once.
bool SoundPlayer::Open(const std::filesystem::path& dir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log("Sound: no audio (", SDL_GetError(), "); playing silent");
        return false;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log("Sound: the audio device did not open (", Mix_GetError(), "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&rate_, &format, &channels_);
    // The fade's step depends on the sample rate, so it is made again for the rate the device
    // really has.
    fade_ = Fade(static_cast<float>(rate_), 0.35f);
    // Mix reads and writes 16-bit samples and knows only one or two channels.
    if (format != AUDIO_S16SYS || channels_ < 1 || channels_ > 2) {
        Log("Sound: the device's format is not 16-bit mono or stereo; playing silent");
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    dir_ = dir;
    // Hooked last, because the audio thread may call back at once and needs the channel count and
    // the fade settled.
    Mix_HookMusic(&SoundPlayer::MixCallback, this);
    return true;
}

Mix_Chunk* SoundPlayer::Chunk(const std::string& clip) {
    // Clips are registered when the game starts, after the device opens: load each on first use.
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (AudioClips::Has(clip)) {
        auto path = dir_ / (clip + ".wav");
        // SDL_mixer converts the file to the device's format as it loads, which lets Mix step
        // through it with `rate_` and `channels_`.
        chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) LogError("Sound: cannot load ", path.string(), " (", Mix_GetError(), ")");
    }
    chunks_[clip] = chunk;  // a clip that failed is not tried again
    return chunk;
}

// The caller holds `mutex_`. A voice with the same owner and id keeps its position and takes only
// the new mix, pitch and looping; its start time is ignored. Panning lowers the far side and never
// raises the near one: volume 0.8 at pan 0.5 gives left 0.4 and right 0.8.
void SoundPlayer::Want(const VoiceRequest& r) {
    for (Voice& v : voices_) {
        if (v.owner != r.owner || v.id != r.id) continue;
        const float vol = Clamp01(r.volume);
        v.left = vol * std::min(1.0f, 1 - r.pan);
        v.right = vol * std::min(1.0f, 1 + r.pan);
        v.pitch = std::clamp(r.pitch, 0.05f, 4.0f);
        v.loop = r.loop;
        v.wanted = true;
        return;
    }
    const Mix_Chunk* chunk = Chunk(r.clip);
    if (!chunk) return;
    const float vol = Clamp01(r.volume);
    // The start time becomes a position in frames: 0.5 seconds at 44100 Hz is frame 22050.
    voices_.push_back({r.owner, r.id, chunk, static_cast<double>(r.startSeconds) * rate_,
                       std::clamp(r.pitch, 0.05f, 4.0f), vol * std::min(1.0f, 1 - r.pan),
                       vol * std::min(1.0f, 1 + r.pan), r.loop, false, true});
}

// Requests are gathered before the lock is taken, so the audio thread does not wait while the
// game's sources are read. A null runtime gives no requests, which drops every voice.
void SoundPlayer::Update(Runtime* rt) {
    if (!open_) return;
    std::vector<VoiceRequest> wanted;
    if (rt) {
        const AudioListener* listener = AudioListener::Current(rt);
        for (AudioSource* s : AudioSource::All(rt)) {
            const AudioMix mix = s->Mix(listener);
            if (s->isPlaying() && !s->clip.empty())
                wanted.push_back({s, s->playId(), s->clip, mix.volume, mix.pan, s->pitch, s->loop, s->time()});
            // The top bit keeps a one-shot's id apart from the play id of the same source, as both
            // are keyed by that source; otherwise equal numbers would be taken for one voice.
            for (const AudioVoice& shot : s->oneShots())
                wanted.push_back({s, shot.id | (1ull << 63), shot.clip, mix.volume * shot.volumeScale, mix.pan,
                                  s->pitch, false, shot.time});
        }
    }
    std::lock_guard lock(mutex_);
    // Unmark all, mark those asked for, drop the rest. A voice missing from one update is gone,
    // and starts anew if asked for again.
    for (Voice& v : voices_) v.wanted = false;
    for (const VoiceRequest& r : wanted) Want(r);
    std::erase_if(voices_, [](const Voice& v) { return !v.wanted; });
}

void SoundPlayer::PlayClick(float volume) {
    if (!open_) return;
    Mix_Chunk* click = Chunk("Click");
    if (!click) return;
    // The volume is scaled to the mixer's 0 to 128, so 0.5 becomes 64. It belongs to the chunk, so
    // a click still sounding changes with it. Clicks do not pass through the fade, which Mix
    // applies to the voices alone.
    Mix_VolumeChunk(click, static_cast<int>(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(-1, click, 0);
}

void SoundPlayer::MixCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* player = static_cast<SoundPlayer*>(self);
    // Bytes become samples, then frames: 4096 bytes of 16-bit stereo are 1024 frames.
    player->Mix(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(sizeof(std::int16_t)) / player->channels_);
}

void SoundPlayer::Mix(std::int16_t* out, int frames) {
    const auto n = static_cast<std::size_t>(frames * channels_);
    // Voices are summed in 32 bits, so several loud ones can pass the 16-bit range before the
    // final clamp.
    accum_.assign(n, 0);
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_) {
            if (v.ended) continue;
            const auto* data = reinterpret_cast<const std::int16_t*>(v.chunk->abuf);
            const auto length = static_cast<double>(v.chunk->alen / sizeof(std::int16_t) / static_cast<unsigned>(channels_));
            // Interpolation needs two neighbouring frames.
            if (length < 2) continue;
            for (int f = 0; f < frames; ++f) {
                // Stopping one frame short of the end keeps frame `i + 1` inside the clip.
                if (v.position >= length - 1) {
                    if (!v.loop) {
                        // An ended voice stays in the list while it is still asked for, so the
                        // same play-through does not start over.
                        v.ended = true;
                        break;
                    }
                    // Keeps the overshoot so the loop holds its pitch: in a clip of 100 frames,
                    // position 99.5 wraps to 0.5.
                    v.position = std::fmod(v.position, length - 1);
                }
                const auto i = static_cast<std::size_t>(v.position);
                // Position 10.75 reads three quarters of the way from frame 10 to frame 11. The
                // channels are then averaged, and left and right gains place the result.
                const auto t = static_cast<float>(v.position - static_cast<double>(i));
                float mono = 0;
                for (int c = 0; c < channels_; ++c) {
                    const float s0 = data[i * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
                    const float s1 = data[(i + 1) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)];
                    mono += s0 + (s1 - s0) * t;
                }
                mono /= static_cast<float>(channels_);
                auto* dst = &accum_[static_cast<std::size_t>(f * channels_)];
                if (channels_ == 2) {
                    dst[0] += static_cast<std::int32_t>(mono * v.left);
                    dst[1] += static_cast<std::int32_t>(mono * v.right);
                } else {
                    dst[0] += static_cast<std::int32_t>(mono * (v.left + v.right) * 0.5f);
                }
                // Pitch is the step through the clip: at 2 every other frame is passed over, at
                // 0.5 each is stretched over two.
                v.position += v.pitch;
            }
        }
    }
    const float target = heard_.load() ? 1.0f : 0.0f;
    for (int f = 0; f < frames; ++f) {
        // Stepped once per frame, not per sample, so both channels get the same gain and the
        // fade's length does not depend on the channel count.
        const float g = fade_.Next(target);
        for (int c = 0; c < channels_; ++c) {
            const auto i = static_cast<std::size_t>(f * channels_ + c);
            out[i] = static_cast<std::int16_t>(std::clamp(static_cast<std::int32_t>(static_cast<float>(accum_[i]) * g),
                                                          -32768, 32767));
        }
    }
}

}  // namespace dh::desktop
