/*
 * Runs ImageMagick's convert and identify through the shell with their error output discarded.
 * DecodeWithMagick parses the binary PPM that convert writes to a pipe into an RgbImage, and
 * Identify collects identify's text.
 */
#include "magick_reference.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vt_test {

bool RunConvert(const std::string& arguments)
{
    const std::string command = "convert " + arguments + " 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

RgbImage DecodeWithMagick(const std::string& unixPath, const std::string& options)
{
    RgbImage image;
    const std::string command = "convert " + options + " '" + unixPath + "' -depth 8 ppm:- 2>/dev/null";
    // pclose ends the pipe on every return path.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    int maxValue = 0;
    // Only an 8-bit P6 header is accepted; fgetc consumes the single whitespace byte before the
    // pixels.
    if (!pipe || std::fscanf(pipe.get(), "P6 %d %d %d", &image.width, &image.height, &maxValue) != 3 ||
        maxValue != 255 || std::fgetc(pipe.get()) == EOF)
        return RgbImage();
    // Width x height x 3 bytes of RGB.
    image.rgb.resize(std::size_t(image.width) * image.height * 3);
    if (std::fread(image.rgb.data(), 1, image.rgb.size(), pipe.get()) != image.rgb.size())
        return RgbImage();
    return image;
}

}  // namespace vt_test

namespace vt_test {

std::string Identify(const std::string& format, const std::string& unixPath)
{
    const std::string command = "identify -format '" + format + "' '" + unixPath + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[256];
    // A pipe that failed to open gives an empty string.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        text += buffer;
    return text;
}

}  // namespace vt_test
