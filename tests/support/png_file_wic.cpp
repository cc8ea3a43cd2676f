/*
 * Encodes RGBA pixels to a PNG through WIC by reordering them to BGRA, writing them as one frame
 * into a stream over global memory and copying the finished bytes out, with an empty result when
 * an encoding step fails.
 */
#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include "support/png_file.h"

namespace testing_support {
namespace {

using Microsoft::WRL::ComPtr;

// WIC takes the pixels with blue first.
std::vector<std::uint8_t> Bgra(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> bgra = rgba;
    // Testing at + 3 keeps the swap to whole pixels: of 10 bytes, the pixels at 0 and 4 are
    // swapped and the last two bytes stay as they are.
    for (std::size_t at = 0; at + 3 < bgra.size(); at += 4) {
        std::swap(bgra[at], bgra[at + 2]);
    }
    return bgra;
}

}  // namespace

std::vector<std::uint8_t> PngFile(int width, int height, const std::vector<std::uint8_t>& rgba) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    std::vector<std::uint8_t> pixels = Bgra(rgba);
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
    const UINT stride = static_cast<UINT>(width) * 4;
    // Each step needs the one before, and || stops at the first failure. SetPixelFormat may put
    // another format in place of the one asked for, so it is compared afterwards; the pixels are
    // laid out for BGRA alone. The frame is committed before the encoder.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
        FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(&frame, nullptr)) || FAILED(frame->Initialize(nullptr)) ||
        FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) ||
        FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat32bppBGRA ||
        FAILED(frame->WritePixels(static_cast<UINT>(height), stride,
                                  static_cast<UINT>(pixels.size()), pixels.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit())) {
        return {};
    }
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.Get(), &memory))) {
        return {};
    }
    // The memory block can be larger than the PNG, so the length comes from the stream. The stream
    // frees the block when released, hence the copy.
    STATSTG status{};
    stream->Stat(&status, STATFLAG_NONAME);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
    std::vector<std::uint8_t> out(bytes, bytes + status.cbSize.QuadPart);
    GlobalUnlock(memory);
    return out;
}

}  // namespace testing_support
