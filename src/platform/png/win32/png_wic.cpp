// PNG decoding through the Windows Imaging Component, the system's own decoder.
#include <windows.h>
// wincodec.h needs the COM types of windows.h.
#include <wincodec.h>

#include <utility>

#include "platform/files/win32/com_apartment_win32.h"
#include "platform/files/win32/handles_win32.h"
#include "platform/png.h"

namespace platform {

using win32::ComApartment;
using win32::ComPtr;

bool DecodePngPixels(const std::uint8_t* data, std::size_t size, int maxSide, RgbaPixels& out) {
    if (data == nullptr || size == 0 || size > MAXDWORD) {
        return false;
    }
    const ComApartment com;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (!com.Usable() ||
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory))) ||
        FAILED(factory->CreateStream(stream.GetAddressOf())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        // The PNG decoder itself, so that no other format is taken for one.
        FAILED(factory->CreateDecoder(GUID_ContainerFormatPng, nullptr, decoder.GetAddressOf())) ||
        FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(decoder->GetFrame(0, frame.GetAddressOf()))) {
        return false;
    }
    UINT width = 0;
    UINT height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 ||
        width > static_cast<UINT>(maxSide) || height > static_cast<UINT>(maxSide)) {
        return false;
    }
    // Straight BGRA is the form every WIC version converts to; the bytes are swapped below.
    ComPtr<IWICBitmapSource> converted;
    if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(),
                                      converted.GetAddressOf()))) {
        return false;
    }
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.size()),
                                     pixels.data()))) {
        return false;
    }
    for (std::size_t at = 0; at < pixels.size(); at += 4) {
        std::swap(pixels[at], pixels[at + 2]);
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    return true;
}

}  // namespace platform
