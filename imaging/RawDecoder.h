// The raw decoder front end: camera raw files decoded in full, and their
// embedded previews extracted, for paths in the program's (Windows) form.
// Each call runs the decoder in a helper process of its own (RawHelper.h),
// found in the folder of the program's executable, so calls from several
// threads may run at once and a file the decoder faults on is one that
// cannot be read.
#pragma once

// Decodes a raw photo to 8-bit RGB (settings in RawDecoderCore.h). A buffer
// from new[] of *width x *height x 3 bytes, top-down rows, which the caller
// deletes; null on any failure, the out-values then untouched.
unsigned char* DecodeRawToRgb(const char* path, int* width, int* height);

// Writes the photo's embedded preview to outputPath when it is a JPEG and
// returns 1; 3 when the preview is stored another way (nothing written); 0
// when the file cannot be read or parsed, has no preview, or the output
// cannot be written. The output file appears complete or not at all.
int ExtractRawThumbnail(const char* rawPath, const char* outputPath);
