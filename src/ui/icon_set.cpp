/*
 * Turns the embedded picture blocks into image handles. LoadIconSet looks up the block of each
 * number, and DecodeEmbeddedPicture picks the PNG or the icon reader by that number, not by the
 * block's content.
 */
#include "ui/icon_set.h"

#include "app/ids.h"
#include "app/state.h"
#include "platform/images.h"
#include "ui/embedded_pictures.h"
#include "ui/icon_decoder.h"
#include "ui/png_decoder.h"

namespace vireo {

platform::ImageHandle DecodeEmbeddedPicture(int imageNumber, const std::uint8_t* data,
                                            std::size_t size) {
    if (data == nullptr) {
        // A block without data gives 0, the same result as a failed decode.
        return 0;
    }
    const std::optional<RgbaPicture> picture =
        imageNumber == ids::kImgLogo ? DecodePng(data, size) : DecodeIcon(data, size);
    if (!picture) {
        return 0;
    }
    return platform::CreateImageFromRgba(picture->width, picture->height, picture->rgba.data());
}

void LoadIconSet() {
    for (const int number : kIconSetOrder) {
        const EmbeddedPicture block = FindEmbeddedPicture(number);
        IconSet[number] = DecodeEmbeddedPicture(number, block.data, block.size);
    }
}

}  // namespace vireo
