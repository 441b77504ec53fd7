#pragma once
// PNG files of 8-bit RGBA pixels, rows top first (as image files store them). Used for
// screenshots and by tests that look at them. Errors are logged once and return false.
#include <cstdint>
#include <string>
#include <vector>

namespace fb {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst);
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgbaTopFirst);

}  // namespace fb
