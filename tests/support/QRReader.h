#pragma once

#include "Graphics/Image.h"

#include <string>
#include <vector>

// Reads the QR codes in a picture with zbar, as a phone's scanner would: the
// picture is laid on white and turned to grey first, so a transparent
// background reads as the white paper it is printed on.
std::vector<std::string> readQRCodes(const kit::Image& image);
