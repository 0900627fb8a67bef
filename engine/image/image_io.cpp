/*
 * Decodes pictures with stb_image and encodes PNG with stb_image_write, holding the whole file in
 * memory either way. load_image reads a file and passes its bytes to load_image_from_memory;
 * save_png writes out what encode_png returns.
 */
#include "engine/image/image_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <limits>

#include "engine/core/file_io.h"

// stb's implementation comes from Debian's libstb (shared with tinygltf), so it is not compiled here.

namespace eng {

Image load_image_from_memory(std::span<const uint8_t> bytes) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return {};
    const int len = static_cast<int>(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Reads just the header, so the size limit applies before the pixels are decoded.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) return {};
    if (w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) return {};
    // The final 4 asks for four channels whatever the file holds, so the buffer has exactly
    // out.byte_size() bytes.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
    if (!pixels) return {};
    Image out(w, h, ImageFormat::RGBA8);
    std::memcpy(out.data(), pixels, out.byte_size());
    stbi_image_free(pixels);
    return out;
}

Image load_image(const std::string& path) {
    // Bounded read: a runaway or hostile file must not fill the memory before the size check.
    constexpr size_t MAX_PICTURE_FILE_BYTES = 4 * MAX_READ_BYTES;
    const FileRead r = read_file(path, MAX_PICTURE_FILE_BYTES);
    if (!r.ok()) return {};
    return load_image_from_memory(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(r.data.data()), r.data.size()));
}

std::vector<uint8_t> encode_png(const Image& image) {
    if (image.empty()) return {};
    const Image* src = &image;
    // Declared outside the branch because src may point to it until the encoding is done.
    Image clamped;
    if (image.format() == ImageFormat::RGBAF) {
        clamped = image.converted(ImageFormat::RGBA8);
        src = &clamped;
    }
    std::vector<uint8_t> out;
    // stb wants a plain function pointer, so the lambda captures nothing and gets the vector
    // through ctx.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    const int comp = src->channels();
    // The last argument is the row length in bytes; both formats that get here use one byte per
    // channel.
    if (!stbi_write_png_to_func(sink, &out, src->width(), src->height(), comp, src->data(),
                                src->width() * comp))
        return {};
    return out;
}

bool save_png(const Image& image, const std::string& path) {
    const std::vector<uint8_t> bytes = encode_png(image);
    // Checked before the file is opened, so a failed encode does not truncate an existing picture.
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace eng
