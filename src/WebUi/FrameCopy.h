// The raw copy of a frame into the host's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace WebUi {

// Copies rows of rowBytes bytes; one memcpy when both buffers have the same stride.
void copyRows(const unsigned char* source, std::ptrdiff_t sourceStride, unsigned char* dest,
              std::ptrdiff_t destStride, std::size_t rowBytes, int rows);

// Sets rows of rowBytes bytes to zero (fully transparent), row by row.
void clearRows(unsigned char* dest, std::ptrdiff_t destStride, std::size_t rowBytes, int rows);

// The alpha bytes of a B, G, R, A area of columns x rows pixels, as alphaWidth x alphaHeight
// bytes; what the area does not cover is zero (transparent).
void keepAlpha(const unsigned char* source, std::ptrdiff_t sourceStride, int columns, int rows,
               std::vector<std::uint8_t>& alpha, int alphaWidth, int alphaHeight);

} // namespace WebUi
