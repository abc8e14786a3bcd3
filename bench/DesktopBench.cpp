// The desktop's frame on a level: the window (a virtual display's, on the software renderer where
// there is no graphics card) plays the level with the autopilot for a fixed number of frames, each
// a fixed 1/60 s of game time drawn as fast as it can be (no vertical sync). Prints the mean and
// 99th-percentile frame time, the frames a second, the draw calls and triangles of a frame, what
// each pass of one frame costs, and the floor: the same frame's triangles drawn by a minimal GL
// loop with no game. The game's frames and the floor's take turns, a second's worth at a time, so
// a machine whose load comes and goes weighs on both alike. The last line is for scripts:
//   desktop level=1 size=1280x720 fps=N p99_ms=M draw_calls=D triangles=T floor_fps=F
//
//   bench_desktop [--level N] [--frames N] [--warmup FRAMES] [--size WxH]
//   (scripts/bench --desktop starts a virtual display for it)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/desktop/DesktopHost.h"
#include "content/levels/LevelSpecs.h"
#include "frontend/CarSelectionHandler.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/DriveInput.h"
#include "platform/runtime/Log.h"
#include "state/GameEnums.h"

namespace {

struct Args {
    int level = 1;
    int frames = 600;
    int warmup = 240;  // the opening cameras, the first uploads: then the truck is on its way
    int width = 1280, height = 720;
};

// One frame measured: the game's frame and its drawing, shown. Kept out of line, so that a
// profiler can be told to count just these (valgrind --toggle-collect=*MeasuredFrame*).
[[gnu::noinline]] double MeasuredFrame(dh::Program& program, dh::desktop::DesktopHost& host, double step) {
    const auto start = std::chrono::steady_clock::now();
    program.Frame(step);
    host.DrawFrame(program);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ProcessorSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool more = i + 1 < argc;
        if (arg == "--level" && more) {
            a.level = std::atoi(argv[++i]);
        } else if (arg == "--frames" && more) {
            a.frames = std::atoi(argv[++i]);
        } else if (arg == "--warmup" && more) {
            a.warmup = std::atoi(argv[++i]);
        } else if (arg == "--size" && more) {
            if (std::sscanf(argv[++i], "%dx%d", &a.width, &a.height) != 2) return false;
        } else {
            return false;
        }
    }
    const int levels = static_cast<int>(dh::content::Levels().size());
    return a.level >= 1 && a.level <= levels && a.frames >= 10 && a.warmup >= 0 && a.width > 0 && a.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr,
                     "usage: bench_desktop [--level N (1 to 10)] [--frames N (10 or more)] [--warmup FRAMES] [--size WxH]\n");
        return 2;
    }
    if (!dh::desktop::DesktopHost::DisplayNamed()) {
        std::fprintf(stderr, "bench_desktop: no display (scripts/bench --desktop starts a virtual one)\n");
        return 2;
    }
    dh::SetLogSink([](dh::LogLevel level, std::string_view line) {
        if (level == dh::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    });

    const auto dir = std::filesystem::temp_directory_path() / ("dh-bench-desktop-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    dh::ProgramOptions options;
    options.dataDir = dir;
    options.seed = 1;
    dh::desktop::DesktopOptions window;
    window.width = args.width;
    window.height = args.height;
    window.vsync = false;
    window.windowed = true;
    dh::desktop::DesktopHost host(window);
    std::string error;
    if (!host.Open(error)) {
        std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
        return 2;
    }

    int status = 0;
    {
        dh::Program program(options);
        program.store().SetInt(dh::GameEnums::Tutorial, 1);
        program.store().SetInt(dh::GameEnums::LevelsUnlocked, std::max(args.level, 1));
        dh::LevelSelectionHandler::LevelToLoad = args.level;
        dh::CarSelectionHandler::carIndex = 0;
        if (!program.BootInto("Playarea")) return 2;
        dh::DriveInput::autopilot = true;
        constexpr double kStep = 1.0 / 60;
        for (int i = 0; i < args.warmup; ++i) {
            program.Frame(kStep);
            host.DrawFrame(program);
        }
        std::vector<double> frames, floorFrames;
        frames.reserve(static_cast<std::size_t>(args.frames));
        long long drawCalls = 0, triangles = 0;
        long long floorTriangles = host.FloorSeconds(1).second;  // the floor: this frame's triangles
        constexpr int kTurn = 60;
        // A frame's processor time in each turn, of all the process's threads (the software
        // renderer's among them) and of the main thread alone, as medians of the turns. It counts
        // the renderer's threads waiting for work too, so it reads higher on a quieter machine:
        // compare it side by side, as the frame rates.
        std::vector<double> cpu, floorCpu, mainCpu;
        while (static_cast<int>(frames.size()) < args.frames) {
            const double cpuStart = ProcessorSeconds();
            const double mainStart = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
            const std::size_t before = frames.size();
            for (int i = 0; i < kTurn && static_cast<int>(frames.size()) < args.frames; ++i) {
                frames.push_back(MeasuredFrame(program, host, kStep));
                const dh::desktop::FrameStats s = host.lastFrameStats();
                drawCalls = std::max<long long>(drawCalls, s.drawCalls);
                triangles = std::max<long long>(triangles, s.triangles);
            }
            const double cpuMid = ProcessorSeconds();
            const auto made = static_cast<double>(frames.size() - before);
            mainCpu.push_back((ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart) / made);
            cpu.push_back((cpuMid - cpuStart) / made);
            floorFrames.push_back(host.FloorSeconds(kTurn, false).first);
            floorCpu.push_back((ProcessorSeconds() - cpuMid) / kTurn);
        }

        auto mean = [](const std::vector<double>& v) {
            double sum = 0;
            for (double f : v) sum += f;
            return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
        };
        const double frameMean = mean(frames);
        const double floorSeconds = mean(floorFrames);
        std::vector<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
        const double fps = frameMean > 0 ? 1 / frameMean : 0;
        const double floorFps = floorSeconds > 0 ? 1 / floorSeconds : 0;

        std::printf("desktop: level %d at %dx%d, %d frames\n", args.level, args.width, args.height, args.frames);
        std::printf("  frame: mean %.2f ms (%.1f fps), 99th percentile %.2f ms\n", frameMean * 1e3, fps, p99 * 1e3);
        std::printf("  most in a frame: %lld draw calls, %lld triangles\n", drawCalls, triangles);
        std::printf("  floor: the frame's %lld 3D triangles by a minimal GL loop: %.2f ms (%.1f fps)\n",
                    floorTriangles, floorSeconds * 1e3, floorFps);
        std::printf("  game / floor: %.2f of the floor's frame rate; processor time a frame (all threads) "
                    "%.1f ms (%.1f ms of it on the main thread), the floor's %.1f ms\n",
                    floorFps > 0 ? fps / floorFps : 0.0, Median(cpu) * 1e3, Median(mainCpu) * 1e3,
                    Median(floorCpu) * 1e3);
        std::printf("  by pass (each waiting for the renderer, so more than a frame's share), on the clock and\n"
                    "  in processor time of all threads:\n");
        for (const auto& p : host.PassMilliseconds(program, 10)) {
            std::printf("    %-24s %7.2f ms %8.2f ms cpu", p.pass.c_str(), p.milliseconds, p.processorMilliseconds);
            if (p.triangles > 0) std::printf("  %7lld triangles", p.triangles);
            std::printf("\n");
        }
        std::printf("desktop level=%d size=%dx%d fps=%.1f p99_ms=%.2f draw_calls=%lld triangles=%lld floor_fps=%.1f\n",
                    args.level, args.width, args.height, fps, p99 * 1e3, drawCalls, triangles, floorFps);
        std::fflush(stdout);
        program.Shutdown();
    }
    std::filesystem::remove_all(dir);
    return status;
}
