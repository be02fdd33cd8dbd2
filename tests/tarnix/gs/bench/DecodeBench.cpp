// Per-frame cost of decoding the 720p test clips, with and without the
// conversion to RGBA, and of carrying a frame over the connection's TLS. `ffmpeg_bench.sh` prints ffmpeg's own figures for the
// same clips beside these.
#include "tarnix/decoder/FFMpegVideoDecoder.h"

#include "gameserver/Clip.h"
#include "http/TestCertificates.h"
#include "tls/TlsStream.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using namespace zerva_test;

namespace {

void decodeClip(benchmark::State& state, VideoCodec codec, Tarnix::OutVideoType type) {
    VideoClip clip;
    std::string error;
    if (!clip.load(clipPath(codec, 1280, 720), codec, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const unsigned threads = static_cast<unsigned>(state.range(0));
    int openError = 0;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> decoder;
    if (codec == VideoCodec::H265) {
        decoder = std::make_unique<Tarnix::FFMpegH265Decoder>(type, threads, openError);
    } else {
        decoder = std::make_unique<Tarnix::FFMpegH264Decoder>(type, threads, openError);
    }
    if (openError != 0) {
        state.SkipWithError("decoder did not open");
        return;
    }
    std::size_t index = 0;
    for (auto _ : state) {
        if (index == clip.units().size()) {
            // Start over at the clip's first key frame.
            index = 0;
            decoder->Flush();
        }
        const auto& unit = clip.units()[index];
        Tarnix::Video_DATA_IN in;
        in.pData = clip.data(unit);
        in.nDataLen = static_cast<int>(unit.size);
        in.pts = static_cast<std::int64_t>(index);
        in.keyFrame = unit.key;
        Tarnix::Video_DATA_OUT out;
        benchmark::DoNotOptimize(decoder->DecodeVideo(&in, &out));
        benchmark::DoNotOptimize(out.pData);
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(codec == VideoCodec::H265 ? "h265 720p" : "h264 720p");
}

void BM_DecodeYuvH264(benchmark::State& s) { decodeClip(s, VideoCodec::H264, Tarnix::OutVideoType_YUV420P); }
void BM_DecodeRgbaH264(benchmark::State& s) { decodeClip(s, VideoCodec::H264, Tarnix::OutVideoType_RGBA); }
void BM_DecodeYuvH265(benchmark::State& s) { decodeClip(s, VideoCodec::H265, Tarnix::OutVideoType_YUV420P); }
void BM_DecodeRgbaH265(benchmark::State& s) { decodeClip(s, VideoCodec::H265, Tarnix::OutVideoType_RGBA); }

// Time per iteration is time per frame; threads are slice threads.
// What TLS adds per frame: one 720p H.264 unit of the clip encrypted by one
// end of a session and decrypted by the other, over a local socket pair.
void BM_TlsPerFrame(benchmark::State& state) {
    VideoClip clip;
    std::string error;
    if (!clip.load(clipPath(VideoCodec::H264, 1280, 720), VideoCodec::H264, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0) {
        state.SkipWithError("no socket pair");
        return;
    }
    std::unique_ptr<tls::Stream> server;
    std::thread accepting([&] { server = tls::Stream::accept(testserver::sharedServerTls(), fds[1], std::chrono::seconds(5)); });
    auto client = tls::Stream::connect(tls::Context::client({testserver::sharedTestTls().caFile}), fds[0], "127.0.0.1",
                                       std::chrono::seconds(5));
    accepting.join();
    if (!client || !server) {
        state.SkipWithError("no TLS session");
        return;
    }
    std::vector<char> received(1 << 20);
    std::size_t index = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const auto& unit = clip.units()[index];
        index = (index + 1) % clip.units().size();
        const char* data = reinterpret_cast<const char*>(clip.data(unit));
        std::size_t sent = 0, got = 0;
        // Interleaved so that neither side waits on a full socket buffer.
        while (got < unit.size) {
            if (sent < unit.size) {
                std::size_t done = 0;
                if (server->write(data + sent, unit.size - sent, done) == tls::Stream::Io::Done) sent += done;
            }
            std::size_t done = 0;
            if (client->read(received.data(), received.size(), done) == tls::Stream::Io::Done) got += done;
        }
        bytes += static_cast<std::int64_t>(unit.size);
    }
    state.SetBytesProcessed(bytes);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("h264 720p units");
    client.reset();
    server.reset();
    ::close(fds[0]);
    ::close(fds[1]);
}

BENCHMARK(BM_DecodeYuvH264)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeRgbaH264)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeYuvH265)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeRgbaH265)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK(BM_TlsPerFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
