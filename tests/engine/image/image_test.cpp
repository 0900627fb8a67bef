/*
 * Checks the pixel container and its file functions. The first tests set, read, fill and blit
 * pixels in several formats, including coordinates outside the image. The ImageFile tests then
 * pass images through PNG and JPEG in a folder of their own, and expect an empty image or false
 * when reading or writing fails.
 */
#include "engine/image/image.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include "engine/image/image_io.h"

namespace eng {
namespace {

TEST(Image, PixelsRoundTripPerFormat) {
    struct Case {
        ImageFormat format;
        Color in;
        Color out;
    };
    // 8-bit channels round to the nearest level: 0.5 * 255 = 127.5 is stored as 128, and 0.25 *
    // 255 = 63.75 as 64. R8 stores only red, 0.2 * 255 = 51, and reads it back as an opaque grey.
    // RGBAF keeps values outside 0 to 1 as they are.
    const Case cases[] = {
        {ImageFormat::RGBA8, Color(1, 0.5f, 0, 0.25f), Color(1, 128 / 255.0f, 0, 64 / 255.0f)},
        {ImageFormat::R8, Color(0.2f, 0.9f, 0.9f, 0.1f), Color(51 / 255.0f, 51 / 255.0f, 51 / 255.0f, 1)},
        {ImageFormat::RGBAF, Color(2.5f, -1, 0.3f, 1), Color(2.5f, -1, 0.3f, 1)},
        {ImageFormat::RGBA8, Color(7, -3, 0.0f, 1), Color(1, 0, 0, 1)},  // 8-bit clamps
    };
    for (const Case& c : cases) {
        Image img(3, 2, c.format);
        img.set_pixel(2, 1, c.in);
        const Color got = img.get_pixel(2, 1);
        EXPECT_FLOAT_EQ(got.r, c.out.r);
        EXPECT_FLOAT_EQ(got.g, c.out.g);
        EXPECT_FLOAT_EQ(got.b, c.out.b);
        EXPECT_FLOAT_EQ(got.a, c.out.a);
        // A new image is zeroed; R8 has no alpha to store, so it reads as opaque black.
        EXPECT_EQ(img.get_pixel(0, 0), Color(0, 0, 0, img.format() == ImageFormat::R8 ? 1 : 0));
    }
}

TEST(Image, OutOfRangeAccessIsHarmless) {
    Image img(2, 2);
    img.fill(Color(1, 1, 1, 1));
    // x = 2 in an image two pixels wide would land on the next row if only the flat index were
    // checked, so each coordinate needs its own test.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1000000, 1000000}}) {
        img.set_pixel(x, y, Color(0, 0, 0, 1));
        EXPECT_EQ(img.get_pixel(x, y), Color(0, 0, 0, 0));
    }
    EXPECT_EQ(img.get_pixel(1, 1), Color(1, 1, 1, 1));
    EXPECT_TRUE(Image(0, 5).empty());
    EXPECT_TRUE(Image(-3, 5).empty());
}

TEST(Image, BlitClipsToBothImages) {
    Image dst(4, 4);
    Image src(3, 3);
    src.fill(Color(1, 0, 0, 1));
    // Source columns 0 and 1 land on columns 2 and 3, and source rows 1 and 2 on rows 0 and 1; the
    // rest falls outside.
    dst.blit(src, 2, -1);  // only a 2 x 2 corner lands
    int red = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) red += dst.get_pixel(x, y) == Color(1, 0, 0, 1);
    EXPECT_EQ(red, 4);
    EXPECT_EQ(dst.get_pixel(3, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(dst.get_pixel(2, 2), Color(0, 0, 0, 0));

    Image grey(1, 1, ImageFormat::R8);
    dst.blit(grey, 0, 0);  // other format: converted per pixel
    // The pixel was transparent before, so alpha 1 shows that the grey pixel was converted and
    // written.
    EXPECT_EQ(dst.get_pixel(0, 0), Color(0, 0, 0, 1));
}

// The folder name is built when gtest constructs the fixture, at which point the current test is
// already known. Each test therefore gets its own folder, made before its body and removed with
// its contents afterwards.
class ImageFile : public ::testing::Test {
  protected:
    // The process id keeps two builds running the same test at once apart.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pf_image_test_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ImageFile, PngWrittenThenLoadedIsIdentical) {
    Image img(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) img.set_pixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) / 6.0f));
    const std::string path = (dir / "pic.png").string();
    ASSERT_TRUE(save_png(img, path));
    const Image back = load_image(path);
    // PNG is lossless, so the match must be exact.
    EXPECT_EQ(back, img);

    Image mask(2, 2, ImageFormat::R8);
    mask.set_pixel(1, 0, Color(1, 1, 1, 1));
    ASSERT_TRUE(save_png(mask, (dir / "mask.png").string()));
    const Image mask_back = load_image((dir / "mask.png").string());
    // The single channel comes back spread over RGBA8, with alpha filled in as 1.
    EXPECT_EQ(mask_back.format(), ImageFormat::RGBA8);
    EXPECT_EQ(mask_back.get_pixel(1, 0), Color(1, 1, 1, 1));
    EXPECT_EQ(mask_back.get_pixel(0, 0), Color(0, 0, 0, 1));
}

TEST_F(ImageFile, JpegLoadsCloseToWhatWasWritten) {
    std::vector<uint8_t> rgb(16 * 8 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = 230;
        rgb[i + 1] = 59;
        rgb[i + 2] = 46;
    }
    std::vector<uint8_t> jpeg;
    // A lambda without captures converts to the C callback stb expects, so the vector travels
    // through ctx. The encoder may call it many times, so each piece is appended.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpeg, 16, 8, 3, rgb.data(), 95));
    const Image img = load_image_from_memory(jpeg);
    ASSERT_EQ(img.width(), 16);
    ASSERT_EQ(img.height(), 8);
    const Color c = img.get_pixel(7, 3);
    // JPEG is lossy; 0.03 allows between seven and eight levels of 255. Alpha is not in the file,
    // so it must be exactly 1.
    EXPECT_NEAR(c.r, 230 / 255.0f, 0.03f);
    EXPECT_NEAR(c.g, 59 / 255.0f, 0.03f);
    EXPECT_NEAR(c.b, 46 / 255.0f, 0.03f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST_F(ImageFile, BrokenInputGivesEmptyImage) {
    EXPECT_TRUE(load_image((dir / "missing.png").string()).empty());
    // The first four bytes match the PNG signature and the rest do not.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_TRUE(load_image_from_memory(junk).empty());
    EXPECT_TRUE(load_image_from_memory({}).empty());
    // A PNG cut short after its header.
    Image img(8, 8);
    std::vector<uint8_t> png = encode_png(img);
    // Guards the cut below: on a shorter vector, resize would pad with zeros instead. The
    // signature and header chunk take 33 bytes, so 40 ends inside the next chunk.
    ASSERT_GT(png.size(), 40u);
    png.resize(40);
    EXPECT_TRUE(load_image_from_memory(png).empty());
    EXPECT_FALSE(save_png(Image(), (dir / "empty.png").string()));
    // save_png does not create folders on the way, so a path into an absent one fails.
    EXPECT_FALSE(save_png(img, (dir / "no_such_dir" / "x.png").string()));
}

}  // namespace
}  // namespace eng
