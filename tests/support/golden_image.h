#pragma once
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "config/configuration_image.h"

namespace karvelon::test {

// The golden configuration as the device memory it was written to (tests/data/golden.img);
// a suite that uses it is built with KARVELON_TEST_DATA naming that folder.
inline ConfigurationImage goldenImage() {
    std::ifstream in(std::string(KARVELON_TEST_DATA) + "/golden.img", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), kImageSize) << "tests/data/golden.img";
    ConfigurationImage image = blankImage();
    std::copy_n(bytes.begin(), std::min(bytes.size(), kImageSize), reinterpret_cast<char*>(image.data()));
    return image;
}

}  // namespace karvelon::test
