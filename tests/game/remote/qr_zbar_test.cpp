// Our symbols read by an independent decoder (zbarimg, Debian package zbar-tools), from the same pictures
// the big screen shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/image/image_io.h"
#include "game/remote/qr_code.h"
#include "game/remote/qr_image.h"
#include "tests/game/remote/qr_test_support.h"

namespace pf {
namespace {

using qr_test::text_of_length;

bool zbarimg_installed() {
    static const bool installed = std::system("command -v zbarimg >/dev/null 2>&1") == 0;
    return installed;
}

class QrDecode : public testing::Test {
  protected:
    void SetUp() override {
        if (!zbarimg_installed())
            GTEST_SKIP()
                << "zbarimg is not installed (Debian package zbar-tools, which tools/setup.sh installs): "
                   "QR symbols were NOT checked by a decoder";
        dir_ = std::filesystem::temp_directory_path() /
               ("pf_qr_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    // Draws the grid as the screen does (6 pixels a module) and returns what zbarimg reads, or nothing
    // when it finds no symbol. Binary mode hands back the raw bytes without guessing a character set.
    std::optional<std::string> decode(const QrGrid& grid, bool binary) {
        const int area = (static_cast<int>(grid.size()) + 2 * QR_QUIET_ZONE) * 6;
        const std::string path = (dir_ / ("code" + std::to_string(count_++) + ".png")).string();
        if (!eng::save_png(qr_image(grid, area, area), path)) {
            ADD_FAILURE() << "could not write " << path;
            return std::nullopt;
        }
        const std::string command = std::string("zbarimg --quiet --raw ") + (binary ? "-Sbinary " : "") +
                                    "'" + path + "' 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return std::nullopt;
        std::string out;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        if (::pclose(pipe) != 0) return std::nullopt;
        // Text mode ends the symbol's data with a line break of its own; binary mode adds nothing.
        if (!binary && !out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    std::filesystem::path dir_;
    int count_ = 0;
};

TEST_F(QrDecode, EveryLengthAtTheVersionEdgesReadsBack) {
    for (std::size_t bytes : {0u, 14u, 15u, 26u, 27u, 42u, 43u, 62u, 63u, 84u, 85u, 106u}) {
        SCOPED_TRACE(bytes);
        const std::string text = text_of_length(bytes);
        const QrGrid grid = QrCode::encode(text);
        ASSERT_FALSE(grid.empty());
        EXPECT_EQ(decode(grid, false), text);
    }
    EXPECT_TRUE(QrCode::encode(text_of_length(107)).empty());
}

TEST_F(QrDecode, NonAsciiBytesComeBackUnchanged) {
    const char* texts[] = {
        "\u00e9\u00e9n groot scherm \u2014 Plofrand!",
        "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9",  // 14 bytes: the last that fit version 1
        "\xc2\xa5\xe2\x82\xac \xf0\x9f\x9a\x97 http://192.168.1.23:8080/",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decode(QrCode::encode(text), true), std::string(text));
    }
}

TEST_F(QrDecode, EveryForcedMaskReads) {
    for (std::size_t bytes : {10u, 60u, 106u}) {  // one block, two blocks, four blocks
        const std::string text = text_of_length(bytes);
        for (int mask = 0; mask < QrCode::MASK_COUNT; ++mask) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes, mask " << mask);
            EXPECT_EQ(decode(QrCode::encode_with_mask(text, mask), false), text);
        }
    }
}

TEST_F(QrDecode, ADamagedCornerIsRepairedByTheErrorCorrection) {
    // The bottom-right 3 x 3 modules hold the first codewords' bits in every version; flipping them
    // only reads back when the error correction codewords are right.
    for (std::size_t bytes : {10u, 106u}) {
        SCOPED_TRACE(bytes);
        const std::string text = text_of_length(bytes);
        QrGrid grid = QrCode::encode(text);
        const int n = static_cast<int>(grid.size());
        for (int r = n - 3; r < n; ++r)
            for (int c = n - 3; c < n; ++c) grid[r][c] = !grid[r][c];
        EXPECT_EQ(decode(grid, false), text);
    }
}

}  // namespace
}  // namespace pf
