// The raw copy of a frame into the host's buffer.
#pragma once

#include <cstddef>

namespace WebUi {

// Copies rows of rowBytes bytes; one memcpy when both buffers have the same stride.
void copyRows(const unsigned char* source, std::ptrdiff_t sourceStride, unsigned char* dest,
              std::ptrdiff_t destStride, std::size_t rowBytes, int rows);

// Sets rows of rowBytes bytes to zero (fully transparent), row by row.
void clearRows(unsigned char* dest, std::ptrdiff_t destStride, std::size_t rowBytes, int rows);

} // namespace WebUi
