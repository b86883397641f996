#include "RawDecoder.h"

#include "RawDecoderCore.h"
#include "imagekit.h"

unsigned char* DecodeRawToRgb(const char* path, int* width, int* height)
{
    if (!width || !height)
        return nullptr;
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(path);
    if (!source)
        return nullptr;
    return rawcore::DecodeRawBuffer(source->Data(), source->Size(), width, height);
}

int ExtractRawThumbnail(const char* rawPath, const char* outputPath)
{
    std::unique_ptr<imagekit::Source> source = imagekit::Source::Open(rawPath);
    if (!source || !outputPath)
        return 0;
    std::vector<unsigned char> jpeg;
    switch (rawcore::ExtractPreview(source->Data(), source->Size(), jpeg)) {
    case rawcore::PreviewKind::Jpeg: {
        std::unique_ptr<imagekit::Destination> output = imagekit::Destination::Create(outputPath);
        return output && output->Write(jpeg) && output->Commit() ? 1 : 0;
    }
    case rawcore::PreviewKind::Other:
        return 3;
    default:
        return 0;
    }
}
