/*
 * Moves pixel rows between buffers whose rows may be padded differently, and pulls the alpha
 * channel out as a packed mask. Nothing is kept between calls: the caller owns the buffers and
 * passes strides in bytes.
 */
#include "FrameCopy.h"

#include <cstring>

namespace WebUi {

void copyRows(const unsigned char* source, std::ptrdiff_t sourceStride, unsigned char* dest,
              std::ptrdiff_t destStride, std::size_t rowBytes, int rows) {
    // With rows at 0 the total below would be rowBytes minus one stride, which wraps to a huge
    // size when rows are padded.
    if (rows <= 0)
        return;
    if (sourceStride == destStride) {
        // The last row stops at rowBytes: the destination may end right after it.
        const std::size_t total = static_cast<std::size_t>(sourceStride) * (rows - 1) + rowBytes;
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

void keepAlpha(const unsigned char* source, std::ptrdiff_t sourceStride, int columns, int rows,
               std::vector<std::uint8_t>& alpha, int alphaWidth, int alphaHeight) {
    // Resizes and clears in one step, so no alpha from an earlier frame survives beyond the copied
    // area.
    alpha.assign(static_cast<std::size_t>(alphaWidth) * alphaHeight, 0);
    const int copiedRows = rows < alphaHeight ? rows : alphaHeight;
    const int copiedColumns = columns < alphaWidth ? columns : alphaWidth;
    for (int row = 0; row < copiedRows; ++row) {
        // Alpha is the fourth byte, so column 2 is read at offset 11 of its row.
        const unsigned char* pixel = source + row * sourceStride + 3;
        std::uint8_t* out = alpha.data() + static_cast<std::size_t>(row) * alphaWidth;
        for (int column = 0; column < copiedColumns; ++column, pixel += 4)
            out[column] = *pixel;
    }
}

} // namespace WebUi
