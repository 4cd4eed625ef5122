/*
 * Compares a drawn RGBA picture with a PNG on disk and puts the reason for a failure into words,
 * or overwrites the PNG when the environment asks for it. The update returns first; otherwise the
 * file must be readable, then of the same size, and only then are pixels counted. When the file
 * can't be read or too many pixels differ, writeDrawn saves the drawn picture and its path joins
 * the message.
 */
#include "tests/gfx/golden.h"

#include "tests/gfx/png_reader.h"
#include "vel/gfx/png_file.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace vel::test {

namespace {

std::string writeDrawn(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
{
    const char* tmp = std::getenv("VEL_TEST_TMP");
    // An empty variable counts as unset and gives the system's temporary folder.
    const std::filesystem::path folder = tmp && *tmp ? tmp : std::filesystem::temp_directory_path().string();
    // An error here needs no handling: if the folder is missing, the write below fails and the
    // message says so.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::string path = (folder / (name + ".png")).string();
    return writePngFile(path, width, height, rgba.data(), false) ? path : std::string("(not written)");
}

} // namespace

GoldenResult compareGolden(const std::string& folder, const std::string& name, int width, int height,
                           const std::vector<uint8_t>& rgba, int tolerance, double looseFraction)
{
    const std::string path = folder + "/" + name + ".png";
    if (const char* update = std::getenv("VEL_UPDATE_GOLDEN"); update && std::string_view(update) == "1") {
        if (!writePngFile(path, width, height, rgba.data(), false))
            return {false, "could not write " + path};
        return {true, "written " + path};
    }
    PngImage golden;
    if (!readPng(path, golden))
        return {false, "no golden picture " + path +
                           " (VEL_UPDATE_GOLDEN=1 writes it); drawn: " + writeDrawn(name, width, height, rgba)};
    // Must come before the loop, which uses one index for both pictures.
    if (golden.width != width || golden.height != height)
        return {false, path + " is " + std::to_string(golden.width) + "x" + std::to_string(golden.height) + ", drawn " +
                           std::to_string(width) + "x" + std::to_string(height)};
    size_t loose = 0;
    int worst = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // The largest difference over the four channels, alpha included, so a pixel counts once
        // however many channels are off.
        int d = 0;
        for (size_t c = 0; c < 4; ++c)
            d = std::max(d, std::abs(int(rgba[i + c]) - int(golden.rgba[i + c])));
        worst = std::max(worst, d);
        if (d > tolerance)
            ++loose;
    }
    // The cast rounds down: 160 by 120 at 0.002 is 38.4, so 38 pixels may differ.
    const size_t allowed = static_cast<size_t>(looseFraction * static_cast<double>(width) * height);
    if (loose > allowed)
        return {false, std::to_string(loose) + " pixels differ by more than " + std::to_string(tolerance) + " (worst " +
                           std::to_string(worst) + ", allowed " + std::to_string(allowed) + ") from " + path +
                           "; drawn: " + writeDrawn(name, width, height, rgba)};
    return {true, {}};
}

} // namespace vel::test
