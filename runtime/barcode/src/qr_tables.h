// Version data of QR Code (internal to the encoder).
#pragma once

#include "barcode/qr.h"

namespace rpt::barcode {

struct QrBlockLayout {
    int blocks = 0;
    int shortBlocks = 0;  // blocks of the first kind
    int longBlocks = 0;   // blocks with one data codeword more
    int shortData = 0;    // data codewords of a short block
    int eccPerBlock = 0;
};

QrBlockLayout QrBlocks(int version, int level);

// Alignment pattern centre coordinates, 6 included; returns how many (0 for version 1).
int QrAlignmentCentres(int version, int* centres);

}  // namespace rpt::barcode
