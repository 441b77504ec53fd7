/*
 * Moves RGBA pixels between byte vectors and image files through stb, logging each failure and
 * returning false.
 */
#include "platform/render/image_io.h"

// The reader and writer are the system's libstb (which the UI's font atlas needs anyway).
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/core/log.h"

namespace fb {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widening to size_t first keeps the product from overflowing int. A 2x3 image needs 24 bytes; a
  // longer buffer is accepted.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log("cannot write '%s': no image to write", path.c_str());
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log("cannot write the image '%s'", path.c_str());
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgba) {
  int n = 0;
  // The final 4 makes stb expand any channel layout to RGBA; n receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), width, height, &n, 4);
  if (!data) {
    Log("cannot read the image '%s': %s", path.c_str(), stbi_failure_reason());
    return false;
  }
  rgba->assign(data, data + static_cast<size_t>(*width) * *height * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace fb
