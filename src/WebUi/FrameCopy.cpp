/*
 * Copies or clears a pixel rectangle row by row, where the stride may exceed rowBytes; padding
 * between rows stays untouched unless equal strides allow one block copy.
 */
#include "FrameCopy.h"

#include <cstring>

namespace WebUi {

void copyRows(const unsigned char* source, std::ptrdiff_t sourceStride, unsigned char* dest,
              std::ptrdiff_t destStride, std::size_t rowBytes, int rows) {
    if (rows <= 0)
        return;
    if (sourceStride == destStride) {
        // The last row stops at rowBytes: the destination may end right after it.
        const std::size_t total = static_cast<std::size_t>(sourceStride) * (rows - 1) + rowBytes;
        // With stride 16, rowBytes 12 and 3 rows, total is 16 * 2 + 12 = 44 bytes.
        std::memcpy(dest, source, total);
        return;
    }
    for (int row = 0; row < rows; ++row)
        std::memcpy(dest + row * destStride, source + row * sourceStride, rowBytes);
}

void clearRows(unsigned char* dest, std::ptrdiff_t destStride, std::size_t rowBytes, int rows) {
    for (int row = 0; row < rows; ++row)
        std::memset(dest + row * destStride, 0, rowBytes);
}

} // namespace WebUi
