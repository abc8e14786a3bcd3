// PNG and JPEG, to RGBA8 with row 0 at the bottom. The bytes come from outside, and only these two
// formats, the ones a picture of the game comes in, are read: PNG by stb_image, once the lengths of
// its parts are checked (the decoder takes them on trust), and JPEG by libjpeg-turbo, whose decoder
// is built and tested for bytes from anywhere (stb_image's writes past its tables on a damaged one).
#include "platform/net/internal/ImageDecode.h"

#include <jpeglib.h>
#include <stb_image.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dh::net::internal {

namespace {

std::string Reason() {
    const char* r = stbi_failure_reason();  // per thread
    return r ? r : "unknown format";
}

bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}

std::string TooBig(long w, long h, int maxSide) {
    return "The image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " + std::to_string(maxSide) +
           "x" + std::to_string(maxSide);
}

// What is wrong with a PNG's parts' lengths, or "" when each part lies within the file. The decoder
// grows its buffer to a part's length before reading it, so a file of a few bytes that claims a part
// of a gigabyte would take that much memory; such a file is damaged.
std::string PngPartsPastTheEnd(std::string_view bytes) {
    std::size_t at = 8;  // past the signature
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const std::size_t length = (std::size_t{p[0]} << 24) | (std::size_t{p[1]} << 16) | (std::size_t{p[2]} << 8) | p[3];
        const std::size_t left = bytes.size() - at - 8;
        if (length > left)
            return "The image is damaged: a part claims " + std::to_string(length) + " bytes where the file has " +
                   std::to_string(left) + " left";
        if (std::memcmp(p + 4, "IEND", 4) == 0) break;
        at += 8 + length + 4;  // its length and type, its data, its checksum
    }
    return {};
}

// Top row first, as both decoders give it.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

std::string DecodePng(std::string_view bytes, int maxSide, Pixels& out) {
    if (std::string damaged = PngPartsPastTheEnd(bytes); !damaged.empty()) return damaged;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &channels)) return "The image cannot be decoded: " + Reason();
    if (w <= 0 || h <= 0) return "The image has no pixels";
    if (w > maxSide || h > maxSide) return TooBig(w, h, maxSide);
    stbi_uc* px = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
    if (!px) return "The image cannot be decoded: " + Reason();
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) {
        stbi_image_free(px);
        return TooBig(w, h, maxSide);
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return {};
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

void OnJpegMessage(j_common_ptr, int) {}  // warnings about damaged data: the result says enough

// Nothing with a destructor lives between the jump's setting and a jump to it: the pixels belong to
// the caller, and the message is copied out after.
bool DecodeJpegInto(const unsigned char* data, unsigned long size, int maxSide, Pixels& out, JpegError& error,
                    bool& tooBig) {
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<unsigned>(maxSide) ||
        info.image_height > static_cast<unsigned>(maxSide)) {
        out.width = static_cast<int>(info.image_width);
        out.height = static_cast<int>(info.image_height);
        tooBig = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(out.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {out.rgba.data() + row * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::string DecodeJpeg(std::string_view bytes, int maxSide, Pixels& out) {
    JpegError error{};
    bool tooBig = false;
    if (DecodeJpegInto(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                       maxSide, out, error, tooBig))
        return {};
    if (tooBig) return out.width <= 0 || out.height <= 0 ? "The image has no pixels" : TooBig(out.width, out.height, maxSide);
    return std::string("The image cannot be decoded: ") + error.message;
}

}  // namespace

DecodedImage DecodeImage(std::string_view bytes, int maxSide, std::string name) {
    if (bytes.empty()) return {nullptr, "The image is empty"};
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {nullptr, "The image file is too large"};
    Pixels px;
    std::string error;
    if (IsPng(bytes))
        error = DecodePng(bytes, maxSide, px);
    else if (IsJpeg(bytes))
        error = DecodeJpeg(bytes, maxSide, px);
    else
        error = "The image cannot be decoded: it is neither PNG nor JPEG";
    if (!error.empty()) return {nullptr, std::move(error)};

    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width = px.width;
    t->height = px.height;
    const std::size_t row = static_cast<std::size_t>(px.width) * 4;
    t->rgba().resize(row * static_cast<std::size_t>(px.height));
    // The decoders give the top row first; the runtime's textures start at the bottom.
    for (int y = 0; y < px.height; ++y)
        std::memcpy(t->rgba().data() + static_cast<std::size_t>(px.height - 1 - y) * row,
                    px.rgba.data() + static_cast<std::size_t>(y) * row, row);
    return {std::move(t), {}};
}

}  // namespace dh::net::internal
