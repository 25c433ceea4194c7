#include "qr_matrix.h"

#include <cstring>
#include <utility>

namespace rpt::barcode {

void QrPlaceFinder(QrModuleMatrix& m, int column, int row) {
    for (int dx = 0; dx < 7; ++dx) {
        for (int dy = 0; dy < 7; ++dy) {
            const bool ring = dx == 0 || dx == 6 || dy == 0 || dy == 6;
            const bool core = dx >= 2 && dx <= 4 && dy >= 2 && dy <= 4;
            m.setFunction(column + dx, row + dy, ring || core);
        }
    }
}

void QrPlaceBits(QrModuleMatrix& m, const std::uint8_t* bits, int bitCount, int skipColumn) {
    int index = 0;
    bool upward = true;
    for (int right = m.side - 1; right >= 1; right -= 2) {
        if (right == skipColumn) --right;
        for (int step = 0; step < m.side; ++step) {
            const int row = upward ? m.side - 1 - step : step;
            for (int k = 0; k < 2; ++k) {
                const int column = right - k;
                if (m.isFunction(column, row)) continue;
                bool bit = false;
                if (index < bitCount) {
                    bit = (bits[index / 8] >> (7 - index % 8)) & 1;
                    ++index;
                }
                m.cell[column][row] = bit ? QrModuleMatrix::kDataBit : 0;
            }
        }
        upward = !upward;
    }
}

int QrFormatWord(int data5, int xorMask) {
    int rem = data5;
    for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    return ((data5 << 10) | (rem & 0x3FF)) ^ xorMask;
}

void QrRotate(QrModuleMatrix& m, int rotation) {
    if (rotation < 1 || rotation > 3) return;
    const int side = m.side;
    std::uint8_t turned[kQrMaxSide][kQrMaxSide];
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            int nx = x, ny = y;
            if (rotation == 1) {
                nx = y;
                ny = side - 1 - x;
            } else if (rotation == 2) {
                nx = side - 1 - x;
                ny = side - 1 - y;
            } else {
                nx = side - 1 - y;
                ny = x;
            }
            turned[nx][ny] = m.cell[x][y];
        }
    }
    for (int x = 0; x < side; ++x) std::memcpy(m.cell[x], turned[x], static_cast<std::size_t>(side));
}

}  // namespace rpt::barcode
