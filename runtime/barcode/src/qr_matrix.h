// Matrix helpers shared by the QR Code and Micro QR encoders (internal).
#pragma once

#include "barcode/qr.h"

namespace rpt::barcode {

// 7 x 7 finder pattern with its top-left module at (column, row).
void QrPlaceFinder(QrModuleMatrix& m, int column, int row);

// Places the bits in two-module columns from the right edge, up and down alternately from the
// bottom-right module, over function modules and over `skipColumn` (-1: none).
void QrPlaceBits(QrModuleMatrix& m, const std::uint8_t* bits, int bitCount, int skipColumn);

// Sets the masked bit of every data module from its data bit and `condition(row, column)`.
template <typename Condition>
void QrApplyMask(QrModuleMatrix& m, Condition condition) {
    for (int column = 0; column < m.side; ++column) {
        for (int row = 0; row < m.side; ++row) {
            std::uint8_t& c = m.cell[column][row];
            if (c & QrModuleMatrix::kFunction) continue;
            const bool bit = (c & QrModuleMatrix::kDataBit) != 0;
            c = static_cast<std::uint8_t>((bit ? QrModuleMatrix::kDataBit : 0) |
                                          ((bit != condition(row, column)) ? QrModuleMatrix::kMaskedBit : 0));
        }
    }
}

// 15-bit format word: 5 data bits, 10 BCH bits of generator 0x537, XORed with `xorMask`.
int QrFormatWord(int data5, int xorMask);

}  // namespace rpt::barcode
