#pragma once

#include <string>

class NimbralOSDeviceContext;

// Saving the picture of a device context's area as a PNG file.

// The encoder for the MIME type among those the program writes pictures with ("image/png" only):
// its index, or -1.
int FindImageEncoder(const std::wstring& mimeType);

// Copies the area of width by height from the top left of the device context's surface (its drawing
// origin does not count) and writes it as an opaque PNG file, through a temporary file beside the path
// that replaces the old file only once complete. False, with the old file kept and a main-log line,
// when the device has no surface, the size is not positive or the file cannot be written.
bool SaveWindowPicturePng(const std::wstring& path, NimbralOSDeviceContext& dc, int width, int height);
