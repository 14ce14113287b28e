/*
 * Holds an image's pixels together with its format, bytes per pixel and size, taking a
 * process-wide image id on construction and returning it on destruction. Pixels arrive either
 * through setImagePixels or by load from a package payload. Both paths check sizes with
 * pixelByteCount before allocating, and they swap in the new buffer only after every check passes,
 * so a failure leaves the old image untouched. save writes the same four 32-bit fields and raw
 * bytes that load reads back.
 */
#include "runtime/CImageAsset.h"

#include "CFileReader.h"
#include "CFileWriter.h"
#include "CImageIdPool.h"
#include "CPageWarmer.h"

#include <cstring>
#include <limits>

namespace Tavrix {

namespace {

// Pixels must fit a package payload, whose sizes are 32-bit signed.
constexpr uint64_t kMaxPixelBytes = std::numeric_limits<int32_t>::max() - 64;

// Multiplies in 64 bits so that, for example, 65536 x 65536 x 4 (17179869184) cannot wrap and is
// rejected against the cap instead. out is written even when the result is false.
bool pixelByteCount(int bytesPerPixel, int width, int height, uint64_t& out) {
    if (bytesPerPixel < 0 || width < 0 || height < 0)
        return false;
    out = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * static_cast<uint64_t>(bytesPerPixel);
    return out <= kMaxPixelBytes;
}

bool isKnownFormat(int32_t format) {
    return format == eImagePixelFormat_None || format == eImagePixelFormat_RGB8 ||
           format == eImagePixelFormat_RGBA8;
}

} // namespace

CImageAsset::CImageAsset(CRuntimeObject* owner)
    : CAsset(owner), m_imageId(CImageIdPool::instance().acquire()) {}

CImageAsset::~CImageAsset() {
    CImageIdPool::instance().release(m_imageId);
}

bool CImageAsset::setImagePixels(EImagePixelFormat format, unsigned char bytesPerPixel, int width, int height,
                                 const unsigned char* pixels) {
    uint64_t size = 0;
    if (!pixelByteCount(bytesPerPixel, width, height, size) || !isKnownFormat(format))
        return false;
    // A zero-sized image, for example width 0, may pass a null pointer.
    if (size > 0 && !pixels)
        return false;
    // A fresh buffer: `pixels` may point into the current one.
    CPayloadVector<unsigned char> copy(static_cast<size_t>(size));
    CPageWarmer::warm(copy.data(), copy.size());
    if (size > 0)
        std::memcpy(copy.data(), pixels, copy.size());
    m_pixels = std::move(copy);
    m_format = format;
    m_bytesPerPixel = bytesPerPixel;
    m_width = width;
    m_height = height;
    return true;
}

bool CImageAsset::validate() {
    const int expectedBpp = m_format == eImagePixelFormat_RGBA8  ? 4
                            : m_format == eImagePixelFormat_RGB8 ? 3
                                                                 : 0;
    uint64_t size = 0;
    // Format None gives 0 and so always fails, and the size check catches pixels that were stored
    // for other dimensions.
    return expectedBpp != 0 && m_bytesPerPixel == expectedBpp && m_width > 0 && m_height > 0 &&
           pixelByteCount(m_bytesPerPixel, m_width, m_height, size) && size == m_pixels.size();
}

bool CImageAsset::load(IFileObject* file) {
    CFileReader reader(file);
    int32_t format, bytesPerPixel, width, height;
    if (!reader.readI32(format) || !reader.readI32(bytesPerPixel) || !reader.readI32(width) ||
        !reader.readI32(height))
        return false;
    uint64_t size = 0;
    // bytesPerPixel must fit the unsigned char it is stored in, and the exact-size check rejects
    // both short payloads and trailing payload bytes.
    if (!isKnownFormat(format) || bytesPerPixel > 255 ||
        !pixelByteCount(bytesPerPixel, width, height, size) || size != reader.remaining())
        return false;
    // size was checked against the bytes in the payload: no huge allocation.
    CPayloadVector<unsigned char> pixels(static_cast<size_t>(size));
    CPageWarmer::warm(pixels.data(), pixels.size());
    if (!reader.readBytes(pixels.data(), size))
        return false;
    m_pixels = std::move(pixels);
    m_format = static_cast<EImagePixelFormat>(format);
    m_bytesPerPixel = bytesPerPixel;
    m_width = width;
    m_height = height;
    return true;
}

bool CImageAsset::save(IFileObject* file) {
    CFileWriter writer(file);
    writer.writeI32(m_format);
    writer.writeI32(m_bytesPerPixel);
    writer.writeI32(m_width);
    writer.writeI32(m_height);
    writer.writeBytes(m_pixels.data(), m_pixels.size());
    return writer.ok();
}

} // namespace Tavrix
