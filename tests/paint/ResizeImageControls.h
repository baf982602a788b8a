#pragma once
// The control ids of the Resize Image dialog, as its tests click and read them.

namespace painttest::resize {

enum : int {
    kZoomed = 28022,
    kResize = 28045,
    kCrop = 28046,
    kKeepAspect = 28053,
    kFixedSize = 28057,
    kFixedWidth = 28058,
    kFixedHeight = 28059,
    kByWidth = 28060,
    kWidth = 28061,
    kByHeight = 28064,
    kHeight = 28065,
    kByPercent = 28068,
    kPercent = 28069,
    kSizeText = 28076,
};

} // namespace painttest::resize
